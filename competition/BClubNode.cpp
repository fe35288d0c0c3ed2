/*
 * Compares acronyms so that smaller keys go second, making the club walk descend.
 */
#include "competition/BClubNode.h"

CBClubNode::CBClubNode(const CClub &club) : m_acronym(club.GetAcronym()), m_club(club) {}

int CBClubNode::Compare(const SearchKey &key) const
{
    int order = m_acronym.compare(key.text);
    return (order > 0) - (order < 0);
}
