#pragma once

#include "competition/Club.h"
#include "competition/PunchInfo.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace pb {
class Person;
}

// A person of the register and a competitor of the event: ids, card, name ("Last First"), sex, birth
// year, person type, the card flags, the club and the punches read from the card.
class CPerson
{
public:
    CPerson();
    CPerson(std::string id, std::string licenceNumber, std::string cardNumber, std::string name,
            std::string birthYear, std::string sex, std::string personType, int loanCard, int mainCardUser,
            CClub club);
    // Reads the club from the register by its id; the default club stays when the register has none.
    CPerson(std::string id, const std::string &clubId, std::string licenceNumber, std::string cardNumber,
            std::string name, std::string birthYear, std::string sex, std::string personType, int loanCard,
            int mainCardUser);
    CPerson(const std::string &line, int lineType);
    // The person a pre-entry message carries; its unset texts read as "" and its flags as 0.
    explicit CPerson(const pb::Person &message);
    CPerson(const CPerson &) = default;
    CPerson(CPerson &&) = default;
    CPerson &operator=(const CPerson &) = default;
    CPerson &operator=(CPerson &&) = default;
    virtual ~CPerson() = default;

    std::string GetId() const { return m_id; }
    std::string GetLicenceNumber() const { return m_licenceNumber; }
    std::string GetCardNumber() const { return m_cardNumber; }
    std::string GetName() const { return m_name; }
    std::string GetSex() const { return m_sex; }
    std::string GetBirthYear() const { return m_birthYear; }
    std::string GetPersonType() const { return m_personType; }
    int GetLoanCard() const { return m_loanCard; }
    int GetMainCardUser() const { return m_mainCardUser; }
    CClub GetClub() const { return m_club; }
    const std::vector<CPunchInfo> &GetPunches() const { return m_punches; }

    std::string GetClubId() const { return m_club.GetId(); }
    std::string GetClubAcronym() const { return m_club.GetAcronym(); }
    std::string GetClubName() const { return m_club.GetName(); }
    std::string GetClubCountry() const { return m_club.GetCountry(); }
    std::string GetClubArea() const { return m_club.GetArea(); }

    void SetId(const std::string &id) { m_id = id; }
    void SetName(const std::string &name) { m_name = name; }
    void SetCardNumber(const std::string &cardNumber) { m_cardNumber = cardNumber; }
    void SetClub(const CClub &club) { m_club = club; }
    void SetPunches(const std::vector<CPunchInfo> &punches) { m_punches = punches; }

    // Fills the person from one line of an import file of the given type.
    void ParseLine(const std::string &line, int lineType);

private:
    void ParseFixedWidthLine(const std::string &line);
    void ParseRegisterCsvLine(const std::string &line);
    void ParseLicenceCsvLine(const std::string &line);
    void ParseFederationLine(const std::string &line);
    void SetSexAndBirthYear(int sex, int birthYear);

    std::string m_id;
    std::string m_licenceNumber;
    std::string m_cardNumber;
    std::string m_name;
    std::string m_sex;
    std::string m_birthYear;
    std::string m_personType;
    int m_loanCard = 0;
    int m_mainCardUser = 0;
    CClub m_club;
    std::vector<CPunchInfo> m_punches;
};

// The competitors' persons by competitor key. Only looked up by key, never walked in order.
using CompetitorPersonMap = std::unordered_map<std::string, CPerson>;
