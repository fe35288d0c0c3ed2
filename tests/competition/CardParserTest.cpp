/*
 * Feeds CCardParser comma-separated card lines and compares the punches, times and codes it
 * extracts with fixed expectations. A common header is joined with different code and time pairs
 * for the table-driven parsing tests, while the later tests cover header fields, the start offset
 * and the finish code. Much of the input is deliberately short or malformed, and the expected
 * answer is then an empty, zero or unchanged value.
 */
#include "competition/CardParser.h"
#include "competition/ReadoutRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Ends with a comma, so the first code and time pair can be appended directly.
const std::string kHeader =
    "\"X\",\"0\",\"0\",\"12345\",\"21.12.2026 10:15:30.123\",\"21.12.2026 10:15:30.123\","
    "12345,0000,0000,000,00000,";

// Each pair brings its own leading comma, so the result follows a record without a trailing
// separator. The parser must not turn these 000 pairs into punches.
std::string Padding(int pairs)
{
    std::string padding;
    for (int i = 0; i < pairs; ++i)
        padding += ",000,00000";
    return padding + ",0000000";
}

// Writes code/time and a space after every punch, the last one included, so expected texts such as
// "031/100 250/150 " need the trailing space.
std::string PunchText(const std::vector<CPunchInfo> &punches)
{
    std::string text;
    for (const CPunchInfo &punch : punches)
        text += punch.GetCode() + "/" + std::to_string(punch.GetTime()) + " ";
    return text;
}

struct ParseCase
{
    // Becomes part of the test name, so it must be unique and hold only characters that GoogleTest
    // accepts there.
    const char *name;
    std::string records;
    std::string punches;
    // Punched codes, each followed by a bar, without the 250 record: 031, 032, 100, 250 gives
    // "031|032|100|".
    std::string courseKey;
    // Codes that stood just before a 099 record, each listed once and followed by a comma. A 099
    // before any punch is listed as 000.
    std::string lowBattery;
    // Time of the 250 record, or 0 when the line has none.
    int readingTime;
    int finishTime;
};

class ParsePunchesTest : public testing::TestWithParam<ParseCase>
{
};

TEST_P(ParsePunchesTest, GivesPunchesKeyTimesAndLowBatteryCodes)
{
    const ParseCase &c = GetParam();
    std::vector<CPunchInfo> punches;
    std::string lowBattery, courseKey;
    int readingTime = 0, finishTime = 0;
    CCardParser::ParsePunches(kHeader + c.records, punches, lowBattery, courseKey, readingTime, finishTime);
    EXPECT_EQ(PunchText(punches), c.punches);
    EXPECT_EQ(courseKey, c.courseKey);
    EXPECT_EQ(lowBattery, c.lowBattery);
    EXPECT_EQ(readingTime, c.readingTime);
    EXPECT_EQ(finishTime, c.finishTime);
}

// In Course the last punch before 250 is 100 at 300, so the finish time is 300 and the reading
// time 320. With only zero punch times, or no punches before 250, the finish time equals the
// reading time, as 1234 and 500 show. Times must lie below two days in seconds: 172799 is kept,
// while 172800 and negative values read as 0 but their punches stay.
INSTANTIATE_TEST_SUITE_P(
    CardLines, ParsePunchesTest,
    testing::Values(
        ParseCase{"Course", "031,00100,032,00200,100,00300,250,00320" + Padding(46),
                  "031/100 032/200 100/300 250/320 ", "031|032|100|", "", 320, 300},
        ParseCase{"LowBatteryRecordsAreNoPunches",
                  "031,00100,099,00000,045,00200,099,00000,100,00300,250,00320",
                  "031/100 045/200 100/300 250/320 ", "031|045|100|", "031,045,", 320, 300},
        ParseCase{"LowBatteryRightAfterStart", "099,00000,031,00100,250,00150", "031/100 250/150 ", "031|",
                  "000,", 150, 100},
        ParseCase{"LowBatteryTwiceListedOnce", "031,00100,099,00000,032,00200,031,00300,099,00000,250,00400",
                  "031/100 032/200 031/300 250/400 ", "031|032|031|", "031,", 400, 0},
        ParseCase{"OnlyReadingUnitRecord", "250,00500" + Padding(47), "250/500 ", "", "", 500, 500},
        ParseCase{"AllTimesZeroTakeReadingTime", "031,00000,032,00000,250,01234", "031/0 032/0 250/1234 ",
                  "031|032|", "", 1234, 1234},
        ParseCase{"NoReadingUnitRecordEndsWithoutHang", "031,00100,032,00200", "031/100 032/200 ", "031|032|",
                  "", 0, 0},
        ParseCase{"TrailingFieldWithoutSeparator", "031,00100,032", "031/100 032/0 ", "031|032|", "", 0, 0},
        ParseCase{"NonNumericTimeReadsZero", "031,abc,250,00300", "031/0 250/300 ", "031|", "", 300, 300},
        ParseCase{"TimesBelowZeroOrOfTwoDaysReadZero",
                  "031,-10,032,99999999999,033,172800,034,172799,250,-99999999999",
                  "031/0 032/0 033/0 034/172799 250/0 ", "031|032|033|034|", "", 0, 172799},
        ParseCase{"HeaderOnly", "", "", "", "", 0, 0}),
    [](const testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.name); });

TEST(CardParserTest, ShortLineGivesNothing)
{
    std::vector<CPunchInfo> punches;
    std::string lowBattery, courseKey;
    int readingTime = 0, finishTime = 0;
    CCardParser::ParsePunches("\"X\",\"0\",\"0\",\"12\"", punches, lowBattery, courseKey, readingTime,
                              finishTime);
    EXPECT_TRUE(punches.empty());
    EXPECT_EQ(courseKey, "");
    EXPECT_EQ(readingTime, 0);
}

