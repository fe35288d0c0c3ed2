#include "platform/Uuid.h"

#include <QRandomGenerator>

#include <array>
#include <cstdint>

// A version 4 UUID from the process's seeded generator: drawing each one from the system's entropy
// costs more than filing a competitor.
std::string NewUuidText()
{
    std::array<std::uint32_t, 4> words;
    QRandomGenerator::global()->fillRange(words.data(), words.size());
    std::array<std::uint8_t, 16> bytes;
    for (std::size_t index = 0; index < bytes.size(); ++index)
        bytes[index] = static_cast<std::uint8_t>(words[index / 4] >> (8 * (index % 4)));
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        if (index == 4 || index == 6 || index == 8 || index == 10)
            text += '-';
        text += kHex[bytes[index] >> 4];
        text += kHex[bytes[index] & 0x0F];
    }
    return text;
}
