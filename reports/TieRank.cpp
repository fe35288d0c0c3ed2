#include "reports/TieRank.h"

int CTieRank::Rank(const std::string &result)
{
    // The first row has no row before it to tie with, also when its result is empty.
    if (m_position > 0 && result == m_previous) {
        ++m_ties;
        return m_position + 1 - m_ties;
    }
    m_ties = 0;
    return m_position + 1;
}

void CTieRank::Next(const std::string &result)
{
    m_previous = result;
    ++m_position;
}
