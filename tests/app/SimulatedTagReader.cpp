/*
 * Answers the tag-reader calls from memory: the constructor binds a handler to each call it
 * simulates, and the handlers pass their lines to Deliver, which queues them for the event loop.
 * The records sit in a map ordered by message number, which makes range requests simple. Whether a
 * line gets out is decided by m_running when its turn comes, not when it was queued.
 */
#include "tests/app/SimulatedTagReader.h"

#include "app/VqtReadingIds.h"

#include <QTimer>

#include <fstream>

namespace {

const std::map<DispId, std::string> kMembers = {{VqtReadingId::Unit, "Unit"},
                                                {VqtReadingId::LogFile, "LogFile"},
                                                {VqtReadingId::StartComm, "StartComm"},
                                                {VqtReadingId::StopComm, "StopComm"},
                                                {VqtReadingId::ComPrt, "ComPrt"},
                                                {VqtReadingId::Spool, "Spool"},
                                                {VqtReadingId::GetMessage, "GetMessage"},
                                                {VqtReadingId::ClearMem, "ClearMem"},
                                                {VqtReadingId::SetClock, "SetClock"}};

} // namespace

SimulatedTagReader::SimulatedTagReader() : StandInControl(kMembers)
{
    SetStarts(true);
    OnCall("LogFile",
           [this](const std::string &, Arguments &arguments) { m_logFile = arguments.back().ToString(); });
    OnCall("StopComm", [this](const std::string &, Arguments &) { m_running = false; });
    OnCall("StartComm", [this](const std::string &, Arguments &) {
        m_running = true;
        if (!m_status.empty())
            Deliver(m_status);
    });
    OnCall("Spool", [this](const std::string &, Arguments &arguments) {
        const int first = arguments.at(0).ToLong();
        if (first == 0)
            return;
        // Starts at the first stored number not below the one asked for: with 5, 6 and 9 stored, 7
        // brings only 9. Zero has returned above, as it would otherwise bring every record.
        for (auto record = m_records.lower_bound(first); record != m_records.end(); ++record)
            Deliver(record->second);
    });
    OnCall("GetMessage", [this](const std::string &, Arguments &arguments) {
        const auto record = m_records.find(arguments.at(0).ToLong());
        if (record != m_records.end())
            Deliver(record->second);
    });
}

std::string SimulatedTagReader::RecordLine(int message, const std::string &date, const std::string &codes)
{
    // The card number follows from the message number: message 7 is card 10007 and ends its line
    // with 7.
    const std::string card = std::to_string(10000 + message);
    return "\"M\",\"0\",\"0\",\"" + card + "\",\"" + date + " 10:15:30.123\",\"" + date + " 10:15:30.123\"," +
           card + ",0000,0000,000,00000," + codes + ",250,00320," + std::to_string(message);
}

void SimulatedTagReader::StoreSession(int first, int last, const std::string &date)
{
    for (int message = first; message <= last; ++message)
        m_records[message] = RecordLine(message, date);
}

void SimulatedTagReader::DropRecords(int first, int last)
{
    // Both ends are included: dropping 3 to 5 from 1 to 6 leaves 1, 2 and 6. The first must not
    // exceed the last.
    m_records.erase(m_records.lower_bound(first), m_records.upper_bound(last));
}

void SimulatedTagReader::Deliver(const std::string &line)
{
    // The line is captured by value because the caller's string may be gone by then. A StopComm
    // before the timer fires drops it.
    QTimer::singleShot(0, &m_context, [this, line] {
        if (!m_running)
            return;
        // The temporary stream closes at the end of the statement, so the line is in the file
        // before the event is raised.
        if (!m_logFile.empty())
            std::ofstream(m_logFile, std::ios::app | std::ios::binary) << line << "\r\n";
        Raise(VqtReadingId::GetNextBadge, {Variant(line)});
    });
}
