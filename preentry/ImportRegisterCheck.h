#pragma once

#include "competition/Person.h"

#include <map>
#include <string>
#include <vector>

class CDatabaseHandler;

// Whether imported persons are in the register, as the register's search by card, name and club
// would say: the holders of all the cards are fetched in a few batched queries on one connection,
// then each person's name and club are compared with its card's holders.
class CImportRegisterCheck
{
public:
    CImportRegisterCheck(CDatabaseHandler &handler, const std::vector<std::string> &cards);

    // A holder of the card whose name and club acronym begin with the given ones, in either case;
    // an empty name or club is not compared. A person without a card is searched by name and club.
    bool IsInRegister(const std::string &card, const std::string &name, const std::string &club) const;

private:
    bool SearchWithoutCard(const std::string &name, const std::string &club) const;

    CDatabaseHandler &m_handler;
    std::multimap<int, CPerson> m_holders;
};
