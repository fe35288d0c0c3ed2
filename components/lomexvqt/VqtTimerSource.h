#pragma once

#include <functional>

// The control's three timers: each is armed for one interval and fires once; the handlers re-arm
// them as they need. The control runs on whatever source it is given, so tests can fire the timers
// themselves instead of waiting minutes.
class VqtTimerSource
{
public:
    enum Timer { RTTimer = 0, CheckTimer = 1, PollTimer = 2 };
    static constexpr int TimerCount = 3;
    using Handler = std::function<void(Timer timer)>;

    virtual ~VqtTimerSource() = default;
    virtual void SetHandler(Handler handler) = 0;
    // Arms the timer (again) to fire once after the interval.
    virtual void Start(Timer timer, int milliseconds) = 0;
    virtual void Stop(Timer timer) = 0;
};
