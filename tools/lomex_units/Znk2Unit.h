#pragma once

#include "tools/lomex_units/UnitLine.h"

#include <QByteArray>
#include <QDateTime>

#include <deque>
#include <string>
#include <vector>

// A ZNK2 unit: polled with "?" CR it sends its oldest unacknowledged record, or "-" when it has
// none; "+" CR acknowledges the record sent; "T" CR asks for its time, answered with a "G" record
// of the time since its zero.
class Znk2Unit : public QObject
{
    Q_OBJECT

public:
    explicit Znk2Unit(QObject *parent = nullptr);

    UnitLine &Line() { return m_line; }
    const std::string &DevicePath() const { return m_line.DevicePath(); }
    bool IsOpen() const { return m_line.IsOpen(); }

    void QueueRecord(const QByteArray &record) { m_records.push_back(record); }
    std::size_t WaitingRecords() const { return m_records.size(); }
    // The unit's zero: its times count from here.
    void SetZero(const QDateTime &zero) { m_zero = zero; }
    qint64 ElapsedMilliseconds() const { return m_zero.msecsTo(QDateTime::currentDateTime()); }

    void StaySilent(int commands) { m_silentCommands = commands; }
    // Commands received ("?", "+", "T"), in order.
    const std::vector<std::string> &Commands() const { return m_commands; }

private:
    void OnReceived(const QByteArray &bytes);
    void Answer(const std::string &command);

    UnitLine m_line;
    std::deque<QByteArray> m_records;
    bool m_recordSent = false;
    QDateTime m_zero = QDateTime::currentDateTime();
    QByteArray m_pending;
    int m_silentCommands = 0;
    std::vector<std::string> m_commands;
};
