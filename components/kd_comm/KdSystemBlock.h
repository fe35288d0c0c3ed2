#pragma once

#include "platform/automation/Variant.h"

#include <cstdint>

// The block of the station's configuration memory that an extended system-data reply carries: the
// start address at position 4, then the bytes of the addresses from it. The block ends where the
// length byte says or where the bytes received before the CRC end, whichever comes first.
class KdSystemBlock
{
public:
    explicit KdSystemBlock(const ByteArray &frame);

    // True when the block holds every address from first to last.
    bool Covers(int first, int last) const;
    std::uint8_t At(int address) const;
    // The bytes of count addresses from first as one unsigned big-endian number.
    std::uint32_t Number(int first, int count) const;

private:
    static constexpr int AddressPosition = 4;
    static constexpr int FirstBytePosition = 5;

    const ByteArray &m_frame;
    int m_start = 0;
    int m_count = 0;
};
