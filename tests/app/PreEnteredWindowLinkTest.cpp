/*
 * Runs the pre-entry window's remote modes over real loopback sockets. In server mode a client
 * object plays the other computer and its persons must reach the frame's tree; in client mode
 * RecordingPeer plays the server and keeps what the window sent. The fixture creates the frame at
 * the first Open and shows the same window again at later ones, so link state carries over a hide.
 * Client calls block until they are answered, so those aimed at the window's own server run on
 * another thread while the test thread handles the window's messages.
 */
#include "app/MainFrame.h"
#include "competition/BPreinputTree.h"
#include "kit/IpAddressCtrl.h"
#include "platform/Messages.h"
#include "platform/WindowMessage.h"
#include "preentry/LengthPrefixedMessage.h"
#include "preentry/PreEnteredClient.h"
#include "preentry/socketmsg.pb.h"
#include "resources/CommandIds.h"
#include "tests/app/FrameTestFolder.h"
#include "tests/app/PreEntryIntake.h"
#include "tests/preentry/OffThread.h"
#include "tests/preentry/ScriptedServer.h"
#include "tests/register/RegisterFixture.h"
#include "ui/preentry/EnnakkoonSyotetytDlg.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <mutex>
#include <thread>

namespace {

using Window = CEnnakkoonSyotetytDlg;

constexpr const char *ChoosePort = "Valitse ensin tietoliikenneportti (esim. 2000), jota ohjelma kuuntelee.";
constexpr const char *StartText = "K\xe4ynnist\xe4 toiminto";
constexpr const char *StopText = "Pys\xe4yt\xe4 toiminto";

// A server computer that records every request and answers each OK, one connection a request.
class RecordingPeer
{
public:
    RecordingPeer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays zero, so the system picks a free one and getsockname reads it back below.
        // Listening begins before the thread starts, so a client may connect as soon as the
        // constructor has returned.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<const sockaddr *>(&address), sizeof address);
        ::listen(m_listener, 8);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    // The shutdown makes the blocked accept fail, which ends the loop in Serve. The descriptor is
    // closed only after the join, so the thread never calls accept on a number that has been given
    // to something else.
    ~RecordingPeer()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
    }

    std::string Port() const { return std::to_string(m_port); }
    std::vector<pb::Request> Requests() const
    {
        // Returns a copy taken under the lock, because Serve may append while a test reads.
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

private:
    void Serve()
    {
        // Connections are served one after another. The loop's step expression closes each one
        // after its answer has been sent, and a negative result from accept ends the thread.
        for (int connection; (connection = ::accept(m_listener, nullptr, nullptr)) >= 0;
             ::close(connection)) {
            const ScriptedServer::Bytes body = ScriptedServer::ReadRequestFrame(connection);
            pb::Request request;
            request.ParseFromArray(body.data(), static_cast<int>(body.size()));
            {
                // The request is stored before the answer goes out, so a client call that has
                // received its OK finds its request in Requests without any waiting.
                std::lock_guard lock(m_mutex);
                m_requests.push_back(request);
            }
            auto response = std::make_shared<pb::Response>();
            response->set_responsestatus(pb::Response_ResponseStatus_OK);
            ScriptedServer::Bytes answer;
            LengthPrefixedMessage(response).Encode(answer);
            ScriptedServer::SendBytes(connection, answer);
        }
    }

    int m_listener = -1;
    unsigned short m_port = 0;
    mutable std::mutex m_mutex;
    std::vector<pb::Request> m_requests;
    std::thread m_thread;
};

// Counts the messages of one number that reach the window.
class MessageCounter : public QObject
{
public:
    explicit MessageCounter(int message) : m_message(message) {}
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (const WindowMessage *message = WindowMessage::From(event))
            count += message->Message() == m_message ? 1 : 0;
        // False lets the message go on to the window, so counting does not change what the test
        // observes.
        return false;
    }

private:
    int m_message;
};

