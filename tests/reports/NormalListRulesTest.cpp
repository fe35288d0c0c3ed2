/*
 * Checks the rules of the normal results list and the CSV lists: ranks, time behind the leader,
 * club column, course links and field quoting. Most tests build a one-course input with OneCourse,
 * write it to a string stream and pick out lines with ReportLines. Tables drive the rank, club and
 * CSV line tests, while CTimeBehind is also tested directly. The line offsets and column positions
 * used here depend on the exact list layout, so a layout change has to be followed in these
 * helpers.
 */
#include "reports/ResultsCsvWriter.h"
#include "reports/ResultsListWriter.h"
#include "reports/SplitTimesWriter.h"
#include "reports/TieRank.h"
#include "reports/TimeBehind.h"
#include "tests/reports/ResultsCompetition.h"

#include "competition/BClubTree.h"
#include "texts/TextFields.h"

#include "tests/reports/ReportLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

// One course with these results; every row named "N" with club "C".
CResultsInput OneCourse(const std::vector<std::string> &results)
{
    CResultsInput input;
    CResultsInput::Course &course = input.courses.emplace_back();
    course.name = "H21";
    for (const std::string &result : results) {
        course.rows.push_back({"N", "C", result, false, {}});
    }
    return input;
}

// The competitor lines of a text list of one course: ranks and time-behind columns.
std::vector<std::string> CompetitorLines(const CResultsInput &input)
{
    std::ostringstream out;
    CResultsListWriter(input, false).Write(out, "", ReportFormat::Text);
    std::vector<std::string> lines = ReportLines(out.str());
    // Six lines precede the first competitor and one follows the last. The output must hold at
    // least those seven lines, or the two iterators would cross.
    return {lines.begin() + 6, lines.end() - 1};
}

// The three vectors run in parallel: ranks and behind need one entry for each result, because the
// test indexes them by row.
struct RankCase
{
    const char *name;
    std::vector<std::string> results; // "H" Hylätty, "K" Keskeytti, "E" Ei aikaa
    std::vector<std::string> ranks;
    std::vector<std::string> behind;
};

class NormalListRankTest : public testing::TestWithParam<RankCase>
{
};

TEST_P(NormalListRankTest, RanksByPositionWithTiesAndStatusRows)
{
    // Only the status texts of this input are used; the list itself is written from the one
    // OneCourse makes.
    CResultsInput input;
    std::vector<std::string> results;
    for (const std::string &result : GetParam().results) {
        results.push_back(result == "H"   ? input.texts.disqualified
                          : result == "K" ? input.texts.didNotFinish
                          : result == "E" ? input.texts.noTime
                                          : result);
    }
    std::vector<std::string> lines = CompetitorLines(OneCourse(results));
    // A fatal check, since the loop below indexes the expected vectors by line number.
    ASSERT_EQ(lines.size(), results.size());
    for (std::size_t row = 0; row < lines.size(); ++row) {
        // The rank takes the first five characters, as in "   1.".
        EXPECT_EQ(TrimText(lines[row].substr(0, 5)), GetParam().ranks[row]) << "row " << row;
        // Rank with its blank 6, name 28, club 15 and result 10 characters make 59, where the time
        // behind starts. The length test matters because substr throws when the start lies beyond
        // the end of a shorter line.
        std::string behind = lines[row].size() > 59 ? TrimText(lines[row].substr(59)) : "";
        EXPECT_EQ(behind, GetParam().behind[row]) << "row " << row;
    }
}

const RankCase kRankCases[] = {
    {"TieSharesTheFirstRank", {"1.02.03", "1.02.03", "1.05.00"}, {"1.", "1.", "3."}, {"", "", "+2.57"}},
    {"StatusRowTakesAPosition", {"1.00.00", "H", "1.01.00"}, {"1.", "Hyl", "3."}, {"", "", "+1.00"}},
    {"StatusRowBreaksATie", {"1.00.00", "K", "1.00.00"}, {"1.", "Kesk", "3."}, {"", "", ""}},
    {"TwoDisqualifiedRowsBothShowHyl", {"50.00", "H", "H"}, {"1.", "Hyl", "Hyl"}, {"", "", ""}},
    {"FirstRunningTimeBelowAStatusLeads", {"E", "45.00", "46.15"}, {"-", "2.", "3."}, {"", "", "+1.15"}},
    {"FirstRowWithoutResultIsRankedFirst", {"", "", "20.00"}, {"1.", "1.", "3."}, {"", "", ""}},
};

INSTANTIATE_TEST_SUITE_P(RankTable, NormalListRankTest, testing::ValuesIn(kRankCases),
                         [](const testing::TestParamInfo<RankCase> &info) { return info.param.name; });

struct BehindCase
{
    const char *name;
    const char *leader;
    const char *result;
    const char *behind;
};

