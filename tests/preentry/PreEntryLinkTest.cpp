/*
 * Checks how one link object starts and stops, as a server and as a client, against a fake host
 * whose tree and save counter the tests read directly. StartStop reports by text: an empty string
 * means success, anything else is the message for the user. In the server tests a client built
 * from the link's own listening port sends persons from another thread, because the server hands
 * them over on the test's thread, which has to handle events meanwhile.
 */
#include "preentry/PreEntryLink.h"
#include "competition/BEnnakkoonSyotettyjenSolmu.h"
#include "competition/BPreinputTree.h"
#include "preentry/PreEntryLinkHost.h"
#include "tests/preentry/OffThread.h"
#include "tests/preentry/PreEnteredServerFixture.h"
#include "tests/preentry/RawPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

class FakeLinkHost : public CPreEntryLinkHost
{
public:
    CBPreinputTree &PreEnteredPersons() override { return tree; }
    bool SaveAfterEachCard() const override { return saveAfterEachCard; }
    void AutoSaveWorkspace() override { ++saves; }

    CBPreinputTree tree;
    bool saveAfterEachCard = false;
    int saves = 0;
};

class PreEntryLinkTest : public PreEnteredServerFixture
{
protected:
    // Port 0 lets the system pick a free port. The probe is destroyed on return, which must
    // release the port before StartStop can bind it.
    std::string FreePort()
    {
        CPreinputListenerThread probe(0, host);
        return std::to_string(probe.GetPort());
    }

    // Returns the text of StartStop, so callers assert an empty string before they use the server.
    std::string StartServer()
    {
        link.SetRemoteMode(CPreEntryLink::ServerMode);
        link.SetAddress("", FreePort());
        return link.StartStop(true);
    }

    // Reads the port from the running link, so it is of use only after a successful start.
    CPreEnteredClient ClientOfServer() const
    {
        return CPreEnteredClient("127.0.0.1", std::to_string(link.ListeningPort()));
    }

    static std::shared_ptr<pb::Request> RequestFor(const pb::Person &person)
    {
        return ClientExchange::MakeRequest(pb::Request_RequestType_ADD_PREENTERED, person);
    }

    // Declared before the link, which is constructed with a reference to it; members are destroyed
    // in reverse order, so the host outlives the link.
    FakeLinkHost linkHost;
    CPreEntryLink link{linkHost};
};

TEST_F(PreEntryLinkTest, ServerStartsOnlyOnAPortItCanListenOn)
{
    // This listener is never started: constructing it already binds the port, which is enough to
    // make the last case fail.
    CPreinputListenerThread occupant(0, host);
    const std::string choosePort = "Valitse ensin tietoliikenneportti (esim. 2000), jota ohjelma kuuntelee.";
    const struct
    {
        const char *name;
        std::string port;
        std::string failure;
    } cases[] = {
        {"empty port", "", choosePort},
        {"port 0", "0", choosePort},
        {"port 70000", "70000", choosePort},
        {"port in use", std::to_string(occupant.GetPort()),
         "Palvelimen k\xE4ynnistys ep\xE4onnistui: bind: Address already in use"},
    };
    link.SetRemoteMode(CPreEntryLink::ServerMode);
    for (const auto &testCase : cases) {
        link.SetAddress("", testCase.port);
        EXPECT_EQ(link.StartStop(true), testCase.failure) << testCase.name;
        EXPECT_FALSE(link.IsStarted()) << testCase.name;
        EXPECT_FALSE(link.IsServerRunning()) << testCase.name;
    }
}

TEST_F(PreEntryLinkTest, ServerListenerIsMadeOncePerStartAndFreedAtTheStop)
{
    ASSERT_EQ(StartServer(), "");
    EXPECT_TRUE(link.IsStarted());
    const unsigned short port = link.ListeningPort();
    ASSERT_NE(port, 0);
    // Starting while already started succeeds and keeps the port. A second listener on that port
    // would have failed at bind, so the first one must still be in use.
    EXPECT_EQ(link.StartStop(true), "");
    EXPECT_EQ(link.ListeningPort(), port);
    EXPECT_EQ(link.StartStop(false), "");
    EXPECT_FALSE(link.IsServerRunning());
    EXPECT_FALSE(RawPeer(port).Connected());
    // No address is set again: the link keeps mode and port over a stop, and the stop must have
    // released the port for this bind to succeed.
    EXPECT_EQ(link.StartStop(true), "");
    EXPECT_TRUE(link.IsServerRunning());
    EXPECT_TRUE(RawPeer(link.ListeningPort()).Connected());
}

