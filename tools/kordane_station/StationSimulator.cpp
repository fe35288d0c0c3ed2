/*
 * Plays the station's side of the line. Received bytes go through the parser to Answer(), which
 * applies the command faults and hands the command to a handler; the handler's data is framed by
 * Reply() and leaves through Send(), where the line faults are applied. Card insertion and removal
 * use the same way out without a command. The inserted card is shared state: reads and writes need
 * it, and a fault in either can remove it midway. Most faults are counters or flags that are used
 * up as they strike.
 */
#include "tools/kordane_station/StationSimulator.h"

#include <QDateTime>
#include <QTimer>

namespace {

constexpr char Nak = 0x15;
constexpr int AllBlocks = 8;
constexpr int SplitDelayMilliseconds = 15;

std::string Hex(const QByteArray &bytes)
{
    return bytes.toHex(' ').toUpper().toStdString();
}

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(static_cast<char>(value));
    return bytes;
}

} // namespace

StationSimulator::StationSimulator(QObject *parent) : QObject(parent)
{
    connect(&m_terminal, &PseudoTerminal::ReadyRead, this, &StationSimulator::OnReceived);
}

StationSimulator::~StationSimulator() = default;

void StationSimulator::OnReceived()
{
    m_parser.Append(m_terminal.ReadAll());
    // One chunk from the terminal may complete several commands, so the parser is emptied before
    // returning.
    while (auto command = m_parser.Next())
        Answer(*command);
}

// The number is sent in 10 bits, high byte first: station 300 gives 01 2C.
QByteArray StationSimulator::StationWord() const
{
    return Bytes({(m_stationNumber >> 8) & 0x03, m_stationNumber & 0xFF});
}

// The card must not be null, as its number is read at once. A card already in is replaced without
// a card-out message.
void StationSimulator::InsertCard(std::shared_ptr<SimulatedCard> card)
{
    m_card = std::move(card);
    Note("card in " + Hex(m_card->NumberBytes()));
    if (m_extended) {
        Reply(m_card->InsertedCode(), StationWord() + m_card->NumberBytes());
        return;
    }
    // The short legacy message carries no card number, so the PC learns of the insertion only; the
    // other cards send theirs along.
    if (m_card->InsertedCode() == 0xE5)
        Send(StationWire::LegacyReply('F', "I"));
    else
        Reply('f', Bytes({m_stationNumber & 0xFF, 0, 0}) + m_card->NumberBytes());
}

void StationSimulator::RemoveCard()
{
    if (!m_card)
        return;
    Note("card out");
    // Taken before the reset, because the extended message still names the card that left.
    const QByteArray number = m_card->NumberBytes();
    m_card.reset();
    if (m_extended)
        Reply(0xE7, StationWord() + number);
    else
        Send(StationWire::LegacyReply('F', "O"));
}

// The order of the checks decides which fault a command uses up. A damaged command gets its NAK
// without touching the counters, and silence goes before NAK: with one of each planned, the first
// command is ignored and the second refused. Beeps are counted apart and do not enter the command
// codes.
void StationSimulator::Answer(const StationWire::Command &command)
{
    if (command.beep) {
        Note("PC> FF 06");
        ++m_cardBeeps;
        return;
    }
    m_commandCodes.push_back(command.code);
    QByteArray shown(1, static_cast<char>(command.code));
    Note("PC> " + Hex(shown + command.data) + (command.damaged ? " (bad CRC)" : ""));
    if (command.damaged) {
        Send(QByteArray(1, Nak));
        return;
    }
    if (m_silentCommands > 0) {
        --m_silentCommands;
        Note("silent");
        return;
    }
    if (m_nakCommands > 0) {
        --m_nakCommands;
        Send(QByteArray(1, Nak));
        return;
    }
    // Legacy commands are answered even while the extended protocol is on, but extended ones only
    // then.
    const bool known = AnswerStationData(command) ||
                       (StationWire::IsExtended(command.code) ? m_extended && AnswerExtended(command)
                                                              : AnswerLegacy(command));
    if (!known)
        Note("no answer");
}

