/*
 * Checks the helpers that cut delimited texts into fields, tidy blanks and read numbers. GetField
 * and SplitOff both take the text by reference and may shorten it, so their tables state the
 * returned part and the text left behind. They differ when no separator is found: GetField gives
 * nothing, SplitOff gives the whole text. The number tests fix one rule for int and double, which
 * is to read the leading number and ignore the rest.
 */
#include "texts/TextFields.h"

#include <gtest/gtest.h>

namespace {

struct GetFieldCase
{
    const char *name;
    std::string text;
    int n;
    bool keep;
    std::string field;
    std::string textAfter;
};

void PrintTo(const GetFieldCase &row, std::ostream *stream)
{
    *stream << row.name;
}

class GetFieldTable : public testing::TestWithParam<GetFieldCase>
{
};

TEST_P(GetFieldTable, ReturnsFieldAndLeavesText)
{
    const GetFieldCase &row = GetParam();
    // Works on a copy, since the call may shorten the text and the parameter is const.
    std::string text = row.text;
    EXPECT_EQ(GetField(text, row.n, row.keep, ','), row.field);
    EXPECT_EQ(text, row.textAfter);
}

// A field counts only when a separator follows it, so the third field of "a,b,c" is missing.
// Fields are numbered from 1, and lower numbers act as 1. When not kept, the text loses everything
// through field n: n = 2 on "a,b,c," returns "b" and leaves "c,". A missing field removes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetFieldTable,
    testing::Values(GetFieldCase{"LastFieldWithFinalSeparator", "a,b,c,", 3, true, "c", "a,b,c,"},
                    GetFieldCase{"TrailingTextIsNoField", "a,b,c", 3, true, "", "a,b,c"},
                    GetFieldCase{"MissingFieldLeavesTextWhenNotKept", "a,b,c", 3, false, "", "a,b,c"},
                    GetFieldCase{"EmptyFieldBetweenSeparators", "a,,c,", 2, true, "", "a,,c,"},
                    GetFieldCase{"NotKeptDropsFieldsUpToN", "a,b,c,", 2, false, "b", "c,"},
                    GetFieldCase{"NotKeptFirstField", "a,b,", 1, false, "a", "b,"},
                    GetFieldCase{"ZeroActsAsOne", "a,b,", 0, true, "a", "a,b,"},
                    GetFieldCase{"NegativeActsAsOne", "a,b,", -4, false, "a", "b,"},
                    GetFieldCase{"EmptyText", "", 1, false, "", ""},
                    GetFieldCase{"LastFieldNotKeptEmptiesText", "a,b,", 2, false, "b", ""}),
    [](const testing::TestParamInfo<GetFieldCase> &info) { return std::string(info.param.name); });

TEST(GetFieldInt, ConvertsFieldAndGivesZeroWhenMissing)
{
    // The text is kept in each call, so the field numbers go on referring to the same text. Field
    // 2 starts with a letter and gives 0, just like the missing field 4, so the result alone
    // cannot tell them apart.
    std::string text = "12,x7,-3abc,";
    EXPECT_EQ(GetFieldInt(text, 1, true, ','), 12);
    EXPECT_EQ(GetFieldInt(text, 2, true, ','), 0);
    EXPECT_EQ(GetFieldInt(text, 3, true, ','), -3);
    EXPECT_EQ(GetFieldInt(text, 4, true, ','), 0);
}

TEST(GetField, OtherSeparator)
{
    std::string text = "031|032|";
    EXPECT_EQ(GetField(text, 2, false, '|'), "032");
    EXPECT_EQ(text, "");
}

struct SplitOffCase
{
    const char *name;
    std::string text;
    std::string set;
    bool keepSeparator;
    std::string part;
    std::string textAfter;
};

void PrintTo(const SplitOffCase &row, std::ostream *stream)
{
    *stream << row.name;
}

class SplitOffTable : public testing::TestWithParam<SplitOffCase>
{
};

