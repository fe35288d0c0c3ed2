#pragma once

#include "platform/automation/Variant.h"

#include <cstdint>
#include <string>

// The two frame forms of the station link: extended (length byte and CRC) and legacy (DLE escapes).
namespace FrameFormat {

inline constexpr std::uint8_t LeadByte = 0xFF;
inline constexpr std::uint8_t STX = 0x02;
inline constexpr std::uint8_t ETX = 0x03;
inline constexpr std::uint8_t DLE = 0x10;
inline constexpr std::uint8_t NAK = 0x15;
inline constexpr std::size_t LongestCommand = 255;

// A code of 0x80 or above other than 0xC4 is sent and answered in the extended form.
bool isExtendedCode(std::uint8_t code);
// The station's CRC over the bytes: the first two as the start value, then every further pair as a
// 16-bit word through the polynomial 0x8005, with a zero word after an even count.
std::uint16_t calcCRC(const ByteArray &bytes);
std::uint16_t calcCRC(const std::string &text);
// The frame of a command (code and data): throws an overflow for more than 255 bytes.
ByteArray makeSendArray(const ByteArray &command);

} // namespace FrameFormat
