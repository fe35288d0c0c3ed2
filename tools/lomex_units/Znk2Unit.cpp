/*
 * Collects incoming bytes into commands ended by a carriage return and answers them from a queue
 * of records, which stay queued until acknowledged.
 */
#include "tools/lomex_units/Znk2Unit.h"

#include "tools/lomex_units/LomexWire.h"

Znk2Unit::Znk2Unit(QObject *parent) : QObject(parent)
{
    connect(&m_line, &UnitLine::Received, this, &Znk2Unit::OnReceived);
}

void Znk2Unit::OnReceived(const QByteArray &bytes)
{
    m_pending += bytes;
    for (qsizetype end = m_pending.indexOf('\r'); end >= 0; end = m_pending.indexOf('\r')) {
        // Trimming also drops the line feed that a CR LF sender leaves in front of its next
        // command.
        const std::string command = m_pending.left(end).trimmed().toStdString();
        m_pending.remove(0, end + 1);
        m_commands.push_back(command);
        if (m_silentCommands > 0) {
            --m_silentCommands;
            m_line.Note("silent to " + command);
            continue;
        }
        Answer(command);
    }
}

void Znk2Unit::Answer(const std::string &command)
{
    if (command == "+") {
        // A "+" counts only after a record went out, so a second one, or one after "-", removes
        // nothing.
        if (m_recordSent && !m_records.empty())
            m_records.pop_front();
        m_recordSent = false;
    } else if (command == "?") {
        m_recordSent = !m_records.empty();
        m_line.Send(m_recordSent ? m_records.front() : QByteArray("-\r\n"));
    } else if (command == "T") {
        m_line.Send(LomexWire::Znk2CardTimeRecord('G', "00", "000000", ElapsedMilliseconds()));
    }
}
