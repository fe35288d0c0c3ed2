/*
 * Builds the byte frames that carry commands to the station and computes their checksum.
 * makeSendArray picks the form by the command's code: the extended form gets a length byte and the
 * CRC from calcCRC, the legacy form gets escapes instead. Both start with the lead byte and STX
 * and end with ETX.
 */
#include "components/kd_comm/FrameFormat.h"

#include "platform/automation/AutomationError.h"

namespace FrameFormat {

namespace {

constexpr std::uint16_t Polynomial = 0x8005;
constexpr std::uint8_t FirstUnescaped = 0x20;

void ShiftWord(std::uint16_t &crc, std::uint16_t word)
{
    for (int bit = 0; bit < 16; ++bit) {
        // The top bit must be read before the shift drops it, as it decides whether the polynomial
        // is applied.
        const bool carry = (crc & 0x8000) != 0;
        crc = static_cast<std::uint16_t>(crc << 1);
        if (word & 0x8000)
            crc = static_cast<std::uint16_t>(crc + 1);
        if (carry)
            crc ^= Polynomial;
        word = static_cast<std::uint16_t>(word << 1);
    }
}

} // namespace

bool isExtendedCode(std::uint8_t code)
{
    return code >= 0x80 && code != 0xC4;
}

std::uint16_t calcCRC(const ByteArray &bytes)
{
    const std::size_t count = bytes.size();
    if (count < 2)
        return 0;
    auto crc = static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
    if (count == 2)
        return crc;
    std::size_t index = 2;
    for (; index + 1 < count; index += 2)
        ShiftWord(crc, static_cast<std::uint16_t>(bytes[index] << 8 | bytes[index + 1]));
    // An odd last byte becomes the high half of a final word: 01 02 03 starts with 0x0102 and
    // shifts in 0x0300.
    ShiftWord(crc, index < count ? static_cast<std::uint16_t>(bytes[index] << 8) : 0);
    return crc;
}

std::uint16_t calcCRC(const std::string &text)
{
    return calcCRC(ByteArray(text.begin(), text.end()));
}

ByteArray makeSendArray(const ByteArray &command)
{
    if (command.size() > LongestCommand)
        throw AutomationError(AutomationError::Overflow, "Overflow");
    // An empty command is sent as the single code 0x00.
    const ByteArray codeAndData = command.empty() ? ByteArray{0x00} : command;
    const std::uint8_t code = codeAndData[0];
    ByteArray frame{LeadByte, STX, code};
    if (isExtendedCode(code)) {
        ByteArray covered = codeAndData;
        // The length counts the data without the code, and the CRC covers code, length and data.
        // The command E1 06 thus covers E1 01 06.
        covered.insert(covered.begin() + 1, static_cast<std::uint8_t>(codeAndData.size() - 1));
        const std::uint16_t crc = calcCRC(covered);
        frame.insert(frame.end(), covered.begin() + 1, covered.end());
        frame.push_back(static_cast<std::uint8_t>(crc >> 8));
        frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    } else {
        // Data below 0x20 is escaped so that it cannot pass for a control byte: 61 06 is sent as
        // FF 02 61 10 06 03. The code itself is not escaped.
        for (std::size_t index = 1; index < codeAndData.size(); ++index) {
            if (codeAndData[index] < FirstUnescaped)
                frame.push_back(DLE);
            frame.push_back(codeAndData[index]);
        }
    }
    frame.push_back(ETX);
    return frame;
}

} // namespace FrameFormat
