/*
 * Carries out a parsed request and fills its response. Searches and register entries use the
 * server's register connection; persons for the pre-entered list go through the hand-over, which
 * blocks until the user-interface thread has taken them. Dispatch runs in a handler of the shared
 * service, so other connections wait meanwhile. The status starts as OK, and only the search and
 * register branches may replace it.
 */
#include "preentry/PreEnteredSocketConnection.h"

#include "competition/Person.h"
#include "platform/Messages.h"
#include "preentry/PreEnteredHandOver.h"
#include "preentry/PreEnteredServer.h"
#include "preentry/socketmsg.pb.h"
#include "register/DatabaseHandler.h"

#include <string>
#include <vector>

namespace {

// A search criterion: "-1" (not used) when the text is empty.
std::string Criterion(const std::string &text)
{
    return text.empty() ? "-1" : text;
}

void CopyRegisterPerson(const CPerson &person, pb::Person &message)
{
    message.set_personid(person.GetId());
    message.set_cardcode(person.GetCardNumber());
    message.set_personname(person.GetName());
    message.set_gendertype(person.GetPersonType());
    message.set_clubid(person.GetClubId());
    message.set_clubname(person.GetClubName());
    message.set_clubacronym(person.GetClubAcronym());
    message.set_clubarea(person.GetClubArea());
    message.set_clubcountry(person.GetClubCountry());
}

} // namespace

std::shared_ptr<pb::Response> PreEnteredSocketConnection::Dispatch(const pb::Request &request)
{
    m_server->Register().Reset();
    auto response = std::make_shared<pb::Response>();
    response->set_responsestatus(pb::Response_ResponseStatus_OK);
    const pb::Person &person = request.person();
    switch (request.requesttype()) {
    case pb::Request_RequestType_SEARCH:
        Search(person, *response);
        break;
    case pb::Request_RequestType_ADD_PREENTERED:
        AddPreEntered(person);
        break;
    case pb::Request_RequestType_ADD_TO_REGISTER:
        AddToRegister(person, *response);
        break;
    case pb::Request_RequestType_MODIFY_PREENTERED:
        ModifyPreEntered(person);
        break;
    }
    return response;
}

int PreEnteredSocketConnection::SearchRegister(const pb::Person &person, std::vector<CPerson> &persons)
{
    // Only card code, name and club acronym narrow the search: with just the acronym "ABC" filled
    // in, the first three criteria are "-1", "-1" and "ABC".
    return m_server->Register().SearchPersons(persons, Criterion(person.cardcode()),
                                              Criterion(person.personname()), Criterion(person.clubacronym()),
                                              "-1", "-1", "-1", "-1", "-1", "-1", "-1");
}

void PreEnteredSocketConnection::Search(const pb::Person &person, pb::Response &response)
{
    std::vector<CPerson> persons;
    if (SearchRegister(person, persons) == CDatabaseHandler::RESULT_NOTHING_FOUND) {
        response.set_responsestatus(pb::Response_ResponseStatus_NOT_FOUND);
        return;
    }
    for (const CPerson &found : persons)
        CopyRegisterPerson(found, *response.add_persons());
}

void PreEnteredSocketConnection::AddPreEntered(const pb::Person &person)
{
    pb::Person added(person);
    std::vector<CPerson> persons;
    // The register id is taken over only from a single match; with two matches the person keeps
    // the id the client sent, since either could be meant.
    if (SearchRegister(person, persons) != CDatabaseHandler::RESULT_NOTHING_FOUND && persons.size() == 1)
        added.set_personid(persons.front().GetId());
    m_server->HandOver().Send(WM_PREENTRY_SERVER_ADD, added);
}

void PreEnteredSocketConnection::AddToRegister(const pb::Person &person, pb::Response &response)
{
    // FAILED stands until the person is inserted, so the early return below reports it too.
    response.set_responsestatus(pb::Response_ResponseStatus_FAILED);
    CDatabaseHandler &database = m_server->Register();
    CPerson registerPerson(person);
    CClub club;
    std::vector<CClub> clubs;
    // The acronym alone identifies the club; the request's club name, country and area serve only
    // to create a new one.
    const int found = database.SearchClubs(clubs, "-1", person.clubacronym(), "-1", "-1", "-1");
    if (found == CDatabaseHandler::RESULT_NOTHING_FOUND) {
        database.Reset();
        club = CClub("", person.clubacronym(), person.clubname(), person.clubcountry(), person.clubarea());
        database.AddPendingClub(club);
        int clubId = 0;
        // The person needs the club's id, which is known only after the insertion, so the club is
        // inserted first and on its own.
        if (database.InsertPending() == CDatabaseHandler::RESULT_INSERTED &&
            database.GetLastClubId(clubId) == CDatabaseHandler::RESULT_FOUND)
            club.SetId(std::to_string(clubId));
        database.Reset();
    } else if (found == CDatabaseHandler::RESULT_FOUND && clubs.size() == 1) {
        // Two clubs with one acronym leave club as it was constructed, as neither is chosen.
        club = clubs.front();
    }
    // Without a club id no person is inserted.
    if (club.GetId().empty() || club.GetId() == "-1")
        return;
    database.Reset();
    registerPerson.SetClub(club);
    database.AddPendingPerson(registerPerson);
    if (database.InsertPending() == CDatabaseHandler::RESULT_INSERTED)
        response.set_responsestatus(pb::Response_ResponseStatus_OK);
}

void PreEnteredSocketConnection::ModifyPreEntered(const pb::Person &person)
{
    // Unlike an addition, a change keeps the id the client sent, without a look into the register.
    m_server->HandOver().Send(WM_PREENTRY_SERVER_MODIFY, person);
}
