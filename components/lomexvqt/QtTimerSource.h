#pragma once

#include "components/lomexvqt/VqtTimerSource.h"

#include <QTimer>

#include <array>

// The timers of the control on the thread's event loop.
class QtTimerSource : public VqtTimerSource
{
public:
    QtTimerSource();

    void SetHandler(Handler handler) override { m_handler = std::move(handler); }
    void Start(Timer timer, int milliseconds) override;
    void Stop(Timer timer) override;

private:
    std::array<QTimer, TimerCount> m_timers;
    Handler m_handler;
};
