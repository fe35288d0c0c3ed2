/*
 * Simulates a recorder that numbers badge readings, groups them in sessions and answers the PC
 * over a UnitLine. Received bytes collect in m_pending, TakeCommand cuts off one command at a
 * time, and Answer changes the memory or sends frames built by LomexWire. Record, "/NS" and "/CL"
 * share m_nextNumber, from which both message numbers and session starts come. All frames leave
 * through SendFrame, where a checksum can be damaged on purpose.
 */
#include "tools/lomex_units/BkxRecorder.h"

#include <algorithm>

namespace {

constexpr int CommandLength = 3;
constexpr char BatteryDigit = '1';

// Arguments are binary and may contain the value of '/', so they must be taken by length and not
// by searching for the next slash.
int ArgumentLength(const std::string &command)
{
    if (command == "/SC")
        return 6;
    if (command == "/GB" || command == "/SB")
        return 4;
    return 0;
}

bool IsCommand(const std::string &command)
{
    static const char *const known[] = {"/ST", "/SC", "/CL", "/NS", "/GB", "/SA", "/SB"};
    return std::find_if(std::begin(known), std::end(known), [&](const char *each) { return command == each; }) !=
           std::end(known);
}

std::uint32_t LittleEndian(const QByteArray &bytes)
{
    // Goes from the last byte down to the first: 2C 01 00 00 gives 300.
    std::uint32_t value = 0;
    for (qsizetype index = bytes.size() - 1; index >= 0; --index)
        value = value << 8 | static_cast<std::uint8_t>(bytes[index]);
    return value;
}

} // namespace

BkxRecorder::BkxRecorder(int unitNumber, QObject *parent) : QObject(parent), m_unitNumber(unitNumber)
{
    connect(&m_line, &UnitLine::Received, this, &BkxRecorder::OnReceived);
}

QDateTime BkxRecorder::Clock() const
{
    return QDateTime::currentDateTime().addMSecs(m_clockOffset);
}

std::uint32_t BkxRecorder::Record(const LomexWire::Badge &badge)
{
    // The first reading after start or "/CL" opens a session by itself, so no message is stored
    // without one.
    if (m_sessions.empty())
        StartSession();
    const std::uint32_t number = m_nextNumber++;
    m_messages.push_back({number, Clock(), badge});
    return number;
}

void BkxRecorder::StartSession()
{
    // A session is stored as the number its first message will get; two sessions started without a
    // reading between them hold the same number. Beyond eight the oldest falls off the end.
    m_sessions.insert(m_sessions.begin(), m_nextNumber);
    if (m_sessions.size() > SessionCounters)
        m_sessions.resize(SessionCounters);
}

void BkxRecorder::OnReceived(const QByteArray &bytes)
{
    m_pending += bytes;
    // One delivery may hold several commands or only part of one; false from TakeCommand means
    // that the rest must wait for more bytes.
    while (TakeCommand()) {
    }
}

// Takes one whole command from the front of the input; bytes that begin none are dropped.
bool BkxRecorder::TakeCommand()
{
    const qsizetype slash = m_pending.indexOf('/');
    if (slash < 0) {
        m_pending.clear();
        return false;
    }
    m_pending.remove(0, slash);
    if (m_pending.size() < CommandLength)
        return false;
    const std::string command = m_pending.left(CommandLength).toStdString();
    if (!IsCommand(command)) {
        // Removes only the slash, so a command right behind it survives: "/X/ST" is searched again
        // from "X/ST" and yields "/ST".
        m_pending.remove(0, 1);
        return true;
    }
    const int argumentLength = ArgumentLength(command);
    // Nothing has been removed from the command yet, so the next delivery finds it whole at the
    // front.
    if (m_pending.size() < CommandLength + argumentLength)
        return false;
    const QByteArray argument = m_pending.mid(CommandLength, argumentLength);
    m_pending.remove(0, CommandLength + argumentLength);
    // Logged before the silence check, so Commands() also lists the commands that got no answer.
    m_commands.push_back(command);
    if (m_silentCommands > 0) {
        --m_silentCommands;
        m_line.Note("silent to " + command);
        return true;
    }
    Answer(command, argument);
    return true;
}

void BkxRecorder::Answer(const std::string &command, const QByteArray &argument)
{
    if (command == "/ST") {
        SendFrame(StatusFrame());
    } else if (command == "/SC") {
        const auto byte = [&argument](int index) { return static_cast<std::uint8_t>(argument[index]); };
        // The year comes as two digits, with 30 as the turning point: 24 means 2024, 95 means
        // 1995.
        m_clockSetTo = QDateTime(QDate((byte(0) < 30 ? 2000 : 1900) + byte(0), byte(1), byte(2)),
                                  QTime(byte(3), byte(4), byte(5)));
        // Keeps the distance to the PC's clock instead of a time, so Clock() runs on. An
        // impossible date makes msecsTo return 0, which puts the recorder back on the PC's time.
        m_clockOffset = QDateTime::currentDateTime().msecsTo(m_clockSetTo);
        m_line.Note("clock set to " + m_clockSetTo.toString("yyyy-MM-dd HH:mm:ss").toStdString());
    } else if (command == "/CL") {
        // Numbering restarts at 1 together with the empty memory; the clock offset stays.
        m_messages.clear();
        m_sessions.clear();
        m_nextNumber = 1;
        m_line.Note("memory cleared");
    } else if (command == "/NS") {
        StartSession();
        m_line.Note("new session from " + std::to_string(m_nextNumber));
    } else if (command == "/GB") {
        // An unknown number sends nothing at all.
        const std::uint32_t number = LittleEndian(argument);
        for (const Message &message : m_messages)
            if (message.number == number)
                SendFrame(MessageFrame(message));
    } else if (command == "/SA") {
        SendMessagesFrom(0);
    } else {
        // Only "/SB" can arrive here, because TakeCommand passes on known commands alone.
        SendMessagesFrom(LittleEndian(argument));
    }
}

void BkxRecorder::SendMessagesFrom(std::uint32_t first)
{
    for (const Message &message : m_messages)
        if (message.number >= first)
            SendFrame(MessageFrame(message));
}

QByteArray BkxRecorder::StatusFrame() const
{
    // Last number given, messages held, then eight session starts, ten in all as RecorderStatus
    // expects. Five readings in sessions begun at 1 and 4 give 5, 5, 4, 1 and six zeros.
    std::vector<std::uint32_t> counters{m_nextNumber - 1, static_cast<std::uint32_t>(m_messages.size())};
    for (int session = 0; session < SessionCounters; ++session)
        counters.push_back(session < static_cast<int>(m_sessions.size()) ? m_sessions[static_cast<std::size_t>(session)]
                                                                          : 0);
    return LomexWire::RecorderStatus(m_unitNumber, Clock(), counters, BatteryDigit);
}

QByteArray BkxRecorder::MessageFrame(const Message &message) const
{
    return LomexWire::RecorderMessage(m_unitNumber, message.time, message.number, message.badge);
}

void BkxRecorder::SendFrame(QByteArray frame)
{
    // Counts down once per frame and ends at -1, which switches it off: starting from 2, two
    // frames go out intact and the third is damaged.
    if (m_framesBeforeDamage >= 0 && m_framesBeforeDamage-- == 0) {
        // The checksum is the byte before the last; XOR with a nonzero value is certain to change
        // it.
        frame[frame.size() - 2] = static_cast<char>(frame[frame.size() - 2] ^ 0x5A);
        m_line.Note("checksum damaged");
    }
    m_line.Send(frame);
}
