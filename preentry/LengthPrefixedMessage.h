#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace google::protobuf {
class MessageLite;
}

// One message of the pre-entry link and its frame: a four-byte big-endian body length followed by
// the serialised message. Both sides frame their requests and responses with it.
class LengthPrefixedMessage
{
public:
    static constexpr std::size_t HeaderLength = 4;
    // Longest body either side sends or reads; a longer length closes the connection unread.
    static constexpr std::uint32_t MaxBodyLength = 1024 * 1024;

    explicit LengthPrefixedMessage(std::shared_ptr<google::protobuf::MessageLite> message);

    // Frames the held message into the bytes; false without a message, when a required field is
    // missing, or when the body would exceed the limit.
    bool Encode(std::vector<std::uint8_t> &bytes) const;
    // Parses the held message from the bytes after the header; false when they are not one whole
    // message with every required field, or exceed the limit.
    bool Parse(const std::vector<std::uint8_t> &bytes) const;

    static void WriteLength(std::vector<std::uint8_t> &bytes, std::uint32_t length);
    // The big-endian value of the first four bytes; 0 when there are fewer.
    static std::uint32_t ReadLength(const std::vector<std::uint8_t> &bytes);

    std::shared_ptr<google::protobuf::MessageLite> GetMessage() const { return m_message; }

private:
    std::shared_ptr<google::protobuf::MessageLite> m_message;
};
