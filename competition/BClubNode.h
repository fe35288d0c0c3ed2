#pragma once

#include "competition/BSolmu.h"
#include "competition/Club.h"

// A club in the club tree, keyed by its acronym (case-sensitive, bytewise).
class CBClubNode : public CBSolmu
{
public:
    explicit CBClubNode(const CClub &club);

    std::string GetKey() const override { return m_acronym; }
    int Compare(const SearchKey &key) const override;

    CClub GetClub() const { return m_club; }
    CClub &GetClubRef() { return m_club; }

private:
    std::string m_acronym;
    CClub m_club;
};
