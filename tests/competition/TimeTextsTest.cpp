/*
 * Checks conversions between time texts and seconds, milliseconds or date values. The readers
 * differ in strictness: TimeTextToSeconds accepts nearly any shape and empties its argument,
 * ClockTextSeconds refuses what is not a time of day, and the date parsers report failure through
 * an invalid QDateTime. On the writing side, FormatSecondsAsClock gives nothing for negative
 * values, while FormatElapsedTime carries the sign in the hours. That second form is compared with
 * a floating-point calculation over a wide range of values.
 */
#include "competition/TimeTexts.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

struct SecondsCase
{
    const char *name;
    std::string text;
    double seconds;
};

void PrintTo(const SecondsCase &row, std::ostream *stream)
{
    *stream << row.name;
}

class TimeTextToSecondsTable : public testing::TestWithParam<SecondsCase>
{
};

TEST_P(TimeTextToSecondsTable, ReadsSecondsAndEmptiesText)
{
    // A copy is needed because the call empties the text it reads.
    std::string text = GetParam().text;
    EXPECT_DOUBLE_EQ(TimeTextToSeconds(text, 0), GetParam().seconds);
    EXPECT_EQ(text, "");
}

// The last three fields weigh 3600, 60 and 1, so "1.02.03" is 3600 + 120 + 3 = 3723, and
// "1:02:03:04" counts as 2:02:03 would, from its second field on: 7200 + 180 + 4 = 7384. An empty
// field is zero. A dot starts a fraction only after a colon field: "12:34.5" is 754.5, but "12.5"
// is 12 minutes and 5 seconds, 725.
INSTANTIATE_TEST_SUITE_P(Cases, TimeTextToSecondsTable,
                         testing::Values(SecondsCase{"Dots", "1.02.03", 3723},
                                         SecondsCase{"ColonsTwoDigitHours", "01:02:03", 3723},
                                         SecondsCase{"ColonsOneDigitHour", "1:02:03", 3723},
                                         SecondsCase{"SecondsOnly", "62", 62}, SecondsCase{"Empty", "", 0},
                                         SecondsCase{"Blank", "   ", 0},
                                         SecondsCase{"EmptyLastField", "1:02:", 3720},
                                         SecondsCase{"MixedSeparators", "1.02:03", 3723},
                                         SecondsCase{"ColonSecondsWithFraction", "12:34.5", 754.5},
                                         SecondsCase{"DotsCarryNoFraction", "12.5", 725},
                                         SecondsCase{"SurroundingBlanks", " 45.30 ", 2730},
                                         SecondsCase{"OnlyTheLastThreeFieldsCount", "1:02:03:04", 7384},
                                         SecondsCase{"InfinityAndNanAreNoDigits", "inf:nan", 0}),
                         [](const testing::TestParamInfo<SecondsCase> &info) {
                             return std::string(info.param.name);
                         });

struct ClockCase
{
    const char *name;
    int seconds;
    bool forceHours;
    std::string clock;
};

void PrintTo(const ClockCase &row, std::ostream *stream)
{
    *stream << row.name;
}

class FormatSecondsAsClockTable : public testing::TestWithParam<ClockCase>
{
};

TEST_P(FormatSecondsAsClockTable, Formats)
{
    EXPECT_EQ(FormatSecondsAsClock(GetParam().seconds, GetParam().forceHours, ":"), GetParam().clock);
}

