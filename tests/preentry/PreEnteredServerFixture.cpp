/*
 * Sets up a small register, runs a listener over it and offers calls to that listener from a
 * second thread. SetUp fills the register but starts no listener; a test or derived class calls
 * StartListener before Port or Call, which use the listener without checking for it.
 */
#include "tests/preentry/PreEnteredServerFixture.h"

#include "tests/preentry/OffThread.h"

namespace {

// The rows are chosen for their overlaps: card 12 belongs to persons 1 and 2, with 2 as the main
// card user, and clubs 3 and 4 share an acronym. The generators stand at the highest ids used,
// counting person 3 from the separate statement below, so the next inserted club gets id 5.
const char *const RegisterPersons = R"(
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (1, 'AOK', 'Akilles OK', 'Suomi', 'FSO');
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (2, 'KR', 'Kalevan Rasti', 'Suomi', 'SK');
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (3, 'SAME', 'Sama Yksi', 'Suomi', 'HS');
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (4, 'SAME', 'Sama Kaksi', 'Suomi', 'HS');
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR, GENDER, LICENSENUMBER, GENDERTYPE, LOANCARD, MAINCARDUSER)
    VALUES (1, 1, 12, 'Virtanen Matti', 1980, 1, 501, 3, 0, 0);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR, GENDER, LICENSENUMBER, GENDERTYPE, LOANCARD, MAINCARDUSER)
    VALUES (2, 2, 12, 'Aho Kalle', 2010, 1, NULL, 4, 0, 1);
SET GENERATOR GEN_CLUB_ID TO 4;
SET GENERATOR GEN_PERSON_ID TO 3;
)";
// cp1252 "Mäkelä Liisa".
const char *const LatinOnePerson = "INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR, GENDER, "
                                   "LICENSENUMBER, GENDERTYPE, LOANCARD, MAINCARDUSER) "
                                   "VALUES (3, 1, 77, 'M\xE4kel\xE4 Liisa', 1990, 0, NULL, 1, 0, 1);";

} // namespace

void PreEnteredServerFixture::SetUp()
{
    MakeRegister(Schema::Shipped);
    Execute(RegisterPersons);
    Execute(LatinOnePerson);
}

void PreEnteredServerFixture::TearDown()
{
    // A test may end without a listener, for example after resetting it.
    if (listener)
        listener->Stop();
    listener.reset();
}

void PreEnteredServerFixture::StartListener(PreEnteredServerLimits limits)
{
    // Port 0 lets the system pick a free port, which Port reads back afterwards.
    listener = std::make_unique<CPreinputListenerThread>(0, host, limits);
    listener->Start();
}

std::string PreEnteredServerFixture::Port() const
{
    return std::to_string(listener->GetPort());
}

ClientExchange PreEnteredServerFixture::Call(pb::Request_RequestType type, const pb::Person &person)
{
    const auto request = ClientExchange::MakeRequest(type, person);
    const std::string port = Port();
    // The lambda holds copies, so the worker thread does not touch the fixture.
    return RunOffThread([request, port] { return ClientExchange::Run(request, port); });
}

pb::Person PreEnteredServerFixture::PersonWithCard(const std::string &card, const std::string &name,
                                                   const std::string &club)
{
    pb::Person person;
    // An empty argument leaves the field absent, which a receiver can tell from a field set to
    // empty text.
    if (!card.empty())
        person.set_cardcode(card);
    if (!name.empty())
        person.set_personname(name);
    if (!club.empty())
        person.set_clubacronym(club);
    return person;
}
