#pragma once

#include "competition/BClubNode.h"
#include "competition/BPuu.h"

// Clubs by acronym; an acronym is held once.
class CBClubTree : public CBPuu
{
public:
    CBClubNode *FindClub(const CClub &club);
    CBClubNode *FindByAcronym(const std::string &acronym);
};
