/*
 * Exercises the listener end to end: requests come in over real sockets, searches and register
 * additions work on the test register, and added or modified persons are handed to the recording
 * host in place of the window. Whole exchanges go through Call, while RawPeer sends hand-made
 * bytes where framing, ordering or broken input matters. Blocking socket reads run off the test
 * thread, because that thread has to keep handling events while the server works.
 */
#include "preentry/LengthPrefixedMessage.h"
#include "tests/preentry/OffThread.h"
#include "tests/preentry/PreEnteredServerFixture.h"
#include "tests/preentry/RawPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Bytes = RawPeer::Bytes;

class PreEnteredServerTest : public PreEnteredServerFixture
{
protected:
    void SetUp() override
    {
        PreEnteredServerFixture::SetUp();
        StartListener();
    }

    static Bytes RequestFrame(pb::Request_RequestType type, const pb::Person &person)
    {
        return RawPeer::Frame(ClientExchange::MakeRequest(type, person)->SerializeAsString());
    }

    static pb::Response ParseResponse(const Bytes &frame)
    {
        pb::Response response;
        // The response lives on the stack, so the shared pointer gets a deleter that does nothing;
        // the default one would delete a local object. EXPECT is used because ASSERT cannot stand
        // in a function that returns a value.
        EXPECT_TRUE(LengthPrefixedMessage(std::shared_ptr<pb::Response>(&response, [](pb::Response *) {
                    })).Parse(frame));
        return response;
    }
};

TEST_F(PreEnteredServerTest, SearchAnswersFromTheServersRegister)
{
    // An empty person is answered OK with no persons, unlike an unknown card, which is NOT_FOUND.
    // Card 12 lists person 2 before person 1 because 2 is the main card user. Name and club narrow
    // the match: Aho Kalle belongs to KR, so asking for him with AOK finds nobody. Card 1 must not
    // match 12, since codes are compared whole.
    const struct
    {
        const char *name;
        pb::Person person;
        pb::Response_ResponseStatus status;
        std::vector<std::string> ids;
    } cases[] = {
        {"empty person", PersonWithCard(""), pb::Response_ResponseStatus_OK, {}},
        {"unknown card", PersonWithCard("555"), pb::Response_ResponseStatus_NOT_FOUND, {}},
        {"card of one person", PersonWithCard("77"), pb::Response_ResponseStatus_OK, {"3"}},
        {"card of two, main user first", PersonWithCard("12"), pb::Response_ResponseStatus_OK, {"2", "1"}},
        {"card, name and club",
         PersonWithCard("12", "Aho Kalle", "KR"),
         pb::Response_ResponseStatus_OK,
         {"2"}},
        {"card with another club",
         PersonWithCard("12", "Aho Kalle", "AOK"),
         pb::Response_ResponseStatus_NOT_FOUND,
         {}},
        {"prefix of a card", PersonWithCard("1"), pb::Response_ResponseStatus_NOT_FOUND, {}},
    };
    for (const auto &testCase : cases) {
        const ClientExchange exchange = Call(pb::Request_RequestType_SEARCH, testCase.person);
        // The answer's contents are meaningful after a successful exchange, so a failure stops the
        // test before they are read.
        ASSERT_TRUE(exchange.Succeeded()) << testCase.name << ": " << exchange.failure;
        EXPECT_EQ(exchange.response->responsestatus(), testCase.status) << testCase.name;
        std::vector<std::string> ids;
        for (const pb::Person &found : exchange.response->persons())
            ids.push_back(found.personid());
        EXPECT_EQ(ids, testCase.ids) << testCase.name;
    }
    // Searching must not hand anybody to the window.
    EXPECT_TRUE(host.added.empty());
}

