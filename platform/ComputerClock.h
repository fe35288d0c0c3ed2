#pragma once

#include <QDateTime>

#include <functional>

// Setting the computer's date and time of day from a device clock. A system that refuses (no
// permission) keeps its time and nothing is reported. Tests install a setter of their own, so that
// no test changes the machine's clock.
using ComputerClockSetter = std::function<void(const QDateTime &moment)>;

void SetComputerClock(const QDateTime &moment);
// Installs the setter and returns the previous one; an empty setter restores the system clock.
ComputerClockSetter InstallComputerClockSetter(ComputerClockSetter setter);
