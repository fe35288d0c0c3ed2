/*
 * Tests the client class that the rest of the program calls, one level above the single exchange:
 * it turns exceptions into a FAILED status or false plus one line on the error stream, and
 * converts received persons to CPerson. The first tests need no real server, just a closed port, a
 * bad address or a scripted answer. The later ones run against a live listener with a register,
 * where the client call goes to another thread while the test thread keeps handling events.
 */
#include "preentry/PreEnteredClient.h"
#include "competition/Person.h"
#include "tests/preentry/OffThread.h"
#include "tests/preentry/PreEnteredServerFixture.h"
#include "tests/preentry/ScriptedServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Leaves the request type unset; the client operation that receives the request fills it in.
std::shared_ptr<pb::Request> RequestFor(const pb::Person &person)
{
    auto request = std::make_shared<pb::Request>();
    *request->mutable_person() = person;
    return request;
}

// The server is destroyed on return, so connecting to the returned port is refused.
std::string FreePort()
{
    ScriptedServer closed(nullptr);
    return closed.Port();
}

TEST(PreEnteredClientTest, EachFailedRequestWritesOneLineNamingItsOperation)
{
    const CPreEnteredClient client("127.0.0.1", FreePort());
    std::vector<CPerson> persons;
    // Capturing must end with GetCapturedStderr before the next capture starts, hence one pair per
    // request.
    testing::internal::CaptureStderr();
    EXPECT_EQ(client.SearchFromServer(persons, "12"), pb::Response_ResponseStatus_FAILED);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Exception in CEnnakkoonSyotetytDlg::SearchFromServer: connect: Connection refused\n");
    EXPECT_TRUE(persons.empty());

    // Member pointers let the three operations share one loop. Adding to the register logs under
    // the same name as the plain add, so its line does not tell the two apart.
    const struct
    {
        bool (CPreEnteredClient::*operation)(const std::shared_ptr<pb::Request> &) const;
        const char *line;
    } operations[] = {
        {&CPreEnteredClient::AddPersonToServer, "Exception in CEnnakkoonSyotetytDlg::AddPersonToServer: "},
        {&CPreEnteredClient::AddPersonToServerRegister,
         "Exception in CEnnakkoonSyotetytDlg::AddPersonToServer: "},
        {&CPreEnteredClient::ModifyPersonToServer,
         "Exception in CEnnakkoonSyotetytDlg::ModifyPersonToServer: "},
    };
    for (const auto &operation : operations) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE((client.*operation.operation)(RequestFor(pb::Person())));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string(operation.line) + "connect: Connection refused\n");
    }
}

TEST(PreEnteredClientTest, BadPortOrAddressIsOneLine)
{
    // Port 0 is expected to fail in the resolve step, just as 70000 and the empty address do, and
    // not later at connect.
    for (const auto &[host, port] : {std::pair{"127.0.0.1", "70000"}, {"127.0.0.1", "0"}, {"", "2000"}}) {
        std::vector<CPerson> persons;
        testing::internal::CaptureStderr();
        EXPECT_EQ(CPreEnteredClient(host, port).SearchFromServer(persons, "12"),
                  pb::Response_ResponseStatus_FAILED);
        const std::string lines = testing::internal::GetCapturedStderr();
        EXPECT_EQ(lines.rfind("Exception in CEnnakkoonSyotetytDlg::SearchFromServer: resolve: ", 0), 0u)
            << lines;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    }
}

TEST(PreEnteredClientTest, AnswerThatDoesNotParseIsAFailedSearch)
{
    ScriptedServer server([](int socket) {
        ScriptedServer::ReadRequestFrame(socket);
        ScriptedServer::SendBytes(socket, {0x00, 0x00, 0x00, 0x02, 0x08, 0x09});
    });
    std::vector<CPerson> persons;
    testing::internal::CaptureStderr();
    EXPECT_EQ(CPreEnteredClient("127.0.0.1", server.Port()).SearchFromServer(persons, "12"),
              pb::Response_ResponseStatus_FAILED);
    // Ends the capture; the text itself is not compared here.
    testing::internal::GetCapturedStderr();
}

class PreEnteredClientServerTest : public PreEnteredServerFixture
{
protected:
    void SetUp() override
    {
        PreEnteredServerFixture::SetUp();
        // The listener comes after the base SetUp, which creates the register it answers from.
        StartListener();
    }

    CPreEnteredClient Client() const { return CPreEnteredClient("127.0.0.1", Port()); }
};

TEST_F(PreEnteredClientServerTest, SearchConvertsTheServersPersons)
{
    // The list starts with one person to show that a search appends: the match lands at index 1,
    // and a search without a match leaves the size at 2.
    std::vector<CPerson> persons{CPerson()};
    EXPECT_EQ(RunOffThread([&] { return Client().SearchFromServer(persons, "77"); }),
              pb::Response_ResponseStatus_OK);
    ASSERT_EQ(persons.size(), 2u);
    EXPECT_EQ(persons[1].GetId(), "3");
    // E4 is the cp1252 byte for ä. It must come through the register, the wire and the conversion
    // unchanged, not as a two-byte UTF-8 sequence.
    EXPECT_EQ(persons[1].GetName(), "M\xE4kel\xE4 Liisa");
    EXPECT_EQ(persons[1].GetClub(), CClub("1", "AOK", "Akilles OK", "Suomi", "FSO"));
    EXPECT_EQ(RunOffThread([&] { return Client().SearchFromServer(persons, "555"); }),
              pb::Response_ResponseStatus_NOT_FOUND);
    EXPECT_EQ(persons.size(), 2u);
}

TEST_F(PreEnteredClientServerTest, RequestsCarryTheirTypeAndReportTheAnswer)
{
    pb::Person person = PersonWithCard("4242", "Uusi Olli", "KR");
    EXPECT_TRUE(RunOffThread([&] { return Client().AddPersonToServer(RequestFor(person)); }));
    ASSERT_EQ(host.added.size(), 1u);
    EXPECT_EQ(host.added[0].cardcode(), "4242");

    // Both codes travel together: the old one names the entry as it was, the new one is the code
    // after the change.
    person.set_oldcardcode("4242");
    person.set_cardcode("4243");
    EXPECT_TRUE(RunOffThread([&] { return Client().ModifyPersonToServer(RequestFor(person)); }));
    ASSERT_EQ(host.modified.size(), 1u);
    EXPECT_EQ(host.modified[0].oldcardcode(), "4242");

    EXPECT_TRUE(RunOffThread([&] {
        return Client().AddPersonToServerRegister(RequestFor(PersonWithCard("4243", "Uusi Olli", "KR")));
    }));
    // This request writes to the register's person table and bypasses the window, which is why the
    // host still has one added person at the end.
    EXPECT_EQ(QueryInt("select count(*) from person where cardcode = 4243"), 1);
    // Two clubs share the acronym SAME, so the server answers FAILED, and the client reports that
    // as false.
    EXPECT_FALSE(RunOffThread([&] {
        return Client().AddPersonToServerRegister(RequestFor(PersonWithCard("4244", "Oja Pekka", "SAME")));
    }));
    EXPECT_EQ(host.added.size(), 1u);
}

} // namespace
