/*
 * Converts between dates, times of day, texts and ticks counted from the start of Sunday, and
 * builds the time bytes for setting a station's clock. The functions keep no state between calls.
 * Those that depend on the present moment read LocalNow, and makeTimeData first lets
 * WaitForSecondFraction bring the PC clock to a chosen point within a second, so that the whole
 * second it then reads has only just begun.
 */
#include "components/kd_comm/KdStationTime.h"

#include "platform/Clock.h"

#include <QElapsedTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace KdStationTime {

namespace {

constexpr int SecondsPerHour = 3600;
constexpr int SecondsPerMinute = 60;
constexpr std::int64_t LargestWaitMilliseconds = 2000;

std::string TwoDigits(long long value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%02lld", value);
    return text;
}

// The leading number of a text with "." as the only decimal point, as the runtime's Val reads it.
double LeadingNumber(const std::string &text)
{
    return std::strtod(text.c_str(), nullptr);
}

} // namespace

// Qt counts Monday as 1 to Sunday as 7; the remainder moves Sunday to 0 and leaves the other days
// as they are.
int DayOfWeek(const QDate &date)
{
    return date.dayOfWeek() % 7;
}

double SecondsOfDay(const QTime &time)
{
    return time.msecsSinceStartOfDay() / 1000.0;
}

std::int32_t TicksOfWeek(const QDateTime &moment)
{
    const double seconds = SecondsOfDay(moment.time());
    const double whole = std::floor(seconds);
    // The fraction is rounded down, so it stays below a full second and cannot carry into the next
    // one.
    return DayOfWeek(moment.date()) * TicksPerDay + static_cast<std::int32_t>(whole) * TicksPerSecond +
           static_cast<std::int32_t>(std::floor((seconds - whole) * TicksPerSecond));
}

// Takes off days, hours, minutes and seconds in turn, and turns the remaining ticks into
// milliseconds, rounded down; half a second shows as ",500".
std::string GetTimeKD(std::int32_t ticks)
{
    const std::int32_t day = ticks / TicksPerDay;
    std::int32_t rest = ticks % TicksPerDay;
    const std::int32_t hours = rest / (SecondsPerHour * TicksPerSecond);
    rest %= SecondsPerHour * TicksPerSecond;
    const std::int32_t minutes = rest / (SecondsPerMinute * TicksPerSecond);
    rest %= SecondsPerMinute * TicksPerSecond;
    const std::int32_t seconds = rest / TicksPerSecond;
    rest %= TicksPerSecond;
    char text[40];
    std::snprintf(text, sizeof text, "%d %02d:%02d:%02d,%03d", day, hours, minutes, seconds, rest * 1000 / TicksPerSecond);
    return text;
}

// Adds in 64 bits so that the overflow can be seen. A sum above the 32-bit range gives no value,
// one below it gives 0, and the result is not wrapped at the end of the week.
std::optional<std::int32_t> AddTimeKd(std::int32_t first, std::int32_t second)
{
    const std::int64_t sum = std::int64_t{first} + second;
    if (sum > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    if (sum < std::numeric_limits<std::int32_t>::min())
        return 0;
    return static_cast<std::int32_t>(sum);
}

// A first time smaller than the second is taken to lie in the following week: 100 and 300 give
// TicksPerWeek minus 200. A first value too large to take another week gives no value, even when
// no wrap is needed.
std::optional<std::int32_t> DifTimeKd(std::int32_t first, std::int32_t second)
{
    if (first > std::numeric_limits<std::int32_t>::max() - TicksPerWeek)
        return std::nullopt;
    std::int64_t later = first;
    if (first < second)
        later += TicksPerWeek;
    const std::int64_t difference = later - second;
    if (difference > std::numeric_limits<std::int32_t>::max() || difference < std::numeric_limits<std::int32_t>::min())
        return 0;
    return static_cast<std::int32_t>(difference);
}

std::string decimalsText(long long number)
{
    return number > 99 ? std::to_string(number) : TwoDigits(number);
}

// Hours are not limited to a day: "3725" gives "01:02:05" and "360000" gives "100:00:00". An empty
// text stays empty.
std::string zeit(const std::string &secondsText, int decimals)
{
    if (secondsText.empty())
        return {};
    const auto total = static_cast<long long>(std::nearbyint(LeadingNumber(secondsText)));
    const long long hours = total / SecondsPerHour;
    const long long minutes = (total - hours * SecondsPerHour) / SecondsPerMinute;
    const long long seconds = total - hours * SecondsPerHour - minutes * SecondsPerMinute;
    std::string text = decimalsText(hours) + ":" + decimalsText(minutes) + ":" + decimalsText(seconds);
    if (decimals > 0) {
        auto separator = secondsText.find(',');
        if (separator == std::string::npos)
            separator = secondsText.find('.');
        std::string digits = separator == std::string::npos ? std::string() : secondsText.substr(separator + 1);
        // Cuts or fills with zeros to the requested length: "3725.25" with three decimals ends in
        // ",250".
        digits.resize(static_cast<std::size_t>(decimals), '0');
        text += "," + digits;
    }
    return text;
}

// Polls the clock without sleeping until the fraction lies strictly between the bounds, for at
// most two seconds. The caller is not told whether the time ran out. A positive offset moves the
// window later by that amount.
void WaitForSecondFraction(double lower, double upper, double offset)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < LargestWaitMilliseconds) {
        const double seconds = SecondsOfDay(LocalNow().time()) - offset;
        // Rounding down keeps the fraction positive even when the offset takes the time below
        // midnight: -0.05 gives 0.95.
        const double fraction = seconds - std::floor(seconds);
        if (fraction > lower && fraction < upper)
            return;
    }
}

ByteArray makeTimeData(int baudRate, bool remoteMode, bool withSubSecond)
{
    const bool slowLine = baudRate == 4800;
    const std::uint8_t subSecond = slowLine ? (remoteMode ? 0x2C : 0x1A) : (remoteMode ? 0x27 : 0x19);
    // With the offset of 0.1 these windows lie just after the start of a second, at about 0.04 to
    // 0.06 on the slow line and 0.08 to 0.099 otherwise.
    if (slowLine)
        WaitForSecondFraction(0.94, 0.96, 0.1);
    else
        WaitForSecondFraction(0.98, 0.999, 0.1);
    // Must be read after the wait, or the bytes would hold the second before it.
    const QDateTime now = LocalNow();
    int seconds = static_cast<int>(std::floor(SecondsOfDay(now.time())));
    int afternoon = 0;
    // Half days keep the count within two bytes, which a full day would exceed. 13:00:00 becomes
    // 3600 with the afternoon flag, sent as 14 and 16; on a Tuesday the day byte is 2 * 2 + 1 = 5.
    if (seconds > HalfDaySeconds) {
        afternoon = 1;
        seconds -= HalfDaySeconds;
    }
    ByteArray data{static_cast<std::uint8_t>(now.date().year() % 100), static_cast<std::uint8_t>(now.date().month()),
                   static_cast<std::uint8_t>(now.date().day()),
                   static_cast<std::uint8_t>(DayOfWeek(now.date()) * 2 + afternoon),
                   static_cast<std::uint8_t>(seconds / 256), static_cast<std::uint8_t>(seconds % 256)};
    if (withSubSecond)
        data.push_back(subSecond);
    return data;
}

} // namespace KdStationTime
