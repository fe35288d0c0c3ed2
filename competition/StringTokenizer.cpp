/*
 * Cuts the whole text up in the constructor, then serves the trimmed pieces by index or through a
 * cursor that moves forward.
 */
#include "competition/StringTokenizer.h"

#include "texts/TextFields.h"

CStringTokenizer::CStringTokenizer(const std::string &text, const std::string &delimiters)
{
    std::string rest = text;
    // Counted first because SplitOff shortens rest; "a;b;" has two delimiters and gives "a", "b"
    // and "".
    const int delimiterCount = CountChars(rest, delimiters);
    for (int index = 0; index < delimiterCount; ++index) {
        m_tokens.push_back(TrimText(SplitOff(rest, delimiters, false)));
    }
    m_tokens.push_back(TrimText(rest));
    m_count = delimiterCount + 1;
}

std::string CStringTokenizer::NextToken()
{
    return GetToken(m_cursor++);
}

std::string CStringTokenizer::GetToken(int index) const
{
    if (index < 0 || index >= m_count) {
        return "";
    }
    return m_tokens[static_cast<size_t>(index)];
}

int CStringTokenizer::CountTokens() const
{
    return m_count;
}

void CStringTokenizer::SkipToken()
{
    ++m_cursor;
}
