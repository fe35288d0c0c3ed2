/*
 * Checks how a ReadoutRecord becomes a log line, that CCardParser reads such a line back, and how
 * CKordaneHandler corrects clocks that pass noon or midnight. The formatting tests start from one
 * card with two punches and change single fields, with a fixed current time passed in so that
 * dates and clocks are predictable.
 */
#include "competition/ReadoutRecord.h"
#include "competition/CardParser.h"
#include "competition/KordaneHandler.h"

#include <gtest/gtest.h>

namespace {

// Five seconds after the sample card's reading time, which tells a line stamped from the record
// from one stamped with the current time.
const QDateTime kNow(QDate(2026, 12, 21), QTime(10, 31, 5));

ReadoutRecord TwoPunchCard()
{
    ReadoutRecord record;
    record.card = "123456";
    record.start = "10:00:00";
    record.finish = "10:30:00";
    record.readTime = "10:31:00,000";
    record.punchCodes = {"31", "32"};
    record.punchTimes = {"10:10:00", "10:20:00"};
    record.punchDates = {"21.12.2026", "21.12.2026"};
    record.punchCount = 2;
    return record;
}

std::string Padding(int pairs)
{
    std::string padding;
    for (int i = 0; i < pairs; ++i)
        padding += ",000,00000";
    return padding;
}

ReadoutRecord CardWithPunches(int count)
{
    ReadoutRecord record = TwoPunchCard();
    record.punchCodes.assign(count, "31");
    record.punchTimes.assign(count, "10:10:00");
    record.punchCount = count;
    return record;
}

TEST(ReadoutRecordTest, FormatLineWritesTheTagReaderLayout)
{
    // Times are seconds since the 10:00:00 start: 10:10:00 gives 00600, the finish 01800 under
    // code 999, and the reading at 10:31:00 gives 01860 under code 250.
    EXPECT_EQ(TwoPunchCard().FormatLine(kNow),
              "\"X\",\"0\",\"0\",\"123456\",\"21.12.2026 10:31:00.000\",\"21.12.2026 10:31:00.000\",123456,"
              "0000,0000,000,00000,031,00600,032,01200,999,01800,250,01860" +
                  Padding(45) + ",0000000");
}

TEST(ReadoutRecordTest, FormatLineFinishPair)
{
    ReadoutRecord record = TwoPunchCard();
    record.finishCode = "5";
    EXPECT_NE(record.FormatLine(kNow).find(",032,01200,005,01800,250,01860,"), std::string::npos);
    // With no finish time the 999 pair is left out, and the 250 pair follows the last punch
    // directly.
    record.finishCode = "";
    record.finish = "";
    EXPECT_NE(record.FormatLine(kNow).find(",032,01200,250,"), std::string::npos);
}

TEST(ReadoutRecordTest, FormatLineReadingDate)
{
    ReadoutRecord record = TwoPunchCard();
    record.readTime = "";
    EXPECT_EQ(CCardParser::ReadingClock(record.FormatLine(kNow)), "10.31.05");
    record.readTime = "01:15:20,000";
    // 01:15:20 on a twelve-hour clock becomes 13:15:20 because the current time is 13:15:30;
    // without the flag the hour stays as read.
    record.twelveHour = true;
    EXPECT_EQ(CCardParser::ReadingClock(record.FormatLine(QDateTime(QDate(2026, 12, 21), QTime(13, 15, 30)))),
              "13.15.20");
    record.twelveHour = false;
    EXPECT_EQ(CCardParser::ReadingClock(record.FormatLine(kNow)), "01.15.20");
}

TEST(ReadoutRecordTest, FormatLinePaddingEndsBelowFiftyPunches)
{
    const std::string with48 = CardWithPunches(48).FormatLine(kNow);
    // At 48 punches no padding pair is left but the closing zero field remains; at 50 that field
    // is gone too.
    EXPECT_EQ(with48.substr(with48.size() - 17), "250,01860,0000000");
    const std::string with50 = CardWithPunches(50).FormatLine(kNow);
    EXPECT_EQ(with50.substr(with50.size() - 9), "250,01860");
}

TEST(ReadoutRecordTest, FormattedLineParsesBackToItsPunches)
{
    std::vector<CPunchInfo> punches;
    std::string lowBattery, courseKey;
    int readingTime = 0, finishTime = 0;
    CCardParser::ParsePunches(TwoPunchCard().FormatLine(kNow), punches, lowBattery, courseKey, readingTime,
                              finishTime);
    // The 250 pair supplies the reading time and stays out of the course key.
    EXPECT_EQ(courseKey, "031|032|999|");
    EXPECT_EQ(readingTime, 1860);
    EXPECT_EQ(finishTime, 1800);
    ASSERT_EQ(punches.size(), 4u);
    EXPECT_EQ(punches[1].GetTime(), 1200);
}

TEST(ReadoutRecordTest, ClearAndFullName)
{
    ReadoutRecord record = TwoPunchCard();
    record.surname = "Virtanen";
    EXPECT_EQ(record.GetFullName(), "");
    record.firstName = "Matti";
    EXPECT_EQ(record.GetFullName(), "Virtanen Matti");
    record.twelveHour = true;
    record.Clear();
    EXPECT_EQ(record.card, "");
    EXPECT_EQ(record.punchCount, 0);
    EXPECT_FALSE(record.twelveHour);
    EXPECT_TRUE(record.punchTimes.empty());
}

struct FixCase
{
    const char *name;
    const char *code, *start, *finish, *value, *expected;
};

class FixTimeTest : public testing::TestWithParam<FixCase>
{
};

TEST_P(FixTimeTest, CorrectsCardsThatPassNoonOrMidnight)
{
    const FixCase &c = GetParam();
    EXPECT_EQ(CKordaneHandler::FixTime(c.code, c.start, c.finish, c.value), c.expected);
}

// Code B1 goes with twelve-hour cards: after an 11:50:00 start, 00:20:00 becomes 12:20:00 and
// 11:55:00 stays. Code E1 gets 24 hours added past midnight, so 01:10:00.5 becomes 25:10:00
// without its fraction.
INSTANTIATE_TEST_SUITE_P(
    Clocks, FixTimeTest,
    testing::Values(FixCase{"TwelveHourFinish", "B1", "11:50:00", "00:20:00", "00:20:00", "12:20:00"},
                    FixCase{"TwelveHourPunchAfterNoon", "B1", "11:50:00", "00:20:00", "00:05:07", "12:05:07"},
                    FixCase{"TwelveHourPunchBeforeNoon", "B1", "11:50:00", "00:20:00", "11:55:00",
                            "11:55:00"},
                    FixCase{"MidnightDropsFraction", "E1", "23:30:00", "00:40:00", "01:10:00.5", "25:10:00"},
                    FixCase{"SameDay", "E1", "10:00:00", "11:00:00", "10:30:00.25", "10:30:00.25"}),
    [](const testing::TestParamInfo<FixCase> &info) { return std::string(info.param.name); });

} // namespace
