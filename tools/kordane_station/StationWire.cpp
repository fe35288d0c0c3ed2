/*
 * Builds the station's replies and cuts the PC's byte stream into commands. Both directions share
 * Crc, and IsExtended decides from the code alone which of the two framings the parser expects.
 * Bytes gather in m_pending through Append; Next skips noise, then hands over to ParseExtended or
 * ParseLegacy, which remove a command only when it is complete. Callers should therefore repeat
 * Next after each Append until it returns nothing.
 */
#include "tools/kordane_station/StationWire.h"

namespace StationWire {

namespace {

constexpr char LeadByte = '\xFF';
constexpr char Stx = 0x02;
constexpr char Etx = 0x03;
constexpr char Dle = 0x10;
constexpr char BeepSignal = 0x06;

std::uint8_t ByteAt(const QByteArray &bytes, qsizetype index)
{
    return static_cast<std::uint8_t>(bytes.at(index));
}

} // namespace

// The first two bytes seed the register, so a two-byte input is its own CRC and anything shorter
// gives 0.
std::uint16_t Crc(const QByteArray &bytes)
{
    if (bytes.size() < 2)
        return 0;
    std::uint32_t crc = ByteAt(bytes, 0) << 8 | ByteAt(bytes, 1);
    if (bytes.size() == 2)
        return static_cast<std::uint16_t>(crc);
    // Odd remainders get one zero byte, even ones a whole zero word: three input bytes leave one
    // word to process, four leave two.
    QByteArray words = bytes.mid(2);
    if (words.size() % 2 == 1)
        words.append('\0');
    else
        words.append(2, '\0');
    for (qsizetype index = 0; index < words.size(); index += 2) {
        std::uint32_t word = ByteAt(words, index) << 8 | ByteAt(words, index + 1);
        // Shifts the word in bit by bit from the top; each 1 pushed out of the 16-bit register
        // folds the polynomial 0x8005 back in.
        for (int bit = 0; bit < 16; ++bit) {
            const bool carry = crc & 0x8000;
            crc = (crc << 1) & 0xFFFF;
            if (word & 0x8000)
                crc |= 1;
            if (carry)
                crc ^= 0x8005;
            word = (word << 1) & 0xFFFF;
        }
    }
    return static_cast<std::uint16_t>(crc);
}

bool IsExtended(std::uint8_t code)
{
    // 0xC4 is the one code from 0x80 up that uses the legacy framing.
    return code >= 0x80 && code != 0xC4;
}

QByteArray ExtendedReply(std::uint8_t code, const QByteArray &data)
{
    // The CRC covers code, length and data, but not STX or ETX. The length is a single byte, so
    // data must not exceed 255 bytes.
    QByteArray covered;
    covered.append(static_cast<char>(code));
    covered.append(static_cast<char>(data.size()));
    covered.append(data);
    const std::uint16_t crc = Crc(covered);
    QByteArray frame(1, Stx);
    frame.append(covered);
    frame.append(static_cast<char>(crc >> 8));
    frame.append(static_cast<char>(crc & 0xFF));
    frame.append(Etx);
    return frame;
}

QByteArray LegacyReply(std::uint8_t code, const QByteArray &data)
{
    QByteArray frame(1, Stx);
    frame.append(static_cast<char>(code));
    for (char byte : data) {
        // Escaping keeps a data byte 03 from being taken for ETX: it goes out as 10 03.
        if (static_cast<std::uint8_t>(byte) < 0x20)
            frame.append(Dle);
        frame.append(byte);
    }
    frame.append(Etx);
    return frame;
}

std::optional<Command> CommandParser::Next()
{
    while (!m_pending.isEmpty()) {
        if (m_pending.at(0) != LeadByte) {
            m_pending.remove(0, 1);
            continue;
        }
        if (m_pending.size() < 2)
            return std::nullopt;
        if (m_pending.at(1) == BeepSignal) {
            m_pending.remove(0, 2);
            Command beep;
            beep.beep = true;
            return beep;
        }
        if (m_pending.at(1) != Stx) {
            // Drops only the first FF, since the byte after it may be the real lead: FF FF 02
            // still starts a command.
            m_pending.remove(0, 1);
            continue;
        }
        if (m_pending.size() < 3)
            return std::nullopt;
        return IsExtended(ByteAt(m_pending, 2)) ? ParseExtended(0) : ParseLegacy(0);
    }
    return std::nullopt;
}

std::optional<Command> CommandParser::ParseExtended(qsizetype start)
{
    if (m_pending.size() < start + 4)
        return std::nullopt;
    const int length = ByteAt(m_pending, start + 3);
    // Seven bytes surround the data: FF, STX, code, length, two CRC bytes and ETX. With length 2
    // the total is 9, the CRC sits at offsets 6 and 7 and ETX at 8.
    const qsizetype total = 7 + length;
    if (m_pending.size() < start + total)
        return std::nullopt;
    Command command;
    command.code = ByteAt(m_pending, start + 2);
    command.data = m_pending.mid(start + 4, length);
    const std::uint16_t crc = ByteAt(m_pending, start + 4 + length) << 8 | ByteAt(m_pending, start + 5 + length);
    // A wrong closing byte counts as damage too. The damaged command is still removed and
    // returned, so the caller can react to it and parsing goes on behind it.
    command.damaged = crc != Crc(m_pending.mid(start + 2, length + 2)) || m_pending.at(start + total - 1) != Etx;
    m_pending.remove(0, start + total);
    return command;
}

std::optional<Command> CommandParser::ParseLegacy(qsizetype start)
{
    Command command;
    command.code = ByteAt(m_pending, start + 2);
    for (qsizetype index = start + 3; index < m_pending.size(); ++index) {
        const char byte = m_pending.at(index);
        if (byte == Dle) {
            // The escaped byte has not arrived yet; m_pending is untouched, so the next call scans
            // the command again from its start.
            if (index + 1 >= m_pending.size())
                return std::nullopt;
            command.data.append(m_pending.at(++index));
        } else if (byte == Etx) {
            m_pending.remove(0, index + 1);
            return command;
        } else {
            command.data.append(byte);
        }
    }
    return std::nullopt;
}

} // namespace StationWire
