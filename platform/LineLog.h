#pragma once

#include <deque>
#include <functional>
#include <string>
#include <sys/types.h>
#include <unistd.h>

// An append-only log of text lines, each ended by CR LF. A line reaches the file whole or not at
// all: a write that fails part way is cut back off the file, and the line is kept, with every line
// after it, to be written in order by the next Append or Flush that finds writing working again.
// The first failure of a run is handed to the failure report; a run ends when nothing is kept.
class CLineLog
{
public:
    using WriteFunction = std::function<ssize_t(int descriptor, const void *bytes, size_t count)>;
    using FailureReport = std::function<void(const std::string &path)>;

    explicit CLineLog(WriteFunction write = ::write);
    CLineLog(const CLineLog &) = delete;
    CLineLog &operator=(const CLineLog &) = delete;
    ~CLineLog();

    // Opens the file for appending, creating it; false when it cannot be opened.
    bool Open(const std::string &path);
    bool IsOpen() const { return m_descriptor >= 0; }
    void SetFailureReport(FailureReport report) { m_report = std::move(report); }

    void Append(const std::string &line);
    // Writes the kept lines; false while some are still kept.
    bool Flush();
    size_t KeptLines() const { return m_kept.size(); }

private:
    bool WriteWhole(const std::string &record);
    void Close();

    WriteFunction m_write;
    FailureReport m_report;
    std::string m_path;
    int m_descriptor = -1;
    std::deque<std::string> m_kept;
    bool m_failing = false;
};
