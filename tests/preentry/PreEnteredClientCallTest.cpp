/*
 * Runs the client side of one request and answer against a scripted server whose handler decides
 * which bytes come back and when. A call sends one frame, reads one frame and ends either with a
 * parsed response or with a failure text that starts, in most cases here, with the step that
 * failed, such as resolve, connect, write, read or parse. The tests compare those texts and the
 * time taken, so both the wording and the time-outs are part of what is fixed here.
 */
#include "preentry/PreEnteredClientCall.h"
#include "preentry/socketmsg.pb.h"
#include "tests/preentry/ClientExchange.h"
#include "tests/preentry/RawPeer.h"
#include "tests/preentry/ScriptedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

using Bytes = ScriptedServer::Bytes;

Bytes Frame(const std::string &body)
{
    return RawPeer::Frame(body);
}

using Exchange = ClientExchange;

// A null request stands for a search by card 123, whose serialised bytes the first test spells
// out.
Exchange Call(const std::string &port, std::shared_ptr<pb::Request> request = nullptr)
{
    if (!request) {
        pb::Person person;
        person.set_cardcode("123");
        request = ClientExchange::MakeRequest(pb::Request_RequestType_SEARCH, person);
    }
    return ClientExchange::Run(request, port);
}

// Adds persons until the body has at least 3000 bytes. The two flags are set to false on purpose:
// an explicitly set false is still serialised, as a zero byte, which gives the body the NULs that
// the test using it asks for.
pb::Response LargeResponse()
{
    pb::Response response;
    response.set_responsestatus(pb::Response_ResponseStatus_OK);
    while (response.ByteSizeLong() < 3000) {
        pb::Person *person = response.add_persons();
        person->set_cardcode(std::to_string(response.persons_size()));
        person->set_personname("Virtanen Matti");
        person->set_loancard(false);
        person->set_maincarduser(false);
    }
    return response;
}

TEST(PreEnteredClientCallTest, SendsOneFrameAndReadsTheAnswer)
{
    // Declared before the server so that it outlives the handler writing to it.
    Bytes received;
    ScriptedServer server([&](int socket) {
        received = ScriptedServer::ReadRequestFrame(socket);
        ScriptedServer::SendBytes(socket, {0x00, 0x00, 0x00, 0x02, 0x08, 0x02});
    });
    const Exchange exchange = Call(server.Port());
    EXPECT_EQ(exchange.failure, "");
    EXPECT_EQ(exchange.response->responsestatus(), pb::Response_ResponseStatus_NOT_FOUND);
    // The body without its header: 08 01 is the search type, 12 05 opens a person of five bytes,
    // and 12 03 introduces the three card digits.
    EXPECT_EQ(received, (Bytes{0x08, 0x01, 0x12, 0x05, 0x12, 0x03, '1', '2', '3'}));
}

TEST(PreEnteredClientCallTest, LargeBodyArrivingInPiecesIsAssembledExactly)
{
    const pb::Response sent = LargeResponse();
    const std::string body = sent.SerializeAsString();
    ASSERT_GE(body.size(), 3000u);
    ASSERT_NE(body.find('\0'), std::string::npos);
    ScriptedServer server([&](int socket) {
        ScriptedServer::ReadRequestFrame(socket);
        const Bytes frame = Frame(body);
        // Slices of 333 bytes do not line up with the header: the first holds the four header
        // bytes and 329 of the body. A frame of at least 3004 bytes takes ten slices or more, and
        // std::min shortens the last one.
        for (std::size_t offset = 0; offset < frame.size(); offset += 333) {
            ScriptedServer::SendBytes(
                socket,
                Bytes(frame.begin() + static_cast<std::ptrdiff_t>(offset),
                      frame.begin() + static_cast<std::ptrdiff_t>(std::min(frame.size(), offset + 333))));
            // The pause makes it likely that the client sees separate arrivals instead of one
            // joined block.
            std::this_thread::sleep_for(2ms);
        }
    });
    const Exchange exchange = Call(server.Port());
    EXPECT_EQ(exchange.failure, "");
    EXPECT_EQ(exchange.response->SerializeAsString(), body);
}