TEST_F(PreEnteredServerTest, SearchCarriesTheRegisterPersonAndClub)
{
    const ClientExchange exchange = Call(pb::Request_RequestType_SEARCH, PersonWithCard("77"));
    ASSERT_EQ(exchange.response->persons_size(), 1);
    const pb::Person &found = exchange.response->persons(0);
    EXPECT_EQ(found.personid(), "3");
    EXPECT_EQ(found.cardcode(), "77");
    EXPECT_EQ(found.personname(), "M\xE4kel\xE4 Liisa");
    EXPECT_EQ(found.gendertype(), "1");
    EXPECT_EQ(found.clubid(), "1");
    EXPECT_EQ(found.clubacronym(), "AOK");
    EXPECT_EQ(found.clubname(), "Akilles OK");
    EXPECT_EQ(found.clubarea(), "FSO");
    EXPECT_EQ(found.clubcountry(), "Suomi");
    // The register knows no course, and its loan card value is not passed on although the row has
    // one, so both fields stay absent.
    EXPECT_FALSE(found.has_coursename());
    EXPECT_FALSE(found.has_loancard());
}

TEST_F(PreEnteredServerTest, AddHandsThePersonToTheWindowWithTheRegisterIdWhenOnePersonMatches)
{
    // The register id is filled in when the sent fields lead to exactly one person. Card 12 alone
    // fits persons 1 and 2 and gives no id; adding Virtanen Matti and AOK leaves person 1. An
    // unknown card is still accepted, without an id.
    const struct
    {
        const char *name;
        pb::Person person;
        std::string registerId;
    } cases[] = {
        {"one register person", PersonWithCard("77", "M\xE4kel\xE4 Liisa", "AOK"), "3"},
        {"card of two, name and club of one", PersonWithCard("12", "Virtanen Matti", "AOK"), "1"},
        {"card of two, nothing else", PersonWithCard("12"), ""},
        {"unknown card", PersonWithCard("555", "Uusi Olli", "AOK"), ""},
    };
    for (const auto &testCase : cases) {
        pb::Person person = testCase.person;
        person.set_coursename("A");
        person.set_starttime("10.00.00");
        person.set_addedtime("01.06.2026 09:00:00");
        person.set_notime(false);
        const ClientExchange exchange = Call(pb::Request_RequestType_ADD_PREENTERED, person);
        ASSERT_TRUE(exchange.Succeeded()) << testCase.name << ": " << exchange.failure;
        EXPECT_EQ(exchange.response->responsestatus(), pb::Response_ResponseStatus_OK);
        // Calling back() on an empty list is undefined, so this stops the test first.
        ASSERT_FALSE(host.added.empty()) << testCase.name;
        const pb::Person &received = host.added.back();
        // An absent id reads as empty text, which is how the cases without a single match are
        // written.
        EXPECT_EQ(received.personid(), testCase.registerId) << testCase.name;
        EXPECT_EQ(received.cardcode(), person.cardcode());
        EXPECT_EQ(received.personname(), person.personname());
        EXPECT_EQ(received.coursename(), "A");
        EXPECT_EQ(received.starttime(), "10.00.00");
        EXPECT_EQ(received.addedtime(), "01.06.2026 09:00:00");
        // The flag was set to false, so its presence is checked: a false value must arrive as set,
        // not as missing.
        EXPECT_TRUE(received.has_notime());
    }
    EXPECT_EQ(host.added.size(), 4u);
    EXPECT_TRUE(host.modified.empty());
}

TEST_F(PreEnteredServerTest, ModifyHandsThePersonToTheWindow)
{
    pb::Person person = PersonWithCard("13", "Aho Kalle", "KR");
    // The old code is the one being replaced and the card code is the new one; the window needs
    // both to find the entry and change it.
    person.set_oldcardcode("12");
    const ClientExchange exchange = Call(pb::Request_RequestType_MODIFY_PREENTERED, person);
    ASSERT_TRUE(exchange.Succeeded()) << exchange.failure;
    EXPECT_EQ(exchange.response->responsestatus(), pb::Response_ResponseStatus_OK);
    ASSERT_EQ(host.modified.size(), 1u);
    EXPECT_EQ(host.modified[0].oldcardcode(), "12");
    EXPECT_EQ(host.modified[0].cardcode(), "13");
    // Modifying hands the person over without a register id.
    EXPECT_FALSE(host.modified[0].has_personid());
    EXPECT_TRUE(host.added.empty());
}