TEST_F(PreEntryLinkTest, ServerTakesAddedPersonsIntoTheTreeAndSavesWhenAsked)
{
    ASSERT_EQ(StartServer(), "");
    pb::Person person = PersonWithCard("77", "M\xE4kel\xE4 Liisa", "AOK");
    person.set_addedtime("01.06.2026 09:00:00");
    // The add is answered only after this thread has taken the person over, so calling it directly
    // here would block the very thread it waits for.
    EXPECT_TRUE(RunOffThread([&] { return ClientOfServer().AddPersonToServer(RequestFor(person)); }));
    auto *node = static_cast<CBEnnakkoonSyotettyjenSolmu *>(linkHost.tree.FindByText("77"));
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->IsRegisterPerson());
    EXPECT_EQ(linkHost.saves, 0);

    linkHost.saveAfterEachCard = true;
    // The same card with another name: the client is still told that the add succeeded, the tree
    // keeps the first holder, and the save runs although nothing was inserted.
    person.set_personname("Toinen Tuuli");
    EXPECT_TRUE(RunOffThread([&] { return ClientOfServer().AddPersonToServer(RequestFor(person)); }));
    EXPECT_EQ(linkHost.tree.GetCount(), 1);
    EXPECT_EQ(node->GetName(), "M\xE4kel\xE4 Liisa");
    EXPECT_EQ(linkHost.saves, 1);

    // The old card finds the person and the card code replaces it, so 77 disappears and 78
    // appears. The counter stays at 1 although saving after each card is on: a modification does
    // not trigger the save.
    pb::Person change = PersonWithCard("78", "M\xE4kel\xE4 Liisa", "AOK");
    change.set_oldcardcode("77");
    EXPECT_TRUE(RunOffThread([&] { return ClientOfServer().ModifyPersonToServer(RequestFor(change)); }));
    EXPECT_EQ(linkHost.tree.FindByText("77"), nullptr);
    EXPECT_NE(linkHost.tree.FindByText("78"), nullptr);
    EXPECT_EQ(linkHost.saves, 1);
}

TEST_F(PreEntryLinkTest, StopDuringAWaitingAddKeepsThePersonAndReturnsWithinASecond)
{
    ASSERT_EQ(StartServer(), "");
    const CPreEnteredClient client = ClientOfServer();
    auto adding = std::async(std::launch::async, [&] {
        // The capture starts on the client's thread, so it may be ended only after adding.get()
        // has shown that the thread is done.
        testing::internal::CaptureStderr();
        return client.AddPersonToServer(RequestFor(PersonWithCard("4711")));
    });
    // The add waits for this thread, which handles no events before the stop.
    std::this_thread::sleep_for(1500ms);
    const auto started = std::chrono::steady_clock::now();
    link.StartStop(false);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    // Checked before waiting for the client: the person must be in the tree by the time StartStop
    // returns, not at some later event.
    EXPECT_NE(linkHost.tree.FindByText("4711"), nullptr);
    // Only waits for the thread to end. Its result is left unchecked, since the stop may cut the
    // connection before the answer arrives.
    adding.get();
    testing::internal::GetCapturedStderr();
}

TEST_F(PreEntryLinkTest, ClientLinkExistsOnlyWhileArmedAsTheClient)
{
    link.SetRemoteMode(CPreEntryLink::ClientMode);
    // The test starts no server on this port, so arming the client cannot depend on reaching one.
    link.SetAddress("127.0.0.1", "2000");
    EXPECT_FALSE(link.ClientLink());
    EXPECT_EQ(link.StartStop(true), "");
    EXPECT_TRUE(link.ClientLink());
    EXPECT_FALSE(link.IsServerRunning());
    EXPECT_EQ(link.StartStop(false), "");
    EXPECT_FALSE(link.ClientLink());

    link.SetRemoteMode(CPreEntryLink::ServerMode);
    ASSERT_EQ(StartServer(), "");
    // Being started is not enough: in server mode the client link stays empty.
    EXPECT_FALSE(link.ClientLink());
}

} // namespace
