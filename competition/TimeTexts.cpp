/*
 * Converts time texts to seconds, milliseconds or Qt date-times and back. Formatting splits the
 * seconds into ClockParts and then either fills a caller's buffer or joins strings. Parsing cuts
 * the text at its separator and reads the parts with TextToInt or TextToDouble, so a part without
 * digits counts as 0. Range checks are left to Qt for times of day and dates, and to
 * ClockTextSeconds for seconds.
 */
#include "competition/TimeTexts.h"

#include "texts/TextFields.h"

#include <charconv>
#include <cmath>
#include <iterator>

namespace {

// A colon anywhere wins, which leaves the point free as the decimal mark in "12:34.5".
char TimeSeparatorOf(const std::string &text)
{
    return text.find(':') != std::string::npos ? ':' : '.';
}

// The whole hours, the minutes of the hour and the seconds of the minute, each rounded down.
struct ClockParts
{
    int hours;
    int minutes;
    int seconds;
};

// Rounding down keeps minutes and seconds within 0 to 59 for negative times too: -1 becomes hours
// -1, minutes 59, seconds 59.
ClockParts SplitSeconds(int totalSeconds)
{
    const int hours = static_cast<int>(FloorDivide(totalSeconds, 3600));
    const int minutes = static_cast<int>(FloorDivide(totalSeconds, 60));
    return {hours, minutes - 60 * hours, totalSeconds - 60 * minutes};
}

std::string JoinClock(const std::string &prefix, const std::string &hours, const ClockParts &parts,
                      const std::string &separator)
{
    std::string text;
    text.reserve(prefix.size() + hours.size() + 2 * separator.size() + 4);
    text += prefix;
    text += hours;
    if (!hours.empty())
        text += separator;
    AppendTwoDigitText(text, parts.minutes);
    text += separator;
    AppendTwoDigitText(text, parts.seconds);
    return text;
}

// Hours before the first separator, two characters of minutes after it, seconds after the last one.
bool ReadTimeOfDay(const std::string &text, QTime &time)
{
    const char separator = TimeSeparatorOf(text);
    const size_t first = text.find(separator);
    if (first == std::string::npos) {
        return false;
    }
    const int hours = TextToInt(text.substr(0, first));
    const int minutes = TextToInt(text.substr(first + 1, 2));
    const int seconds = TextToInt(text.substr(text.rfind(separator) + 1));
    if (!QTime::isValid(hours, minutes, seconds, 0)) {
        return false;
    }
    time = QTime(hours, minutes, seconds);
    return true;
}

} // namespace

// Works from the last field to the first, each step weighing 60 times more: "1.02.03" with
// weightExponent 0 gives 3 + 2 * 60 + 1 * 3600 = 3723.
double TimeTextToSeconds(std::string &timeText, int weightExponent)
{
    constexpr int kFieldsRead = 3;
    double seconds = 0.0;
    for (int field = 0; field < kFieldsRead; ++field) {
        // Chosen anew on each pass, as the text shrinks: "12:34.5" first gives 34.5 after the
        // colon, then "12" is left without a separator and adds 720, in total 754.5.
        const char separator = TimeSeparatorOf(timeText);
        timeText = TrimText(timeText);
        if (timeText.empty()) {
            break;
        }
        const size_t lastSeparator = timeText.rfind(separator);
        const size_t fieldStart = lastSeparator == std::string::npos ? 0 : lastSeparator + 1;
        seconds += TextToDouble(timeText.substr(fieldStart)) * std::pow(60.0, weightExponent + field);
        // Cuts the field together with the separator before it; when the first field has been
        // read, the text becomes empty and the next pass ends the loop.
        timeText.erase(lastSeparator == std::string::npos ? 0 : lastSeparator);
    }
    timeText.clear();
    return seconds;
}

std::optional<double> ClockTextSeconds(std::string clockText)
{
    // clockText is a copy, so the caller's text survives the parsing. An empty text counts as 0
    // seconds, not as a missing value.
    const double seconds = TimeTextToSeconds(clockText, 0);
    if (seconds >= 0 && seconds < SECONDS_PER_DAY) {
        return seconds;
    }
    return std::nullopt;
}

void AppendTwoDigitText(std::string &text, long long value)
{
    // Enough for the longest long long, 19 digits and a minus sign.
    char digits[20];
    text.append(digits, WriteTwoDigitText(digits, value));
}

