#pragma once

#include <cstdio>
#include <string>

class VqtErrorRecord;

// The control's log file: each line is appended on its own (opened, written with CR LF and closed),
// so nothing stays open between lines. Failures are recorded as errors 1 (open) and 2 (close).
class VqtLog
{
public:
    static constexpr int OpenFailed = 1;
    static constexpr int CloseFailed = 2;

    explicit VqtLog(VqtErrorRecord &errors) : m_errors(errors) {}
    ~VqtLog();
    VqtLog(const VqtLog &) = delete;
    VqtLog &operator=(const VqtLog &) = delete;

    // Nothing is written, and nothing recorded, when the path is empty.
    void WriteLog(const std::string &path, const std::string &text);
    bool OpenLog(const std::string &path);
    bool CloseLog();

private:
    VqtErrorRecord &m_errors;
    std::FILE *m_file = nullptr;
    std::string m_path;
};
