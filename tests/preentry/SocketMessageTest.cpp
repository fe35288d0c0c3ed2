/*
 * Pins the wire format of the link's protobuf messages, so that both ends agree on bytes and not
 * merely on field names. Hand-written bodies are parsed to see which are refused, and built
 * messages are serialised to compare their exact bytes. The messages follow proto2 rules: a
 * required field that is absent fails the parse, and a field remembers whether it was set, even to
 * its default value.
 */
#include "preentry/LengthPrefixedMessage.h"
#include "preentry/socketmsg.pb.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The partial form writes a message without checking that its required fields are set.
Bytes Serialised(const google::protobuf::MessageLite &message)
{
    const std::string text = message.SerializePartialAsString();
    return Bytes(text.begin(), text.end());
}

bool ParsesAsRequest(const Bytes &body)
{
    pb::Request request;
    return request.ParseFromArray(body.data(), static_cast<int>(body.size()));
}

TEST(SocketMessageTest, TypeNamesAndDefaults)
{
    EXPECT_EQ(pb::Punch().GetTypeName(), "pb.Punch");
    EXPECT_EQ(pb::Person().GetTypeName(), "pb.Person");
    EXPECT_EQ(pb::Request().GetTypeName(), "pb.Request");
    EXPECT_EQ(pb::Response().GetTypeName(), "pb.Response");
    EXPECT_EQ(pb::Request().requesttype(), pb::Request_RequestType_SEARCH);
    EXPECT_EQ(pb::Response().responsestatus(), pb::Response_ResponseStatus_OK);
    pb::Request request;
    EXPECT_FALSE(request.has_person());
    // Reading an unset person gives the shared default message and sets nothing; mutable_person is
    // what makes it present.
    EXPECT_EQ(request.person().cardcode(), "");
    EXPECT_FALSE(request.person().loancard());
    request.mutable_person()->set_cardcode("1");
    EXPECT_TRUE(request.has_person());
}

// A body is a run of tags and values: 08 is field 1 as a number, 12 is field 2 with a length
// before it. An enum number outside the known ones is treated as an unknown field, so type 0 or 5
// leaves the required type unset and the parse fails. Unknown fields otherwise do no harm. The cut
// body promises a person of 5 bytes and holds 3, and a punch without its time makes the whole
// request fail.
TEST(SocketMessageTest, RequestsParseOnlyWithAKnownType)
{
    const struct
    {
        const char *name;
        Bytes body;
        bool parses;
    } cases[] = {
        {"type absent", {}, false},
        {"type absent, person present", {0x12, 0x02, 0x12, 0x00}, false},
        {"type 0", {0x08, 0x00}, false},
        {"type 5", {0x08, 0x05}, false},
        {"type 1 SEARCH", {0x08, 0x01}, true},
        {"type 2 ADD_PREENTERED", {0x08, 0x02}, true},
        {"type 3 ADD_TO_REGISTER", {0x08, 0x03}, true},
        {"type 4 MODIFY_PREENTERED", {0x08, 0x04}, true},
        {"type 4 with an unknown field 99", {0x08, 0x04, 0x98, 0x06, 0x07}, true},
        {"type 2, unknown text field in the person", {0x08, 0x02, 0x12, 0x04, 0xA2, 0x06, 0x01, 'x'}, true},
        {"cut inside the person", {0x08, 0x02, 0x12, 0x05, 0x12, 0x03, '1'}, false},
        {"person with a punch lacking its time",
         {0x08, 0x02, 0x12, 0x05, 0x9A, 0x01, 0x02, 0x0A, 0x00},
         false},
    };
    for (const auto &testCase : cases)
        EXPECT_EQ(ParsesAsRequest(testCase.body), testCase.parses) << testCase.name;
}

TEST(SocketMessageTest, ResponsesNeedTheirStatus)
{
    // The same rule as for requests: status 0 and 4 are outside 1 to 3 and so count as absent.
    const struct
    {
        const char *name;
        Bytes body;
        bool parses;
    } cases[] = {
        {"status absent", {}, false},      {"status 0", {0x08, 0x00}, false},
        {"status 4", {0x08, 0x04}, false}, {"status 1, no persons", {0x08, 0x01}, true},
        {"status 2", {0x08, 0x02}, true},  {"status 3", {0x08, 0x03}, true},
    };
    for (const auto &testCase : cases) {
        pb::Response response;
        EXPECT_EQ(response.ParseFromArray(testCase.body.data(), static_cast<int>(testCase.body.size())),
                  testCase.parses)
            << testCase.name;
    }
}