char *WriteNumberText(char *out, long long value)
{
    constexpr int kLongestNumber = 20;
    return std::to_chars(out, out + kLongestNumber, value).ptr;
}

char *WriteTwoDigitText(char *out, long long value)
{
    // Padding is for 0 to 99; other values are written as they are, so 123 stays "123".
    if (value < 0 || value >= 100) {
        return WriteNumberText(out, value);
    }
    *out++ = static_cast<char>('0' + value / 10);
    *out++ = static_cast<char>('0' + value % 10);
    return out;
}

// Writes no terminating zero, so the caller needs the returned end. With "." as separator, 3725
// seconds become "1.02.05" and 65 seconds "01.05".
char *WriteElapsedTime(char *out, int seconds, char separator)
{
    const ClockParts parts = SplitSeconds(seconds);
    if (parts.hours != 0) {
        out = WriteNumberText(out, parts.hours);
        *out++ = separator;
    }
    out = WriteTwoDigitText(out, parts.minutes);
    *out++ = separator;
    return WriteTwoDigitText(out, parts.seconds);
}

std::string TwoDigitText(long long value)
{
    std::string text;
    AppendTwoDigitText(text, value);
    return text;
}

std::string FormatSecondsAsClock(int seconds, bool forceHours, const std::string &separator)
{
    const ClockParts parts = SplitSeconds(seconds);
    if (!forceHours && parts.hours == 0)
        return JoinClock("", "", parts, separator);
    // Hours are rounded down, so even -1 second has hours -1 and this test catches every negative
    // time.
    if (!forceHours && parts.hours < 0)
        return "";
    return JoinClock("", TwoDigitText(parts.hours), parts, separator);
}

std::string FormatElapsedTime(const std::string &prefix, int seconds, char separator)
{
    char clock[32];
    return prefix + std::string(clock, WriteElapsedTime(clock, seconds, separator));
}

void ParseClockTime(const std::string &clockText, QDateTime &value)
{
    QTime time;
    value = ReadTimeOfDay(clockText, time) ? QDateTime(QDate(1899, 12, 30), time) : QDateTime();
}

// The last three characters are read as the milliseconds: "10:20:30,456" gives 37230 * 1000 + 456
// = 37230456. In "10:20:30" they are ":30", which TextToInt reads as 0. The parts are not
// range-checked.
long long ClockTextToMilliseconds(const std::string &clockText)
{
    const char separator = TimeSeparatorOf(clockText);
    const size_t first = clockText.find(separator);
    if (first == std::string::npos) {
        return 0;
    }
    const size_t second = clockText.find(separator, first + 1);
    const long long hours = TextToInt(clockText.substr(0, first));
    const long long minutes = TextToInt(clockText.substr(first + 1, 2));
    const long long seconds = second == std::string::npos ? 0 : TextToInt(clockText.substr(second + 1, 2));
    const long long milliseconds =
        TextToInt(clockText.size() < 3 ? "" : clockText.substr(clockText.size() - 3));
    return (hours * 3600 + minutes * 60 + seconds) * 1000 + milliseconds;
}

std::string FormatDateTime(const QDateTime &value)
{
    if (!value.isValid()) {
        return "";
    }
    return value.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")).toStdString();
}

void ParseDateTime(const std::string &text, QDateTime &value)
{
    const size_t blank = text.find(' ');
    const std::string datePart = text.substr(0, blank);
    const size_t firstDot = datePart.find('.');
    if (firstDot == std::string::npos) {
        value = QDateTime();
        return;
    }
    // QDate takes year, month, day. The two characters after the first dot may include the next
    // dot, where TextToInt stops, so "5.3.2024" reads as month 3.
    const QDate date(TextToInt(datePart.substr(datePart.rfind('.') + 1)),
                     TextToInt(datePart.substr(firstDot + 1, 2)), TextToInt(datePart.substr(0, firstDot)));
    // A date without a time part stands for midnight, but a time part that is present and cannot
    // be read makes the whole value invalid.
    QTime time(0, 0);
    const bool timeRead = blank == std::string::npos || ReadTimeOfDay(text.substr(blank + 1), time);
    value = date.isValid() && timeRead ? QDateTime(date, time) : QDateTime();
}
