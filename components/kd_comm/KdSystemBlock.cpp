/*
 * Works out once, in the constructor, which addresses a reply holds, then answers range questions
 * and reads bytes by address. Covers has to accept a range before At or Number reads it, as
 * neither checks the address. The frame is held by reference and must outlive the block.
 */
#include "components/kd_comm/KdSystemBlock.h"

#include <algorithm>

namespace {

constexpr int CrcLength = 2;
// Station code and address: the bytes the length byte counts besides the block.
constexpr int BlockHeaderLength = 3;

} // namespace

KdSystemBlock::KdSystemBlock(const ByteArray &frame) : m_frame(frame)
{
    const int stored = static_cast<int>(frame.size());
    if (stored <= FirstBytePosition)
        return;
    m_start = frame[AddressPosition];
    const int announced = frame[1] - BlockHeaderLength;
    // With 12 bytes stored, 12 - 2 - 5 = 5 block bytes were received.
    const int received = stored - CrcLength - FirstBytePosition;
    m_count = std::max(0, std::min(announced, received));
}

bool KdSystemBlock::Covers(int first, int last) const
{
    return m_start <= first && m_start + m_count - 1 >= last;
}

std::uint8_t KdSystemBlock::At(int address) const
{
    return m_frame[static_cast<std::size_t>(FirstBytePosition + address - m_start)];
}

std::uint32_t KdSystemBlock::Number(int first, int count) const
{
    std::uint32_t number = 0;
    for (int address = first; address < first + count; ++address)
        number = number << 8 | At(address);
    return number;
}
