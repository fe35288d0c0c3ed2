/*
 * Checks which person a card reading is matched to, from its card number, name, club and loan
 * flag. SetUp fills a register with two clubs and three persons, the tests search it or a person
 * tree through Resolve, and Ids then shows the candidates in order. A candidate with id "-1" is a
 * new person who was not found. The last two tests use CardRegister instead, which hands out the
 * database handler between BeginCard calls.
 */
#include "competition/CompetitorResolver.h"
#include "competition/BPersonNode.h"
#include "competition/BPersonTree.h"
#include "competition/CardRegister.h"
#include "register/DatabaseHandler.h"
#include "tests/register/RegisterFixture.h"

#include <gtest/gtest.h>

namespace {

// Persons 1 and 2 share card 12 and only person 2 has MAINCARDUSER 1, which gives a search by that
// card an order to prove. Card 1299 starts with the same digits, so a search by prefix would
// return it too.
const char *const kPersons = R"(
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (1, 'AOK', 'Akilles OK', 'Suomi', 'FSO');
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (2, 'KR', 'Kalevan Rasti', 'Suomi', 'SK');
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR, GENDER, LICENSENUMBER, GENDERTYPE, LOANCARD, MAINCARDUSER)
    VALUES (1, 1, 12, 'Virtanen Matti', 1980, 1, 501, 3, 0, 0);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR, GENDER, LICENSENUMBER, GENDERTYPE, LOANCARD, MAINCARDUSER)
    VALUES (2, 2, 12, 'Aho Kalle', 2010, 1, NULL, 4, 0, 1);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR, GENDER, LICENSENUMBER, GENDERTYPE, LOANCARD, MAINCARDUSER)
    VALUES (3, 1, 1299, 'Lahti Liisa', 1990, 0, NULL, 1, 0, 1);
)";

const std::vector<CPunchInfo> kPunches{{"031", 100}, {"250", 120}};

class CompetitorResolverTest : public RegisterFixture
{
protected:
    // The schema goes first because the inserts need its tables.
    void SetUp() override
    {
        MakeRegister(Schema::Shipped);
        Execute(kPersons);
    }

    // Clears persons first, so a test can resolve twice and read only the latest candidates. A
    // null handler stands for no register and a null tree for no cached persons.
    void Resolve(CDatabaseHandler *handler, const std::string &name, const std::string &club,
                 const std::string &card, bool loanCard, CBPersonTree *tree = nullptr)
    {
        persons.clear();
        CCompetitorResolver::ResolveCompetitor(handler, name, club, card, loanCard, kPunches, person, persons,
                                               tree);
    }

    // Keeps the order of the candidates, so comparing with {"2", "1"} checks the ranking as well
    // as the members.
    std::vector<std::string> Ids() const
    {
        std::vector<std::string> ids;
        for (const CPerson &candidate : persons)
            ids.push_back(candidate.GetId());
        return ids;
    }

    CPerson person;
    std::vector<CPerson> persons;
};

TEST_F(CompetitorResolverTest, CardOwnedByTwoPersonsGivesBothMainUserFirst)
{
    CDatabaseHandler handler;
    Resolve(&handler, "", "", "12", false);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(person.GetName(), "Aho Kalle");
    EXPECT_EQ(person.GetPunches().size(), 2u);
    // The candidate that was not chosen carries the punches too.
    EXPECT_EQ(persons[1].GetPunches().size(), 2u);
}

TEST_F(CompetitorResolverTest, CardNumberMatchesExactlyNeverByPrefix)
{
    CDatabaseHandler handler;
    // "1" begins both 12 and 1299, so a prefix match would give all three persons. No match gives
    // a new person who keeps the card number as read.
    Resolve(&handler, "", "", "1", false);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"-1"}));
    EXPECT_EQ(person.GetCardNumber(), "1");
}

TEST_F(CompetitorResolverTest, LoanCardSearchesByNameAndClubOnly)
{
    CDatabaseHandler handler;
    // Nobody in the register owns card 777, so person 3 can only come from the name and club.
    Resolve(&handler, "Lahti Liisa", "AOK", "777", true);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"3"}));
    Resolve(&handler, "Uusi Urho", "AOK", "777", true);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"-1"}));
    // A new person with a loan card gets "-1" instead of 777. The club acronym is kept as text,
    // but its id stays "-1" even though AOK is club 1 in the register.
    EXPECT_EQ(person.GetCardNumber(), "-1");
    EXPECT_EQ(person.GetClubAcronym(), "AOK");
    EXPECT_EQ(person.GetClubId(), "-1");
}

