/*
 * Builds a club from its five texts or, with id "-1" to begin with, from an import line, and
 * compares clubs by content without the register id.
 */
#include "competition/Club.h"

#include <utility>

CClub::CClub(std::string id, std::string acronym, std::string name, std::string country, std::string area)
    : m_id(std::move(id)), m_acronym(std::move(acronym)), m_name(std::move(name)),
      m_country(std::move(country)), m_area(std::move(area))
{
}

CClub::CClub(const std::string &line, int lineType) : m_id("-1")
{
    ParseLine(line, lineType);
}

bool CClub::operator==(const CClub &other) const
{
    return m_acronym == other.m_acronym && m_name == other.m_name && m_country == other.m_country &&
           m_area == other.m_area;
}
