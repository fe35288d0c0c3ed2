/*
 * Drives OfferPersonToServerRegister as a client against a listener that runs in the same program
 * on 127.0.0.1. A test picks the card, queues an answer if a question is due, makes the call, and
 * then judges it by the prompts recorded and by the person rows in the register. The listener has
 * to be up before a client can reach it, so SetUp starts it.
 */
#include "preentry/ServerRegisterOffer.h"
#include "competition/Person.h"
#include "platform/Prompts.h"
#include "preentry/PreEnteredClient.h"
#include "tests/preentry/PreEnteredServerFixture.h"
#include "tests/preentry/ScriptedServer.h"

#include <gtest/gtest.h>

namespace {

const char *const AddToServerQuestion =
    "Lis\xE4t\xE4\xE4nk\xF6 henkil\xF6tiedot my\xF6s palvelinkoneen henkil\xF6rekisteriin?";

class ServerRegisterOfferTest : public PreEnteredServerFixture
{
protected:
    void SetUp() override
    {
        PreEnteredServerFixture::SetUp();
        StartListener();
    }

    // Searches and register additions are served on the listener's thread: the client may run here.
    CPreEnteredClient Client() const { return CPreEnteredClient("127.0.0.1", Port()); }

    static CPerson SavedPerson(const std::string &card)
    {
        return CPerson("9", "", card, "Uusi Olli", "1990", "1", "3", 0, 1,
                       CClub("5", "NEW", "Uusi Seura", "Suomi", "KS"));
    }
};

TEST_F(ServerRegisterOfferTest, UnknownCardIsOfferedAndOnYesAddedToTheServersRegister)
{
    prompts.QueueAnswer(IDYES);
    OfferPersonToServerRegister(Client(), SavedPerson("4242"));
    ASSERT_EQ(MessageCount(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, AddToServerQuestion);
    EXPECT_EQ(prompts.Messages()[0].type & MB_TYPEMASK, MB_YESNO);
    // The join gives a row only if the person's club was stored too. The flags are selected in the
    // opposite order to SavedPerson's 0, 1, so they read 1|0 here.
    EXPECT_EQ(
        QueryRows("select p.name, p.gendertype, p.maincarduser, p.loancard, c.acronym, c.name, c.area from "
                  "person p join club c on c.clubid = p.clubid where p.cardcode = 4242"),
        (std::vector<std::string>{"Uusi Olli|3|1|0|NEW|Uusi Seura|KS"}));
}

TEST_F(ServerRegisterOfferTest, NoAddsNothing)
{
    prompts.QueueAnswer(IDNO);
    OfferPersonToServerRegister(Client(), SavedPerson("4242"));
    EXPECT_EQ(MessageCount(), 1u);
    EXPECT_EQ(QueryInt("select count(*) from person where cardcode = 4242"), 0);
}

TEST_F(ServerRegisterOfferTest, KnownCardOrUnreachableServerAsksNothing)
{
    OfferPersonToServerRegister(Client(), SavedPerson("77"));
    // The temporary server is gone at the end of this statement, which leaves a port nobody should
    // be listening on.
    std::string freePort = ScriptedServer(nullptr).Port();
    testing::internal::CaptureStderr();
    OfferPersonToServerRegister(CPreEnteredClient("127.0.0.1", freePort), SavedPerson("4242"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(MessageCount(), 0u);
    EXPECT_EQ(QueryInt("select count(*) from person"), 3);
}

} // namespace
