#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

// The station's side of the wire: its CRC, the replies it sends and the commands it takes apart.
namespace StationWire {

std::uint16_t Crc(const QByteArray &bytes);
bool IsExtended(std::uint8_t code);
// STX code LEN data CRC ETX.
QByteArray ExtendedReply(std::uint8_t code, const QByteArray &data);
// STX code data ETX, every data byte below 0x20 after a DLE.
QByteArray LegacyReply(std::uint8_t code, const QByteArray &data);

struct Command
{
    std::uint8_t code = 0;
    QByteArray data;
    // The raw two-byte signal FF 06.
    bool beep = false;
    // An extended command whose CRC was wrong.
    bool damaged = false;
};

// Collects the bytes the PC sends and hands out every complete command.
class CommandParser
{
public:
    void Append(const QByteArray &bytes) { m_pending.append(bytes); }
    std::optional<Command> Next();

private:
    std::optional<Command> ParseExtended(qsizetype start);
    std::optional<Command> ParseLegacy(qsizetype start);

    QByteArray m_pending;
};

} // namespace StationWire
