/*
 * Turns typed values into the input message the engine reads. Reset() takes a statement's
 * described metadata and sizes the value list from it, Set() fills the values, and Build() lays
 * out a message for the types actually set and writes each value into buffer_. Metadata() and
 * Buffer() belong to the last Build(): a later Set() does not reach them, and the next Build() or
 * Reset() releases them.
 */
#include "register/fb/Parameters.h"

#include "register/fb/Error.h"
#include "register/fb/Status.h"

#include <cstring>

namespace fb {

namespace {

constexpr size_t MaxTextLength = 32765;

void DescribeValue(Firebird::IMetadataBuilder *builder, Status &status, unsigned index,
                   const Parameters::Value &value)
{
    // A NULL keeps the type the statement described, since the builder starts from that
    // description; Write() marks it through the null flag.
    if (std::holds_alternative<std::monostate>(value))
        return;
    builder->setSubType(&status, index, 0);
    builder->setScale(&status, index, 0);
    if (std::holds_alternative<std::int64_t>(value)) {
        builder->setType(&status, index, SQL_INT64);
        builder->setLength(&status, index, sizeof(std::int64_t));
    } else if (const auto *text = std::get_if<std::string>(&value)) {
        if (text->size() > MaxTextLength)
            throw Error("A text parameter is longer than " + std::to_string(MaxTextLength) + " bytes.");
        builder->setType(&status, index, SQL_VARYING);
        builder->setCharSet(&status, index, 0);
        // An empty text is declared one byte long, while Write() stores its real length of 0.
        builder->setLength(&status, index, static_cast<unsigned>(text->size() > 0 ? text->size() : 1));
    } else {
        builder->setType(&status, index, SQL_TYPE_DATE);
        builder->setLength(&status, index, sizeof(ISC_DATE));
    }
    status.Check();
}

} // namespace

Parameters::~Parameters()
{
    ReleaseMessage();
    if (described_ != nullptr)
        described_->release();
}

// Takes over the caller's reference to described and releases it at the next Reset() or in the
// destructor. The old values are dropped and the new ones start as NULL; a null argument leaves no
// parameters at all.
void Parameters::Reset(Firebird::IMessageMetadata *described)
{
    ReleaseMessage();
    if (described_ != nullptr)
        described_->release();
    described_ = described;
    values_.clear();
    if (described_ == nullptr)
        return;
    Status status;
    const unsigned count = described_->getCount(&status);
    status.Check();
    values_.resize(count);
}

void Parameters::Set(int position, Value value)
{
    // Positions count from 1, so with two parameters 1 and 2 are accepted, while 0 and 3 throw.
    if (position < 1 || position > Count())
        throw Error("Parameter " + std::to_string(position) + " does not exist.");
    values_[static_cast<size_t>(position - 1)] = std::move(value);
}

int Parameters::Count() const
{
    return static_cast<int>(values_.size());
}

const Parameters::Value &Parameters::At(int position) const
{
    if (position < 1 || position > Count())
        throw Error("Parameter " + std::to_string(position) + " does not exist.");
    return values_[static_cast<size_t>(position - 1)];
}

void Parameters::Build()
{
    ReleaseMessage();
    if (values_.empty())
        return;
    Status status;
    Firebird::IMetadataBuilder *builder = described_->getBuilder(&status);
    status.Check();
    try {
        // DescribeValue() throws on a text that is too long or an engine error; the catch below
        // releases the builder, which would otherwise leak.
        for (unsigned index = 0; index < values_.size(); ++index)
            DescribeValue(builder, status, index, values_[index]);
        message_ = builder->getMetadata(&status);
        status.Check();
    } catch (const Error &) {
        builder->release();
        throw;
    }
    builder->release();
    // The size comes from the finished metadata because it depends on the types and text lengths
    // of the current values. Zero filling leaves the field of a NULL value defined.
    buffer_.assign(message_->getMessageLength(&status), 0);
    status.Check();
    for (unsigned index = 0; index < values_.size(); ++index)
        Write(index, values_[index]);
}

void Parameters::Write(unsigned index, const Value &value)
{
    Status status;
    const unsigned offset = message_->getOffset(&status, index);
    const unsigned nullOffset = message_->getNullOffset(&status, index);
    status.Check();
    // The engine reads -1 as NULL and 0 as a value present.
    const short nullFlag = std::holds_alternative<std::monostate>(value) ? -1 : 0;
    std::memcpy(&buffer_[nullOffset], &nullFlag, sizeof nullFlag);
    unsigned char *field = &buffer_[offset];
    if (const auto *number = std::get_if<std::int64_t>(&value)) {
        std::memcpy(field, number, sizeof *number);
    } else if (const auto *text = std::get_if<std::string>(&value)) {
        // A varying text is a two-byte length followed by its bytes without a terminator: "abc" is
        // stored as 3, then a, b, c. The cast loses nothing, as DescribeValue() has already
        // limited the size to MaxTextLength.
        const auto length = static_cast<unsigned short>(text->size());
        std::memcpy(field, &length, sizeof length);
        std::memcpy(field + sizeof length, text->data(), text->size());
    } else if (const auto *date = std::get_if<Date>(&value)) {
        const ISC_DATE encoded =
            Status::Util()->encodeDate(static_cast<unsigned>(date->year), static_cast<unsigned>(date->month),
                                       static_cast<unsigned>(date->day));
        std::memcpy(field, &encoded, sizeof encoded);
    }
}

Firebird::IMessageMetadata *Parameters::Metadata() const
{
    return message_;
}

unsigned char *Parameters::Buffer()
{
    return buffer_.empty() ? nullptr : buffer_.data();
}

void Parameters::ReleaseMessage()
{
    // Message and buffer are dropped together, so the metadata never describes bytes of an earlier
    // layout.
    if (message_ != nullptr)
        message_->release();
    message_ = nullptr;
    buffer_.clear();
}

} // namespace fb
