#pragma once

#include "competition/Club.h"

#include <map>
#include <string>

// The program's own list of the clubs of Finland, by acronym (bytewise, case-sensitive), with
// which the register's club names, countries and areas are completed and corrected.
class CClubRegister
{
public:
    CClubRegister();
    virtual ~CClubRegister() = default;

    // Stores the club under its acronym, replacing an earlier club of the same acronym.
    void AddClub(const std::string &id, const std::string &acronym, const std::string &name,
                 const std::string &country, const std::string &area);
    void FillBuiltInClubs();
    // The built-in club of exactly this acronym, or null.
    const CClub *Find(const std::string &acronym) const;

    // Writes the built-in names, country and areas over the register's clubs of the same acronym
    // whose country is "Fin" or "Suomi"; inserts nothing. True when every statement succeeded.
    bool UpdateDatabaseClubs();

    std::map<std::string, CClub> m_clubs;
};