class TimeBehindTest : public testing::TestWithParam<BehindCase>
{
};

TEST_P(TimeBehindTest, FormatsTheDifference)
{
    // The difference is result minus leader, so a slower runner gives a positive number; zero and
    // negative differences format as empty text.
    EXPECT_EQ(CTimeBehind::Format(CTimeBehind::SecondsOf(GetParam().result) -
                                  CTimeBehind::SecondsOf(GetParam().leader)),
              GetParam().behind);
}

const BehindCase kBehindCases[] = {
    {"SecondsOnly", "10.00", "10.45", "+45"},
    {"MinutesAndSeconds", "10.00", "11.15", "+1.15"},
    {"HoursMinutesSeconds", "10.00", "1.12.05", "+1.02.05"},
    {"ExactMinute", "10.00", "11.00", "+1.00"},
    {"EqualTime", "10.00", "10.00", ""},
    {"BetterTime", "10.00", "09.59", ""},
    {"ColonSeparators", "0:10:00", "0:11:15", "+1.15"},
    {"TextThatIsNoTimeCountsAsZero", "abc", "00.30", "+30"},
};

INSTANTIATE_TEST_SUITE_P(Table, TimeBehindTest, testing::ValuesIn(kBehindCases),
                         [](const testing::TestParamInfo<BehindCase> &info) { return info.param.name; });

// Fractions and halves round as "%.0f" rounds them, even where a part reaches 60.
TEST(TimeBehindFormatTest, PartsRoundAsPrintfRoundsThem)
{
    // The values sit on and around the places where rounding shows. Printf rounds an exact half to
    // the even digit, so 2.5 gives +2 and 1.5 also gives +2. The seconds are rounded after the
    // minutes are split off and carry nothing over: 59.9 gives +60 and 7199.99 gives +1.59.60.
    for (double behind : {0.4, 0.5, 1.5, 2.5, 58.5, 59.4, 59.5, 59.9, 60.5, 119.5, 3599.5, 3600.0, 3659.5,
                          7199.99, 86399.5, 1e7 + 0.5, 1e17}) {
        char expected[64];
        // Between 59 and 60 the floor is still 0, so such values fall through to the branch with
        // seconds only.
        const double minutes = behind > 59 ? std::floor(behind / 60) : 0;
        if (minutes > 59) {
            const double hours = std::floor(minutes / 60);
            std::snprintf(expected, sizeof expected, "+%01.0f.%02.0f.%02.0f", hours,
                          (minutes / 60 - hours) * 60, (behind / 60 - minutes) * 60);
        } else if (minutes > 0) {
            std::snprintf(expected, sizeof expected, "+%01.0f.%02.0f", minutes, (behind / 60 - minutes) * 60);
        } else {
            std::snprintf(expected, sizeof expected, "+%01.0f", behind);
        }
        EXPECT_EQ(CTimeBehind::Format(behind), expected) << behind;
    }
}

TEST(TimeBehindFormatTest, TheFirstRunningTimeLeadsAndStatusesAreSkipped)
{
    // One object follows one list from the top, as the answer depends on earlier calls. The first
    // running time, 10.00, is remembered as the leader; status texts return empty and leave it in
    // place, so 1.10.00 still gives +1.00.00.
    CTimeBehind behind;
    EXPECT_EQ(behind.Next("Hyl"), "");
    EXPECT_EQ(behind.Next("10.00"), "");
    EXPECT_EQ(behind.Next("10.30"), "+30");
    EXPECT_EQ(behind.Next("Ei aikaa"), "");
    EXPECT_EQ(behind.Next("1.10.00"), "+1.00.00");
}

struct ClubCase
{
    const char *name;
    bool longNames;
    ReportFormat format;
    const char *club; // the acronym; "LONG" has a 25-character register name
    const char *expectedLine;
};

class ClubColumnTest : public testing::TestWithParam<ClubCase>
{
};

TEST_P(ClubColumnTest, ShortensOnlyTextLists)
{
    CResultsInput input = OneCourse({"45.00"});
    input.courses[0].rows[0].club = GetParam().club;
    // The second flag turns the club column on and the third asks for register names in place of
    // acronyms.
    input.options = {false, true, GetParam().longNames};
    input.clubs = std::make_unique<CBClubTree>();
    // The acronym is looked up in this tree, so only "LONG" has a longer name to offer.
    input.clubs->Insert(new CBClubNode(CClub("1", "LONG", "Tampereen Suunnistajat Ry", "FIN", "HS")));
    std::ostringstream out;
    CResultsListWriter(input, false).Write(out, "", GetParam().format);
    std::vector<std::string> lines = ReportLines(out.str());
    // The whole line is searched for because text and HTML put different lines around it; a
    // failure prints the full output.
    EXPECT_NE(std::find(lines.begin(), lines.end(), GetParam().expectedLine), lines.end()) << out.str();
}