// Hours appear from 3600 seconds on, or below that when forced: 59 gives "00:59" or "00:00:59".
INSTANTIATE_TEST_SUITE_P(Cases, FormatSecondsAsClockTable,
                         testing::Values(ClockCase{"HoursShown", 3723, false, "01:02:03"},
                                         ClockCase{"UnderAMinute", 59, false, "00:59"},
                                         ClockCase{"ForcedHours", 59, true, "00:00:59"},
                                         ClockCase{"NegativeEmpty", -30, false, ""},
                                         ClockCase{"Zero", 0, false, "00:00"},
                                         ClockCase{"LongRun", 36000 + 59 * 60 + 59, false, "10:59:59"}),
                         [](const testing::TestParamInfo<ClockCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(TimeTextToSeconds, ManySeparatorsAreReadWithoutRecursion)
{
    // The last three fields are empty, empty and 5, so the leading 7 has no effect. The length
    // would exhaust the stack if each separator cost a nested call.
    std::string text = "7" + std::string(80000, ':') + "5";
    EXPECT_DOUBLE_EQ(TimeTextToSeconds(text, 0), 5);
    EXPECT_EQ(text, "");
}

TEST(ClockTextSeconds, OnlyTimesOfADay)
{
    // The largest accepted value is 23 * 3600 + 59 * 60 + 59 = 86399.
    EXPECT_EQ(ClockTextSeconds("23.59.59"), 86399.0);
    EXPECT_EQ(ClockTextSeconds("0.00.00"), 0.0);
    EXPECT_EQ(ClockTextSeconds("24.00.00"), std::nullopt);
    EXPECT_EQ(ClockTextSeconds("99999999.15.30"), std::nullopt);
    EXPECT_EQ(ClockTextSeconds("-1.00.00"), std::nullopt);
    EXPECT_EQ(ClockTextSeconds("1e305.00.00"), std::nullopt);
}

TEST(FormatElapsedTime, OneHourDigitAndPrefix)
{
    EXPECT_EQ(FormatElapsedTime("", 2730, '.'), "45.30");
    EXPECT_EQ(FormatElapsedTime("", 3907, '.'), "1.05.07");
    EXPECT_EQ(FormatElapsedTime("Aika: ", 59, ':'), "Aika: 00:59");
    // The hours are rounded down, and minutes and seconds count up from there: -30 is one hour
    // back plus 59 minutes 30 seconds.
    EXPECT_EQ(FormatElapsedTime("", -30, '.'), "-1.59.30");
}

// The forms the time writers had when they formatted floating-point hours, minutes and seconds.
std::string FloatingElapsedTime(int totalSeconds)
{
    const double minutes = totalSeconds / 60.0;
    const double hours = std::floor(totalSeconds / 3600.0);
    // Adding 0.5 before rounding down gives the nearest second, so a fraction that lands just
    // under a whole second does not lose it.
    const double seconds = std::floor((minutes - std::floor(minutes)) * 60.0 + 0.5);
    char text[160];
    if (hours == 0)
        std::snprintf(text, sizeof text, "%02.0f.%02.0f", std::floor(minutes), seconds);
    else
        std::snprintf(text, sizeof text, "%1.0f.%02.0f.%02.0f", hours, std::floor(minutes) - 60 * hours,
                      seconds);
    return text;
}

TEST(FormatElapsedTime, WritesWhatTheFloatingPointFormWrote)
{
    // Covers both sides of the minute and hour limits, negative values and the ends of the int
    // range.
    std::vector<int> seconds = {INT_MIN + 1, -360000, -3601, -3600, -61,   -60,    -1,     0,      1,
                                59,          60,      3599,  3600,  86399, 359999, 360000, INT_MAX};
    // The step of 997 is no multiple of 60, so minutes and seconds vary from one value to the
    // next.
    for (int value = -100000; value <= 400000; value += 997)
        seconds.push_back(value);
    for (int value : seconds)
        EXPECT_EQ(FormatElapsedTime("", value, '.'), FloatingElapsedTime(value)) << value;
}

TEST(ParseClockTime, TimeOfDayOnDayZero)
{
    QDateTime value;
    ParseClockTime("9:05:07", value);
    ASSERT_TRUE(value.isValid());
    // Day zero of Automation dates, which marks a value that holds only a time.
    EXPECT_EQ(value.date(), QDate(1899, 12, 30));
    EXPECT_EQ(value.time(), QTime(9, 5, 7));
    // The same variable is used again, so the call has to replace the earlier time.
    ParseClockTime("13.45.30", value);
    EXPECT_EQ(value.time(), QTime(13, 45, 30));
}

TEST(ParseClockTime, OutOfRangeIsInvalid)
{
    QDateTime value;
    ParseClockTime("25:00:00", value);
    EXPECT_FALSE(value.isValid());
    ParseClockTime("10:61:00", value);
    EXPECT_FALSE(value.isValid());
    ParseClockTime("", value);
    EXPECT_FALSE(value.isValid());
}

TEST(ClockTextToMilliseconds, ReadsStationClock)
{
    // The part after the comma is milliseconds: 45296 seconds and 789 give 45296789.
    EXPECT_EQ(ClockTextToMilliseconds("12:34:56,789"), (12 * 3600 + 34 * 60 + 56) * 1000LL + 789);
    EXPECT_EQ(ClockTextToMilliseconds("00:00:00,000"), 0);
    EXPECT_EQ(ClockTextToMilliseconds("9:00:01,005"), (9 * 3600 + 1) * 1000LL + 5);
}

TEST(DateTimeText, FormatsAndParsesBack)
{
    const QDateTime moment(QDate(2026, 3, 7), QTime(8, 5, 9));
    EXPECT_EQ(FormatDateTime(moment), "07.03.2026 08:05:09");
    QDateTime parsed;
    ParseDateTime("07.03.2026 08:05:09", parsed);
    EXPECT_EQ(parsed, moment);
    // Parsing accepts parts without leading zeros, although formatting writes them.
    ParseDateTime("7.3.2026 8:5:9", parsed);
    EXPECT_EQ(parsed, moment);
}

TEST(DateTimeText, BadPartsGiveInvalidValue)
{
    QDateTime parsed;
    // Well formed, but February has no day 31, so the calendar has to be checked as well as the
    // shape.
    ParseDateTime("31.02.2026 10:00:00", parsed);
    EXPECT_FALSE(parsed.isValid());
    ParseDateTime("garbage", parsed);
    EXPECT_FALSE(parsed.isValid());
    EXPECT_EQ(FormatDateTime(QDateTime()), "");
}

} // namespace
