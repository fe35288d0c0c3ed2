/*
 * Holds a settable time behind a mutex and restores the replaced clock on destruction, so nested
 * clocks must be destroyed in reverse order of construction.
 */
#include "platform/FixedClock.h"

FixedClock::FixedClock(const QDateTime &now) : m_previous(Clock::Install(this)), m_now(now) {}

FixedClock::~FixedClock()
{
    Clock::Install(m_previous);
}

QDateTime FixedClock::Now() const
{
    std::lock_guard lock(m_mutex);
    return m_now;
}

void FixedClock::Set(const QDateTime &now)
{
    std::lock_guard lock(m_mutex);
    m_now = now;
}

void FixedClock::AdvanceMilliseconds(qint64 milliseconds)
{
    std::lock_guard lock(m_mutex);
    m_now = m_now.addMSecs(milliseconds);
}
