/*
 * Checks the tables of split times behind the reports, in two halves. The first feeds legs with
 * given times to RankLeg and compares ranks and order, by a case table, by unusual indexes and by
 * random legs against a plain count. The second builds a course from punches through CSplitTables
 * and compares leg times, cumulative times and the counted flags. A missing time is a special
 * value in both halves, and rank 0 means that an entry has no rank.
 */
#include "reports/SplitTables.h"
#include "competition/Person.h"
#include "reports/ResultsInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

namespace {

constexpr int32_t kMissing = CSplitEntry::kMissingTime;

struct Times
{
    int32_t cumulative;
    int32_t leg;
};

// The three lists run in row order and have the same length, so position 2 in a rank list belongs
// to the third pair of times.
struct RankCase
{
    const char *name;
    std::vector<Times> times; // in row order
    std::vector<int32_t> cumulativeRanks;
    std::vector<int32_t> legRanks;
};

CSplitTables::Leg LegOf(const std::vector<Times> &times)
{
    CSplitTables::Leg leg;
    for (std::size_t row = 0; row < times.size(); ++row) {
        CSplitEntry entry;
        // The index is what brings an entry back to its row after sorting, so it has to be set
        // before RankLeg.
        entry.index = static_cast<int32_t>(row);
        entry.cumulativeTime = times[row].cumulative;
        entry.legTime = times[row].leg;
        leg.push_back(entry);
    }
    return leg;
}

// Sorted, ranked and put back in row order.
std::vector<CSplitEntry> RankedLeg(const std::vector<Times> &times)
{
    CSplitTables::Leg leg = LegOf(times);
    CSplitTables::RankLeg(leg);
    return leg;
}

class SplitRankTest : public testing::TestWithParam<RankCase>
{
};

TEST_P(SplitRankTest, RanksEveryEntryAndKeepsRowOrder)
{
    std::vector<CSplitEntry> leg = RankedLeg(GetParam().times);
    std::vector<int32_t> cumulativeRanks;
    std::vector<int32_t> legRanks;
    for (std::size_t row = 0; row < leg.size(); ++row) {
        // Ranking sorts the entries, so this makes sure they are back in place before ranks are
        // compared by position.
        EXPECT_EQ(leg[row].index, static_cast<int32_t>(row));
        cumulativeRanks.push_back(leg[row].cumulativeRank);
        legRanks.push_back(leg[row].legRank);
    }
    EXPECT_EQ(cumulativeRanks, GetParam().cumulativeRanks);
    EXPECT_EQ(legRanks, GetParam().legRanks);
}

// Ties share a rank and use up the following ones: 120, 120, 150 give 1, 1, 3. Missing times get 0
// and take no position. Zero is special: when all cumulative times present are zero they share
// rank 1, but beside real times they come last, so 0, 300, 0, 200 give 0, 2, 3, 1, where the first
// row, whose leg is zero too, gets no rank. Negative times sort below positive ones, and the value
// just under the missing time still ranks.
const RankCase kRankCases[] = {
    {"EqualLegTimesShareTheFirstRank", {{120, 120}, {120, 120}, {150, 150}}, {1, 1, 3}, {1, 1, 3}},
    {"RowOrderDoesNotMatter", {{150, 150}, {120, 120}, {130, 120}}, {3, 1, 2}, {3, 1, 1}},
    {"MissingTimesGetNoRank", {{kMissing, kMissing}, {300, 100}, {kMissing, 90}}, {0, 1, 0}, {0, 2, 1}},
    {"UncountedFirstLegGivesEveryoneCumulativeRankOne", {{0, 200}, {0, 250}, {0, 210}}, {1, 1, 1}, {1, 3, 2}},
    {"UncountedFirstLegWithAMissingCompetitor",
     {{kMissing, kMissing}, {0, 250}, {0, 210}},
     {0, 1, 1},
     {0, 2, 1}},
    {"ZeroTimesComeAfterRealTimes", {{0, 0}, {300, 300}, {0, 40}, {200, 200}}, {0, 2, 3, 1}, {0, 3, 1, 2}},
    {"TieAfterAMissingEntryCountsFromThePosition",
     {{kMissing, kMissing}, {100, 100}, {100, 100}, {120, 20}},
     {0, 1, 1, 3},
     {0, 2, 2, 1}},
    {"NegativeAndExtremeTimesOrderAsNumbers",
     {{kMissing, kMissing}, {0, 0}, {5, 5}, {-3, -3}, {kMissing - 1, kMissing - 1}, {INT32_MIN, INT32_MIN}},
     {0, 0, 3, 2, 4, 1},
     {0, 0, 3, 2, 4, 1}},
};

INSTANTIATE_TEST_SUITE_P(RankTable, SplitRankTest, testing::ValuesIn(kRankCases),
                         [](const testing::TestParamInfo<RankCase> &info) { return info.param.name; });

// Indexes that are not the row positions 0..n-1 (a gap, a repeat) still come back in index order.
TEST(SplitRankTest, LegIndexedOtherwiseComesBackInIndexOrder)
{
    for (const std::vector<int32_t> &indexes :
         {std::vector<int32_t>{30, 10, 20}, std::vector<int32_t>{2, 0, 2}}) {
        // With indexes 30, 10, 20 the entries come back as 10, 20, 30 with ranks 1, 2, 3. With 2,
        // 0, 2 the two entries sharing index 2 stay in order of time, 130 before 150, so their
        // ranks read 2, 3.
        CSplitTables::Leg leg = LegOf({{150, 150}, {120, 120}, {130, 130}});
        for (std::size_t row = 0; row < leg.size(); ++row) {
            leg[row].index = indexes[row];
        }
        CSplitTables::RankLeg(leg);
        std::vector<std::pair<int32_t, int32_t>> indexAndRank;
        for (const CSplitEntry &entry : leg) {
            indexAndRank.emplace_back(entry.index, entry.cumulativeRank);
        }
        const std::vector<std::pair<int32_t, int32_t>> expected =
            indexes[0] == 30 ? std::vector<std::pair<int32_t, int32_t>>{{10, 1}, {20, 2}, {30, 3}}
                             : std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {2, 2}, {2, 3}};
        EXPECT_EQ(indexAndRank, expected);
    }
}

