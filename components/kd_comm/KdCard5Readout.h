#pragma once

#include "platform/automation/Variant.h"

#include <cstdint>

class KdComm;

// Series-5 cards: the station returns the whole 128-byte card in one reply (0xB1 or '1'), decoded
// into card number, start number, start, finish and check times and up to 36 punches, or the
// personal texts of an 'R' card.
class KdCard5Readout
{
public:
    explicit KdCard5Readout(KdComm &control) : m_control(control) {}

    void HandleImage();
    // The image holds card byte k at index k + 2.
    void decodeCard5(std::uint8_t replyCode, const ByteArray &image);

private:
    void DecodePunchArea(const ByteArray &image);

    KdComm &m_control;
};