TEST_P(SplitOffTable, SplitsAtFirstSeparatorOfSet)
{
    const SplitOffCase &row = GetParam();
    std::string text = row.text;
    EXPECT_EQ(SplitOff(text, row.set, row.keepSeparator), row.part);
    EXPECT_EQ(text, row.textAfter);
}

// Without a separator the text is returned and also left in place, so a loop that splits until the
// text is empty would not end on "1234". A kept separator stays at the front of the rest, and
// splitting ",34" again on a comma would give an empty part.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitOffTable,
    testing::Values(SplitOffCase{"DropsSeparator", "12,34", ",", false, "12", "34"},
                    SplitOffCase{"KeepsSeparator", "12,34", ",", true, "12", ",34"},
                    SplitOffCase{"NoSeparatorKeepsText", "1234", ",", false, "1234", "1234"},
                    SplitOffCase{"EmptyText", "", ",", false, "", ""},
                    SplitOffCase{"FirstOfAnyInSet", "a;b,c", ",;", false, "a", "b,c"},
                    SplitOffCase{"SeparatorFirst", ",x", ",", false, "", "x"}),
    [](const testing::TestParamInfo<SplitOffCase> &info) { return std::string(info.param.name); });

TEST(CountChars, CountsMembersOfSet)
{
    EXPECT_EQ(CountChars("a,b;c,", ",;"), 3);
    EXPECT_EQ(CountChars("", ","), 0);
    // An empty set matches no character.
    EXPECT_EQ(CountChars("a,b", ""), 0);
}

TEST(TrimText, RemovesEveryKindOfWhiteSpaceAtBothEnds)
{
    EXPECT_EQ(TrimText(" \t\r\n\v\fa b\t \r\n"), "a b");
    EXPECT_EQ(TrimText(" \t "), "");
    EXPECT_EQ(TrimText("x"), "x");
}

TEST(CollapseSpaces, ReducesBlankRunsOnly)
{
    EXPECT_EQ(CollapseSpaces("a   b c"), "a b c");
    EXPECT_EQ(CollapseSpaces("   a  "), " a ");
    // Tabs are left alone and also break up a run: of the blanks around the last tab, the two
    // before it become one and the single one after it stays. Blanks at the ends are reduced, not
    // removed.
    EXPECT_EQ(CollapseSpaces("a\t\tb  \t c"), "a\t\tb \t c");
}

struct NumberCase
{
    const char *name;
    std::string text;
    int integer;
    double floating;
};

void PrintTo(const NumberCase &row, std::ostream *stream)
{
    *stream << row.name;
}

class LeadingDigitsRule : public testing::TestWithParam<NumberCase>
{
};

TEST_P(LeadingDigitsRule, ConvertsLeadingNumber)
{
    EXPECT_EQ(TextToInt(GetParam().text), GetParam().integer);
    EXPECT_DOUBLE_EQ(TextToDouble(GetParam().text), GetParam().floating);
}

// Leading blanks and a sign are accepted, and reading stops at the first character that does not
// fit, so "12:30" gives 12. A number too large for int stops at 2147483647, while the double keeps
// its full value.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeadingDigitsRule,
    testing::Values(NumberCase{"Plain", "42", 42, 42.0},
                    NumberCase{"LeadingBlanksAndSign", "  -7x", -7, -7.0},
                    NumberCase{"PlusSign", "+5", 5, 5.0}, NumberCase{"Fraction", "34.5", 34, 34.5},
                    NumberCase{"NoDigits", "abc", 0, 0.0}, NumberCase{"Empty", "", 0, 0.0},
                    NumberCase{"DigitsThenText", "12:30", 12, 12.0},
                    NumberCase{"TooLargeForInt", "99999999999", 2147483647, 99999999999.0}),
    [](const testing::TestParamInfo<NumberCase> &info) { return std::string(info.param.name); });

} // namespace
