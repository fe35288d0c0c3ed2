// The simulated station's answers about itself: system data, system values written, the backup
// memory, the baud rate and the clear-card command.
#include "tools/kordane_station/StationSimulator.h"

namespace {

constexpr char Nak = 0x15;
constexpr int LegacyBlockLength = 14;

// A byte past the end reads as 0, so a command with too few parameters still gets an answer: 0x83
// with one data byte asks for a block of length 0.
std::uint8_t ByteAt(const QByteArray &bytes, int index)
{
    return index < bytes.size() ? static_cast<std::uint8_t>(bytes[index]) : 0;
}

} // namespace

// Returns true once the command has been answered, with a NAK as well as with data, and false when
// nothing was sent.
bool StationSimulator::AnswerStationData(const StationWire::Command &command)
{
    const QByteArray &data = command.data;
    // Comes before the protocol check and the switch, so the forced NAK also hits codes that would
    // otherwise return false.
    if (command.code == m_nakCode && m_nakCodeTimes > 0) {
        --m_nakCodeTimes;
        Send(QByteArray(1, Nak));
        return true;
    }
    // The configuration commands are understood in either protocol.
    if (StationWire::IsExtended(command.code) && !m_extended && command.code != 0x83 && command.code != 0x82)
        return false;
    // Only the low byte of the station number fits here: 300 goes out as 0x2C.
    const QByteArray legacyStation(1, static_cast<char>(m_stationNumber & 0xFF));
    switch (command.code) {
    case 0x83:
        ReplyStationData(0x83, StationWord() + data.left(1),
                         m_memory.Configuration(ByteAt(data, 0), ByteAt(data, 1)));
        return true;
    case 's':
        ReplyStationData('s', legacyStation + data.left(1),
                         m_memory.Configuration(ByteAt(data, 0), LegacyBlockLength));
        return true;
    case 0x82:
        // The write has to come first, because ExtendedProtocol() is asked below for the mode just
        // written; the reply leaves before m_extended changes.
        m_memory.Write(ByteAt(data, 0), data.mid(1));
        Reply(0x82, StationWord() + data);
        if (ByteAt(data, 0) == StationMemory::ProtocolAddress) {
            m_extended = m_memory.ExtendedProtocol();
            Note(m_extended ? "extended protocol" : "legacy protocol");
        }
        return true;
    case 0x81: {
        // Three address bytes, highest first: 00 01 80 gives 384. The fourth byte is the length.
        const int address = ByteAt(data, 0) << 16 | ByteAt(data, 1) << 8 | ByteAt(data, 2);
        ReplyStationData(0x81, StationWord() + data.left(3), m_memory.Backup(address, ByteAt(data, 3)));
        return true;
    }
    case 0xFE:
    case 0x7E:
        m_baudCode = ByteAt(data, 0);
        Reply(command.code, (command.code == 0xFE ? StationWord() : legacyStation) + data.left(1));
        return true;
    case 0xE0:
        ClearCard();
        return true;
    default:
        return false;
    }
}

void StationSimulator::ClearCard()
{
    if (!m_card) {
        Note("no card to clear");
        Send(QByteArray(1, Nak));
        return;
    }
    m_card->Clear();
    Note("card cleared");
    Reply(0xE0, StationWord());
}

// Shortens only the block, never the head, and only once: -1 means no shortening is waiting, while
// 0 drops the whole block.
void StationSimulator::ReplyStationData(std::uint8_t code, const QByteArray &head, QByteArray block)
{
    if (m_shortDataReply >= 0) {
        block.truncate(m_shortDataReply);
        m_shortDataReply = -1;
        Note("reply shortened");
    }
    Reply(code, head + block);
}
