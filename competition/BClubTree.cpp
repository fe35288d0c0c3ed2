/*
 * Looks clubs up by acronym alone; a missing acronym gives null.
 */
#include "competition/BClubTree.h"

CBClubNode *CBClubTree::FindClub(const CClub &club)
{
    return FindByAcronym(club.GetAcronym());
}

CBClubNode *CBClubTree::FindByAcronym(const std::string &acronym)
{
    return dynamic_cast<CBClubNode *>(FindByText(acronym));
}
