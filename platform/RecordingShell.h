#pragma once

#include "platform/Shell.h"

#include <mutex>
#include <vector>

// A shell for tests: installs itself for its lifetime, records what it is asked to open and
// print and reports the outcome the test sets (success by default).
class RecordingShell : public Shell
{
public:
    RecordingShell();
    ~RecordingShell() override;
    RecordingShell(const RecordingShell &) = delete;
    RecordingShell &operator=(const RecordingShell &) = delete;

    bool Open(const std::string &pathOrAddress) override;
    bool Print(const std::string &path) override;

    void SetOutcome(bool succeeds);
    std::vector<std::string> Opened() const;
    std::vector<std::string> Printed() const;

private:
    Shell *m_previous;
    mutable std::mutex m_mutex;
    bool m_succeeds = true;
    std::vector<std::string> m_opened;
    std::vector<std::string> m_printed;
};
