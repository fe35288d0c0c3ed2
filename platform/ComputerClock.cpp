/*
 * Passes a moment to the installed setter if there is one, otherwise to the system's real-time
 * clock, with a mutex guarding the setter.
 */
#include "platform/ComputerClock.h"

#include <mutex>
#include <time.h>

namespace {

std::mutex setterMutex;
ComputerClockSetter installedSetter;

void SetSystemClock(const QDateTime &moment)
{
    timespec when{};
    const qint64 milliseconds = moment.toMSecsSinceEpoch();
    when.tv_sec = static_cast<time_t>(milliseconds / 1000);
    when.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    clock_settime(CLOCK_REALTIME, &when);
}

} // namespace

void SetComputerClock(const QDateTime &moment)
{
    // The setter is copied under the lock and called after it is released, so a setter may install
    // another one without deadlock.
    ComputerClockSetter setter;
    {
        const std::lock_guard lock(setterMutex);
        setter = installedSetter;
    }
    if (setter)
        setter(moment);
    else
        SetSystemClock(moment);
}

ComputerClockSetter InstallComputerClockSetter(ComputerClockSetter setter)
{
    const std::lock_guard lock(setterMutex);
    std::swap(installedSetter, setter);
    return setter;
}
