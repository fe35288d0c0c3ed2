#pragma once

#include <QDateTime>

#include <optional>

#include <string>

// Time texts: clock and elapsed times in seconds and back, and the date-time texts of the
// workspace and the pre-entered persons. Parsers take "." or ":" as the separator.

constexpr int SECONDS_PER_DAY = 24 * 60 * 60;

// Seconds of a time text such as "1.02.03", "01:02:03" or "12:34.5" (weightExponent 0 for the last
// field's unit, seconds); only the last three fields count. The text is left empty.
double TimeTextToSeconds(std::string &timeText, int weightExponent);

// The seconds of a clock text when they fall within a day (0 up to 23.59.59 and its fraction).
std::optional<double> ClockTextSeconds(std::string clockText);

// Writers for texts made in bulk: each writes at out and gives the end of what it wrote. A number
// (as std::to_string writes it) takes at most 20 characters, an elapsed time at most 30.
char *WriteNumberText(char *out, long long value);
char *WriteTwoDigitText(char *out, long long value);
char *WriteElapsedTime(char *out, int seconds, char separator);
// A whole number in at least two digits, zero-filled, as "%02lld" writes it.
std::string TwoDigitText(long long value);
void AppendTwoDigitText(std::string &text, long long value);

// The quotient rounded down, also for a negative value.
inline long long FloorDivide(long long value, long long divisor)
{
    const long long quotient = value / divisor;
    return value % divisor < 0 ? quotient - 1 : quotient;
}

// "mm<sep>ss", or "hh<sep>mm<sep>ss" from an hour on or with forceHours; "" for a negative time
// without forceHours.
std::string FormatSecondsAsClock(int seconds, bool forceHours, const std::string &separator);

// prefix + "mm<sep>ss" under an hour, else prefix + "h<sep>mm<sep>ss" (hours without padding).
std::string FormatElapsedTime(const std::string &prefix, int seconds, char separator);

// That time of day on 30 December 1899; an invalid value when a part is out of range.
void ParseClockTime(const std::string &clockText, QDateTime &value);

// Milliseconds since midnight of "hh:mm:ss,fff".
long long ClockTextToMilliseconds(const std::string &clockText);

// "dd.mm.yyyy hh:mm:ss"; "" for an invalid value.
std::string FormatDateTime(const QDateTime &value);

// Reads "day.month.year hour:minute:second"; an invalid value when a part is out of range.
void ParseDateTime(const std::string &text, QDateTime &value);
