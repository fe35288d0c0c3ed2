/*
 * Checks which owners QueryCardOwners finds in a small register, and the result code it returns
 * with them. The fixture builds and fills the register before each test, and a shared helper turns
 * the owners into strings in query order. An unowned card and a missing register both give an
 * empty list, so only the result code tells them apart.
 */
#include "competition/CardOwnersQuery.h"
#include "register/DatabaseHandler.h"
#include "tests/register/RegisterFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Persons 1 and 2 share card 12, and the main card user is inserted second, so insertion order
// would fail the order check. Card 1299 starts with 12 to expose prefix matching.
const char *const Owners = R"(
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (1, 'OK', 'Orienteering Klubi', 'Suomi', 'FSO');
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR, GENDER, LICENSENUMBER, GENDERTYPE, LOANCARD, MAINCARDUSER)
    VALUES (1, 1, 12, 'Virtanen Matti', 1980, 1, NULL, 3, 0, 0);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR, GENDER, LICENSENUMBER, GENDERTYPE, LOANCARD, MAINCARDUSER)
    VALUES (2, 1, 12, 'Virtanen Maija', 1990, 0, NULL, 1, 0, 1);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR, GENDER, LICENSENUMBER, GENDERTYPE, LOANCARD, MAINCARDUSER)
    VALUES (3, 1, 1299, 'Nieminen Liisa', 1975, 0, NULL, 1, 0, 1);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR, GENDER, LICENSENUMBER, GENDERTYPE, LOANCARD, MAINCARDUSER)
    VALUES (4, 1, 4321, 'Kivi Kalle', 1985, 1, NULL, 3, 0, 1);
)";

class CardOwnersQueryTest : public RegisterFixture
{
protected:
    void SetUp() override
    {
        MakeRegister(Schema::Shipped);
        Execute(Owners);
    }

    std::vector<std::string> OwnerIds(const std::vector<std::string> &cards, int &result)
    {
        // Made anew on each call, so in MissingRegisterFails it is created after
        // PointAtMissingRegister.
        CDatabaseHandler handler;
        std::vector<CPerson> owners;
        result = QueryCardOwners(handler, cards, owners);
        std::vector<std::string> ids;
        for (const CPerson &owner : owners)
            ids.push_back(owner.GetCardNumber() + ":" + owner.GetId() + ":" + owner.GetClubAcronym());
        return ids;
    }
};

TEST_F(CardOwnersQueryTest, FindsTheOwnersOfExactlyTheCardsMainCardUsersFirst)
{
    int result = 0;
    const std::vector<std::string> ids = OwnerIds({"12", "4321", "12", "555"}, result);
    EXPECT_EQ(result, CDatabaseHandler::RESULT_FOUND);
    // Comparing as sets leaves the order between different cards open; only the order within card
    // 12 is checked below.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()),
              (std::set<std::string>{"4321:4:OK", "12:2:OK", "12:1:OK"}))
        << "card 12 does not find the owner of card 1299";
    const auto mainCardUser = std::find(ids.begin(), ids.end(), "12:2:OK");
    EXPECT_LT(mainCardUser, std::find(ids.begin(), ids.end(), "12:1:OK")) << "the main card user comes first";
}

TEST_F(CardOwnersQueryTest, ManyCardsAreQueriedInParts)
{
    std::vector<std::string> cards;
    for (int card = 5000; card < 6200; ++card)
        cards.push_back(std::to_string(card));
    // Comes after 1200 cards without an owner (5000 to 6199), so the match is found only if the
    // end of the list is queried too.
    cards.push_back("1299");
    int result = 0;
    EXPECT_EQ(OwnerIds(cards, result), (std::vector<std::string>{"1299:3:OK"}));
    EXPECT_EQ(result, CDatabaseHandler::RESULT_FOUND);
    EXPECT_TRUE(OwnerIds({"7"}, result).empty());
    EXPECT_EQ(result, CDatabaseHandler::RESULT_NOTHING_FOUND);
}

TEST_F(CardOwnersQueryTest, MissingRegisterFails)
{
    PointAtMissingRegister();
    int result = 0;
    EXPECT_TRUE(OwnerIds({"12"}, result).empty());
    EXPECT_EQ(result, CDatabaseHandler::RESULT_FAILURE);
}

} // namespace