TEST(PreEnteredClientCallTest, BrokenOrMissingAnswersFail)
{
    // A length of 0 passes the read step but leaves an empty body, which lacks the required
    // status. Lengths over the limit fail on the header alone, without waiting for a body. In
    // "status absent" the body 12 00 is one empty person, and status 7 lies outside the enum, so
    // both lack a status after decoding.
    const struct
    {
        const char *name;
        Bytes answer;
        const char *failure;
    } cases[] = {
        {"closed before the header", {}, "read: End of file"},
        {"closed after the header", {0x00, 0x00, 0x00, 0x02}, "End of file"},
        {"closed inside the body", {0x00, 0x00, 0x00, 0x04, 0x08, 0x01}, "End of file"},
        {"length 0", {0x00, 0x00, 0x00, 0x00}, "parse: the answer is not a whole response"},
        {"length over 1 MiB", {0x00, 0x10, 0x00, 0x01, 0x08, 0x01}, "read: Message too long"},
        {"length FFFFFFFF", {0xFF, 0xFF, 0xFF, 0xFF}, "read: Message too long"},
        {"status absent", {0x00, 0x00, 0x00, 0x02, 0x12, 0x00}, "parse: the answer is not a whole response"},
        {"status 7", {0x00, 0x00, 0x00, 0x02, 0x08, 0x07}, "parse: the answer is not a whole response"},
    };
    for (const auto &testCase : cases) {
        ScriptedServer server([&](int socket) {
            ScriptedServer::ReadRequestFrame(socket);
            ScriptedServer::SendBytes(socket, testCase.answer);
        });
        const Exchange exchange = Call(server.Port());
        EXPECT_EQ(exchange.failure, testCase.failure) << testCase.name;
        // A bound of two seconds makes sure the failure follows from the close or the bad bytes
        // and not from a long wait.
        EXPECT_LT(exchange.took, 2s) << testCase.name;
    }
}

TEST(PreEnteredClientCallTest, NothingListeningFailsAtConnect)
{
    std::string freePort;
    {
        // The inner scope destroys this server before the call, which leaves a port number that
        // was just usable but has no listener.
        ScriptedServer closed(nullptr);
        freePort = closed.Port();
    }
    const Exchange exchange = Call(freePort);
    EXPECT_EQ(exchange.failure, "connect: Connection refused");
}

TEST(PreEnteredClientCallTest, ServerThatNeverAcceptsFailsAfterTheConnectTimeOut)
{
    ScriptedServer server(nullptr, 0);
    std::vector<int> fillers;
    // These connections are not accepted by anyone and take up the listening queue, so the
    // client's own connect stays pending instead of succeeding. They are non-blocking so that this
    // loop does not hang itself, and they must stay open until the call has returned.
    for (int filler = 0; filler < 4; ++filler) {
        fillers.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<unsigned short>(std::stoi(server.Port())));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fillers.back(), reinterpret_cast<const sockaddr *>(&address), sizeof address);
    }
    std::this_thread::sleep_for(100ms);
    const Exchange exchange = Call(server.Port());
    for (const int filler : fillers)
        ::close(filler);
    EXPECT_EQ(exchange.failure, "connect: Connection timed out");
    // The lower bound shows that the call really waited for its time-out, with 100 ms of slack for
    // timing differences.
    EXPECT_GE(exchange.took, PreEnteredClientCall::ConnectTimeout - 100ms);
    EXPECT_LT(exchange.took, PreEnteredClientCall::ConnectTimeout + 1s);
}

