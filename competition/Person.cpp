/*
 * Builds persons from separate values, a club id, a pre-entry message or an import line. The club
 * id and message forms delegate to the constructor that takes a whole CClub, so the shared fields
 * are set in one place. A default person has the id "-1".
 */
#include "competition/Person.h"

#include "preentry/socketmsg.pb.h"
#include "register/DatabaseHandler.h"

#include <utility>

CPerson::CPerson() : m_id("-1") {}

CPerson::CPerson(std::string id, std::string licenceNumber, std::string cardNumber, std::string name,
                 std::string birthYear, std::string sex, std::string personType, int loanCard,
                 int mainCardUser, CClub club)
    : m_id(std::move(id)), m_licenceNumber(std::move(licenceNumber)), m_cardNumber(std::move(cardNumber)),
      m_name(std::move(name)), m_sex(std::move(sex)), m_birthYear(std::move(birthYear)),
      m_personType(std::move(personType)), m_loanCard(loanCard), m_mainCardUser(mainCardUser),
      m_club(std::move(club))
{
}

CPerson::CPerson(std::string id, const std::string &clubId, std::string licenceNumber, std::string cardNumber,
                 std::string name, std::string birthYear, std::string sex, std::string personType,
                 int loanCard, int mainCardUser)
    : CPerson(std::move(id), std::move(licenceNumber), std::move(cardNumber), std::move(name),
              std::move(birthYear), std::move(sex), std::move(personType), loanCard, mainCardUser, CClub())
{
    // The delegated constructor has already set a default club, so a failed or empty search needs
    // no handling. clubId is a reference and is not moved from, so it is still readable here. The
    // first club found wins.
    CDatabaseHandler handler;
    std::vector<CClub> clubs;
    if (handler.SearchClubs(clubs, clubId, "-1", "-1", "-1", "-1") == CDatabaseHandler::RESULT_FOUND &&
        !clubs.empty()) {
        m_club = clubs.front();
    }
}

// The message's gender type goes into the person type; licence number, birth year and sex stay
// empty.
CPerson::CPerson(const pb::Person &message)
    : CPerson(message.personid(), "", message.cardcode(), message.personname(), "", "", message.gendertype(),
              message.loancard() ? 1 : 0, message.maincarduser() ? 1 : 0,
              CClub(message.clubid(), message.clubacronym(), message.clubname(), message.clubcountry(),
                    message.clubarea()))
{
}

// The id "-1" and main card user 1 are set before ParseLine runs, so they are what remains for a
// field it does not set.
CPerson::CPerson(const std::string &line, int lineType) : m_id("-1"), m_mainCardUser(1)
{
    ParseLine(line, lineType);
}