// Builds one fixed person in which only the cards vary. The old card is set only when given, so
// has_oldcardcode stays false for an added person, and the request type is left for the client
// call.
std::shared_ptr<pb::Request> PersonRequest(const std::string &card, const std::string &oldCard = "")
{
    auto request = std::make_shared<pb::Request>();
    pb::Person &person = *request->mutable_person();
    person.set_cardcode(card);
    person.set_personname("Oja Eeva");
    person.set_clubacronym("AOK");
    person.set_coursename("A");
    person.set_addedtime("01.06.2026 09:00:00");
    if (!oldCard.empty())
        person.set_oldcardcode(oldCard);
    return request;
}

class PreEnteredWindowLinkTest : public RegisterFixture
{
protected:
    void SetUp() override { MakeRegister(Schema::Shipped); }

    Window &Open(const std::string &remoteUsage = "")
    {
        // Only the first call writes the settings and builds the frame. The remoteUsage of a later
        // call is ignored, and that call just shows the window again.
        if (!frame) {
            program.Write("KELVORALITE.INI", "[Settings]\r\nDevice=4\r\n" + remoteUsage);
            frame = std::make_unique<CMainFrame>();
            frame->InitProgramFolder(program.ModulePath());
            frame->LoadLanguageStrings();
            testing::internal::CaptureStderr();
            frame->InitFromSettings();
            testing::internal::GetCapturedStderr();
            frame->ActivateFrame(false);
        }
        frame->OnCommandRange(command::PreEnteredWindow);
        return *frame->PreEntryWindow();
    }

    static void Press(Window &window, int id) { window.Control<QAbstractButton>(id)->click(); }
    static void TypePort(Window &window, const std::string &port)
    {
        window.Control<QLineEdit>(Window::kPortId)->setText(QString::fromStdString(port));
    }
    static CIpAddressCtrl *AddressOf(Window &window)
    {
        return dynamic_cast<CIpAddressCtrl *>(window.GetDlgItem(Window::kAddressId));
    }
    static void TypeAddress(Window &window) { AddressOf(window)->SetAddress(127, 0, 0, 1); }

    // Enabled states of the server radio, client radio, address, port and toggle, as "1" and "0".
    static std::string Enabled(Window &window)
    {
        std::string states;
        // The order of this list fixes the meaning of each digit. For example 11011 means that
        // only the address is disabled, and 00001 that only the toggle can be used.
        for (const int id : {Window::kServerModeId, Window::kClientModeId, Window::kAddressId,
                             Window::kPortId, Window::kStartStopId})
            states += window.GetDlgItem(id)->isEnabled() ? '1' : '0';
        return states;
    }

    static std::string GridCards(Window &window)
    {
        std::string cards;
        CEnnakkoonSyotetytGrid &grid = window.Grid();
        // Courses are the roots and persons their children, so the result lists cards course by
        // course, each followed by a space: one person gives "4711 ".
        for (int i = 0; i < grid.GetRootCount(); ++i)
            for (int j = 0; j < grid.GetRootItem(i)->GetChildCount(); ++j)
                cards += grid.GetRootItem(i)->GetChild(j)->GetData()->GetItemText() + " ";
        return cards;
    }

    CBEnnakkoonSyotettyjenSolmu *Person(const std::string &card)
    {
        return static_cast<CBEnnakkoonSyotettyjenSolmu *>(frame->m_preEnteredTree->FindByText(card));
    }

    std::string LastMessage() const
    {
        // Gives an empty string when nothing has been shown, so a failed expectation prints a text
        // and does not read past an empty list.
        const auto messages = prompts.Messages();
        return messages.empty() ? "" : messages.back().text;
    }

