/*
 * Drives a real listener on a port the system picks, with well-formed client calls as well as raw
 * peers that stall, cut or flood it. The listener works on its own thread but hands persons over
 * on the test's thread, so that thread must handle events while a call waits; blocking calls
 * therefore go through RunOffThread or std::async. What arrived is read from host.added, where a
 * person handed over twice would show up twice.
 */
#include "preentry/LengthPrefixedMessage.h"
#include "tests/preentry/OffThread.h"
#include "tests/preentry/PreEnteredServerFixture.h"
#include "tests/preentry/RawPeer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Bytes = RawPeer::Bytes;

// The raw bytes of an add request, length prefix included, so a test can send just a part of it.
Bytes AddFrame(const std::string &card)
{
    pb::Person person;
    person.set_cardcode(card);
    person.set_personname("Aho Kalle");
    return RawPeer::Frame(
        ClientExchange::MakeRequest(pb::Request_RequestType_ADD_PREENTERED, person)->SerializeAsString());
}

// Counts instead of searching, so that a double hand-over is seen as 2.
std::size_t CountCard(const std::vector<pb::Person> &persons, const std::string &card)
{
    std::size_t count = 0;
    for (const pb::Person &person : persons)
        count += person.cardcode() == card ? 1 : 0;
    return count;
}

using PreinputListenerThreadTest = PreEnteredServerFixture;

TEST_F(PreinputListenerThreadTest, PortInUseFailsAtBind)
{
    StartListener();
    try {
        // The constructor itself binds and throws, so the failure is known before any thread is
        // started.
        CPreinputListenerThread second(listener->GetPort(), host);
        ADD_FAILURE() << "a second listener on the same port";
    } catch (const std::exception &error) {
        EXPECT_EQ(std::string(error.what()), "bind: Address already in use");
    }
}

TEST_F(PreinputListenerThreadTest, StartAndStopAreSafeToRepeat)
{
    listener = std::make_unique<CPreinputListenerThread>(0, host);
    EXPECT_NE(listener->GetPort(), 0);
    // A stop before the first start must leave the listener startable.
    listener->Stop();
    listener->Start();
    listener->Start();
    EXPECT_TRUE(listener->IsRunning());
    const ClientExchange exchange = Call(pb::Request_RequestType_SEARCH, PersonWithCard("77"));
    EXPECT_TRUE(exchange.Succeeded()) << exchange.failure;
    // Taken before the stop so the refused call below goes to the port that was served until then.
    const std::string port = Port();
    listener->Stop();
    EXPECT_FALSE(listener->IsRunning());
    listener->Stop();
    const auto request = ClientExchange::MakeRequest(pb::Request_RequestType_SEARCH, PersonWithCard("77"));
    // Called directly on this thread: the connection is refused at once, so nothing waits for
    // events here.
    EXPECT_EQ(ClientExchange::Run(request, port).failure, "connect: Connection refused");
}

TEST_F(PreinputListenerThreadTest, StopDuringAWaitingAddHandsThePersonOverAndReturnsWithinASecond)
{
    StartListener();
    const std::string port = Port();
    // The port is captured by value, so the client thread never touches the listener, which is
    // stopped and reset while the call may still be running.
    auto client = std::async(std::launch::async, [port] {
        pb::Person person;
        person.set_cardcode("4711");
        return ClientExchange::Run(
            ClientExchange::MakeRequest(pb::Request_RequestType_ADD_PREENTERED, person), port);
    });
    // The add now waits for this thread, which handles no events before the stop.
    std::this_thread::sleep_for(1500ms);
    // Nothing has arrived after 1.5 seconds without events, so the person found after Stop was
    // handed over by Stop itself.
    ASSERT_TRUE(host.added.empty());
    const auto started = std::chrono::steady_clock::now();
    listener->Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    ASSERT_EQ(host.added.size(), 1u);
    EXPECT_EQ(host.added[0].cardcode(), "4711");
    listener.reset();
    client.get();
    // A hand-over still queued from before the stop would run here and record the person a second
    // time.
    QCoreApplication::processEvents();
    EXPECT_EQ(host.added.size(), 1u);
}

