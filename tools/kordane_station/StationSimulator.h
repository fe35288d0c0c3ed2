#pragma once

#include "platform/PseudoTerminal.h"
#include "tools/kordane_station/SimulatedCard.h"
#include "tools/kordane_station/StationCardWrites.h"
#include "tools/kordane_station/StationMemory.h"
#include "tools/kordane_station/StationWire.h"

#include <QObject>

#include <memory>
#include <string>
#include <vector>

// A Kordane punching station on a pseudo-terminal: answers the mode, clock, beep and card-read
// commands in the extended or the legacy protocol, reports cards inserted and removed, and can
// inject the faults of a real line (NAK, a bad CRC, replies split or joined, garbage before a
// frame, silence). Every command and reply is kept in a transcript.
class StationSimulator : public QObject
{
    Q_OBJECT

public:
    explicit StationSimulator(QObject *parent = nullptr);
    ~StationSimulator() override;

    bool IsOpen() const { return m_terminal.IsOpen(); }
    const std::string &DevicePath() const { return m_terminal.SlavePath(); }

    // The station model.
    void SetExtended(bool extended)
    {
        m_extended = extended;
        m_memory.SetExtendedProtocol(extended);
    }
    bool Extended() const { return m_extended; }
    // The configuration and backup memories that the system-data and backup commands read.
    StationMemory &Memory() { return m_memory; }
    // The baud code of the last baud-rate command, -1 before one.
    int BaudCode() const { return m_baudCode; }
    void SetStationNumber(int number) { m_stationNumber = number; }
    void SetMode(std::uint8_t mode) { m_mode = mode; }
    std::uint8_t Mode() const { return m_mode; }
    // The station clock runs this many milliseconds ahead of the PC's.
    void SetClockOffset(qint64 milliseconds) { m_clockOffset = milliseconds; }
    qint64 ClockOffset() const { return m_clockOffset; }

    void InsertCard(std::shared_ptr<SimulatedCard> card);
    void RemoveCard();

    // Faults for the coming replies.
    void AnswerWithNak(int commands) { m_nakCommands = commands; }
    void DamageNextCrc() { m_damageCrc = true; }
    void SplitNextReply() { m_splitReply = true; }
    void JoinNextReplies() { m_joinReplies = true; }
    void SendGarbageFirst(const QByteArray &garbage) { m_garbage = garbage; }
    void StaySilent(int commands) { m_silentCommands = commands; }
    // Bytes on the line as they are, outside any reply.
    void SendRaw(const QByteArray &bytes) { Send(bytes); }
    // Blocks of the inserted card sent as a station in auto-send mode sends them, without a request.
    void SendBlocksUnasked(const std::vector<int> &blocks);
    // The card is pulled out after this many blocks of the next read.
    void RemoveCardAfterBlocks(int blocks) { m_removeAfterBlocks = blocks; }
    // The reply to the next read of this block is lost.
    void LoseBlock(int block) { m_lostBlock = block; }
    // The next replies carrying this block, this many of them, fail their CRC.
    void DamageBlock(int block, int replies = 1)
    {
        m_damagedBlock = block;
        m_damagedReplies = replies;
    }

    // Card writes and their faults.
    StationCardWrites &CardWrites() { return m_cardWrites; }
    // The next commands with this code, this many of them, are answered with NAK.
    void NakCommand(std::uint8_t code, int times)
    {
        m_nakCode = code;
        m_nakCodeTimes = times;
    }
    // The next system-data or backup reply carries only this many bytes of its block.
    void ShortenNextDataReply(int bytes) { m_shortDataReply = bytes; }

    const std::vector<std::string> &Transcript() const { return m_transcript; }
    // The commands received, as their codes, in order.
    const std::vector<std::uint8_t> &CommandCodes() const { return m_commandCodes; }
    int BeepsForCards() const { return m_cardBeeps; }
    int StationBeeps() const { return m_stationBeeps; }

private:
    void OnReceived();
    void Answer(const StationWire::Command &command);
    bool AnswerExtended(const StationWire::Command &command);
    bool AnswerLegacy(const StationWire::Command &command);
    bool AnswerStationData(const StationWire::Command &command);
    void ClearCard();
    void ReplyStationData(std::uint8_t code, const QByteArray &head, QByteArray block);
    void AnswerCardRead(std::uint8_t code, int block);
    void AnswerCardWrite(const StationWire::Command &command);
    void SendCardBlock(std::uint8_t code, int block);
    QByteArray ClockData(bool extended) const;
    void SetClock(const QByteArray &data);
    QByteArray StationWord() const;
    void Reply(std::uint8_t code, const QByteArray &data);
    void Send(QByteArray frame);
    void Note(const std::string &line) { m_transcript.push_back(line); }

    PseudoTerminal m_terminal;
    StationWire::CommandParser m_parser;
    bool m_extended = true;
    int m_stationNumber = 31;
    std::uint8_t m_mode = 'M';
    qint64 m_clockOffset = 0;
    std::shared_ptr<SimulatedCard> m_card;
    StationCardWrites m_cardWrites;
    StationMemory m_memory;
    int m_baudCode = -1;

    int m_nakCommands = 0;
    int m_silentCommands = 0;
    bool m_damageCrc = false;
    bool m_splitReply = false;
    bool m_joinReplies = false;
    QByteArray m_joined;
    QByteArray m_garbage;
    int m_lostBlock = -1;
    int m_damagedBlock = -1;
    int m_damagedReplies = 0;
    int m_removeAfterBlocks = -1;
    std::uint8_t m_nakCode = 0;
    int m_nakCodeTimes = 0;
    int m_shortDataReply = -1;

    std::vector<std::string> m_transcript;
    std::vector<std::uint8_t> m_commandCodes;
    int m_cardBeeps = 0;
    int m_stationBeeps = 0;
};