// True means that the code was recognised, not that a reply went out: a card read without a card
// is handled yet stays unanswered.
bool StationSimulator::AnswerExtended(const StationWire::Command &command)
{
    const QByteArray &data = command.data;
    switch (command.code) {
    case 0xF0:
        // Setting the mode shares the reply of the mode query below, so the PC gets back the mode
        // now in force; without data nothing is changed.
        if (!data.isEmpty())
            m_mode = static_cast<std::uint8_t>(data[0]);
        [[fallthrough]];
    case 0xF1:
        Reply(command.code, StationWord() + QByteArray(1, static_cast<char>(m_mode)));
        return true;
    case 0xF7:
        Reply(0xF7, StationWord() + ClockData(true));
        return true;
    case 0xF6:
        SetClock(data);
        Reply(0xF6, StationWord());
        return true;
    case 0xF9:
        m_stationBeeps += data.isEmpty() ? 1 : static_cast<std::uint8_t>(data[0]);
        Reply(0xF9, StationWord());
        return true;
    case 0xE2:
    case 0xE4:
    case 0xEA:
        AnswerCardWrite(command);
        return true;
    case 0xB1:
    case 0xE1:
    case 0xEF:
        AnswerCardRead(command.code, data.isEmpty() ? 0 : static_cast<std::uint8_t>(data[0]));
        return true;
    default:
        return false;
    }
}

bool StationSimulator::AnswerLegacy(const StationWire::Command &command)
{
    const QByteArray &data = command.data;
    switch (command.code) {
    case 'p':
        if (!data.isEmpty())
            m_mode = static_cast<std::uint8_t>(data[0]);
        [[fallthrough]];
    case 'q':
        Reply(command.code, Bytes({m_stationNumber & 0xFF, m_mode}));
        return true;
    case 'w':
        Reply('w', Bytes({m_stationNumber & 0xFF}) + ClockData(false));
        return true;
    case 'v':
        SetClock(data);
        Reply('v', Bytes({m_stationNumber & 0xFF}) + data.left(6));
        return true;
    case '1':
    case 'a':
        AnswerCardRead(command.code, data.isEmpty() ? 0 : static_cast<std::uint8_t>(data[0]));
        return true;
    case 'b':
    case 'd':
        AnswerCardWrite(command);
        return true;
    default:
        return false;
    }
}

void StationSimulator::AnswerCardRead(std::uint8_t code, int block)
{
    if (!m_card) {
        Note("no card");
        return;
    }
    const std::vector<int> blocks = block == AllBlocks ? m_card->AutoSendBlocks() : std::vector<int>{block};
    for (int each : blocks) {
        // After RemoveCardAfterBlocks(2) a full read sends two blocks and then the card-out
        // message. The return is needed, since no card is left to read from. A count not used up
        // by this read carries over to the next.
        if (m_removeAfterBlocks == 0) {
            m_removeAfterBlocks = -1;
            RemoveCard();
            return;
        }
        if (m_removeAfterBlocks > 0)
            --m_removeAfterBlocks;
        SendCardBlock(code, each);
    }
}

void StationSimulator::AnswerCardWrite(const StationWire::Command &command)
{
    switch (m_cardWrites.Take(command, m_card.get())) {
    // The PC sees the card leave before the NAK for its write.
    case StationCardWrites::Outcome::CardPulled:
        RemoveCard();
        [[fallthrough]];
    case StationCardWrites::Outcome::Refused:
        Send(QByteArray(1, Nak));
        return;
    case StationCardWrites::Outcome::AckLost:
        Note("ack lost");
        return;
    case StationCardWrites::Outcome::Written:
        // A legacy acknowledgement echoes the command.
        Reply(command.code, StationWire::IsExtended(command.code) ? StationWord() : command.data);
    }
}

// Lost and damaged blocks apply here too, as they sit in SendCardBlock(), but the count for
// pulling the card does not.
void StationSimulator::SendBlocksUnasked(const std::vector<int> &blocks)
{
    if (!m_card)
        return;
    const std::uint8_t code = m_extended ? m_card->ReadCode() : (m_card->ReadCode() == 0xB1 ? '1' : 'a');
    for (int block : blocks)
        SendCardBlock(code, block);
}

void StationSimulator::SendCardBlock(std::uint8_t code, int block)
{
    // The fault strikes once; asking for the same block again brings it.
    if (block == m_lostBlock) {
        m_lostBlock = -1;
        Note("block " + std::to_string(block) + " lost");
        return;
    }
    if (block == m_damagedBlock && m_damagedReplies > 0) {
        --m_damagedReplies;
        // Only marks the coming frame; Reply() does the damage once the frame is built.
        m_damageCrc = true;
        Note("block " + std::to_string(block) + " damaged");
    }
    const QByteArray memory = m_card->ReadBlock(block);
    const bool legacy = !StationWire::IsExtended(code);
    // These replies carry no block number, so the PC must know which block it asked for; the
    // others put it before the data.
    if (code == 0xB1 || code == '1') {
        Reply(code, (legacy ? Bytes({m_stationNumber & 0xFF}) : StationWord()) + memory);
        return;
    }
    Reply(code, (legacy ? Bytes({m_stationNumber & 0xFF}) : StationWord()) + Bytes({block}) + memory);
}

