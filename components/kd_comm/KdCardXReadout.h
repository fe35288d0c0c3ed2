#pragma once

#include "platform/automation/Variant.h"

#include <cstdint>
#include <string>
#include <vector>

class KdComm;

// Series-X cards (reply 0xEF): block 0 holds the header, records and the start of the personal
// text; the card series byte decides where the punches lie and which blocks are read. The last
// block read runs the end processing that decodes the text fields and punches of the card image.
// A card of series 15 read by auto-send completes once, after its last punch block.
class KdCardXReadout
{
public:
    explicit KdCardXReadout(KdComm &control) : m_control(control) {}

    void HandleBlock();

private:
    bool HandleBlock0(const ByteArray &block);
    bool HandleBlock1(const ByteArray &blockData);
    bool HandlePunchBlock(int blockNumber, const ByteArray &blockData);
    void EndProcessing();
    void DecodePunches(int series, int area);
    std::vector<std::string> SplitText(int length) const;
    void RequestBlock(std::uint8_t blockNumber);
    int Series() const;
    bool ReadsPunches() const;

    KdComm &m_control;
};
