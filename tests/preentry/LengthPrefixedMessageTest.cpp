/*
 * Checks the framing that carries protobuf messages over a socket: a four-byte big-endian length
 * followed by the serialised body. The cases go from the bare length functions to Encode, which
 * builds a frame from a message, and Parse, which fills a message from a frame. Expected frames
 * are spelled out byte by byte, so a change of the wire format shows up here even if Encode and
 * Parse still agree with each other.
 */
#include "preentry/LengthPrefixedMessage.h"
#include "preentry/socketmsg.pb.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(LengthPrefixedMessageTest, LengthsAreBigEndian)
{
    // Input shorter than four bytes reads as length 0. In the 258 case the last two bytes give 1 *
    // 256 + 2.
    const struct
    {
        const char *name;
        Bytes bytes;
        std::uint32_t length;
    } cases[] = {
        {"empty", {}, 0},
        {"three bytes", {0x00, 0x01, 0x02}, 0},
        {"258", {0x00, 0x00, 0x01, 0x02}, 258},
        {"zero", {0x00, 0x00, 0x00, 0x00}, 0},
        {"1 MiB", {0x00, 0x10, 0x00, 0x00}, 1024 * 1024},
        {"1 MiB + 1", {0x00, 0x10, 0x00, 0x01}, 1024 * 1024 + 1},
        {"all ones", {0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFF},
        {"body after the header is ignored", {0x00, 0x00, 0x00, 0x02, 0x08, 0x01}, 2},
    };
    for (const auto &testCase : cases) {
        EXPECT_EQ(LengthPrefixedMessage::ReadLength(testCase.bytes), testCase.length) << testCase.name;
        if (testCase.bytes.size() >= 4) {
            // The 0xAA filling makes a header byte that WriteLength leaves untouched differ from
            // the expected one. The comparison stops after four bytes because the body is not
            // WriteLength's to fill.
            Bytes written(testCase.bytes.size(), 0xAA);
            LengthPrefixedMessage::WriteLength(written, testCase.length);
            EXPECT_EQ(Bytes(written.begin(), written.begin() + 4),
                      Bytes(testCase.bytes.begin(), testCase.bytes.begin() + 4))
                << testCase.name;
        }
    }
}

TEST(LengthPrefixedMessageTest, EncodeFramesTheMessage)
{
    auto response = std::make_shared<pb::Response>();
    response->set_responsestatus(pb::Response_ResponseStatus_OK);
    Bytes frame;
    ASSERT_TRUE(LengthPrefixedMessage(response).Encode(frame));
    EXPECT_EQ(frame, (Bytes{0x00, 0x00, 0x00, 0x02, 0x08, 0x01}));

    auto request = std::make_shared<pb::Request>();
    request->set_requesttype(pb::Request_RequestType_SEARCH);
    request->mutable_person()->set_cardcode("12");
    ASSERT_TRUE(LengthPrefixedMessage(request).Encode(frame));
    // The length 8 covers 08 01 for the type, 12 04 opening a four-byte person, and 12 02 with the
    // two card digits. Encode replaces the earlier frame rather than appending to it.
    EXPECT_EQ(frame, (Bytes{0x00, 0x00, 0x00, 0x08, 0x08, 0x01, 0x12, 0x04, 0x12, 0x02, '1', '2'}));
}

TEST(LengthPrefixedMessageTest, EncodeRefusesWhatCannotBeSent)
{
    Bytes frame{1, 2, 3};
    EXPECT_FALSE(LengthPrefixedMessage(nullptr).Encode(frame));

    auto unsetRequest = std::make_shared<pb::Request>();
    EXPECT_FALSE(LengthPrefixedMessage(unsetRequest).Encode(frame)) << "required type never set";

    auto punchless = std::make_shared<pb::Request>();
    punchless->set_requesttype(pb::Request_RequestType_ADD_PREENTERED);
    // A required field missing in a nested punch makes the whole request incomplete.
    punchless->mutable_person()->add_punches()->set_controlcode("31");
    EXPECT_FALSE(LengthPrefixedMessage(punchless).Encode(frame)) << "punch without its time";

    auto huge = std::make_shared<pb::Response>();
    huge->set_responsestatus(pb::Response_ResponseStatus_OK);
    // The name alone is as long as the limit, so the status and the field headers push the body
    // over it.
    huge->add_persons()->set_personname(std::string(LengthPrefixedMessage::MaxBodyLength, 'x'));
    EXPECT_FALSE(LengthPrefixedMessage(huge).Encode(frame)) << "body over the limit";
}

TEST(LengthPrefixedMessageTest, ParseTakesTheBodyAfterTheHeader)
{
    // Status 9 is no value of the enum, so protobuf leaves the required status unset and the parse
    // fails. The truncated person announces five bytes (12 05) with none following.
    const struct
    {
        const char *name;
        Bytes frame;
        bool parses;
    } cases[] = {
        {"shorter than a header", {0x00, 0x00}, false},
        {"header only", {0x00, 0x00, 0x00, 0x00}, false},
        {"status 1", {0x00, 0x00, 0x00, 0x02, 0x08, 0x01}, true},
        {"header value is not consulted", {0xFF, 0xFF, 0xFF, 0xFF, 0x08, 0x02}, true},
        {"status 9", {0x00, 0x00, 0x00, 0x02, 0x08, 0x09}, false},
        {"truncated person", {0x00, 0x00, 0x00, 0x04, 0x08, 0x01, 0x12, 0x05}, false},
    };
    for (const auto &testCase : cases) {
        auto response = std::make_shared<pb::Response>();
        EXPECT_EQ(LengthPrefixedMessage(response).Parse(testCase.frame), testCase.parses) << testCase.name;
    }

    Bytes oversized(4 + LengthPrefixedMessage::MaxBodyLength + 1, 0);
    EXPECT_FALSE(LengthPrefixedMessage(std::make_shared<pb::Response>()).Parse(oversized));
    EXPECT_FALSE(LengthPrefixedMessage(nullptr).Parse({0x00, 0x00, 0x00, 0x02, 0x08, 0x01}));
}

TEST(LengthPrefixedMessageTest, ParseClearsTheMessageFirst)
{
    auto response = std::make_shared<pb::Response>();
    // The new body carries a status but no persons, so merging instead of clearing would leave
    // this person in the list.
    response->set_responsestatus(pb::Response_ResponseStatus_FAILED);
    response->add_persons()->set_cardcode("1");
    ASSERT_TRUE(LengthPrefixedMessage(response).Parse({0x00, 0x00, 0x00, 0x02, 0x08, 0x02}));
    EXPECT_EQ(response->responsestatus(), pb::Response_ResponseStatus_NOT_FOUND);
    EXPECT_EQ(response->persons_size(), 0);
}

} // namespace
