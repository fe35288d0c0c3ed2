#include "competition/KordaneHandler.h"

#include "competition/TimeTexts.h"

#include <QDateTime>

#include <cstdio>

namespace {

// The clock of a time text; invalid when the text is no clock time.
QTime ClockOf(const std::string &timeText)
{
    QDateTime value;
    ParseClockTime(timeText, value);
    return value.isValid() ? value.time() : QTime();
}

int HourOf(const QTime &clock)
{
    return clock.isValid() ? clock.hour() : -1;
}

} // namespace

std::string CKordaneHandler::FixTime(const std::string &code, const std::string &start,
                                     const std::string &finish, const std::string &value)
{
    const int startHour = HourOf(ClockOf(start));
    const QTime clock = ClockOf(value);
    if (!(HourOf(ClockOf(finish)) < startHour && HourOf(clock) < startHour) || !clock.isValid())
        return value;
    const int hours = clock.hour() + (code == "B1" ? 12 : 24);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, clock.minute(), clock.second());
    return text;
}
