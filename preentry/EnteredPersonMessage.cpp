/*
 * Copies the dialog's fields into a protobuf person, stamps it with the given time and fills in
 * the club details from the local register when a register person was chosen.
 */
#include "preentry/EnteredPersonMessage.h"

#include "competition/TimeTexts.h"
#include "preentry/socketmsg.pb.h"
#include "register/DatabaseHandler.h"

#include <vector>

namespace {

void CopyRegisterClub(const std::string &registerPersonId, pb::Person &message)
{
    if (registerPersonId == "-1" || registerPersonId.empty())
        return;
    std::vector<CPerson> persons;
    CDatabaseHandler database;
    // "-1" leaves a criterion out, so the person id alone decides. With no match, or more than
    // one, the three club fields stay unset and the rest of the message is still built.
    if (database.SearchPersons(persons, "-1", "-1", "-1", "-1", "-1", registerPersonId, "-1", "-1", "-1",
                               "-1") != CDatabaseHandler::RESULT_FOUND ||
        persons.size() != 1)
        return;
    message.set_clubname(persons.front().GetClubName());
    message.set_clubarea(persons.front().GetClubArea());
    message.set_clubcountry(persons.front().GetClubCountry());
}

} // namespace

pb::Person EnteredPersonMessage(const EnteredPerson &entered, const QDateTime &now)
{
    pb::Person message;
    message.set_cardcode(entered.card);
    message.set_personname(entered.name);
    message.set_clubacronym(entered.club);
    CopyRegisterClub(entered.registerPersonId, message);
    message.set_coursename(entered.course);
    message.set_starttime(entered.startTime);
    message.set_loancard(entered.loanCard);
    message.set_maincarduser(entered.mainCardUser);
    message.set_notime(entered.noTime);
    message.set_addedtime(FormatDateTime(now));
    // The field is set only for an edit; an old card that is an empty text still counts as one and
    // is sent.
    if (entered.oldCard)
        message.set_oldcardcode(*entered.oldCard);
    return message;
}
