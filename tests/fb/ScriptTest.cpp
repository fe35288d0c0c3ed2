/*
 * Checks how a script is cut into statements: terminators and comment lines are dropped, and SET
 * TERM changes the terminator for what follows.
 */
#include "register/fb/Error.h"
#include "register/fb/Script.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct SplitCase
{
    const char *name;
    const char *script;
    std::vector<std::string> statements;
};

// GoogleTest finds this by argument type and prints the name instead of the raw bytes of a failing
// case.
void PrintTo(const SplitCase &row, std::ostream *stream)
{
    *stream << row.name;
}

class ScriptSplitTest : public testing::TestWithParam<SplitCase>
{
};

TEST_P(ScriptSplitTest, SplitsAtTheCurrentTerminator)
{
    EXPECT_EQ(fb::Script::Split(GetParam().script), GetParam().statements);
}

// In the SET TERM case ^ ends the trigger, so its inner semicolons survive; the second SET TERM
// ends with ^ and restores the semicolon for C.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptSplitTest,
    testing::Values(
        SplitCase{"Plain", "CREATE TABLE A (X INTEGER);\nCREATE TABLE B (Y INTEGER);\n",
                  {"CREATE TABLE A (X INTEGER)", "CREATE TABLE B (Y INTEGER)"}},
        SplitCase{"CommentLinesSkipped", "-- a comment; with a semicolon\nSELECT 1 FROM X;\n",
                  {"SELECT 1 FROM X"}},
        SplitCase{"TwoOnOneLine", "A; B;", {"A", "B"}},
        SplitCase{"SetTermKeepsInnerSemicolons",
                  "SET TERM ^ ;\nCREATE TRIGGER T AS BEGIN X = 1; Y = 2; END^\nSET TERM ; ^\nC;\n",
                  {"CREATE TRIGGER T AS BEGIN X = 1; Y = 2; END", "C"}},
        SplitCase{"Empty", "\n\n", {}}),
    [](const testing::TestParamInfo<SplitCase> &info) { return info.param.name; });

TEST(ScriptTest, UnterminatedStatementIsAnError)
{
    // Text left without a terminator throws instead of being dropped or returned, while blank
    // lines alone give an empty list.
    EXPECT_THROW(fb::Script::Split("CREATE TABLE A (X INTEGER)"), fb::Error);
}

} // namespace
