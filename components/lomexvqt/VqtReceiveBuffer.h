#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The received characters not yet consumed (szBuffer). Characters are taken from the front without
// moving the rest each time, so a long burst is consumed in linear time.
class VqtReceiveBuffer
{
public:
    void Append(const std::string &characters);
    void Clear();
    // Drops the first count characters.
    void Consume(std::size_t count);
    // Keeps only the last count characters.
    void KeepLast(std::size_t count);

    std::size_t Size() const { return m_text.size() - m_start; }
    bool Empty() const { return Size() == 0; }
    std::string_view View() const { return std::string_view(m_text).substr(m_start); }
    // The code (0..255) of the 1-based position; 0 beyond the end.
    std::uint8_t Byte(std::size_t position) const;

private:
    std::string m_text;
    std::size_t m_start = 0;
};
