#pragma once

#include <array>
#include <string>

// The person register's search criteria: name (surname first), club acronym, card number, area
// and person type, as the register dialog takes them and as they go to the person search.
struct CPersonSearchCriteria
{
    std::string name;
    std::string club;
    std::string cardNumber;
    std::string area;
    int personType = -1;

    // Nothing to search by: every text empty (or "-1") and no person type.
    bool IsEmpty() const;
    // Every empty text becomes "-1", not used.
    CPersonSearchCriteria WithUnusedMarked() const;
    // The ten criteria of the person search in its order: card, name, club, birth year, sex,
    // person id, club id, licence number, area, person type.
    std::array<std::string, 10> SearchArguments() const;
};
