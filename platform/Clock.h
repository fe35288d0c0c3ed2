#pragma once

#include <QDateTime>

// The local clock of the computer. The program reads "now" through the installed clock, so that
// tests can fix it.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime Now() const = 0;

    // The installed clock; the computer's local clock when none is installed.
    static const Clock &Current();
    // Installs the clock (not owned) and returns the previous one; null restores the local clock.
    static const Clock *Install(const Clock *clock);
};

// The local date and time of this moment, from the installed clock.
QDateTime LocalNow();
