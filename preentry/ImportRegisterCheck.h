#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CDatabaseHandler;

// Whether imported persons are in the register, as the register's search by card, name and club
// would say: the holders of all the cards are fetched in a few batched queries on one connection,
// each served by the card index, then each person's name and club are compared with its card's
// holders.
class CImportRegisterCheck
{
public:
    CImportRegisterCheck(CDatabaseHandler &handler, const std::vector<std::string> &cards);

    // A holder of the card whose name and club acronym begin with the given ones, in either case;
    // an empty name or club is not compared. A person without a card is searched by name and club.
    bool IsInRegister(const std::string &card, const std::string &name, const std::string &club) const;

private:
    struct Holder
    {
        std::string name;
        std::string clubAcronym;
    };

    void FetchHolders(const std::vector<std::int64_t> &cards);
    bool SearchWithoutCard(const std::string &name, const std::string &club) const;

    CDatabaseHandler &m_handler;
    std::multimap<std::int64_t, Holder> m_holders;
};