QByteArray StationSimulator::ClockData(bool extended) const
{
    const QDateTime now = QDateTime::currentDateTime().addMSecs(m_clockOffset);
    const int milliseconds = now.time().msecsSinceStartOfDay();
    int seconds = milliseconds / 1000;
    const bool afternoon = seconds >= 43200;
    if (afternoon)
        seconds -= 43200;
    // Qt counts Monday as 1 to Sunday as 7; the remainder turns Sunday into 0, as in the card
    // records.
    const int dayOfWeek = now.date().dayOfWeek() % 7;
    const int td = (afternoon ? 1 : 0) | dayOfWeek << 1 | ((m_stationNumber >> 8) & 0x03) << 6;
    QByteArray data = Bytes(
        {now.date().year() % 100, now.date().month(), now.date().day(), td, seconds >> 8, seconds & 0xFF});
    // The part of a second is sent in 256ths: 500 ms becomes 128.
    if (extended)
        data.append(static_cast<char>((milliseconds % 1000) * 256 / 1000));
    return data;
}

void StationSimulator::SetClock(const QByteArray &data)
{
    if (data.size() < 6)
        return;
    const auto byte = [&data](int index) { return static_cast<std::uint8_t>(data[index]); };
    // Reverses ClockData(): with bit 0 of the fourth byte set, 0E 10 is 3600 + 43200 seconds, or
    // 13:00. The day of the week is not read, as the date gives it.
    const int seconds = (byte(4) << 8 | byte(5)) + ((byte(3) & 1) ? 43200 : 0);
    const int milliseconds = seconds * 1000 + (data.size() > 6 ? byte(6) * 1000 / 256 : 0);
    const QDateTime set(QDate(2000 + byte(0), byte(1), byte(2)),
                        QTime::fromMSecsSinceStartOfDay(milliseconds));
    // Keeping the distance to the PC's clock instead of the time lets the station clock run on by
    // itself.
    m_clockOffset = QDateTime::currentDateTime().msecsTo(set);
    Note("clock set, offset " + std::to_string(m_clockOffset) + " ms");
}

void StationSimulator::Reply(std::uint8_t code, const QByteArray &data)
{
    QByteArray frame = StationWire::IsExtended(code) ? StationWire::ExtendedReply(code, data)
                                                     : StationWire::LegacyReply(code, data);
    // The flag waits for an extended frame; a legacy reply passes unharmed and leaves it set.
    if (m_damageCrc && StationWire::IsExtended(code)) {
        m_damageCrc = false;
        // XOR with a value other than zero is sure to change the byte, whatever it was.
        frame[frame.size() - 2] = static_cast<char>(frame[frame.size() - 2] ^ 0x5A);
    }
    Send(frame);
}

// NAKs and raw bytes pass here as well and can use up a planned line fault. The order matters:
// garbage goes in front of the frame, a held frame in front of both, and the result may still be
// split.
void StationSimulator::Send(QByteArray frame)
{
    if (!m_garbage.isEmpty()) {
        frame.prepend(m_garbage);
        m_garbage.clear();
    }
    // Nothing is written until the next call, which sends both frames in one piece. The held one
    // thus appears twice in the transcript, once alone and once joined.
    if (m_joinReplies) {
        m_joinReplies = false;
        m_joined = frame;
        Note("ST> held " + Hex(frame));
        return;
    }
    if (!m_joined.isEmpty()) {
        frame.prepend(m_joined);
        m_joined.clear();
    }
    Note("ST> " + Hex(frame));
    if (!m_splitReply) {
        m_terminal.Write(frame);
        return;
    }
    m_splitReply = false;
    // The last part takes the remainder: 10 bytes go out as 3, 3 and 4, at 0, 15 and 30 ms.
    const qsizetype third = std::max<qsizetype>(frame.size() / 3, 1);
    for (int portion = 0; portion < 3; ++portion) {
        const QByteArray part = portion < 2 ? frame.mid(portion * third, third) : frame.mid(2 * third);
        // Even the first part waits for the event loop. Each timer holds its own copy of the
        // bytes, as frame is gone by then, and is dropped if the simulator is destroyed.
        QTimer::singleShot(SplitDelayMilliseconds * portion, this, [this, part] { m_terminal.Write(part); });
    }
}