TEST(PreEnteredClientCallTest, BadAddressOrPortFailsAtResolve)
{
    auto request = std::make_shared<pb::Request>();
    request->set_requesttype(pb::Request_RequestType_SEARCH);
    auto response = std::make_shared<pb::Response>();
    // The cases are an empty address, an empty port, a port above 65535 and a name containing
    // blanks. Run reports them by throwing, and rfind with position 0 tests whether the message
    // begins with the step.
    for (const auto &[host, port] :
         {std::pair{"", "2000"}, {"127.0.0.1", ""}, {"127.0.0.1", "70000"}, {"not a host name", "2000"}}) {
        try {
            PreEnteredClientCall(request, response, host, port).Run();
            ADD_FAILURE() << host << ":" << port;
        } catch (const std::exception &error) {
            EXPECT_EQ(std::string(error.what()).rfind("resolve: ", 0), 0u)
                << host << ":" << port << " " << error.what();
        }
    }
}

TEST(PreEnteredClientCallTest, SilentServerFailsAfterTheAnswerTimeOut)
{
    ScriptedServer server([](int socket) {
        ScriptedServer::ReadRequestFrame(socket);
        // Blocks until the client closes its end. Returning earlier would let the connection end,
        // and the client could then see an end of file instead of a time-out.
        char ignored;
        ::recv(socket, &ignored, 1, 0);
    });
    const Exchange exchange = Call(server.Port());
    EXPECT_EQ(exchange.failure, "read: Connection timed out");
    EXPECT_GE(exchange.took, PreEnteredClientCall::AnswerTimeout - 100ms);
    EXPECT_LT(exchange.took, PreEnteredClientCall::AnswerTimeout + 1s);
}

TEST(PreEnteredClientCallTest, ServerStoppingInsideTheBodyFailsAfterTheAnswerTimeOut)
{
    ScriptedServer server([](int socket) {
        ScriptedServer::ReadRequestFrame(socket);
        // The header promises 16 bytes and one follows, so the client has its length and waits
        // inside the body.
        ScriptedServer::SendBytes(socket, {0x00, 0x00, 0x00, 0x10, 0x08});
        char ignored;
        ::recv(socket, &ignored, 1, 0);
    });
    const Exchange exchange = Call(server.Port());
    EXPECT_EQ(exchange.failure, "read: Connection timed out");
    EXPECT_LT(exchange.took, PreEnteredClientCall::AnswerTimeout + 1s);
}

TEST(PreEnteredClientCallTest, ReceivedLineBreaksAndNulsBecomeBlanks)
{
    pb::Response sent;
    sent.set_responsestatus(pb::Response_ResponseStatus_OK);
    // The explicit length 12 keeps the NUL and the x after it; a plain C string would end at
    // "Kalle". Each of the three control characters turns into one blank, so the cleaned name also
    // has 12 characters.
    sent.add_persons()->set_personname(std::string("Aho\r\nKalle\0x", 12));
    ScriptedServer server([&](int socket) {
        ScriptedServer::ReadRequestFrame(socket);
        ScriptedServer::SendBytes(socket, Frame(sent.SerializeAsString()));
    });
    const Exchange exchange = Call(server.Port());
    ASSERT_EQ(exchange.failure, "");
    ASSERT_EQ(exchange.response->persons_size(), 1);
    EXPECT_EQ(exchange.response->persons(0).personname(), "Aho  Kalle x");
    // Cleaning the texts must not turn an absent field into a present, empty one.
    EXPECT_FALSE(exchange.response->persons(0).has_cardcode());
}

TEST(PreEnteredClientCallTest, RequestLackingItsTypeIsNotSent)
{
    ScriptedServer server([](int socket) { ScriptedServer::ReadRequestFrame(socket); });
    const Exchange exchange = Call(server.Port(), std::make_shared<pb::Request>());
    // The prefix shows that the call got past connecting and stopped at the sending step, where
    // the missing required type makes encoding fail.
    EXPECT_EQ(exchange.failure.rfind("write: ", 0), 0u) << exchange.failure;
}

} // namespace
