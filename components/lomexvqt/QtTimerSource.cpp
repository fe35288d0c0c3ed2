/*
 * Runs each timer as its own single-shot QTimer, whose timeout passes the timer's index to the
 * handler as a Timer. A timeout without a handler is dropped, and Start on a running timer begins
 * its interval anew.
 */
#include "components/lomexvqt/QtTimerSource.h"

QtTimerSource::QtTimerSource()
{
    for (int index = 0; index < TimerCount; ++index) {
        QTimer &timer = m_timers[static_cast<std::size_t>(index)];
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [this, index] {
            if (m_handler)
                m_handler(static_cast<Timer>(index));
        });
    }
}

void QtTimerSource::Start(Timer timer, int milliseconds)
{
    m_timers[static_cast<std::size_t>(timer)].start(milliseconds);
}

void QtTimerSource::Stop(Timer timer)
{
    m_timers[static_cast<std::size_t>(timer)].stop();
}