    FrameTestFolder program;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(PreEnteredWindowLinkTest, RemoteControlsFollowTheModeAndTheToggle)
{
    // Mode 0 is the server mode. The stored address is still shown at first, though its field is
    // disabled; it is emptied only when the server mode is chosen again by hand.
    Window &window = Open("[RemoteUsage]\r\nRemoteMode=0\r\nHostAddress=10.0.0.7\r\n");
    auto *address = AddressOf(window);
    EXPECT_EQ(Enabled(window), "11011");
    EXPECT_EQ(address->GetText(), "10.0.0.7");

    Press(window, Window::kClientModeId);
    EXPECT_EQ(window.RemoteMode(), 1);
    EXPECT_EQ(Enabled(window), "11111");
    Press(window, Window::kServerModeId);
    EXPECT_EQ(window.RemoteMode(), 0);
    EXPECT_EQ(Enabled(window), "11011");
    EXPECT_EQ(address->GetText(), "") << "server mode empties the address";

    Press(window, Window::kClientModeId);
    TypeAddress(window);
    TypePort(window, "2000");
    // Arming the client opens no listener. It locks the mode, address and port so they cannot
    // change under the client object the frame now hands out, and leaves the toggle as the way
    // back.
    Press(window, Window::kStartStopId);
    EXPECT_TRUE(window.IsLinkStarted());
    EXPECT_FALSE(window.Link().IsServerRunning()) << "the client only arms";
    EXPECT_EQ(Enabled(window), "00001");
    EXPECT_EQ(window.GetDlgItemText(Window::kStartStopId), StopText);
    EXPECT_TRUE(frame->PreEntryClient());

    // Rejecting hides the window without destroying it, so the reference is still valid after the
    // next Open and the armed state must have survived.
    window.reject();
    Open();
    EXPECT_EQ(Enabled(window), "00001") << "showing again keeps an armed mode's controls locked";
    EXPECT_TRUE(window.IsDlgButtonChecked(Window::kStartStopId));

    Press(window, Window::kStartStopId);
    EXPECT_FALSE(window.IsLinkStarted());
    EXPECT_EQ(Enabled(window), "11111");
    EXPECT_EQ(window.GetDlgItemText(Window::kStartStopId), StartText);
    EXPECT_FALSE(frame->PreEntryClient());
    EXPECT_EQ(prompts.Messages().size(), 0u);
}

TEST_F(PreEnteredWindowLinkTest, AHostAddressOfOtherThanFourPartsLeavesTheAddressField)
{
    // Five parts do not make an address, so the field stays empty. The mode from the same section
    // still applies, which is why all five controls are enabled.
    Window &window = Open("[RemoteUsage]\r\nRemoteMode=1\r\nHostAddress=1.2.3.4.5\r\n");
    EXPECT_EQ(AddressOf(window)->GetText(), "");
    EXPECT_EQ(Enabled(window), "11111");
}

TEST_F(PreEnteredWindowLinkTest, TheServerThatCannotStartSaysWhyAndStaysOff)
{
    // Holds its port for the whole test, so the last case meets one that is already in use.
    ScriptedServer occupant(nullptr);
    const struct
    {
        std::string port;
        std::string shown;
    } cases[] = {
        {"", ChoosePort},
        {"0", ChoosePort},
        {"70000", ChoosePort},
        {occupant.Port(), "Palvelimen k\xe4ynnistys ep\xe4onnistui: bind: Address already in use"},
    };
    Window &window = Open();
    size_t shown = 0;
    for (const auto &c : cases) {
        TypePort(window, c.port);
        Press(window, Window::kStartStopId);
        // The counter grows by one each round, so a second message for the same failure would show
        // up as well as a missing one.
        EXPECT_EQ(prompts.Messages().size(), ++shown) << c.port;
        EXPECT_EQ(LastMessage(), c.shown) << c.port;
        EXPECT_FALSE(window.IsLinkStarted()) << c.port;
        EXPECT_FALSE(window.Link().IsServerRunning()) << c.port;
        // The click itself checks the toggle, so a failed start has to uncheck it again and
        // restore its text.
        EXPECT_FALSE(window.IsDlgButtonChecked(Window::kStartStopId)) << c.port;
        EXPECT_EQ(window.GetDlgItemText(Window::kStartStopId), StartText) << c.port;
        EXPECT_EQ(Enabled(window), "11011") << c.port;
    }
}

TEST_F(PreEnteredWindowLinkTest, TheToggleStartsAndStopsTheServerOnTheTypedPort)
{
    Window &window = Open();
    // The temporary server is gone at the end of this statement. What remains is a port number
    // that was free a moment ago, which the window can then bind.
    const std::string port = ScriptedServer(nullptr).Port();
    TypePort(window, port);
    // The second round shows that stopping releases the port, since the same number has to be
    // bound again.
    for (int round = 0; round < 2; ++round) {
        Press(window, Window::kStartStopId);
        ASSERT_TRUE(window.Link().IsServerRunning()) << LastMessage();
        EXPECT_EQ(std::to_string(window.Link().ListeningPort()), port);
        EXPECT_EQ(Enabled(window), "00001");
        EXPECT_EQ(window.GetDlgItemText(Window::kStartStopId), StopText);
        Press(window, Window::kStartStopId);
        EXPECT_FALSE(window.Link().IsServerRunning());
        EXPECT_EQ(Enabled(window), "11011");
        EXPECT_EQ(window.GetDlgItemText(Window::kStartStopId), StartText);
    }
}

TEST_F(PreEnteredWindowLinkTest, TheServerWindowTakesTheClientsPersonsAndItsListenerEndsWithIt)
{
    Window &window = Open();
    MessageCounter adds(WM_PREENTRY_SERVER_ADD);
    MessageCounter modifies(WM_PREENTRY_SERVER_MODIFY);
    // The filters sit on the window itself, so they count messages delivered to it and not
    // requests seen by the listener.
    window.installEventFilter(&adds);
    window.installEventFilter(&modifies);
    TypePort(window, ScriptedServer(nullptr).Port());
    Press(window, Window::kStartStopId);
    ASSERT_TRUE(window.Link().IsServerRunning()) << LastMessage();
    const CPreEnteredClient client("127.0.0.1", std::to_string(window.Link().ListeningPort()));

    // The call returns only after the window has handled the message on this thread. Made directly
    // from here, it would wait for a thread that is itself blocked.
    EXPECT_TRUE(RunOffThread([&] { return client.AddPersonToServer(PersonRequest("4711")); }));
    EXPECT_EQ(adds.count, 1);
    ASSERT_NE(Person("4711"), nullptr);
    EXPECT_EQ(Person("4711")->GetName(), "Oja Eeva");
    EXPECT_EQ(GridCards(window), "") << "the grid shows the server's persons at its next rebuild";
    window.reject();
    Open();
    EXPECT_EQ(GridCards(window), "4711 ");
    EXPECT_TRUE(window.Link().IsServerRunning()) << "hiding the window keeps the server";

    // The old card names the person to change and the new card replaces it, so 4711 must be gone
    // and 4712 present after one modify message.
    EXPECT_TRUE(RunOffThread([&] { return client.ModifyPersonToServer(PersonRequest("4712", "4711")); }));
    EXPECT_EQ(modifies.count, 1);
    EXPECT_EQ(Person("4711"), nullptr);
    ASSERT_NE(Person("4712"), nullptr);

    prompts.QueueAnswer(IDNO); // the workspace is not saved
    frame->close();
    ASSERT_EQ(frame->PreEntryWindow(), nullptr);
    testing::internal::CaptureStderr();
    // The client still holds the old port number. A refused connection shows that the listener
    // ended with the window, and the error text is captured so it can be checked.
    EXPECT_FALSE(RunOffThread([&] { return client.AddPersonToServer(PersonRequest("4713")); }));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("connect: Connection refused"), std::string::npos);
}

