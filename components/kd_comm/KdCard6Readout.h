#pragma once

#include "platform/automation/Variant.h"

#include <cstdint>

class KdComm;

// Series-6 cards: eight blocks of 128 bytes, one per reply (0xE1 or 'a'); block 0 carries the card
// number, the records and names, block 1 the personal data, blocks 6, 7, 2, 3, 4, 5 the punches.
// Each block decides whether the readout continues and which block it asks for next.
class KdCard6Readout
{
public:
    explicit KdCard6Readout(KdComm &control) : m_control(control) {}

    void HandleBlock();
    // Decodes the punch records of a punch block at place q (0 = block 6, 1 = block 7, 2-5 = blocks
    // 2-5) and asks for the next block while punches remain.
    void decodeCard6Block(const ByteArray &blockData, int q);

private:
    void UpdateCompletion(int blockNumber, const ByteArray &block);
    void DecodeBlock0(const ByteArray &block);
    void DecodeBlock1(const ByteArray &block);
    void RequestBlock(std::uint8_t blockNumber);
    int PunchCounter() const;

    KdComm &m_control;
};
