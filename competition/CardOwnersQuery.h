#pragma once

#include "competition/Person.h"

#include <string>
#include <vector>

class CBPersonTree;
class CDatabaseHandler;

// The register persons, with their clubs, whose card is one of the cards, main card users first;
// every card is a bound value. Returns the register's result code (5 on a failure it has shown).
int QueryCardOwners(CDatabaseHandler &handler, const std::vector<std::string> &cards,
                    std::vector<CPerson> &owners);

// The register persons, with their clubs, whose name is one of the names, ignoring case, into the
// tree; every name is a bound value, and a name longer than the register's is nobody's. Returns
// the register's result code.
int QueryPersonsByNames(CDatabaseHandler &handler, const std::vector<std::string> &names, CBPersonTree &tree);
