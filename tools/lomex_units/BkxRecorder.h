#pragma once

#include "tools/lomex_units/LomexWire.h"
#include "tools/lomex_units/UnitLine.h"

#include <QDateTime>

#include <cstdint>
#include <vector>

// The BKX recorder: keeps numbered messages (one per badge read) in sessions and answers the PC's
// commands: "/ST" status, "/SC" and six bytes set the clock, "/CL" clear, "/NS" new session, "/GB"
// and "/SB" with a four-byte message number (one message, messages from it on), "/SA" all messages.
class BkxRecorder : public QObject
{
    Q_OBJECT

public:
    struct Message
    {
        std::uint32_t number;
        QDateTime time;
        LomexWire::Badge badge;
    };
    static constexpr int SessionCounters = 8;

    explicit BkxRecorder(int unitNumber = 17, QObject *parent = nullptr);

    UnitLine &Line() { return m_line; }
    const std::string &DevicePath() const { return m_line.DevicePath(); }
    bool IsOpen() const { return m_line.IsOpen(); }

    // Stores a reading at the recorder's clock; returns its message number.
    std::uint32_t Record(const LomexWire::Badge &badge);
    void StartSession();
    const std::vector<Message> &Messages() const { return m_messages; }
    // First message numbers of the sessions, newest first.
    const std::vector<std::uint32_t> &Sessions() const { return m_sessions; }
    QDateTime Clock() const;
    void SetClockOffset(qint64 milliseconds) { m_clockOffset = milliseconds; }
    // Whole seconds set by the last "/SC", as the PC sent them.
    const QDateTime &ClockSetTo() const { return m_clockSetTo; }

    // Faults for the coming answers.
    // The checksum of the frame sent after the given number of good ones is damaged.
    void DamageNextChecksum(int goodFramesFirst = 0) { m_framesBeforeDamage = goodFramesFirst; }
    void StaySilent(int commands) { m_silentCommands = commands; }
    // Commands received, as their texts ("/ST", "/SB" ...), in order.
    const std::vector<std::string> &Commands() const { return m_commands; }
    // The status frame as the recorder sends it now.
    QByteArray StatusFrame() const;
    QByteArray MessageFrame(const Message &message) const;

private:
    void OnReceived(const QByteArray &bytes);
    bool TakeCommand();
    void Answer(const std::string &command, const QByteArray &argument);
    void SendMessagesFrom(std::uint32_t first);
    void SendFrame(QByteArray frame);

    UnitLine m_line;
    int m_unitNumber;
    std::vector<Message> m_messages;
    std::vector<std::uint32_t> m_sessions;
    std::uint32_t m_nextNumber = 1;
    qint64 m_clockOffset = 0;
    QDateTime m_clockSetTo;
    QByteArray m_pending;
    int m_framesBeforeDamage = -1;
    int m_silentCommands = 0;
    std::vector<std::string> m_commands;
};