TEST_F(PreEnteredServerTest, AddToRegisterInsertsAMissingClubThenThePerson)
{
    pb::Person person = PersonWithCard("4242", "Uusi Olli", "NEW");
    person.set_clubname("Uusi Seura");
    person.set_clubarea("KS");
    person.set_clubcountry("Suomi");
    person.set_gendertype("3");
    // The sent club id is not used as a key. The acronym NEW is unknown, so a club is inserted
    // with id 5, the next after the generator's 4, and the person row must refer to that same 5.
    person.set_clubid("-1");
    person.set_maincarduser(true);
    const ClientExchange exchange = Call(pb::Request_RequestType_ADD_TO_REGISTER, person);
    ASSERT_TRUE(exchange.Succeeded()) << exchange.failure;
    EXPECT_EQ(exchange.response->responsestatus(), pb::Response_ResponseStatus_OK);
    EXPECT_EQ(QueryRows("select clubid, acronym, name, country, area from club where acronym = 'NEW'"),
              (std::vector<std::string>{"5|NEW|Uusi Seura|Suomi|KS"}));
    // The loan card flag was not sent and is stored as 0; the main user flag was sent as true and
    // is stored as 1.
    EXPECT_EQ(QueryRows("select clubid, cardcode, name, gendertype, loancard, maincarduser from person "
                        "where cardcode = 4242"),
              (std::vector<std::string>{"5|4242|Uusi Olli|3|0|1"}));
}

TEST_F(PreEnteredServerTest, AddToRegisterUsesTheOneClubOfTheAcronymAndRefusesAnAmbiguousOne)
{
    // Only the acronym is sent. KR fits one club, so the person is linked to club 2 and no new
    // club is made.
    const ClientExchange known =
        Call(pb::Request_RequestType_ADD_TO_REGISTER, PersonWithCard("300", "Oja Eeva", "KR"));
    EXPECT_EQ(known.response->responsestatus(), pb::Response_ResponseStatus_OK);
    EXPECT_EQ(QueryRows("select clubid from person where cardcode = 300"), (std::vector<std::string>{"2"}));

    // SAME fits clubs 3 and 4. The server refuses instead of picking one, and both counts below
    // show that the refusal leaves neither a person nor a club behind.
    const ClientExchange ambiguous =
        Call(pb::Request_RequestType_ADD_TO_REGISTER, PersonWithCard("301", "Oja Pekka", "SAME"));
    ASSERT_TRUE(ambiguous.Succeeded()) << ambiguous.failure;
    EXPECT_EQ(ambiguous.response->responsestatus(), pb::Response_ResponseStatus_FAILED);
    EXPECT_EQ(QueryInt("select count(*) from person where cardcode = 301"), 0);
    EXPECT_EQ(QueryInt("select count(*) from club"), 4);
}

TEST_F(PreEnteredServerTest, RegisterErrorsGoToTheErrorStreamNotToMessageBoxes)
{
    // The old listener is gone before the table is dropped, so the new one starts on a register
    // without persons.
    listener.reset();
    Execute("DROP TABLE PERSON;");
    StartListener();
    testing::internal::CaptureStderr();
    const ClientExchange exchange = Call(pb::Request_RequestType_SEARCH, PersonWithCard("12"));
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(exchange.Succeeded()) << exchange.failure;
    // A register error during a search still gives a complete answer: status OK with an empty
    // list, not FAILED. The error itself shows on the error stream.
    EXPECT_EQ(exchange.response->responsestatus(), pb::Response_ResponseStatus_OK);
    EXPECT_EQ(exchange.response->persons_size(), 0);
    EXPECT_NE(errors.find("PERSON"), std::string::npos) << errors;
    EXPECT_EQ(MessageCount(), 0u);
}

