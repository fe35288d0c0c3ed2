/*
 * Checks two bulk reads of the register against the searches they have to agree with. One reads
 * all persons once and hands each to a letter tree, and must equal a search per letter. The other
 * reads events with only the participant fields that the statistics count, and must equal the full
 * event search in those fields. Both sides are turned into lists of texts, so a difference shows
 * up as readable lines. The fixture rows include persons and events that the reads have to leave
 * out.
 */
#include "competition/BPersonTree.h"
#include "competition/NameTexts.h"
#include "register/DatabaseHandler.h"
#include "register/PersonCache.h"
#include "tests/register/RegisterFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Persons of every kind of initial, homonyms in one club, a person of a club the register lacks,
// and participations in four events: one outside the year, one with a person twice over, one with
// only a person of a club the register lacks and a person the register does not hold.
const char *const Fixture = R"(
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (1, 'AOK', 'Akilles OK', 'Suomi', 'FSO');
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (2, 'KR', NULL, NULL, NULL);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR, GENDER, LICENSENUMBER, GENDERTYPE, LOANCARD, MAINCARDUSER)
    VALUES (1, 1, 12, 'Virtanen Matti', 1980, 1, 501, 3, 0, 0);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, GENDERTYPE) VALUES (2, 2, 13, 'virtanen matti', 1);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, GENDERTYPE) VALUES (3, 2, 14, 'Virtanen Matti', -1);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, GENDERTYPE, MAINCARDUSER) VALUES (4, 1, NULL, 'Aho Aino', 2, 1);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME) VALUES (5, 1, 15, ')"
                            "\xC5kerman \xC5sa"
                            R"(');
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME) VALUES (6, 2, 16, ')"
                            "\xF6hman \xD6rjan"
                            R"(');
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME) VALUES (7, 1, 17, ')"
                            "\xC9mile Eeva"
                            R"(');
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME) VALUES (8, 1, 18, '1 Numero');
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME) VALUES (9, 99, 19, 'Seuraton Sanna');
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, GENDERTYPE) VALUES (10, 2, 20, 'Zetterberg Zoe', 4);
INSERT INTO EVENT (EVENTID, EVENTDATE, NAME, ORGANIZER) VALUES (7, '2024-06-15', 'Kes' || 'ärastit', 'AOK');
INSERT INTO EVENT (EVENTID, EVENTDATE, NAME, ORGANIZER) VALUES (9, '2024-07-01', 'Iltarastit', NULL);
INSERT INTO EVENT (EVENTID, EVENTDATE, NAME, ORGANIZER) VALUES (11, '2025-01-01', 'Later', NULL);
INSERT INTO EVENTRESULT (EVENTID, PERSONID) VALUES (9, 3);
INSERT INTO EVENTRESULT (EVENTID, PERSONID) VALUES (7, 1);
INSERT INTO EVENTRESULT (EVENTID, PERSONID) VALUES (7, 10);
INSERT INTO EVENTRESULT (EVENTID, PERSONID) VALUES (7, 9);
INSERT INTO EVENTRESULT (EVENTID, PERSONID) VALUES (7, 1);
INSERT INTO EVENTRESULT (EVENTID, PERSONID) VALUES (9, 4);
INSERT INTO EVENTRESULT (EVENTID, PERSONID) VALUES (9, 5);
INSERT INTO EVENTRESULT (EVENTID, PERSONID) VALUES (11, 1);
INSERT INTO EVENT (EVENTID, EVENTDATE, NAME, ORGANIZER) VALUES (13, '2024-08-01', 'Seuraton', NULL);
INSERT INTO EVENTRESULT (EVENTID, PERSONID) VALUES (13, 9);
INSERT INTO EVENTRESULT (EVENTID, PERSONID) VALUES (13, 404);
)";

class RegisterBulkReadsTest : public RegisterFixture
{
protected:
    // The rows go in before each test; the test of the unreachable register turns away from them
    // afterwards.
    void SetUp() override
    {
        MakeRegister(Schema::Shipped);
        Execute(Fixture);
    }
};

// What a tree holds, in walk order: each person's key, id and the fields the name boxes show.
std::vector<std::string> WalkOf(CBPersonTree &tree)
{
    // The key is part of each line, so trees that hold the same persons under different keys or in
    // another order compare as different.
    std::vector<std::string> walk;
    const auto [nodes, count] = tree.GetNodeArray();
    for (int index = 0; index < count; ++index) {
        // The cast is unchecked and relies on the tree holding only person nodes.
        const CPerson person = static_cast<CBPersonNode *>(nodes[index])->GetPersonCopy();
        walk.push_back(nodes[index]->GetKey() + "|" + person.GetId() + "|" + person.GetCardNumber() + "|" +
                       person.GetPersonType() + "|" + std::to_string(person.GetMainCardUser()) + "|" +
                       person.GetClubName() + "|" + person.GetClubArea());
    }
    return walk;
}

