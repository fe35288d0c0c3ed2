/*
 * Checks a tokenizer that offers the same tokens by index and through a cursor. Tokens are
 * trimmed, and each character of the delimiter text separates on its own. Reading outside the
 * range gives an empty text in both ways, so a caller has to use CountTokens to tell the end from
 * an empty token.
 */
#include "competition/StringTokenizer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::string> TokensOf(const CStringTokenizer &tokenizer)
{
    std::vector<std::string> tokens;
    for (int index = 0; index < tokenizer.CountTokens(); ++index) {
        tokens.push_back(tokenizer.GetToken(index));
    }
    return tokens;
}

TEST(StringTokenizer, SplitsIntoTrimmedTokens)
{
    const CStringTokenizer tokenizer(" a ; b ", ";");
    EXPECT_EQ(TokensOf(tokenizer), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(tokenizer.GetToken(2), "");
    EXPECT_EQ(tokenizer.GetToken(-1), "");
}

TEST(StringTokenizer, CountIsDelimitersPlusOne)
{
    // An empty text still counts as one empty token, and a final delimiter adds one: "a;b;" gives
    // three.
    EXPECT_EQ(TokensOf(CStringTokenizer("", ";")), (std::vector<std::string>{""}));
    EXPECT_EQ(TokensOf(CStringTokenizer("a,,b", ",")), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(TokensOf(CStringTokenizer("a;b;", ";")), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(TokensOf(CStringTokenizer("a;b,c", ";,")), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(StringTokenizer, CursorKeepsAdvancingPastTheEnd)
{
    CStringTokenizer tokenizer("x;y;z", ";");
    EXPECT_EQ(tokenizer.NextToken(), "x");
    // Skipping moves the cursor over "y", so the next read gives "z".
    tokenizer.SkipToken();
    EXPECT_EQ(tokenizer.NextToken(), "z");
    EXPECT_EQ(tokenizer.NextToken(), "");
    EXPECT_EQ(tokenizer.NextToken(), "");
    EXPECT_EQ(tokenizer.CountTokens(), 3);
}

} // namespace
