/*
 * Checks the press-style results text that CMagazineResultsWriter builds, first one course
 * paragraph at a time and then as a whole list. A table supplies competitor rows, writer settings
 * and the exact text wanted; the parameterized test swaps the status letters for the input's own
 * texts, then compares the paragraph. Separators are part of the expected strings, so a changed
 * comma or blank fails a case.
 */
#include "reports/MagazineResultsWriter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct Row
{
    const char *name; // "Last First"
    const char *club;
    const char *result; // "H" Hylätty, "K" Keskeytti, "E" Ei aikaa
};

struct ParagraphCase
{
    const char *name;
    std::vector<Row> rows;
    bool includeStatusRows;
    int rowLimit;
    bool clubInResults;
    const char *paragraph;
};

// Builds rows with rising times, one second apart; count may be at most 12, the length of
// kResults.
std::vector<Row> Timed(int count)
{
    std::vector<Row> rows;
    static const char *kResults[] = {"1.00.01", "1.00.02", "1.00.03", "1.00.04", "1.00.05", "1.00.06",
                                     "1.00.07", "1.00.08", "1.00.09", "1.00.10", "1.00.11", "1.00.12"};
    for (int row = 0; row < count; ++row) {
        rows.push_back({"L F", "C", kResults[row]});
    }
    return rows;
}

// Takes the rows by value, so the appended status rows never reach the caller's list.
std::vector<Row> WithStatusRows(std::vector<Row> rows, int count, const char *status)
{
    for (int row = 0; row < count; ++row) {
        rows.push_back({"L4 F4", "C4", status});
    }
    return rows;
}

// Has to stand above kCases, which copies it while being initialized: within one source file such
// objects are set up in order of definition.
const std::vector<Row> kThreeAndOneDidNotFinish = {{"L1 F1", "C1", "1.02.03"},
                                                   {"L2 F2", "C2", "1.05.00"},
                                                   {"L3 F3", "C3", "1.10.00"},
                                                   {"L4 F4", "C4", "K"}};

class MagazineParagraphTest : public testing::TestWithParam<ParagraphCase>
{
};

TEST_P(MagazineParagraphTest, BuildsTheCourseParagraph)
{
    CResultsInput input;
    input.options.clubInResults = GetParam().clubInResults;
    CResultsInput::Course &course = input.courses.emplace_back();
    for (const Row &row : GetParam().rows) {
        std::string result = row.result;
        // The status wording belongs to the input's texts, so the table holds letters and stays
        // independent of it; other results pass through unchanged.
        result = result == "H" ? input.texts.disqualified
                 : result == "K" ? input.texts.didNotFinish
                 : result == "E" ? input.texts.noTime
                                 : result;
        course.rows.push_back({row.name, row.club, result, false, {}});
    }
    CMagazineResultsWriter writer(input, true, GetParam().includeStatusRows, GetParam().rowLimit);
    EXPECT_EQ(writer.CourseParagraph(course), GetParam().paragraph);
}

// Status rows use up a position: in StatusListsInTheirOrder the only timed row is fourth and
// prints as 4). The status lists follow a fixed order, Ei aikaa, Hylätty, Keskeytti, whatever the
// row order. With limit 3, twelve timed rows stop after three entries, but when row three is a
// status row left out, the list runs on to rank 5. Five status rows leave one extra separator
// before their list, six leave none.
const ParagraphCase kCases[] = {
    {"StatusRowLeftOutKeepsItsSeparator", kThreeAndOneDidNotFinish, false, 10, true,
     "1) F1 L1 C1, 1.02.03, 2) F2 L2 C2, 1.05.00, 3) F3 L3 C3, 1.10.00, "},
    {"StatusRowIncludedInItsList", kThreeAndOneDidNotFinish, true, 10, true,
     "1) F1 L1 C1, 1.02.03, 2) F2 L2 C2, 1.05.00, 3) F3 L3 C3, 1.10.00, Keskeytti: F4 L4 C4"},
    {"TwoDisqualifiedSeparatorsCollapse", WithStatusRows(Timed(1), 2, "H"), true, 10, true,
     "1) F L C, 1.00.01, Hyl\xe4tty: F4 L4 C4, F4 L4 C4"},
    {"FiveStatusRowsLeaveOneSeparator", WithStatusRows(Timed(1), 5, "E"), true, 10, false,
     "1) F L 1.00.01, , Ei aikaa: F4 L4, F4 L4, F4 L4, F4 L4, F4 L4"},
    {"SixStatusRowsLeaveNone", WithStatusRows(Timed(1), 6, "E"), true, 10, false,
     "1) F L 1.00.01, Ei aikaa: F4 L4, F4 L4, F4 L4, F4 L4, F4 L4, F4 L4"},
    {"StatusListsInTheirOrder",
     {{"A B", "", "K"}, {"C D", "", "H"}, {"E F", "", "E"}, {"G H", "", "59.00"}}, true, 10, true,
     ", 4) H G 59.00Ei aikaa: F E, Hyl\xe4tty: D C, Keskeytti: B A"},
    {"RowLimitStopsAfterThreeEntries", Timed(12), false, 3, true,
     "1) F L C, 1.00.01, 2) F L C, 1.00.02, 3) F L C, 1.00.03, "},
    {"SkippedStatusRowMakesNoStop",
     {{"A B", "", "1.00.01"}, {"C D", "", "1.00.02"}, {"E F", "", "H"}, {"G H", "", "1.00.04"},
      {"I J", "", "1.00.05"}},
     false, 3, true, "1) B A 1.00.01, 2) D C 1.00.02, 4) H G 1.00.04, 5) J I 1.00.05"},
    {"ZeroRowLimitListsEveryRow", Timed(2), false, 0, true, "1) F L C, 1.00.01, 2) F L C, 1.00.02"},
    {"ClubOptionOffHasNoComma", {{"L1 F1", "C1", "1.02.03"}}, false, 10, false, "1) F1 L1 1.02.03"},
    {"EmptyNameWithClub", {{"", "C4", "1.20.00"}}, false, 10, true, "1) C4, 1.20.00"},
    {"EqualResultsShareTheRank", {{"A B", "", "59.00"}, {"C D", "", "59.00"}, {"E F", "", "59.30"}}, false, 10,
     false, "1) B A 59.00, 1) D C 59.00, 3) F E 59.30"},
};

INSTANTIATE_TEST_SUITE_P(Table, MagazineParagraphTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ParagraphCase> &info) { return info.param.name; });

TEST(MagazineListTest, CountsStandOnlyWithStatusRowsAndEveryCourseEndsWithAStop)
{
    CResultsInput input;
    // One row and a 1 in the fourth field come out as "Läht. 2". The course without rows leaves no
    // trace in either output.
    input.courses.push_back({"H21", "", "", 1, {{"L F", "", "59.00", false, {}}}});
    input.courses.push_back({"Empty", "", "", 0, {}});
    std::ostringstream with;
    CMagazineResultsWriter(input, true, true, 10).Write(with, "Caption");
    EXPECT_EQ(with.str(), "Caption\r\n\r\nH21  (L\xe4ht. 2, Kesk. 0, Hyl. 0) 1) F L 59.00.\r\n\r\n");
    std::ostringstream without;
    CMagazineResultsWriter(input, true, false, 10).Write(without, "Caption");
    EXPECT_EQ(without.str(), "Caption\r\n\r\nH21  1) F L 59.00.\r\n\r\n");
}

} // namespace
