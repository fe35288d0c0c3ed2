#pragma once

#include "platform/automation/Variant.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>

// Station time: ticks of 1/256 s within a week (Sunday = day 0), the time bytes sent to set a
// station's clock, and the time texts of the control.
namespace KdStationTime {

inline constexpr std::int32_t TicksPerSecond = 256;
inline constexpr std::int32_t TicksPerDay = 86400 * TicksPerSecond;
inline constexpr std::int32_t TicksPerWeek = 7 * TicksPerDay;
inline constexpr int HalfDaySeconds = 43200;

// Sunday = 0 ... Saturday = 6.
int DayOfWeek(const QDate &date);
// The moment as ticks of its week: day of week, whole seconds and the fraction rounded down.
std::int32_t TicksOfWeek(const QDateTime &moment);
// Seconds since midnight with the fraction.
double SecondsOfDay(const QTime &time);

std::string GetTimeKD(std::int32_t ticks);
// The sum, or nothing when it exceeds the Long range upwards (the caller reports "106"); a sum
// below the range gives 0.
std::optional<std::int32_t> AddTimeKd(std::int32_t first, std::int32_t second);
// The ticks from second forward to first within a week; nothing when first is too large.
std::optional<std::int32_t> DifTimeKd(std::int32_t first, std::int32_t second);
std::string zeit(const std::string &secondsText, int decimals = 0);
std::string decimalsText(long long number);

// The set-time data YY MM DD TD TH TL (and TSS when withSubSecond) for the current second, taken
// after waiting, without letting messages run, for the moment in the second that suits the baud rate.
ByteArray makeTimeData(int baudRate, bool remoteMode, bool withSubSecond);
// Busy-waits until the fraction of (seconds since midnight - offset) lies strictly between the
// bounds; gives up after two seconds.
void WaitForSecondFraction(double lower, double upper, double offset = 0);

} // namespace KdStationTime