TEST(SocketMessageTest, OnlySetFieldsAreWritten)
{
    pb::Person cardOnly;
    cardOnly.set_cardcode("123");
    EXPECT_EQ(Serialised(cardOnly), (Bytes{0x12, 0x03, '1', '2', '3'}));

    // A flag set to false is written, one never set is not: loancard false gives 50 00 and the
    // empty setter gives no bytes. The tag of notime takes two bytes, 80 01, because field 16
    // shifted left by three is 128, past the 127 that one byte can hold.
    const struct
    {
        const char *name;
        void (*set)(pb::Person &);
        Bytes expected;
    } flags[] = {
        {"loancard false", [](pb::Person &person) { person.set_loancard(false); }, {0x50, 0x00}},
        {"loancard true", [](pb::Person &person) { person.set_loancard(true); }, {0x50, 0x01}},
        {"maincarduser false", [](pb::Person &person) { person.set_maincarduser(false); }, {0x58, 0x00}},
        {"notime false", [](pb::Person &person) { person.set_notime(false); }, {0x80, 0x01, 0x00}},
        {"notime true", [](pb::Person &person) { person.set_notime(true); }, {0x80, 0x01, 0x01}},
        {"nothing", [](pb::Person &) {}, {}},
    };
    for (const auto &flag : flags) {
        pb::Person person;
        flag.set(person);
        EXPECT_EQ(Serialised(person), flag.expected) << flag.name;
    }
}

TEST(SocketMessageTest, LatinOneTextsTravelByteForByte)
{
    const std::string name = "M\xE4kel\xE4 \xC5sa";
    const std::string club = "\x80\x9F\xFF";
    pb::Request request;
    request.set_requesttype(pb::Request_RequestType_ADD_PREENTERED);
    request.mutable_person()->set_personname(name);
    request.mutable_person()->set_clubacronym(club);
    // The body starts 08 02 for the type, then the person's tag and length, then the name's tag
    // and length. 'M' is therefore byte 6 and the letter after it byte 7.
    const Bytes body = Serialised(request);
    pb::Request received;
    ASSERT_TRUE(received.ParseFromArray(body.data(), static_cast<int>(body.size())));
    EXPECT_EQ(received.person().personname(), name);
    EXPECT_EQ(received.person().clubacronym(), club);
    // "ä" is the one byte E4 on the wire, as cp1252 holds it.
    EXPECT_EQ(body[7], 0xE4);
}

TEST(SocketMessageTest, EveryPersonFieldRoundTrips)
{
    pb::Person person;
    person.set_personid("17");
    person.set_cardcode("123456");
    person.set_personname("Virtanen Matti");
    person.set_gendertype("3");
    person.set_clubid("4");
    person.set_clubacronym("AOK");
    person.set_clubname("Akilles OK");
    person.set_clubarea("FSO");
    person.set_clubcountry("Suomi");
    person.set_loancard(true);
    person.set_maincarduser(true);
    person.set_coursename("A");
    person.set_starttime("10.30.00");
    person.set_notime(true);
    person.set_addedtime("01.06.2026 10:00:00");
    person.set_oldcardcode("99");
    const std::string wire = person.SerializeAsString();
    pb::Person received;
    ASSERT_TRUE(received.ParseFromString(wire));
    // Equal bytes compare all the set fields at once; the three checked last were never set and
    // must come back so.
    EXPECT_EQ(received.SerializeAsString(), wire);
    EXPECT_EQ(received.addedtime(), "01.06.2026 10:00:00");
    EXPECT_EQ(received.oldcardcode(), "99");
    EXPECT_FALSE(received.has_flag12());
    EXPECT_FALSE(received.has_flag14());
    EXPECT_EQ(received.punches_size(), 0);
}

} // namespace
