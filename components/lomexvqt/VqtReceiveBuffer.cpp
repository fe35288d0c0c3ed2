/*
 * Keeps consumed characters in place behind a start offset and erases them only on a later append,
 * or at once when nothing remains.
 */
#include "components/lomexvqt/VqtReceiveBuffer.h"

void VqtReceiveBuffer::Append(const std::string &characters)
{
    // With 60 of 100 characters consumed, moving the 40 left costs less than what was consumed.
    if (m_start > 0 && m_start >= m_text.size() / 2) {
        m_text.erase(0, m_start);
        m_start = 0;
    }
    m_text += characters;
}

void VqtReceiveBuffer::Clear()
{
    m_text.clear();
    m_start = 0;
}

void VqtReceiveBuffer::Consume(std::size_t count)
{
    m_start += std::min(count, Size());
    if (m_start == m_text.size())
        Clear();
}

void VqtReceiveBuffer::KeepLast(std::size_t count)
{
    if (count < Size())
        Consume(Size() - count);
}

std::uint8_t VqtReceiveBuffer::Byte(std::size_t position) const
{
    if (position < 1 || position > Size())
        return 0;
    return static_cast<std::uint8_t>(m_text[m_start + position - 1]);
}