// In text a name too long for its column is cut to the column width less five and given three
// dots: 20 characters plus dots in the 25-wide column, 10 plus dots in the 15-wide one. HTML
// writes the name whole, even where that moves the result to the right. An acronym missing from
// the tree is printed as it stands.
const ClubCase kClubCases[] = {
    {"LongNameInTextIsCut", true, ReportFormat::Text, "LONG",
     "   1. N                           Tampereen Suunnistaj...       45.00"},
    {"LongNameInHtmlIsWhole", true, ReportFormat::Html, "LONG",
     "   1. N                           Tampereen Suunnistajat Ry     45.00"},
    {"UnknownAcronymStaysWithLongNames", true, ReportFormat::Text, "ABC",
     "   1. N                           ABC                           45.00"},
    {"LongAcronymInTextIsCut", false, ReportFormat::Text, "Tampereen Pyrk",
     "   1. N                           Tampereen ...       45.00"},
    {"LongAcronymInHtmlPushesTheResult", false, ReportFormat::Html, "Tampereen Pyrintö",
     "   1. N                           Tampereen Pyrintö     45.00"},
};

INSTANTIATE_TEST_SUITE_P(Table, ClubColumnTest, testing::ValuesIn(kClubCases),
                         [](const testing::TestParamInfo<ClubCase> &info) { return info.param.name; });

TEST(NormalListTest, ClubOptionOffLeavesABlankColumnOfItsWidth)
{
    CResultsInput input = OneCourse({"45.00"});
    input.options = {false, false, true};
    // 27 blanks complete the 28-character name column after "N"; the other 25 are the club column
    // at its long-name width.
    EXPECT_EQ(CompetitorLines(input).at(0), "   1. N" + std::string(27 + 25, ' ') + "     45.00");
}

TEST(NormalListTest, EmptyCaptionWritesNoHeadingInHtmlAndTwoBlanksInText)
{
    CResultsInput input = OneCourse({"45.00"});
    std::ostringstream html;
    CResultsListWriter(input, false).Write(html, "", ReportFormat::Html);
    EXPECT_EQ(html.str().find("<H2>"), std::string::npos);
    EXPECT_EQ(html.str().find("<HR>"), std::string::npos);
    std::ostringstream text;
    CResultsListWriter(input, false).Write(text, "", ReportFormat::Text);
    EXPECT_EQ(text.str().substr(0, 6), "  \r\n\r\n");
}

TEST(NormalListTest, CourseLinksBreakAfterNinetyCharactersOfNames)
{
    CResultsInput input;
    input.options.courseLinks = true;
    // Only the names count towards the limit, not the markup. 50 and 40 make 90, which is not yet
    // over it; CCCCC brings the sum to 95, so the break follows that link and D starts a new row.
    for (const std::string &name :
         {std::string(50, 'A'), std::string(40, 'B'), std::string(5, 'C'), std::string("D")}) {
        input.courses.push_back({name, "", "", 0, {{"N", "C", "10.00", false, {}}}});
    }
    input.courses.push_back({"Empty", "", "", 0, {}});
    std::ostringstream out;
    CResultsListWriter(input, false).Write(out, "", ReportFormat::Html);
    std::vector<std::string> lines = ReportLines(out.str());
    auto links = std::find(lines.begin(), lines.end(), "<BR><P>");
    ASSERT_NE(links, lines.end());
    // Six lines: the opening tag, four links and the closing tag. The course without rows gets no
    // link.
    std::vector<std::string> block(links, links + 6);
    EXPECT_EQ(block,
              (std::vector<std::string>{
                  "<BR><P>", "<A href=\"#" + std::string(50, 'A') + "\">" + std::string(50, 'A') + "</A>",
                  "<A href=\"#" + std::string(40, 'B') + "\">" + std::string(40, 'B') + "</A>",
                  "<A href=\"#CCCCC\">CCCCC</A><BR>", "<A href=\"#D\">D</A>", "</P>"}));
    EXPECT_EQ(out.str().find("Empty"), std::string::npos);
}

TEST(NormalListTest, TextListIgnoresTheCourseLinkOption)
{
    CResultsInput input = OneCourse({"45.00"});
    input.options.courseLinks = true;
    std::ostringstream out;
    CResultsListWriter(input, false).Write(out, "", ReportFormat::Text);
    EXPECT_EQ(out.str().find("<"), std::string::npos);
}

TEST(NormalListTest, FileThatCannotBeOpenedIsSkipped)
{
    CResultsInput input = OneCourse({"45.00"});
    std::string path = "/nonexistent-folder/results.txt";
    // The folder does not exist, so the file cannot be created; Write has to return normally for
    // the check below to run.
    CResultsListWriter(input, false).Write(path, "", ReportFormat::Text);
    EXPECT_FALSE(std::ifstream(path).good());
}

