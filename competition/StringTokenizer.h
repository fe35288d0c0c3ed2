#pragma once

#include <string>
#include <vector>

// Splits a text at any of a set of delimiter characters into trimmed tokens, read in order with a
// cursor. A text with d delimiters always gives d + 1 tokens (an empty text gives one empty token).
class CStringTokenizer
{
public:
    CStringTokenizer(const std::string &text, const std::string &delimiters);
    virtual ~CStringTokenizer() = default;

    // The token at the cursor, then the cursor advances; "" once past the last token.
    std::string NextToken();
    std::string GetToken(int index) const;
    int CountTokens() const;
    void SkipToken();

private:
    std::vector<std::string> m_tokens;
    int m_count = 0;
    int m_cursor = 0;
};