TEST_F(CompetitorResolverTest, SearchesThatCannotMatchGiveANewPersonWithoutAnError)
{
    struct Case
    {
        const char *name;
        std::string personName;
        std::string club;
        const char *card;
        bool loanCard;
    };
    // "Virta" is only the start of a stored name, and card 12 has two owners but its row gives no
    // club. The last two rows search with a name of 14 + 80 = 94 characters and a club of 3 + 50 =
    // 53.
    const Case cases[] = {
        {"loan card without a club is not Virtanen Matti's", "Virta", "", "777", true},
        {"own card without a club", "Virtanen Matti", "", "12", false},
        {"name longer than the register's", "Virtanen Matti" + std::string(80, 'x'), "AOK", "777", true},
        {"club longer than the register's", "Virtanen Matti", "AOK" + std::string(50, 'x'), "777", true},
    };
    CDatabaseHandler handler;
    for (const Case &row : cases) {
        Resolve(&handler, row.personName, row.club, row.card, row.loanCard);
        EXPECT_EQ(Ids(), (std::vector<std::string>{"-1"})) << row.name;
        EXPECT_EQ(person.GetName(), row.personName) << row.name;
    }
    // Counted before the search below, so it covers just the four misses: not finding anybody is
    // no error.
    EXPECT_EQ(MessageCount(), 0u);
    // Differs from the second row only by the club, which picks person 1 although person 2 is the
    // main user of card 12.
    Resolve(&handler, "Virtanen Matti", "AOK", "12", false);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"1"})) << "with the club the register person is found";
}

TEST_F(CompetitorResolverTest, UnknownCardGivesANewUnregisteredPerson)
{
    CDatabaseHandler handler;
    Resolve(&handler, "Uusi Urho", "XYZ", "555", false);
    EXPECT_EQ(person.GetId(), "-1");
    EXPECT_EQ(person.GetCardNumber(), "555");
    EXPECT_EQ(person.GetName(), "Uusi Urho");
    EXPECT_EQ(person.GetPunches().size(), 2u);
    // Card 12 has two owners in the register, but without a handler they cannot be looked up.
    Resolve(nullptr, "Uusi Urho", "XYZ", "12", false);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"-1"}));
}

TEST_F(CompetitorResolverTest, TreeIsSearchedByNameAndClub)
{
    CBPersonTree tree;
    tree.Insert(new CBPersonNode(
        CPerson("9", "", "44", "Aho Anna", "", "", "", 0, 1, CClub("1", "AOK", "", "", ""))));
    // With no handler the tree is the only source. The match ignores case, and the person found
    // takes the spelling that was searched for.
    Resolve(nullptr, "aho anna", "aok", "44", false, &tree);
    EXPECT_EQ(person.GetId(), "9");
    EXPECT_EQ(person.GetName(), "aho anna");
    // The same name in another club is a miss, and the loan card again leaves "-1" as the number.
    Resolve(nullptr, "Aho Anna", "KR", "44", true, &tree);
    EXPECT_EQ(person.GetId(), "-1");
    EXPECT_EQ(person.GetCardNumber(), "-1");
}

TEST_F(CompetitorResolverTest, UnreachableRegisterShowsOneMessagePerCard)
{
    PointAtMissingRegister();
    CardRegister cardRegister;
    cardRegister.BeginCard();
    EXPECT_EQ(cardRegister.Handler(), nullptr);
    // A second request for the same card fails silently. BeginCard below allows one more message,
    // so the running count goes from 1 to 2.
    EXPECT_EQ(cardRegister.Handler(), nullptr);
    EXPECT_EQ(MessageCount(), 1u);
    cardRegister.BeginCard();
    EXPECT_EQ(cardRegister.Handler(), nullptr);
    EXPECT_EQ(MessageCount(), 2u);
}

TEST_F(CompetitorResolverTest, RegisterStaysOpenAcrossCards)
{
    CardRegister cardRegister;
    cardRegister.BeginCard();
    CDatabaseHandler *first = cardRegister.Handler();
    ASSERT_NE(first, nullptr);
    // Leaves an ordering on the handler, so the second card can show that it is gone while the
    // handler itself is the same object.
    first->AddPersonOrderBy("name", "asc");
    cardRegister.BeginCard();
    CDatabaseHandler *second = cardRegister.Handler();
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->GetOrderBy(), "");
}

} // namespace