TEST_F(PreEnteredServerTest, DiagnosticsShowAFrameUpToItsSixtyFourthByte)
{
    pb::Person person = PersonWithCard("555");
    // The long club name makes the frame much longer than the 64 bytes shown. The body is 213
    // bytes: 2 for the type, 3 for the person's header, 5 for the card and 203 for the name with
    // its header.
    person.set_clubname(std::string(200, 'x'));
    testing::internal::CaptureStderr();
    const ClientExchange exchange = Call(pb::Request_RequestType_SEARCH, person);
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(exchange.Succeeded()) << exchange.failure;
    const std::size_t body = diagnostics.find("Got body!\n");
    ASSERT_NE(body, std::string::npos) << diagnostics;
    // Skips the ten characters of "Got body!" and its line break, so the dump begins with the
    // first frame byte.
    const std::size_t dumpStart = body + 10;
    const std::string dump = diagnostics.substr(dumpStart, diagnostics.find('\n', dumpStart) - dumpStart);
    // A byte is printed as two hex digits and a blank, which gives 192 characters for 64 bytes.
    // The dump starts with the header, where 00 00 00 D5 is 213.
    EXPECT_EQ(dump.size(), 64u * 3) << dump;
    EXPECT_EQ(dump.substr(0, 12), "00 00 00 D5 ") << dump;
    EXPECT_NE(
        diagnostics.find("handle read Success\nGot header!\n00 00 00 D5 \n213 bytes\nhandle body system:0\n"),
        std::string::npos)
        << diagnostics;
}

TEST_F(PreEnteredServerTest, TwoRequestsOnOneConnectionAreAnsweredInOrder)
{
    RawPeer peer(listener->GetPort());
    Bytes frames = RequestFrame(pb::Request_RequestType_SEARCH, PersonWithCard("555"));
    const Bytes second = RequestFrame(pb::Request_RequestType_SEARCH, PersonWithCard("77"));
    // Both frames go out in one send, so the server has to keep the bytes after the first frame
    // for the next read.
    frames.insert(frames.end(), second.begin(), second.end());
    ASSERT_TRUE(peer.Send(frames));
    // An answer without persons is exactly six bytes, four of header and two of status. Asking for
    // more would take bytes from the second answer.
    const Bytes first = RunOffThread([&] { return peer.Receive(6, 5s); });
    EXPECT_EQ(ParseResponse(first).responsestatus(), pb::Response_ResponseStatus_NOT_FOUND);
    // The second answer's size is not known beforehand, so its header is read first and then as
    // many bytes as it announces. The two parts are joined again because parsing expects a whole
    // frame.
    const Bytes header = RunOffThread([&] { return peer.Receive(4, 5s); });
    Bytes answer = header;
    const Bytes body =
        RunOffThread([&] { return peer.Receive(LengthPrefixedMessage::ReadLength(header), 5s); });
    answer.insert(answer.end(), body.begin(), body.end());
    const pb::Response response = ParseResponse(answer);
    EXPECT_EQ(response.responsestatus(), pb::Response_ResponseStatus_OK);
    ASSERT_EQ(response.persons_size(), 1);
    EXPECT_EQ(response.persons(0).personid(), "3");
}

