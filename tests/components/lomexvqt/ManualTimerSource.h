#pragma once

#include "components/lomexvqt/VqtTimerSource.h"

#include <array>

// Timers that fire only when the test fires them; the test sees which are armed and for how long.
class ManualTimerSource : public VqtTimerSource
{
public:
    void SetHandler(Handler handler) override { m_handler = std::move(handler); }
    void Start(Timer timer, int milliseconds) override;
    void Stop(Timer timer) override { m_armed[timer] = false; }

    bool Armed(Timer timer) const { return m_armed[timer]; }
    int Interval(Timer timer) const { return m_interval[timer]; }
    // Fires an armed timer once (it disarms first, as a one-shot timer does); false when unarmed.
    bool Fire(Timer timer);

private:
    Handler m_handler;
    std::array<bool, TimerCount> m_armed{};
    std::array<int, TimerCount> m_interval{};
};