// Without zero times a rank is one more than the number of entries with a smaller time: over random
// legs whose times share some bytes and differ in others, with ties, negatives and missing times.
TEST(SplitRankTest, RandomLegsRankAsCompetitionsRank)
{
    // The fixed seed gives the same numbers on each run with the same standard library. The
    // distribution's results may differ between libraries, so no expected value is written down.
    std::mt19937 random(7);
    // In the narrowest range 300 rows must produce ties, as there are only 30 values. The last
    // range stops one short of the missing time so that it is never drawn by chance.
    const std::vector<std::pair<int32_t, int32_t>> ranges = {
        {1, 30}, {1, 5000}, {-300, 300}, {1, 1 << 20}, {INT32_MIN, kMissing - 1}};
    for (const auto &[lowest, highest] : ranges) {
        std::uniform_int_distribution<int32_t> times(lowest, highest);
        for (int size : {1, 2, 17, 300}) {
            std::vector<Times> legTimes;
            for (int row = 0; row < size; ++row) {
                // Rows 5, 16, 27 and so on get the missing time, so sizes 1 and 2 have none and 17
                // has two.
                int32_t time = row % 11 == 5 ? kMissing : times(random);
                // Zero follows a ranking rule of its own, which the plain count below does not
                // model.
                time = time == 0 ? 1 : time;
                legTimes.push_back({time, time});
            }
            std::vector<CSplitEntry> leg = RankedLeg(legTimes);
            for (const CSplitEntry &entry : leg) {
                int32_t expected = 0;
                if (entry.legTime != kMissing) {
                    // Equal times do not count as smaller, so ties share a rank: 5, 5, 9 expect 1,
                    // 1, 3. Missing entries are left out of the count.
                    expected = 1 + static_cast<int32_t>(
                                       std::count_if(leg.begin(), leg.end(), [&](const CSplitEntry &other) {
                                           return other.legTime != kMissing && other.legTime < entry.legTime;
                                       }));
                }
                ASSERT_EQ(entry.legRank, expected) << lowest << ".." << highest << " size " << size;
                // Both times of an entry were set to the same value, so one expected rank serves
                // for both.
                ASSERT_EQ(entry.cumulativeRank, expected);
            }
        }
    }
}

// The table of one course built from punches, as leg times (first) and cumulative times (second).
struct BuiltCourse
{
    // The outer index is the row and the inner one the leg, the reverse of the tables, which hold
    // a list of rows for each leg.
    std::vector<std::vector<int32_t>> legTimes;
    std::vector<std::vector<int32_t>> cumulativeTimes;
    std::vector<std::vector<int32_t>> counted;
};

