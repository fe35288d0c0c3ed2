/*
 * Checks how split times are written as cells in text, HTML and CSV. The colouring of a single
 * cell is tested from a table of cases, and whole reports are written to a string stream and
 * compared line by line at fixed positions. The fixture's constructor fills one course, a test may
 * change it, and Written then renders it, so changes have to come before that call.
 */
#include "reports/CourseSplitsWriter.h"
#include "reports/SplitTimesWriter.h"

#include "tests/reports/ReportLines.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct ColourCase
{
    const char *name;
    int rank;
    const char *cell;
    const char *coloured;
};

class ColourRankCellTest : public testing::TestWithParam<ColourCase>
{
};

TEST_P(ColourRankCellTest, WrapsTheThreeBestRanks)
{
    std::string cell = GetParam().cell;
    // The cell is changed in place, so the string is both input and result.
    CCourseSplitsWriter::ColourRankCell(GetParam().rank, cell);
    EXPECT_EQ(cell, GetParam().coloured);
}

// A coloured cell is filled up to 11 visible characters with blanks placed before the tag:
// "1-05.00" has 7 and gets 4, while "1-123.45.00" has 11 and gets none. Cells without a colour
// come back as they were, without blanks. The style for rank one has no semicolon, unlike the
// other two.
const ColourCase kColourCases[] = {
    {"RankOneWithoutSemicolon", 1, "1-05.00", "    <span style=\"color:#ef0000\">1-05.00</span>"},
    {"RankTwo", 2, "2-05.00", "    <span style=\"color:#0b00ef;\">2-05.00</span>"},
    {"RankThree", 3, "3-05.00", "    <span style=\"color:#5149f1;\">3-05.00</span>"},
    {"RankFourUnchanged", 4, "4-05.00", "4-05.00"},
    {"NoRankUnchanged", 0, "-", "-"},
    {"LongCellHasNoBlanks", 1, "1-123.45.00", "<span style=\"color:#ef0000\">1-123.45.00</span>"},
};

INSTANTIATE_TEST_SUITE_P(Table, ColourRankCellTest, testing::ValuesIn(kColourCases),
                         [](const testing::TestParamInfo<ColourCase> &info) { return info.param.name; });

// Three competitors on two controls; the first one's second leg is 75 minutes 2 seconds.
class SplitCellsTest : public testing::Test
{
protected:
    SplitCellsTest()
    {
        CResultsInput::Course &course = m_input.courses.emplace_back();
        course.name = "H21";
        course.codes = "31|32|";
        // At 32 the first row has 307 + 4502 = 4809 seconds, which is 1.20.09. It leads at 31 but
        // is last at 32, so its ranks differ between the two columns.
        course.rows = {{"A B", "", "1.20.09", true, {{"31", 307}, {"32", 307 + 4502}}},
                       {"C D", "", "1.03.20", true, {{"31", 3725}, {"32", 3800}}},
                       {"E F", "", "11.00", true, {{"31", 600}, {"32", 660}}}};
    }

    std::vector<std::string> Written(ReportFormat format)
    {
        std::ostringstream out;
        CSplitTimesWriter(m_input, false).Write(out, "", format, ";");
        return ReportLines(out.str());
    }

    CResultsInput m_input;
};

TEST_F(SplitCellsTest, TextCellsCarryRankAndTime)
{
    std::vector<std::string> lines = Written(ReportFormat::Text);
    ASSERT_GE(lines.size(), 9u);
    // The place follows the order of the rows: this one is first although its time is the slowest
    // of the three.
    EXPECT_EQ(lines[6], "   1. A B                             1-05.07  3-1.20.09   1.20.09");
    // Leg times run on in minutes past the hour, 4502 seconds being 75.02, while cumulative times
    // switch to hours. The ten blanks at the end fill the result column.
    EXPECT_EQ(lines[7], std::string(34, ' ') + "    1-05.07    3-75.02          ");
    EXPECT_EQ(lines[9], "   2. C D                           3-1.02.05  2-1.03.20   1.03.20");
    EXPECT_EQ(lines[10], std::string(34, ' ') + "    3-62.05    2-01.15          ");
}