TEST(CardParserTest, ReadsTypeCardAndReadingClock)
{
    EXPECT_EQ(CCardParser::RecordType(kHeader), 'X');
    EXPECT_EQ(CCardParser::RecordType("\"M\",1,2,"), 'M');
    EXPECT_EQ(CCardParser::RecordType("X"), 0);
    EXPECT_EQ(CCardParser::CardNumber(kHeader), "12345");
    // Quotes inside the field are dropped as well as those around it.
    EXPECT_EQ(CCardParser::CardNumber("\"X\",\"0\",\"0\",\"1\"2\"3\","), "123");
    EXPECT_EQ(CCardParser::ReadingClock(kHeader), "10.15.30");
    // The fifth field is empty here, which shows that the clock comes from the sixth. The date and
    // the fraction are cut off, and the hour gets no leading zero.
    EXPECT_EQ(CCardParser::ReadingClock("\"X\",\"0\",\"0\",\"1\",\"\",\"01.02.2026 9:05:07.000\","),
              "9.05.07");
    EXPECT_EQ(CCardParser::ReadingClock("\"X\",\"0\""), "");
}

TEST(CardParserTest, StartOffsetIsTheCardClockAtTheStart)
{
    // From 10.00.00 to 11.00.00 is 3600 seconds, so 3700 - 3600 + 30 = 130.
    EXPECT_EQ(CCardParser::ComputeStartOffset(3700, 30, "10.00.00", "11.00.00"), 130);
    EXPECT_EQ(CCardParser::ComputeStartOffset(3700, 30, "10:00:00", "11.00.00"), 130);
    // Two hours give 3700 - 7200 + 30 = -3470, and a negative offset becomes 0.
    EXPECT_EQ(CCardParser::ComputeStartOffset(3700, 30, "9.00.00", "11.00.00"), 0);
    EXPECT_EQ(CCardParser::ComputeStartOffset(3700, 30, "", "11.00.00"), 0);
    EXPECT_EQ(CCardParser::ComputeStartOffset(3700, 30, "10.00.00", "99999999.15.30"), 0)
        << "a reading clock that is no time of day";
    EXPECT_EQ(CCardParser::ComputeStartOffset(3700, 30, "1e300.00.00", "11.00.00"), 0);
}

TEST(CardParserTest, ShiftKeepsTimesThatWouldNotStayPositive)
{
    std::vector<CPunchInfo> punches{{"031", 100}, {"032", 130}, {"250", 3700}};
    CCardParser::ShiftPunchTimes(punches, 130);
    // Only 3700 is shifted, to 3570. 100 would become -30 and 130 exactly 0, so both keep their
    // old times.
    EXPECT_EQ(PunchText(punches), "031/100 032/130 250/3570 ");
    // Zero and negative offsets leave the punches as they are.
    CCardParser::ShiftPunchTimes(punches, 0);
    CCardParser::ShiftPunchTimes(punches, -5);
    EXPECT_EQ(PunchText(punches), "031/100 032/130 250/3570 ");
}

TEST(CardParserTest, FinishCodeComesFromTheCourseOfThePunchedCodes)
{
    ReadoutRecord record;
    // Punch codes have no leading zeros here, whereas the course keys must be padded to three
    // digits to match.
    record.punchCodes = {"31", "32", "33"};
    // The first key has no code left after 032, and of the two that fit, the earlier one decides:
    // 100, not 101.
    EXPECT_EQ(CCardParser::FindFinishCode(record, {"031|032|", "031|032|033|100|", "031|032|033|101|"}),
              "100");
    // 999 is the answer when no course fits, here because the key is unpadded.
    EXPECT_EQ(CCardParser::FindFinishCode(record, {"31|32|33|100|"}), "999");
    EXPECT_EQ(CCardParser::FindFinishCode(record, {"", "031|032|033|999|"}), "999");
    EXPECT_EQ(CCardParser::FindFinishCode(record, {}), "999");
    // A 999 among the punches is skipped when they are compared with the course.
    record.punchCodes = {"31", "999", "32", "33"};
    EXPECT_EQ(CCardParser::FindFinishCode(record, {"031|032|033|100|"}), "100");
}

TEST(CardParserTest, OnlyTheFinishPlaceholderIsReplaced)
{
    // 999 also appears as card number, as a time and as the first punch; only the one directly
    // before the 250 record may change.
    const std::string line = "\"X\",\"0\",\"0\",\"999\",\"d\",\"d\",999,0000,0000,000,00000,"
                             "999,00999,031,00100,999,00300,250,00320,000,00000,0000000";
    EXPECT_EQ(CCardParser::ReplaceFinishPlaceholder(line, "100"),
              "\"X\",\"0\",\"0\",\"999\",\"d\",\"d\",999,0000,0000,000,00000,"
              "999,00999,031,00100,100,00300,250,00320,000,00000,0000000");
    const std::string withoutPlaceholder = kHeader + "031,00100,100,00300,250,00320";
    EXPECT_EQ(CCardParser::ReplaceFinishPlaceholder(withoutPlaceholder, "100"), withoutPlaceholder);
    // Without a 250 record the line stays unchanged, even though it ends in a 999 punch.
    EXPECT_EQ(CCardParser::ReplaceFinishPlaceholder(kHeader + "999,00300", "100"), kHeader + "999,00300");
}

TEST(CardParserTest, ZeroFilledPadsButNeverCuts)
{
    EXPECT_EQ(ZeroFilled("31", 3), "031");
    EXPECT_EQ(ZeroFilled("", 3), "000");
    EXPECT_EQ(ZeroFilled("12345678", 7), "12345678");
}

} // namespace