TEST_F(PreEnteredWindowLinkTest, StoppingTheServerWhileAnAddWaitsGivesTheWindowThePerson)
{
    Window &window = Open();
    TypePort(window, ScriptedServer(nullptr).Port());
    Press(window, Window::kStartStopId);
    ASSERT_TRUE(window.Link().IsServerRunning()) << LastMessage();
    const CPreEnteredClient client("127.0.0.1", std::to_string(window.Link().ListeningPort()));
    testing::internal::CaptureStderr();
    // Plain std::async is used because this thread must not pump events here; the add has to be
    // still waiting when the server is stopped.
    auto add =
        std::async(std::launch::async, [&] { return client.AddPersonToServer(PersonRequest("4711")); });
    // The add now waits for this thread, which handles no events before the stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_EQ(Person("4711"), nullptr);
    // No event has been handled since the add arrived, so if the person is in the tree after this
    // click, stopping itself must have delivered the waiting add.
    Press(window, Window::kStartStopId);
    EXPECT_FALSE(window.Link().IsServerRunning());
    ASSERT_NE(Person("4711"), nullptr);
    // Only waits for the client thread to end. Whether the call reported success is not asserted.
    add.get();
    testing::internal::GetCapturedStderr();
    // Lets messages still in the queue arrive before the count, so an add delivered once by the
    // stop and once more by the queue would give 2.
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->m_preEnteredTree->GetCount(), 1);
}

