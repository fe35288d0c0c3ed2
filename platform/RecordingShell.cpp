/*
 * Takes the place of the installed shell and puts the earlier one back when destroyed, so nested
 * instances have to end in reverse order. One mutex guards both lists and the outcome, so calls
 * may come from several threads.
 */
#include "platform/RecordingShell.h"

RecordingShell::RecordingShell() : m_previous(Shell::Install(this)) {}

RecordingShell::~RecordingShell()
{
    Shell::Install(m_previous);
}

bool RecordingShell::Open(const std::string &pathOrAddress)
{
    std::lock_guard lock(m_mutex);
    m_opened.push_back(pathOrAddress);
    return m_succeeds;
}

bool RecordingShell::Print(const std::string &path)
{
    std::lock_guard lock(m_mutex);
    m_printed.push_back(path);
    return m_succeeds;
}

void RecordingShell::SetOutcome(bool succeeds)
{
    std::lock_guard lock(m_mutex);
    m_succeeds = succeeds;
}

std::vector<std::string> RecordingShell::Opened() const
{
    std::lock_guard lock(m_mutex);
    return m_opened;
}

std::vector<std::string> RecordingShell::Printed() const
{
    std::lock_guard lock(m_mutex);
    return m_printed;
}
