/*
 * Checks the text helpers for names, Nordic letters, gender letters and gender types against
 * literal inputs and results. Word reordering runs from a table of SwapCase rows, each becoming
 * its own named test; the other tests call the helpers directly, and the last one replaces the
 * computer clock to fix the current year.
 */
#include "competition/NameTexts.h"

#include "platform/FixedClock.h"

#include <gtest/gtest.h>

namespace {

struct SwapCase
{
    const char *name;
    std::string before;
    bool toFirstLast;
    std::string after;
};

// GoogleTest finds this overload by argument-dependent lookup and prints a failing row by its name
// instead of its raw bytes.
void PrintTo(const SwapCase &row, std::ostream *stream)
{
    *stream << row.name;
}

class SwapNameOrderTable : public testing::TestWithParam<SwapCase>
{
};

TEST_P(SwapNameOrderTable, ReordersWords)
{
    std::string name = GetParam().before;
    SwapNameOrder(name, GetParam().toFirstLast);
    EXPECT_EQ(name, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwapNameOrderTable,
    testing::Values(SwapCase{"TwoWords", "Virtanen Matti", true, "Matti Virtanen"},
                    SwapCase{"PrefixFirst", "van Dijk Jan", true, "Jan van Dijk"},
                    SwapCase{"TwoFirstNames", "Virtanen Matti Juhani", true, "Matti Juhani Virtanen"},
                    SwapCase{"FourWordsMoveFirstToEnd", "w1 w2 w3 w4", true, "w2 w3 w4 w1"},
                    SwapCase{"OneWordGetsTrailingBlank", "Matti", true, "Matti "},
                    SwapCase{"TrimmedFirst", "  Virtanen Matti ", true, "Matti Virtanen"},
                    SwapCase{"BackTwoWords", "Matti Virtanen", false, "Virtanen Matti"},
                    SwapCase{"BackPrefixSecond", "Jan van Dijk", false, "van Dijk Jan"},
                    SwapCase{"BackThreeWords", "Matti Juhani Virtanen", false, "Virtanen Matti Juhani"}),
    [](const testing::TestParamInfo<SwapCase> &info) { return std::string(info.param.name); });

TEST(NordicCase, FoldsAsciiAndNordicLettersOnly)
{
    // The literal is split before the 1 because a hex escape would otherwise take that digit in as
    // well.
    EXPECT_EQ(ToLowerNordicText("AZ\xC4\xC5\xC6\xD6\xD8\xC9"
                                "1"),
              "az\xE4\xE5\xE6\xF6\xF8\xC9"
              "1");
    EXPECT_EQ(ToUpperNordicText("az\xE4\xE5\xE6\xF6\xF8\xE9"
                                "1"),
              "AZ\xC4\xC5\xC6\xD6\xD8\xE9"
              "1");
    EXPECT_EQ(ToLowerNordic('\xDC'), '\xDC');
    EXPECT_EQ(ToUpperNordic('\xFC'), '\xFC');
}

TEST(GenderFromLetter, ExactCapitalLettersOnly)
{
    EXPECT_EQ(GenderFromLetter("H"), 1);
    EXPECT_EQ(GenderFromLetter("D"), 0);
    EXPECT_EQ(GenderFromLetter("h"), -1);
    EXPECT_EQ(GenderFromLetter("HD"), -1);
    EXPECT_EQ(GenderFromLetter(""), -1);
}

TEST(ComputeGenderType, JuniorsAreBornAfterNineteenYearsAgo)
{
    // Gender 0 gives 2 for a junior and 1 otherwise, gender 1 gives 4 and 3: 2026 - 2008 = 18 is
    // still junior, 2026 - 2007 = 19 is not.
    EXPECT_EQ(ComputeGenderType(0, 2008, 2026), 2);
    EXPECT_EQ(ComputeGenderType(0, 2007, 2026), 1);
    EXPECT_EQ(ComputeGenderType(1, 2008, 2026), 4);
    EXPECT_EQ(ComputeGenderType(1, 1970, 2026), 3);
    EXPECT_EQ(ComputeGenderType(2, 2008, 2026), -1);
    EXPECT_EQ(ComputeGenderType(-1, 1970, 2026), -1);
}

TEST(ComputeGenderType, UsesTheComputerClockYear)
{
    // The clock is not passed on: while this object lives, the two-argument form takes 2030 as the
    // current year.
    const FixedClock clock(QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
    EXPECT_EQ(ComputeGenderType(0, 2012), 2);
    EXPECT_EQ(ComputeGenderType(0, 2011), 1);
    EXPECT_EQ(ComputeGenderType(1, 2012), 4);
}

} // namespace