TEST_F(PreEnteredWindowLinkTest, TheClientWindowSendsNewAndEditedPersonsOnlyWhileArmed)
{
    RecordingPeer server;
    Window &window = Open();
    Press(window, Window::kClientModeId);
    TypeAddress(window);
    TypePort(window, server.Port());

    // The address and port are already filled in here, so an empty request list shows that it is
    // the toggle, and not the filled fields, that turns sending on.
    ASSERT_TRUE(RunPreEntryIntake(window, "100", "Local Only", "AOK"));
    EXPECT_NE(Person("100"), nullptr);
    EXPECT_TRUE(server.Requests().empty());

    Press(window, Window::kStartStopId);
    ASSERT_TRUE(RunPreEntryIntake(window, "200", "Oja Eeva", "AOK"));
    // The last argument is the card before the edit. The first edit moves 200 to 201, while the
    // second keeps 201 and changes only the name, yet still has to send 201 as the old card.
    ASSERT_TRUE(RunPreEntryIntake(window, "201", "Oja Eeva", "AOK", "200"));
    ASSERT_TRUE(RunPreEntryIntake(window, "201", "Oja Eeva B", "AOK", "201"));
    ASSERT_NE(Person("201"), nullptr);
    const std::vector<pb::Request> requests = server.Requests();
    // An assertion and not an expectation, because the lines below index into the vector.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].requesttype(), pb::Request_RequestType_ADD_PREENTERED);
    EXPECT_EQ(requests[0].person().cardcode(), "200");
    EXPECT_EQ(requests[0].person().personname(), "Oja Eeva");
    EXPECT_EQ(requests[0].person().clubacronym(), "AOK");
    EXPECT_FALSE(requests[0].person().has_oldcardcode());
    const struct
    {
        const char *card;
        const char *oldCard;
        const char *name;
    } edits[] = {{"201", "200", "Oja Eeva"}, {"201", "201", "Oja Eeva B"}};
    // Request 0 is the add, so edit i is found at i + 1.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(requests[i + 1].requesttype(), pb::Request_RequestType_MODIFY_PREENTERED) << i;
        EXPECT_EQ(requests[i + 1].person().cardcode(), edits[i].card) << i;
        EXPECT_EQ(requests[i + 1].person().oldcardcode(), edits[i].oldCard) << i;
        EXPECT_EQ(requests[i + 1].person().personname(), edits[i].name) << i;
    }

    // The client taken from the frame must reach the same server as the window's own sends. It can
    // be called on this thread because RecordingPeer answers on its own.
    const auto intakeClient = frame->PreEntryClient();
    ASSERT_TRUE(intakeClient);
    EXPECT_TRUE(intakeClient->AddPersonToServer(PersonRequest("300")));
    ASSERT_EQ(server.Requests().size(), 4u);
    EXPECT_EQ(server.Requests()[3].person().cardcode(), "300");
}

} // namespace
