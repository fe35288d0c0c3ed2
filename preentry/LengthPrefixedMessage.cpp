/*
 * Turns a protobuf message into a frame and back. A receiver uses ReadLength on the header to
 * learn how much body follows; Parse then takes the whole frame, skips the header and goes by the
 * size of the vector, not by the length written in it.
 */
#include "preentry/LengthPrefixedMessage.h"

#include <google/protobuf/message_lite.h>

#include <utility>

LengthPrefixedMessage::LengthPrefixedMessage(std::shared_ptr<google::protobuf::MessageLite> message)
    : m_message(std::move(message))
{
}

bool LengthPrefixedMessage::Encode(std::vector<std::uint8_t> &bytes) const
{
    if (!m_message || !m_message->IsInitialized())
        return false;
    const std::size_t bodyLength = m_message->ByteSizeLong();
    // The limit also keeps the casts to 32 bits and to int in range. Up to here the caller's bytes
    // are untouched.
    if (bodyLength > MaxBodyLength)
        return false;
    bytes.resize(bodyLength + HeaderLength);
    WriteLength(bytes, static_cast<std::uint32_t>(bodyLength));
    return m_message->SerializeToArray(bytes.data() + HeaderLength, static_cast<int>(bodyLength));
}

bool LengthPrefixedMessage::Parse(const std::vector<std::uint8_t> &bytes) const
{
    // The header test must come first, as the unsigned subtraction would wrap on a shorter vector.
    if (!m_message || bytes.size() < HeaderLength || bytes.size() - HeaderLength > MaxBodyLength)
        return false;
    return m_message->ParseFromArray(bytes.data() + HeaderLength,
                                     static_cast<int>(bytes.size() - HeaderLength));
}

void LengthPrefixedMessage::WriteLength(std::vector<std::uint8_t> &bytes, std::uint32_t length)
{
    if (bytes.size() < HeaderLength)
        bytes.resize(HeaderLength);
    // The highest byte goes first: 300 is written as 0, 0, 1, 44.
    for (std::size_t index = 0; index < HeaderLength; ++index)
        bytes[index] = static_cast<std::uint8_t>(length >> (8 * (HeaderLength - 1 - index)));
}

std::uint32_t LengthPrefixedMessage::ReadLength(const std::vector<std::uint8_t> &bytes)
{
    if (bytes.size() < HeaderLength)
        return 0;
    std::uint32_t length = 0;
    // Each step moves the earlier bytes up by eight bits: 0, 0, 1, 44 gives 1 * 256 + 44 = 300.
    for (std::size_t index = 0; index < HeaderLength; ++index)
        length = (length << 8) | bytes[index];
    return length;
}