TEST_F(RegisterBulkReadsTest, OneReadIntoTheLetterTreesEqualsASearchPerLetter)
{
    // The map owns the trees and the read gets bare pointers to them, so it has to outlive the
    // call. A tree is made for every letter in advance, so a failed lookup means that the initial
    // is no letter of the cache.
    std::map<char, std::unique_ptr<CBPersonTree>> bulk;
    for (const char letter : PersonCache::Letters())
        bulk[letter] = std::make_unique<CBPersonTree>();
    CDatabaseHandler handler;
    std::vector<std::string> unplaced;
    // Called with a person's name to choose the tree; a null result leaves that person out. An
    // empty name would be harmless here, since name[0] is then the null character and finds no
    // tree.
    EXPECT_EQ(handler.SearchPersonsToTrees([&](const std::string &name) -> CBPersonTree * {
        const auto tree = bulk.find(ToLowerNordic(name[0]));
        if (tree == bulk.end()) {
            unplaced.push_back(name);
            return nullptr;
        }
        return tree->second.get();
    }),
              CDatabaseHandler::RESULT_FOUND);
    // É and the digit 1 have no tree. Person 9 is missing from this list because the read does not
    // deliver a person whose club is not in the register.
    EXPECT_EQ(unplaced, (std::vector<std::string>{"\xC9mile Eeva", "1 Numero"}));

    int persons = 0;
    for (const char letter : PersonCache::Letters()) {
        CBPersonTree searched;
        // The letter goes to the second argument, the name; the other nine are -1 and restrict
        // nothing.
        handler.SearchPersonsToTree(searched, "-1", std::string(1, letter), "-1", "-1", "-1", "-1", "-1",
                                    "-1", "-1", "-1");
        EXPECT_EQ(WalkOf(*bulk[letter]), WalkOf(searched)) << "letter " << letter;
        persons += bulk[letter]->GetCount();
    }
    // Of the ten persons, the two unplaced ones and the one of club 99 drop out: three under v and
    // one each under a, å, ö and z remain.
    EXPECT_EQ(persons, 7) << "a person of a club the register lacks is in no tree";
    // Persons 1, 2 and 3 have the same name apart from case, and two of them also share a club.
    EXPECT_EQ(bulk['v']->GetCount(), 3) << "homonyms are all kept";
    EXPECT_EQ(MessageCount(), 0u);
}

TEST_F(RegisterBulkReadsTest, UnreachableRegisterFillsNoTree)
{
    PointAtMissingRegister();
    CDatabaseHandler handler;
    CBPersonTree tree;
    // The callback accepts everybody, so an empty tree means that no person was delivered.
    EXPECT_EQ(handler.SearchPersonsToTrees([&](const std::string &) { return &tree; }),
              CDatabaseHandler::RESULT_FAILURE);
    EXPECT_EQ(tree.GetCount(), 0);
    EXPECT_EQ(MessageCount(), 1u);
}

// What the statistics read of each event and its participants (in id order: neither search
// orders the participants of an event).
std::vector<std::string> CountedFieldsOf(const std::vector<CEvent> &events)
{
    std::vector<std::string> fields;
    for (const CEvent &event : events) {
        // Events are kept in the order the search gave them, so both searches must also agree on
        // that order.
        fields.push_back(std::to_string(event.GetId()) + " " + event.GetDate() + " " + event.GetName() + " " +
                         event.GetOrganizer());
        std::vector<std::string> participants;
        for (const CPerson &participant : event.GetParticipants())
            participants.push_back("  " + participant.GetId() + " " + participant.GetName() + " " +
                                   participant.GetPersonType() + " " + participant.GetClubId());
        // The lines sort as text, which puts id 10 before id 9. That does no harm, as both sides
        // are sorted the same way.
        std::sort(participants.begin(), participants.end());
        fields.insert(fields.end(), participants.begin(), participants.end());
    }
    return fields;
}

TEST_F(RegisterBulkReadsTest, ParticipantSearchGivesTheCountedFieldsOfTheFullEventSearch)
{
    CDatabaseHandler handler;
    std::vector<CEvent> full;
    std::vector<CEvent> narrow;
    // The year takes in events 7, 9 and 13 and leaves out event 11, dated the day after the upper
    // bound.
    ASSERT_EQ(handler.SearchEvents(full, "2024-01-01", "2024-12-31"), CDatabaseHandler::RESULT_FOUND);
    ASSERT_EQ(handler.SearchEventParticipants(narrow, "2024-01-01", "2024-12-31"),
              CDatabaseHandler::RESULT_FOUND);
    EXPECT_EQ(CountedFieldsOf(narrow), CountedFieldsOf(full));
    // Event 13 has only person 9, whose club is missing, and person 404, who is not in the
    // register, so events 7 and 9 remain.
    ASSERT_EQ(narrow.size(), 2u) << "an event without a participant of a register club is not listed";
    // Event 7 has four result rows, for persons 1, 10, 9 and 1 again. The repeat and person 9 drop
    // out, which leaves 1 and 10.
    EXPECT_EQ(narrow[0].GetParticipantCount(), 2) << "once each, and nobody of a club the register lacks";
    const std::vector<CPerson> &participants = narrow[1].GetParticipants();
    const auto unknownType = std::find_if(participants.begin(), participants.end(),
                                          [](const CPerson &person) { return person.GetId() == "3"; });
    // Stops the test here if person 3 is absent, because the lines below dereference the iterator.
    ASSERT_NE(unknownType, participants.end());
    EXPECT_EQ(unknownType->GetPersonType(), "") << "a stored -1 reads as unknown";
    // Person 3 has card 14 in the register, so the blank shows that the card was not read.
    EXPECT_EQ(unknownType->GetCardNumber(), "") << "only the counted fields are read";

    std::vector<CEvent> none;
    // A year without events has a result of its own, distinct from a failure, and shows no
    // message.
    EXPECT_EQ(handler.SearchEventParticipants(none, "2023-01-01", "2023-12-31"),
              CDatabaseHandler::RESULT_NOTHING_FOUND);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(MessageCount(), 0u);
}

} // namespace