TEST_F(PreinputListenerThreadTest, ConnectionsWithoutAWholeFrameAreClosedAfterTheIdleTime)
{
    PreEnteredServerLimits limits = PreEnteredServerLimits::ForThisProcess();
    // Short enough for the test to wait out, and well under the 2 second limit checked at the end.
    limits.idleTimeout = 300ms;
    StartListener(limits);
    RawPeer silent(listener->GetPort());
    RawPeer halfHeader(listener->GetPort());
    ASSERT_TRUE(halfHeader.Send({0x00, 0x00}));
    RawPeer answered(listener->GetPort());
    ASSERT_TRUE(answered.Send(AddFrame("5")));
    // The answer to a successful add is 6 bytes: the 4-byte length and a body of 2.
    EXPECT_EQ(RunOffThread([&] { return answered.Receive(6, 5s); }).size(), 6u);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(RunOffThread([&] { return silent.WaitForClose(3s); }));
    EXPECT_TRUE(RunOffThread([&] { return halfHeader.WaitForClose(3s); }));
    EXPECT_TRUE(RunOffThread([&] { return answered.WaitForClose(3s); }));
    // The three waits run one after another, but the idle times run side by side, so the sum stays
    // near one idle time and not three.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    EXPECT_EQ(host.added.size(), 1u);
}

TEST_F(PreinputListenerThreadTest, AtTheCapANewConnectionClosesTheOldest)
{
    PreEnteredServerLimits limits = PreEnteredServerLimits::ForThisProcess();
    limits.connectionCap = 3;
    StartListener(limits);
    // Growing the vector moves the peers. A moved-from peer gives up its socket, so the
    // connections stay open.
    std::vector<RawPeer> peers;
    for (int index = 0; index < 3; ++index) {
        peers.emplace_back(listener->GetPort());
        // One byte of the four-byte header keeps the connection open with an unfinished frame.
        ASSERT_TRUE(peers.back().Send({0x00}));
    }
    // The listener has taken all three before the fourth arrives.
    std::this_thread::sleep_for(200ms);
    RawPeer newest(listener->GetPort());
    EXPECT_TRUE(RunOffThread([&] { return peers[0].WaitForClose(2s); }));
    // The second oldest must still be open after the oldest was closed: one newcomer costs one
    // connection.
    EXPECT_FALSE(RunOffThread([&] { return peers[1].WaitForClose(200ms); }));
    ASSERT_TRUE(newest.Send(AddFrame("6")));
    EXPECT_EQ(RunOffThread([&] { return newest.Receive(6, 5s); }).size(), 6u);
    EXPECT_EQ(CountCard(host.added, "6"), 1u);
}

// A proxy between a real client call and the listener that cuts the link after a number of bytes
// of the request or of the answer.
class CuttingProxy
{
public:
    // The socket listens and its port is known before the thread starts, so a client can connect
    // as soon as the constructor returns, even if accept has not been reached.
    CuttingProxy(unsigned short serverPort, std::size_t requestBytes, std::size_t answerBytes)
        : m_serverPort(serverPort), m_requestBytes(requestBytes), m_answerBytes(answerBytes)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<const sockaddr *>(&address), sizeof address);
        ::listen(m_listener, 1);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Forward(); });
    }
    // The join waits for Forward, whose accept returns only once a client has connected, so each
    // proxy must be given a call before it goes out of scope. The listening socket is closed last
    // because the thread uses it.
    ~CuttingProxy()
    {
        m_thread.join();
        ::close(m_listener);
    }
    std::string Port() const { return std::to_string(m_port); }

private:
    void Forward()
    {
        const int client = ::accept(m_listener, nullptr, nullptr);
        {
            // Lives in an inner block so that the link to the listener is cut before the one to
            // the client.
            RawPeer server(m_serverPort);
            const Bytes request = Read(client, m_requestBytes);
            server.Send(request);
            // The answer is awaited only when the whole planned part of the request came through.
            // With 0 answer bytes Receive returns at once, and the client sees the connection
            // close without an answer.
            if (request.size() == m_requestBytes) {
                const Bytes answer = server.Receive(m_answerBytes, 5s);
                ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            }
        }
        ::close(client);
    }
    static Bytes Read(int socket, std::size_t count)
    {
        Bytes bytes(count);
        // MSG_WAITALL blocks until count bytes are there or the connection ends. For count 0
        // nothing is read, so the client is cut off right after connecting; an error gives an
        // empty result.
        const ssize_t got = count == 0 ? 0 : ::recv(socket, bytes.data(), count, MSG_WAITALL);
        bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return bytes;
    }

    unsigned short m_serverPort;
    std::size_t m_requestBytes;
    std::size_t m_answerBytes;
    int m_listener = -1;
    unsigned short m_port = 0;
    std::thread m_thread;
};

