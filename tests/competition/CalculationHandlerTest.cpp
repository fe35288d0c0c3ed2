/*
 * Checks how punches are matched to the controls of a course and how the times of the counted legs
 * add up. FindNextControl is called for one control after another and carries the search position
 * and the sum from call to call, while CheckCourse gives a verdict on the whole course. The tables
 * pair each input with results worked out by hand, and codes are compared as numbers throughout,
 * so 31 and 031 are the same control.
 */
#include "competition/CalculationHandler.h"
#include "competition/MainGrid.h"
#include "competition/TimeTexts.h"

#include <gtest/gtest.h>

namespace {

// Builds the punches in the order given, which is the order the search walks through; the times
// are not sorted.
std::vector<CPunchInfo> Punches(std::initializer_list<std::pair<const char *, int>> pairs)
{
    std::vector<CPunchInfo> punches;
    for (const auto &[code, time] : pairs) {
        punches.emplace_back(code, time);
    }
    return punches;
}

struct CourseCase
{
    const char *name;
    std::string codes;
    std::string legs;
    std::vector<CPunchInfo> punches;
    bool passes;
    int legSum; // sum over the controls found, -1 when not checked
};

} // namespace

TEST(CalculationHandlerTest, CheckCourseAndLegSums)
{
    // Where a leg is left out, its time is missing from the sum: without 032-033 the 60 s from 500
    // to 560 drop out, and 800 - 60 gives 740. In the wrong-order case 32 is missed, but 31 gives
    // 300 and 33 adds 600, so the sum is 900 although the course fails.
    const CourseCase cases[] = {
        {"extra punches between and after", "31|32|33|", "",
         Punches({{"31", 300}, {"45", 420}, {"32", 600}, {"33", 900}, {"100", 1000}}), true, 900},
        {"wrong order", "31|32|33|", "", Punches({{"32", 200}, {"31", 300}, {"33", 900}}), false, 900},
        {"counted legs leave one out", "31|32|33|34|", "000-031|031-032|033-034|",
         Punches({{"31", 300}, {"32", 500}, {"33", 560}, {"34", 800}}), true, 740},
        {"leg counted from any punched code", "31|50|32|50|", "000-031|031-050|050-032|",
         Punches({{"31", 100}, {"50", 200}, {"32", 300}, {"50", 400}}), true, 400},
        {"empty course passes anything", "", "", Punches({{"99", 5}}), true, -1},
        {"no punches fail a course", "31|", "", {}, false, 0},
        {"extra code between controls", "31|32|", "", Punches({{"31", 10}, {"77", 20}, {"32", 30}}), true,
         30},
        {"control twice needs two punches", "31|32|31|", "", Punches({{"31", 10}, {"32", 20}}), false, 20},
        {"control twice punched twice", "31|32|31|", "", Punches({{"31", 10}, {"32", 20}, {"31", 30}}), true,
         30},
        {"leading zeros compare as numbers", "031|32|", "", Punches({{"31", 10}, {"032", 20}}), true, 20},
    };
    for (const CourseCase &c : cases) {
        EXPECT_EQ(CCalculationHandler::CheckCourse(c.codes, c.legs, c.punches), c.passes) << c.name;
        // The course without controls has no sum to check.
        if (c.legSum < 0) {
            continue;
        }
        int position = 0;
        int sum = 0;
        // A copy, because the loop below eats the codes from the front while the table entry stays
        // as it is.
        std::string codes = c.codes;
        // Each round takes the text before the next bar and erases it with the bar: 31|32|33|
        // gives 31, 32 and 33. A last code without a bar would not be tried.
        for (size_t start = 0; (start = codes.find('|')) != std::string::npos; codes.erase(0, start + 1)) {
            // The return value is left unused, since a missed control simply adds nothing and the
            // search goes on with the next one.
            CCalculationHandler::FindNextControl(std::stoi(codes.substr(0, start)), c.legs, c.punches,
                                                 position, sum);
        }
        EXPECT_EQ(sum, c.legSum) << c.name;
    }
}

TEST(CalculationHandlerTest, FindNextControlStepsOfTheWorkedExamples)
{
    const std::vector<CPunchInfo> punches =
        Punches({{"31", 300}, {"45", 420}, {"32", 600}, {"33", 900}, {"100", 1000}});
    int position = 0;
    int sum = 0;
    ASSERT_TRUE(CCalculationHandler::FindNextControl(31, "", punches, position, sum));
    // The position is one past the punch found, so the next search cannot use the same punch
    // again.
    EXPECT_EQ(position, 1);
    EXPECT_EQ(sum, 300);
    ASSERT_TRUE(CCalculationHandler::FindNextControl(32, "", punches, position, sum));
    // Code 45 at index 1 is passed over, 32 is found at index 2 and the position becomes 3. The
    // time of the extra punch stays within the leg, so the sum is the full 600.
    EXPECT_EQ(position, 3);
    EXPECT_EQ(sum, 600);

    const std::vector<CPunchInfo> unordered = Punches({{"32", 200}, {"31", 300}, {"33", 900}});
    position = 0;
    sum = 0;
    ASSERT_TRUE(CCalculationHandler::FindNextControl(31, "", unordered, position, sum));
    EXPECT_EQ(position, 2);
    // The 32 lies before the position and is not looked for backwards. The miss keeps position and
    // sum, which lets 33 still be found.
    EXPECT_FALSE(CCalculationHandler::FindNextControl(32, "", unordered, position, sum));
    EXPECT_EQ(position, 2);
    EXPECT_EQ(sum, 300);
    ASSERT_TRUE(CCalculationHandler::FindNextControl(33, "", unordered, position, sum));
    EXPECT_EQ(position, 3);
}

