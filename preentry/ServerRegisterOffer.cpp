/*
 * Looks the card up on the server first and lets only a definite not-found answer lead to the
 * question and then to the sending.
 */
#include "preentry/ServerRegisterOffer.h"

#include "competition/Person.h"
#include "platform/Prompts.h"
#include "preentry/PreEnteredClient.h"
#include "preentry/PreEntryTextIds.h"
#include "preentry/socketmsg.pb.h"
#include "texts/LanguageString.h"

#include <vector>

void OfferPersonToServerRegister(const CPreEnteredClient &client, const CPerson &person)
{
    // The search needs a list to fill, but only its status is used here.
    std::vector<CPerson> known;
    if (client.SearchFromServer(known, person.GetCardNumber()) != pb::Response_ResponseStatus_NOT_FOUND)
        return;
    if (ShowMessageBox(LoadLanguageString(PreEntryText::AddToServerRegister), MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
        return;
    auto request = std::make_shared<pb::Request>();
    pb::Person &message = *request->mutable_person();
    message.set_cardcode(person.GetCardNumber());
    message.set_personname(person.GetName());
    message.set_gendertype(person.GetPersonType());
    // A fixed id goes out instead of one from this computer; the club is described by its acronym,
    // name, area and country.
    message.set_clubid("-1");
    message.set_clubacronym(person.GetClubAcronym());
    message.set_clubname(person.GetClubName());
    message.set_clubarea(person.GetClubArea());
    message.set_clubcountry(person.GetClubCountry());
    message.set_loancard(person.GetLoanCard() != 0);
    message.set_maincarduser(person.GetMainCardUser() != 0);
    client.AddPersonToServerRegister(request);
}
