/*
 * Checks how added and modified persons from clients change the server's tree of pre-entered
 * persons. Each test starts from the two persons of SetUp, applies a message with AddServerPerson
 * or ModifyServerPerson, and reads the nodes back by card. The returned flag tells whether the
 * tree was changed, and a refusal must leave the persons already there as they were.
 */
#include "preentry/ServerPreEnteredPersons.h"
#include "competition/BEnnakkoonSyotettyjenSolmu.h"
#include "competition/BPreinputTree.h"
#include "preentry/socketmsg.pb.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sets all three flags and uses a club, course and times that differ from those in SetUp, so a
// copied field can be told from a kept one. It sets no person id; tests that need one add it.
pb::Person Person(const std::string &card, const std::string &name)
{
    pb::Person person;
    person.set_cardcode(card);
    person.set_personname(name);
    person.set_clubacronym("KR");
    person.set_coursename("B");
    person.set_starttime("11.00.00");
    person.set_loancard(true);
    person.set_maincarduser(true);
    person.set_notime(true);
    person.set_addedtime("01.06.2026 11:00:00");
    return person;
}

class ServerPreEnteredPersonsTest : public testing::Test
{
protected:
    // Also called by ModifyByOldCard to refill the tree between its cases. Card 12 is a register
    // person and 77 is not.
    void SetUp() override
    {
        auto *first = new CBEnnakkoonSyotettyjenSolmu("12", "Aho Kalle", "AOK", "A", "10.00.00", 0, 0, 0,
                                                      "01.06.2026 09:00:00");
        first->SetRegisterPerson(true);
        tree.Insert(first);
        tree.Insert(new CBEnnakkoonSyotettyjenSolmu("77", "Oja Eeva", "AOK", "A", "", 0, 1, 0,
                                                    "01.06.2026 09:30:00"));
    }

    CBEnnakkoonSyotettyjenSolmu *Node(const std::string &card)
    {
        return static_cast<CBEnnakkoonSyotettyjenSolmu *>(tree.FindByText(card));
    }

    CBPreinputTree tree;
};

TEST_F(ServerPreEnteredPersonsTest, AddTakesEveryFieldAndTheRegisterFlagFromTheId)
{
    pb::Person registered = Person("300", "Lahti Liisa");
    // The id itself is not looked for in the tree, only its effect: a person with an id is marked
    // as a register person, and one without is not.
    registered.set_personid("3");
    ASSERT_TRUE(AddServerPerson(tree, registered));
    const auto *node = Node("300");
    EXPECT_EQ(node->GetName(), "Lahti Liisa");
    EXPECT_EQ(node->GetClub(), "KR");
    EXPECT_EQ(node->GetCourse(), "B");
    EXPECT_EQ(node->GetStartTime(), "11.00.00");
    EXPECT_TRUE(node->IsLoanCard());
    EXPECT_TRUE(node->IsMainCardUser());
    EXPECT_TRUE(node->IsNoTime());
    EXPECT_EQ(node->GetAddedTime(), "01.06.2026 11:00:00");
    EXPECT_TRUE(node->IsRegisterPerson());

    ASSERT_TRUE(AddServerPerson(tree, Person("301", "Uusi Olli")));
    EXPECT_FALSE(Node("301")->IsRegisterPerson());
}

TEST_F(ServerPreEnteredPersonsTest, AddOfAHeldCardIsRefusedAndTheHolderKept)
{
    EXPECT_FALSE(AddServerPerson(tree, Person("12", "Toinen Tuuli")));
    // Leading zeros do not make another card: 0012 is held by the person with 12.
    EXPECT_FALSE(AddServerPerson(tree, Person("0012", "Toinen Tuuli")));
    EXPECT_EQ(tree.GetCount(), 2);
    EXPECT_EQ(Node("12")->GetName(), "Aho Kalle");
}

TEST_F(ServerPreEnteredPersonsTest, ModifyByOldCard)
{
    const struct
    {
        const char *name;
        const char *oldCard;
        const char *newCard;
        bool changed;
    } cases[] = {
        {"same card", "12", "12", true},
        {"new card", "12", "13", true},
        {"card another person holds", "12", "77", false},
        {"unknown old card", "999", "14", false},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Emptied first, because the previous case may have moved card 12 to 13 and the two
        // persons must be inserted afresh.
        tree.DeleteAll();
        SetUp();
        pb::Person change = Person(testCase.newCard, "Aho Kalle Uusi");
        change.set_oldcardcode(testCase.oldCard);
        EXPECT_EQ(ModifyServerPerson(tree, change), testCase.changed);
        EXPECT_EQ(tree.GetCount(), 2);
        EXPECT_EQ(Node("77")->GetName(), "Oja Eeva");
        // After a refused change the person is looked up by the original card 12 and must still
        // have the old name.
        const auto *edited = Node(testCase.changed ? testCase.newCard : "12");
        ASSERT_NE(edited, nullptr);
        EXPECT_EQ(edited->GetName(), testCase.changed ? "Aho Kalle Uusi" : "Aho Kalle");
        // The change carries 11:00:00 and no person id, yet the added time and the register mark
        // stay those of the original entry, even when the card changes.
        EXPECT_EQ(edited->GetAddedTime(), "01.06.2026 09:00:00");
        EXPECT_TRUE(edited->IsRegisterPerson());
    }
}

TEST_F(ServerPreEnteredPersonsTest, ModifyInPlaceKeepsTheNoTimeFlagAndAMovedPersonTakesIt)
{
    pb::Person change = Person("12", "Aho Kalle");
    change.set_oldcardcode("12");
    ASSERT_TRUE(ModifyServerPerson(tree, change));
    const auto *inPlace = Node("12");
    EXPECT_EQ(inPlace->GetClub(), "KR");
    EXPECT_EQ(inPlace->GetCourse(), "B");
    EXPECT_EQ(inPlace->GetStartTime(), "11.00.00");
    EXPECT_TRUE(inPlace->IsLoanCard());
    EXPECT_TRUE(inPlace->IsMainCardUser());
    // The change asks for the flag, but with the card unchanged the node keeps its own value.
    EXPECT_FALSE(inPlace->IsNoTime());

    // The old card is still 12 in this message, so the same change now moves the person to 13, and
    // this time the flag is taken from the message.
    change.set_cardcode("13");
    ASSERT_TRUE(ModifyServerPerson(tree, change));
    EXPECT_EQ(Node("12"), nullptr);
    EXPECT_TRUE(Node("13")->IsNoTime());
}

} // namespace
