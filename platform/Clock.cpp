/*
 * Keeps the installed clock in one atomic pointer shared by all threads, swaps it in a single
 * step, and falls back to a local clock when the pointer is null.
 */
#include "platform/Clock.h"

#include "platform/LocalClock.h"

#include <atomic>

namespace {

std::atomic<const Clock *> installedClock{nullptr};

} // namespace

const Clock &Clock::Current()
{
    static const LocalClock localClock;
    const Clock *clock = installedClock.load();
    return clock ? *clock : localClock;
}

const Clock *Clock::Install(const Clock *clock)
{
    return installedClock.exchange(clock);
}

QDateTime LocalNow()
{
    return Clock::Current().Now();
}
