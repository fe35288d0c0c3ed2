#pragma once

#include "tests/competition/StandInControl.h"

#include <QObject>

#include <map>
#include <string>

// A stand-in of the tag-reader component with a BKX recorder behind it: StartComm brings the
// status line, Spool the stored records from a number on and GetMessage one record, each appended
// to the log file and raised as GetNextBadge from the event loop, as the component delivers them.
class SimulatedTagReader : public StandInControl
{
public:
    SimulatedTagReader();

    // Records first … last of one session, read on the date.
    void StoreSession(int first, int last, const std::string &date);
    void StoreRecord(int message, const std::string &line) { m_records[message] = line; }
    void DropRecords(int first, int last);
    void SetStatus(const std::string &statusLine) { m_status = statusLine; }
    void SetStarts(bool starts) { Answer("StartComm", Variant(std::int16_t(starts ? 1 : 0))); }
    // A badge of the reading unit.
    void ReadBadge(const std::string &line) { Deliver(line); }

    static std::string RecordLine(int message, const std::string &date,
                                  const std::string &codes = "031,00100");

private:
    void Deliver(const std::string &line);

    std::map<int, std::string> m_records;
    std::string m_status;
    std::string m_logFile;
    bool m_running = false;
    QObject m_context; // ends the deliveries still queued when the reader goes
};