TEST_F(SplitCellsTest, HtmlShadesPairsAlternatelyAndCloseEachAfterItsEmptyLine)
{
    std::vector<std::string> lines = Written(ReportFormat::Html);
    auto pre = std::find(lines.begin(), lines.end(), "<PRE>");
    ASSERT_NE(pre, lines.end());
    // A competitor takes three lines, two with times and an empty one, so the pairs start at 3, 6
    // and 9. The 34 characters are the opening tag alone; the 41 below include the closing tag of
    // the pair before.
    EXPECT_EQ(pre[3].substr(0, 34), "<span style=\"background:#f4f4f4;\">");
    EXPECT_EQ(pre[6].substr(0, 41), "</span><span style=\"background:#ffffde;\">");
    EXPECT_EQ(pre[9].substr(0, 41), "</span><span style=\"background:#f4f4f4;\">");
    EXPECT_EQ(pre[12], "</span></PRE>");
}

TEST_F(SplitCellsTest, CsvCellsAreClockTimes)
{
    std::vector<std::string> lines = Written(ReportFormat::Csv);
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[4], ";;1. [31];2. [32];Tulos");
    EXPECT_EQ(lines[6], "1;A B;00:05:07;01:20:09;01:20:09");
    // CSV cells have no rank, and the leg of 75 minutes 2 seconds gets an hour here: 01:15:02. The
    // two empty cells in front stand for place and name.
    EXPECT_EQ(lines[7], ";;00:05:07;01:15:02;");
}

TEST_F(SplitCellsTest, CsvTimeCellsHoldingTheDelimiterAreQuoted)
{
    std::ostringstream out;
    CSplitTimesWriter(m_input, false).Write(out, "", ReportFormat::Csv, ":");
    std::vector<std::string> lines = ReportLines(out.str());
    ASSERT_GE(lines.size(), 8u);
    // With ":" as the delimiter a time such as 00:05:07 would fall apart into three cells without
    // the quotes.
    EXPECT_EQ(lines[6], "1:A B:\"00:05:07\":\"01:20:09\":\"01:20:09\"");
    EXPECT_EQ(lines[7], "::\"00:05:07\":\"01:15:02\":");
}

TEST_F(SplitCellsTest, CourseWithoutRowsOrPositionWritesNothing)
{
    m_input.courses[0].rows.clear();
    std::vector<std::string> lines = Written(ReportFormat::Text);
    EXPECT_EQ(lines, (std::vector<std::string>{" "}));
}

TEST_F(SplitCellsTest, DisqualifiedRowInCsvHasANumberedRankAndZeroResult)
{
    m_input.courses[0].rows[0].result = m_input.texts.disqualified;
    std::vector<std::string> lines = Written(ReportFormat::Csv);
    // The row keeps its place number and split times; the status text becomes a zero time. Unlike
    // [], at() throws when the line is absent, which fails the test.
    EXPECT_EQ(lines.at(6), "1;A B;00:05:07;01:20:09;00:00:00");
}

TEST(SplitCellsHtmlTest, CellOfAZeroTimeIsNotColouredThoughRanked)
{
    // Only the leg 31-32 counts, and the punch before 32 has its time: the cumulative time there is 0.
    CResultsInput input;
    CResultsInput::Course &course = input.courses.emplace_back();
    course.name = "H21";
    course.codes = "31|32|";
    course.countedLegs = "31-32|";
    // The time to 32 is counted from the extra punch 99 at the same second, 200 - 200 = 0, while
    // the leg line runs from control 31: 200 - 100 = 100 seconds, 01.40.
    course.rows = {{"A B", "", "03.20", true, {{"31", 100}, {"99", 200}, {"32", 200}}}};
    std::ostringstream out;
    CSplitTimesWriter(input, false).Write(out, "", ReportFormat::Html, ";");
    std::vector<std::string> lines = ReportLines(out.str());
    auto pre = std::find(lines.begin(), lines.end(), "<PRE>");
    ASSERT_NE(pre, lines.end());
    // There is one split column, as the leg to 31 does not count. Its zero time has rank 1 but no
    // colour tag.
    EXPECT_EQ(pre[3],
              "<span style=\"background:#f4f4f4;\">   1. A B                             1-00.00     03.20");
    EXPECT_EQ(pre[4], std::string(34, ' ') + "    <span style=\"color:#ef0000\">1-01.40</span>          ");
}

} // namespace
