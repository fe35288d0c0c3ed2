/*
 * Checks how a person entered in the dialog becomes the message sent to the pre-entry server. The
 * fixture puts one club and one member into a fresh register, and each test builds an entry,
 * converts it with a fixed time and inspects the fields. Besides the values, the tests check which
 * optional fields are present at all, since an unset one reads as an empty text.
 */
#include "preentry/EnteredPersonMessage.h"
#include "preentry/socketmsg.pb.h"
#include "tests/register/RegisterFixture.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

class EnteredPersonMessageTest : public RegisterFixture
{
protected:
    void SetUp() override
    {
        MakeRegister(Schema::Shipped);
        Execute("INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (1, 'AOK', 'Akilles OK', "
                "'Suomi', 'FSO');"
                "INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, LOANCARD, MAINCARDUSER)"
                " VALUES (1, 1, 12, 'Virtanen Matti', 0, 1);");
    }

    // The register person number decides whether club details are looked up; "-1" stands for a
    // person not picked from the register.
    static EnteredPerson Entered(const std::string &registerPersonId)
    {
        EnteredPerson entered;
        entered.card = "12";
        entered.name = "Virtanen Matti";
        entered.club = "AOK";
        entered.course = "Rata A";
        entered.registerPersonId = registerPersonId;
        return entered;
    }

    // Fixed and passed in, so the entry time is predictable. The single-digit day, month, hour,
    // minute and second show the zero padding: "01.06.2026 09:05:07".
    const QDateTime now{QDate(2026, 6, 1), QTime(9, 5, 7)};
};

TEST_F(EnteredPersonMessageTest, CarriesTheDialogsFieldsAndTheTimeOfEntry)
{
    EnteredPerson entered = Entered("-1");
    entered.startTime = "10.00.00";
    entered.loanCard = true;
    const pb::Person message = EnteredPersonMessage(entered, now);
    EXPECT_EQ(message.cardcode(), "12");
    EXPECT_EQ(message.personname(), "Virtanen Matti");
    EXPECT_EQ(message.clubacronym(), "AOK");
    EXPECT_EQ(message.coursename(), "Rata A");
    EXPECT_EQ(message.starttime(), "10.00.00");
    EXPECT_TRUE(message.loancard());
    // These two are sent although the entry above doesn't set them.
    EXPECT_TRUE(message.has_maincarduser());
    EXPECT_TRUE(message.has_notime());
    EXPECT_EQ(message.addedtime(), "01.06.2026 09:05:07");
    // Values the dialog doesn't supply must stay absent, not be sent as empty or zero.
    EXPECT_FALSE(message.has_personid());
    EXPECT_FALSE(message.has_gendertype());
    EXPECT_FALSE(message.has_clubid());
    EXPECT_FALSE(message.has_oldcardcode());
    EXPECT_EQ(message.punches_size(), 0);
}

TEST_F(EnteredPersonMessageTest, ClubDetailsOnlyForARegisterPersonFoundOnce)
{
    // Person 1 exists and belongs to club 1, "-1" names nobody, and 99 has no row in the register.
    const struct
    {
        const char *id;
        bool withClub;
    } cases[] = {{"1", true}, {"-1", false}, {"99", false}};
    for (const auto &testCase : cases) {
        const pb::Person message = EnteredPersonMessage(Entered(testCase.id), now);
        // Presence is checked apart from the text, because an unset club name and an empty one
        // both read as "".
        EXPECT_EQ(message.has_clubname(), testCase.withClub) << testCase.id;
        EXPECT_EQ(message.clubname(), testCase.withClub ? "Akilles OK" : "") << testCase.id;
        EXPECT_EQ(message.clubarea(), testCase.withClub ? "FSO" : "") << testCase.id;
        EXPECT_EQ(message.clubcountry(), testCase.withClub ? "Suomi" : "") << testCase.id;
    }
}

TEST_F(EnteredPersonMessageTest, AnEditCarriesTheOldCard)
{
    EnteredPerson edited = Entered("-1");
    edited.card = "13";
    // The old card lets the message name both cards: 12 as it was and 13 as it is now.
    edited.oldCard = "12";
    const pb::Person message = EnteredPersonMessage(edited, now);
    EXPECT_EQ(message.oldcardcode(), "12");
    EXPECT_EQ(message.cardcode(), "13");
}

} // namespace