TEST_F(PreinputListenerThreadTest, LinkCutAnywhereAddsThePersonAtMostOnceAndOnceWhenTheClientSawOk)
{
    StartListener();
    // Measured on a four-digit card. The cards below count up from 1000 and keep four digits, so
    // the length fits all of them.
    const std::size_t requestLength = AddFrame("1000").size();
    const std::size_t answerLength = 6;
    int cutNumber = 0;
    auto tryCut = [&](std::size_t requestBytes, std::size_t answerBytes) {
        // Each cut gets its own card, so a late hand-over cannot be counted for another cut.
        const std::string card = std::to_string(1000 + cutNumber++);
        CuttingProxy proxy(listener->GetPort(), requestBytes, answerBytes);
        pb::Person person;
        person.set_cardcode(card);
        person.set_personname("Aho Kalle");
        const auto request = ClientExchange::MakeRequest(pb::Request_RequestType_ADD_PREENTERED, person);
        const std::string port = proxy.Port();
        const ClientExchange exchange = RunOffThread([&] { return ClientExchange::Run(request, port); });
        // Whatever reached the listener has been handed over before it can notice the cut.
        HandleEventsUntil([] { return false; }, 50ms);
        const std::size_t arrived = CountCard(host.added, card);
        EXPECT_LE(arrived, 1u) << requestBytes << " request bytes, " << answerBytes << " answer bytes";
        // Holds in one direction only: a failed call may still have added the person when just the
        // answer was lost.
        if (exchange.Succeeded()) {
            EXPECT_EQ(arrived, 1u) << requestBytes << " request bytes, " << answerBytes << " answer bytes";
        }
        return exchange.Succeeded();
    };
    // Each length short of the whole frame, from 0 up: the client must see a failure.
    for (std::size_t requestBytes = 0; requestBytes < requestLength; ++requestBytes)
        EXPECT_FALSE(tryCut(requestBytes, 0));
    // The listener gets the whole request here, but the client gets 0 to 5 of the 6 answer bytes
    // and must not take that for success.
    for (std::size_t answerBytes = 0; answerBytes < answerLength; ++answerBytes)
        EXPECT_FALSE(tryCut(requestLength, answerBytes));
    EXPECT_TRUE(tryCut(requestLength, answerLength));
    // Seven persons in total: six from the cut answers and one from the uncut call. A person added
    // from a partial request would make the count too high.
    EXPECT_TRUE(HandleEventsUntil([&] { return host.added.size() == answerLength + 1; }))
        << host.added.size();
}

TEST_F(PreinputListenerThreadTest, ThousandHostileConnectionsDoNotStopARealAdd)
{
    StartListener();
    const Bytes frame = AddFrame("2000");
    std::vector<RawPeer> hostile;
    // Room for all peers up front, so none is moved while the connections are opened.
    hostile.reserve(1000);
    for (int index = 0; index < 1000; ++index) {
        hostile.emplace_back(listener->GetPort());
        ASSERT_TRUE(hostile.back().Connected()) << index;
        // Four kinds of 250 each: silent, half a header, a header with 4 bytes of the body, and a
        // whole add that nobody reads the answer to.
        switch (index % 4) {
        case 0:
            break;
        case 1:
            hostile.back().Send({0x00, 0x00});
            break;
        case 2:
            hostile.back().Send(Bytes(frame.begin(), frame.begin() + 8));
            break;
        default:
            hostile.back().Send(AddFrame(std::to_string(3000 + index)));
            break;
        }
    }
    pb::Person person;
    person.set_cardcode("2000");
    const ClientExchange exchange = Call(pb::Request_RequestType_ADD_PREENTERED, person);
    ASSERT_TRUE(exchange.Succeeded()) << exchange.failure;
    // The truncated frames carry card 2000 too, so a count of 1 also shows that none of them was
    // taken as a person.
    EXPECT_EQ(CountCard(host.added, "2000"), 1u);
    // 250 whole adds, with cards 3003, 3007 and so on up to 3999, plus the real one make 251.
    EXPECT_TRUE(HandleEventsUntil([&] { return host.added.size() == 251; })) << host.added.size();
    const ClientExchange after = Call(pb::Request_RequestType_SEARCH, PersonWithCard("77"));
    EXPECT_TRUE(after.Succeeded()) << after.failure;
}

} // namespace
