/*
 * Turns a station's readout into one comma-separated card line. FormatLine joins a fixed head, the
 * reading date and time, and the code and time pairs from FormatPairs. Times in the pairs are
 * seconds from the start time, and the finish and the reading are added as pairs after the
 * punches. The current time is passed in by the caller, so the same record and time give the same
 * line.
 */
#include "competition/ReadoutRecord.h"

#include "competition/CardParser.h"
#include "competition/TimeTexts.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kPairsInLine = 50;

double Seconds(std::string timeText)
{
    return TimeTextToSeconds(timeText, 0);
}

// Rounds to whole seconds and fills to five characters: 75 becomes "00075". The width includes a
// minus sign, so -5 becomes "-0005".
std::string FormatSecondsField(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%05.0f", seconds);
    return text;
}

std::string FormatDateAndClock(const QDate &date, const std::string &clock)
{
    char text[64];
    std::snprintf(text, sizeof text, "\"%02d.%02d.%04d %s\"", date.day(), date.month(), date.year(),
                  clock.c_str());
    return text;
}

std::string FormatClock(int hour, int minute, int second)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.000", hour, minute, second);
    return text;
}

} // namespace

void ReadoutRecord::Clear()
{
    *this = ReadoutRecord();
}

std::string ReadoutRecord::GetFullName() const
{
    if (surname.empty() || firstName.empty())
        return "";
    return surname + " " + firstName;
}

std::string ReadoutRecord::FormatReadingField(const QDateTime &now) const
{
    const QDate today = now.date();
    if (readTime.empty()) {
        const QTime clock = now.time();
        return FormatDateAndClock(today, FormatClock(clock.hour(), clock.minute(), clock.second()));
    }
    QDateTime read;
    ParseClockTime(readTime, read);
    // With the 12-hour flag, a read hour below the current hour gets 12 added: 02:15:00 read at
    // 14:20 becomes "14:15:00.000".
    if (twelveHour && read.isValid() && read.time().hour() < now.time().hour()) {
        const QTime clock = read.time();
        return FormatDateAndClock(today, FormatClock(clock.hour() + 12, clock.minute(), clock.second()));
    }
    // A comma before the fraction would split the field in the comma-separated line, so it becomes
    // a dot.
    std::string clock = readTime;
    std::replace(clock.begin(), clock.end(), ',', '.');
    return FormatDateAndClock(today, clock);
}

std::string ReadoutRecord::FormatPairs() const
{
    const double startSeconds = Seconds(start);
    std::string pairs;
    // The shorter list sets the count, so lists of unequal length are not read past their end.
    const size_t punches = std::min(punchCodes.size(), punchTimes.size());
    for (size_t i = 0; i < punches; ++i)
        pairs += ZeroFilled(punchCodes[i], 3) + "," +
                 FormatSecondsField(Seconds(punchTimes[i]) - startSeconds) + ",";
    std::string code = finishCode;
    // A finish time without a code is written under "999"; with neither, the finish pair is left
    // out.
    if (code.empty() && !finish.empty())
        code = "999";
    if (!code.empty()) {
        pairs += (code == "999" ? code : ZeroFilled(code, 3)) + ",";
        pairs += FormatSecondsField(Seconds(finish) - startSeconds) + ",";
    }
    // The reading closes the real pairs under code 250, its fraction cut at the comma.
    pairs += "250," + FormatSecondsField(Seconds(readTime.substr(0, readTime.find(','))) - startSeconds);
    if (static_cast<int>(punches) < kPairsInLine) {
        // Fills a short line with zero pairs. Five punches give i from 7 to 48, so 42 pairs, then
        // the closing "0000000". From 47 punches the loop adds nothing, and from 50 the closing
        // field goes too.
        for (int i = static_cast<int>(punches) + 2; i <= kPairsInLine - 2; ++i)
            pairs += ",000,00000";
        pairs += ",0000000";
    }
    return pairs;
}

std::string ReadoutRecord::FormatLine(const QDateTime &now) const
{
    // The reading time fills fields 5 and 6, and the card is field 4 quoted and field 7 unquoted.
    // CReadingLogReplay takes its date and card from fields 6 and 7, so the head must keep its
    // order.
    const std::string readingField = FormatReadingField(now);
    return "\"X\",\"0\",\"0\",\"" + card + "\"," + readingField + "," + readingField + "," + card +
           ",0000,0000,000,00000," + FormatPairs();
}
