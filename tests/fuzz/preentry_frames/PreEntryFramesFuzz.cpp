// Bytes from the other computer of the pre-entry link, read as the link reads them: frames of a
// four-byte length and a body, one after the other, each body parsed as a request (the server's
// side) or a response (the client's side, when the first byte is odd); what parses has its texts
// cleaned and becomes a person as the receiver would use it, and frames again within the limit.
#include "competition/Person.h"
#include "preentry/LengthPrefixedMessage.h"
#include "preentry/ReceivedTexts.h"
#include "preentry/socketmsg.pb.h"
#include "tests/fuzz/support/FuzzSupport.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void Receive(pb::Person &person)
{
    BlankControlCharacters(person);
    const CPerson received(person);
    if (received.GetName().find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        std::abort();
}

void Reframe(const std::shared_ptr<google::protobuf::MessageLite> &message)
{
    std::vector<std::uint8_t> frame;
    if (LengthPrefixedMessage(message).Encode(frame) &&
        LengthPrefixedMessage::ReadLength(frame) != frame.size() - LengthPrefixedMessage::HeaderLength)
        std::abort();
}

void ReadBody(const std::vector<std::uint8_t> &frame, bool asResponse)
{
    if (asResponse) {
        auto response = std::make_shared<pb::Response>();
        if (!LengthPrefixedMessage(response).Parse(frame))
            return;
        for (pb::Person &person : *response->mutable_persons())
            Receive(person);
        Reframe(response);
        return;
    }
    auto request = std::make_shared<pb::Request>();
    if (!LengthPrefixedMessage(request).Parse(frame))
        return;
    Receive(*request->mutable_person());
    Reframe(request);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool asResponse = (data[0] & 1) != 0;
    std::size_t offset = 1;
    while (size - offset >= LengthPrefixedMessage::HeaderLength) {
        std::vector<std::uint8_t> frame(data + offset, data + offset + LengthPrefixedMessage::HeaderLength);
        const std::uint32_t length = LengthPrefixedMessage::ReadLength(frame);
        offset += LengthPrefixedMessage::HeaderLength;
        if (length > LengthPrefixedMessage::MaxBodyLength || length > size - offset)
            break;
        frame.insert(frame.end(), data + offset, data + offset + length);
        offset += length;
        ReadBody(frame, asResponse);
    }
    return 0;
}