TEST(CalculationHandlerTest, LegSumsOfExtremeTimesStopAtTheIntRange)
{
    // The step from the first time to the second is 4294967294, more than an int can hold, so the
    // sum has to stop at the int limit instead of wrapping round.
    const std::vector<CPunchInfo> punches = Punches({{"31", -2147483647}, {"32", 2147483647}, {"100", 5}});
    int position = 0;
    int sum = 0;
    ASSERT_TRUE(CCalculationHandler::FindNextControl(32, "", punches, position, sum));
    EXPECT_EQ(sum, 2147483647);
    // The result follows the finish code 100 at 5 s and is not disturbed by the extreme times
    // before it.
    EXPECT_EQ(CMainGrid::ComputeResult(punches, ""), FormatElapsedTime("", 5, '.'));
}

TEST(CalculationHandlerTest, FindNextControlMissLeavesPositionAndSum)
{
    // Start values other than zero, so that a reset by the failed search would be noticed.
    int position = 1;
    int sum = 77;
    EXPECT_FALSE(
        CCalculationHandler::FindNextControl(40, "", Punches({{"31", 10}, {"32", 20}}), position, sum));
    EXPECT_EQ(position, 1);
    EXPECT_EQ(sum, 77);
}

TEST(CalculationHandlerTest, IsLegCountedNormalisesItems)
{
    // The items are padded to three digits before they are compared, and one without a dash means
    // a leg from the start, so 31 stands for 000-031. An empty item ends the scan, except in first
    // place: 31-32||33-34 never reaches 33-34, while |31-32 does reach 31-32.
    struct Case
    {
        const char *name;
        const char *legs;
        const char *from;
        const char *to;
        bool counted;
    } cases[] = {
        {"empty list counts all", "", "5", "6", true},
        {"short and padded codes", "31-32|", "031", "032", true},
        {"padded item", "031-032|", "31", "32", true},
        {"start as 0", "0-31|", "0", "31", true},
        {"item without dash is from the start", "31|", "0", "31", true},
        {"not listed", "31-32|", "32", "33", false},
        {"last item without bar is tested", "31-32|33-34", "33", "34", true},
        {"scan stops at an empty item", "31-32||33-34|", "33", "34", false},
        {"empty first item reads as 000-000", "|31-32|", "31", "32", true},
        {"second item", "1-2|31-32|", "31", "32", true},
        {"repeated items", "31-32|31-32", "31", "32", true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CCalculationHandler::IsLegCounted(c.legs, c.from, c.to), c.counted) << c.name;
    }
}

TEST(CalculationHandlerTest, FindPunchIndexFirstAndLast)
{
    const std::vector<CPunchInfo> punches = Punches({{"31", 1}, {"32", 2}, {"031", 3}, {"33", 4}});
    // The third argument is the index to start from and the last one chooses the first or the last
    // match. From index 0 these are 0 and 2, because 031 equals 31.
    EXPECT_EQ(CCalculationHandler::FindPunchIndex("31", punches, 0, true), 0);
    EXPECT_EQ(CCalculationHandler::FindPunchIndex("31", punches, 0, false), 2);
    EXPECT_EQ(CCalculationHandler::FindPunchIndex("31", punches, 1, true), 2);
    EXPECT_EQ(CCalculationHandler::FindPunchIndex("99", punches, 0, false), -1);
    // A start index equal to the number of punches leaves nothing to search and gives -1, although
    // 33 is in the list.
    EXPECT_EQ(CCalculationHandler::FindPunchIndex("33", punches, 4, false), -1);
}

TEST(CalculationHandlerTest, WorkedExamplesSumEachControlsLegs)
{
    // In the last example the second 50 follows 32, and 032-050 is not listed. The leg still
    // counts, because 31 was punched earlier and 031-050 is listed; the time added is the 100 s
    // since the previous control.
    struct Example
    {
        const char *name;
        std::string legs;
        std::vector<int> controls;
        std::vector<CPunchInfo> punches;
        std::vector<int> sums;      // added by each control, 0 for a miss
        std::vector<int> positions; // after each control
    } examples[] = {
        {"extra punches",
         "",
         {31, 32, 33},
         Punches({{"31", 300}, {"45", 420}, {"32", 600}, {"33", 900}, {"100", 1000}}),
         {300, 300, 300},
         {1, 3, 4}},
        {"wrong order",
         "",
         {31, 32, 33},
         Punches({{"32", 200}, {"31", 300}, {"33", 900}}),
         {300, 0, 600},
         {2, 2, 3}},
        {"leg to 33 not listed",
         "000-031|031-032|033-034|",
         {31, 32, 33, 34},
         Punches({{"31", 300}, {"32", 500}, {"33", 560}, {"34", 800}}),
         {300, 200, 0, 240},
         {1, 2, 3, 4}},
        {"from code punched earlier",
         "000-031|031-050|050-032|",
         {31, 50, 32, 50},
         Punches({{"31", 100}, {"50", 200}, {"32", 300}, {"50", 400}}),
         {100, 100, 100, 100},
         {1, 2, 3, 4}},
    };
    for (const Example &e : examples) {
        int position = 0;
        int sum = 0;
        for (size_t k = 0; k < e.controls.size(); ++k) {
            // The sum runs on over the whole course, so the share of one control is the difference
            // across its call.
            const int before = sum;
            CCalculationHandler::FindNextControl(e.controls[k], e.legs, e.punches, position, sum);
            EXPECT_EQ(sum - before, e.sums[k]) << e.name << ", control " << k + 1;
            EXPECT_EQ(position, e.positions[k]) << e.name << ", control " << k + 1;
        }
    }
}