// Persons and results run in parallel and need the same length. A null person becomes a row that
// is not in the person table and has no punches.
BuiltCourse Build(const std::string &codes, const std::string &countedLegs,
                  const std::vector<const CPerson *> &persons, const std::vector<std::string> &results)
{
    CResultsInput input;
    input.courses.emplace_back(); // a course without competitors keeps its position
    CResultsInput::Course &course = input.courses.emplace_back();
    course.codes = codes;
    course.countedLegs = countedLegs;
    for (std::size_t row = 0; row < persons.size(); ++row) {
        course.rows.push_back({"N", "C", results[row], persons[row] != nullptr,
                               persons[row] ? persons[row]->GetPunches() : std::vector<CPunchInfo>()});
    }
    CSplitTables tables(input);
    // The course under test is number 1; the empty one before it must still take up position 0.
    EXPECT_EQ(tables.GetCourseCount(), 2u);
    EXPECT_TRUE(tables.GetCourse(0).empty());
    BuiltCourse built;
    for (std::size_t row = 0; row < persons.size(); ++row) {
        built.legTimes.emplace_back();
        built.cumulativeTimes.emplace_back();
        built.counted.emplace_back();
        for (const CSplitTables::Leg &leg : tables.GetCourse(1)) {
            // Entry number and row must agree here, since the times below are picked by position.
            EXPECT_EQ(leg.at(row).index, static_cast<int32_t>(row));
            built.legTimes.back().push_back(leg.at(row).legTime);
            built.cumulativeTimes.back().push_back(leg.at(row).cumulativeTime);
            built.counted.back().push_back(leg.at(row).counted);
        }
    }
    return built;
}

CPerson WithPunches(std::vector<CPunchInfo> punches)
{
    CPerson person;
    person.SetPunches(punches);
    return person;
}

TEST(SplitTableBuildTest, MissedControlMakesLaterCumulativeTimesMissingAndNextLegRunsFromTheLastFound)
{
    CPerson missedSecond = WithPunches({{"31", 100}, {"33", 400}, {"34", 500}});
    BuiltCourse built = Build("31|32|33|34|", "", {&missedSecond}, {"08.20"});
    // With 32 missed, the leg to 33 runs from 31: 400 - 100 = 300. The total has no basis once a
    // control is lacking, so it stays missing up to the finish.
    EXPECT_EQ(built.legTimes[0], (std::vector<int32_t>{100, kMissing, 300, 100}));
    EXPECT_EQ(built.cumulativeTimes[0], (std::vector<int32_t>{100, kMissing, kMissing, kMissing}));
}

TEST(SplitTableBuildTest, CompetitorsWithoutUsableTimesHaveEveryLegMissing)
{
    CPerson noTime = WithPunches({{"31", 100}, {"32", 200}});
    CPerson zeroFirstPunch = WithPunches({{"31", 0}, {"32", 200}});
    CPerson noPunches;
    // Taken from the default texts, so the test does not depend on the wording.
    std::string noTimeText = CResultsInput().texts.noTime;
    // Four reasons lead to the same outcome: a result text meaning no time despite full punches, a
    // first punch at zero, no punches at all, and no person.
    BuiltCourse built = Build("31|32|", "", {&noTime, &zeroFirstPunch, &noPunches, nullptr},
                              {noTimeText, "03.20", "03.20", "03.20"});
    for (const std::vector<int32_t> &times : built.legTimes) {
        EXPECT_EQ(times, (std::vector<int32_t>{kMissing, kMissing}));
    }
    for (const std::vector<int32_t> &times : built.cumulativeTimes) {
        EXPECT_EQ(times, (std::vector<int32_t>{kMissing, kMissing}));
    }
}

TEST(SplitTableBuildTest, CountedLegsSumOnlyTheLegsThatCount)
{
    CPerson runner = WithPunches({{"31", 200}, {"34", 500}, {"35", 900}, {"36", 1000}});
    BuiltCourse built = Build("31|34|35|36|", "31-34|35-36|", {&runner}, {"06.40"});
    EXPECT_EQ(built.legTimes[0], (std::vector<int32_t>{200, 300, 400, 100}));
    // The legs to 31 and 35 add nothing, so the total goes 0, 300, 300, 400, and 400 seconds is
    // the result 06.40. Leg times are filled in for uncounted legs as well.
    EXPECT_EQ(built.cumulativeTimes[0], (std::vector<int32_t>{0, 300, 300, 400}));
    EXPECT_EQ(built.counted[0], (std::vector<int32_t>{0, 1, 0, 1}));
}

} // namespace
