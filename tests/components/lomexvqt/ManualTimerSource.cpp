/*
 * Keeps an armed flag and an interval per timer, so no timer fires until a test calls Fire.
 */
#include "tests/components/lomexvqt/ManualTimerSource.h"

void ManualTimerSource::Start(Timer timer, int milliseconds)
{
    m_armed[timer] = true;
    m_interval[timer] = milliseconds;
}

bool ManualTimerSource::Fire(Timer timer)
{
    if (!m_armed[timer])
        return false;
    // Disarming comes before the handler, so a handler that starts the same timer again leaves it
    // armed.
    m_armed[timer] = false;
    if (m_handler)
        m_handler(timer);
    return true;
}
