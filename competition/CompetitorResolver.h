#pragma once

#include "competition/Person.h"

#include <string>
#include <vector>

class CBPersonTree;
class CDatabaseHandler;

// Finds the register persons that may own a card: in a person tree when one is given, else in the
// register. The first candidate is the competitor's person; with nobody found it is a new,
// unregistered person (id "-1") carrying the card, the name and the club.
class CCompetitorResolver
{
public:
    // handler: the register to search without a tree; null finds nobody.
    static void ResolveCompetitor(CDatabaseHandler *handler, const std::string &name, const std::string &club,
                                  const std::string &card, bool loanCard,
                                  const std::vector<CPunchInfo> &punches, CPerson &person,
                                  std::vector<CPerson> &persons, CBPersonTree *tree);

private:
    static CPerson NewPerson(const std::string &card, const std::string &name, const std::string &club,
                             const std::vector<CPunchInfo> &punches);
    static bool SearchRegister(CDatabaseHandler &handler, const std::string &searchCard,
                               const std::string &name, const std::string &club,
                               const std::vector<CPunchInfo> &punches, std::vector<CPerson> &found);
};