struct CsvCase
{
    const char *name;
    std::vector<std::string> results;
    const char *delimiter;
    const char *club;
    std::vector<std::string> lines;
};

class CsvLineTest : public testing::TestWithParam<CsvCase>
{
};

TEST_P(CsvLineTest, WritesRankNameClubTimeAndTimeBehind)
{
    CResultsInput input = OneCourse(GetParam().results);
    input.options.clubInResults = true;
    for (CResultsInput::Row &row : input.courses[0].rows) {
        row.club = GetParam().club;
        // Only "H" is translated in this table; any other result goes to the writer as given.
        row.result = row.result == "H" ? input.texts.disqualified : row.result;
    }
    std::ostringstream out;
    CResultsCsvWriter(input, false).Write(out, "", GetParam().delimiter);
    std::vector<std::string> lines = ReportLines(out.str());
    // The CSV list has the same frame as the text list, six lines before the competitors and one
    // after.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 6, lines.end() - 1), GetParam().lines);
}

// Times become h:mm:ss with the hour always present, so 45.12 turns into 0:45:12, while the time
// behind keeps its dots. A disqualified row leaves the time field empty, but text that is no time
// becomes 0:00:00. Quoting depends on the delimiter in use: "Rasti, Ry" is quoted with a comma and
// left alone with a semicolon. Quotes inside a field are doubled.
const CsvCase kCsvCases[] = {
    {"TiesAndTimeBehind",
     {"1.02.03", "1.02.03", "1.05.00"},
     ";",
     "C",
     {"1;N;C;1:02:03;", "1;N;C;1:02:03;", "3;N;C;1:05:00;+2.57"}},
    {"MinutesAndSecondsGetHours", {"45.12"}, ";", "C", {"1;N;C;0:45:12;"}},
    {"DisqualifiedRowHasNoTime",
     {"45.12", "H", "46.00"},
     ";",
     "C",
     {"1;N;C;0:45:12;", "Hyl;N;C;;", "3;N;C;0:46:00;+48"}},
    {"ClubWithTheDelimiterIsQuoted", {"45.12"}, ",", "Rasti, Ry", {"1,N,\"Rasti, Ry\",0:45:12,"}},
    {"ClubWithTheOtherDelimiterStays", {"45.12"}, ";", "Rasti, Ry", {"1;N;Rasti, Ry;0:45:12;"}},
    {"ClubWithAQuoteIsQuoted", {"45.12"}, ";", "\"Rasti\"", {"1;N;\"\"\"Rasti\"\"\";0:45:12;"}},
    {"ResultThatIsNoTime", {"abc"}, ";", "C", {"1;N;C;0:00:00;"}},
};

INSTANTIATE_TEST_SUITE_P(Table, CsvLineTest, testing::ValuesIn(kCsvCases),
                         [](const testing::TestParamInfo<CsvCase> &info) { return info.param.name; });

TEST(CsvListTest, EmptyCaptionStartsWithTwoEmptyLinesAndEmptyCoursesAreLeftOut)
{
    CResultsInput input = OneCourse({"45.00"});
    // The 3 in the fourth field does not save this course: without rows it is left out.
    input.courses.push_back({"Empty", "", "", 3, {}});
    std::ostringstream out;
    CResultsCsvWriter(input, false).Write(out, "", ";");
    EXPECT_EQ(out.str().substr(0, 10), "\r\n\r\nH21;\r\n");
    EXPECT_EQ(out.str().find("Empty"), std::string::npos);
}

} // namespace

namespace {

TEST(CsvListTest, NameWithTheDelimiterIsOneQuotedFieldInBothCsvLists)
{
    CResultsInput input = OneCourse({"45.00"});
    input.courses[0].codes = "31|";
    input.courses[0].rows[0].name = "Smith; Jr John";
    input.courses[0].rows[0].personFound = true;
    // The only control is punched at 2700 seconds, which is 45 minutes and equals the result, so
    // both time fields of the split line read 00:45:00.
    input.courses[0].rows[0].punches = {{"31", 2700}};
    std::ostringstream results;
    CResultsCsvWriter(input, false).Write(results, "", ";");
    // The two semicolons in a row are the empty club field, which the results list keeps when no
    // club is written; the split line below has no such field.
    EXPECT_NE(results.str().find("\r\n1;\"Smith; Jr John\";;0:45:00;\r\n"), std::string::npos)
        << results.str();
    std::ostringstream splits;
    CSplitTimesWriter(input, false).Write(splits, "", ReportFormat::Csv, ";");
    EXPECT_NE(splits.str().find("\r\n1;\"Smith; Jr John\";00:45:00;00:45:00\r\n"), std::string::npos)
        << splits.str();
}

} // namespace