TEST_F(PreEnteredServerTest, BadFramesCloseOnlyTheirOwnConnection)
{
    // The cut cases use an add request, so that a partial frame taken for a whole one would show
    // up in the host's list.
    const Bytes addFrame = RequestFrame(pb::Request_RequestType_ADD_PREENTERED, PersonWithCard("900"));
    const struct
    {
        const char *name;
        Bytes bytes;
        bool endsOutput;
    } cases[] = {
        {"length 0", {0, 0, 0, 0}, false},
        {"length 1 MiB + 1", {0x00, 0x10, 0x00, 0x01}, false},
        {"length FFFFFFFF", {0xFF, 0xFF, 0xFF, 0xFF}, false},
        {"type absent", RawPeer::Frame(Bytes{0x12, 0x02, 0x12, 0x00}), false},
        {"type 0", RawPeer::Frame(Bytes{0x08, 0x00}), false},
        {"type 5", RawPeer::Frame(Bytes{0x08, 0x05, 0x12, 0x02, 0x12, 0x00}), false},
        {"garbage body", RawPeer::Frame(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), false},
        {"cut inside the header", Bytes(addFrame.begin(), addFrame.begin() + 2), true},
        {"cut inside the body", Bytes(addFrame.begin(), addFrame.end() - 1), true},
    };
    for (const auto &testCase : cases) {
        RawPeer bystander(listener->GetPort());
        const Bytes bystanderFrame = RequestFrame(pb::Request_RequestType_SEARCH, PersonWithCard("77"));
        // Four header bytes and one body byte put the bystander's connection in the middle of a
        // body while the bad one is dealt with.
        ASSERT_TRUE(bystander.Send(Bytes(bystanderFrame.begin(), bystanderFrame.begin() + 5)));

        RawPeer hostile(listener->GetPort());
        ASSERT_TRUE(hostile.Send(testCase.bytes));
        if (testCase.endsOutput)
            hostile.Close();
        else
            EXPECT_TRUE(RunOffThread([&] { return hostile.WaitForClose(2s); })) << testCase.name;

        // The rest of the frame must still complete the request, which shows that the server kept
        // this connection and its partly read state.
        ASSERT_TRUE(bystander.Send(Bytes(bystanderFrame.begin() + 5, bystanderFrame.end()))) << testCase.name;
        const Bytes header = RunOffThread([&] { return bystander.Receive(4, 5s); });
        EXPECT_EQ(header.size(), 4u) << testCase.name;
        // A fresh connection checks that the server also goes on accepting.
        const ClientExchange after = Call(pb::Request_RequestType_SEARCH, PersonWithCard("555"));
        EXPECT_EQ(after.response->responsestatus(), pb::Response_ResponseStatus_NOT_FOUND) << testCase.name;
    }
    EXPECT_TRUE(host.added.empty());
}

TEST_F(PreEnteredServerTest, LengthOfExactlyTheLimitIsRead)
{
    pb::Person person = PersonWithCard("555");
    auto request = ClientExchange::MakeRequest(pb::Request_RequestType_SEARCH, person);
    request->mutable_person()->set_clubname("");
    // The size with an empty club name already counts that field's tag and one length byte. With
    // about a million characters the lengths of the name and of the person around it take three
    // bytes instead of one, two more in both places, hence the 4.
    const std::size_t padding = LengthPrefixedMessage::MaxBodyLength - request->ByteSizeLong() - 4;
    request->mutable_person()->set_clubname(std::string(padding, 'x'));
    // Guards the arithmetic above, since a body one byte off would no longer test the limit
    // itself.
    ASSERT_EQ(request->ByteSizeLong(), LengthPrefixedMessage::MaxBodyLength);
    const std::string port = Port();
    const ClientExchange exchange = RunOffThread([&] { return ClientExchange::Run(request, port); });
    ASSERT_TRUE(exchange.Succeeded()) << exchange.failure;
    EXPECT_EQ(exchange.response->responsestatus(), pb::Response_ResponseStatus_NOT_FOUND);
}

TEST_F(PreEnteredServerTest, UnknownFieldsAreSkippedAndReceivedLineBreaksBecomeBlanks)
{
    const std::string serialised =
        ClientExchange::MakeRequest(pb::Request_RequestType_ADD_PREENTERED,
                                    PersonWithCard("901", std::string("Aho\r\nKalle\0", 11), "KR"))
            ->SerializeAsString();
    Bytes body(serialised.begin(), serialised.end());
    // 98 06 is the tag of field 99 as a varint (792 = 99 * 8) and 07 its value, a field the
    // request does not define. It is added before framing, so the header length covers these three
    // bytes too.
    body.insert(body.end(), {0x98, 0x06, 0x07});
    RawPeer peer(listener->GetPort());
    ASSERT_TRUE(peer.Send(RawPeer::Frame(body)));
    const Bytes answer = RunOffThread([&] { return peer.Receive(6, 5s); });
    EXPECT_EQ(answer, (Bytes{0x00, 0x00, 0x00, 0x02, 0x08, 0x01}));
    ASSERT_EQ(host.added.size(), 1u);
    // The name was sent with 11 characters including a final NUL. The line break characters and
    // the NUL become one blank apiece, and the trailing blank is kept.
    EXPECT_EQ(host.added[0].personname(), "Aho  Kalle ");
}

} // namespace
