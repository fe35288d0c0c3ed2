/*
 * Reads typed values out of one raw output message. Describe() records each column's names, type,
 * scale and offsets and sizes buffer_; the engine fills that buffer through Buffer(), and the
 * getters decode it at the recorded offsets. NULL reads as 0, an empty text, a zero date or false,
 * so only IsNull() tells it from a real value of that kind.
 */
#include "register/fb/Row.h"

#include "register/fb/Error.h"
#include "register/fb/Status.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace fb {

namespace {

// The scale is a power of ten: 12345 with scale -2 gives 123, the decimals being cut off and not
// rounded, and 5 with scale 2 gives 500.
std::int64_t Scaled(std::int64_t value, int scale)
{
    for (; scale < 0; ++scale)
        value /= 10;
    for (; scale > 0; --scale)
        value *= 10;
    return value;
}

std::string ScaledText(std::int64_t value, int scale)
{
    if (scale >= 0)
        return std::to_string(Scaled(value, scale));
    // Works on the digits as text, so no precision is lost to floating point. The sign is set
    // aside and put back last, to keep it out of the padding.
    std::string digits = std::to_string(value < 0 ? -value : value);
    const auto decimals = static_cast<size_t>(-scale);
    // Keeps at least one digit before the point: 5 with scale -2 gets two zeros, becomes "005" and
    // then "0.05".
    if (digits.size() <= decimals)
        digits.insert(0, decimals - digits.size() + 1, '0');
    digits.insert(digits.size() - decimals, ".");
    return value < 0 ? "-" + digits : digits;
}

} // namespace

Row::~Row()
{
    if (metadata_ != nullptr)
        metadata_->release();
}

// Takes over the caller's reference to metadata and releases the one held before. Null leaves a
// row without columns, as for a statement that returns nothing.
void Row::Describe(Firebird::IMessageMetadata *metadata)
{
    if (metadata_ != nullptr)
        metadata_->release();
    metadata_ = metadata;
    columns_.clear();
    buffer_.clear();
    if (metadata_ == nullptr)
        return;
    Status status;
    const unsigned count = metadata_->getCount(&status);
    for (unsigned index = 0; index < count; ++index) {
        Column column;
        column.name = metadata_->getAlias(&status, index);
        column.field = metadata_->getField(&status, index);
        column.type = metadata_->getType(&status, index);
        column.scale = metadata_->getScale(&status, index);
        column.length = metadata_->getLength(&status, index);
        column.offset = metadata_->getOffset(&status, index);
        column.nullOffset = metadata_->getNullOffset(&status, index);
        status.Check();
        columns_.push_back(column);
    }
    // This one buffer serves each row in turn, so a fetch overwrites the values of the row before.
    buffer_.assign(metadata_->getMessageLength(&status), 0);
    status.Check();
}

Firebird::IMessageMetadata *Row::Metadata() const
{
    return metadata_;
}

unsigned char *Row::Buffer()
{
    return buffer_.empty() ? nullptr : buffer_.data();
}

int Row::Position(const std::string &name) const
{
    // Two passes, so that an alias wins over the field name of an earlier column. In "SELECT B AS
    // A, C AS B", asking for B gives position 2, although column 1 has the field B. Among equal
    // names the first column is taken.
    for (size_t index = 0; index < columns_.size(); ++index)
        if (strcasecmp(columns_[index].name.c_str(), name.c_str()) == 0)
            return static_cast<int>(index + 1);
    for (size_t index = 0; index < columns_.size(); ++index)
        if (strcasecmp(columns_[index].field.c_str(), name.c_str()) == 0)
            return static_cast<int>(index + 1);
    throw Error("Column " + name + " does not exist.");
}

void Row::ThrowNoColumn(int position)
{
    throw Error("Column " + std::to_string(position) + " does not exist.");
}

std::int64_t Row::GetInt(int position) const
{
    if (IsNull(position))
        return 0;
    const Column &column = At(position);
    const unsigned char *field = Field(column);
    switch (column.type) {
    case SQL_SHORT:
        return Scaled(Load<std::int16_t>(field), column.scale);
    case SQL_LONG:
        return Scaled(Load<std::int32_t>(field), column.scale);
    case SQL_INT64:
        return Scaled(Load<std::int64_t>(field), column.scale);
    case SQL_BOOLEAN:
        return Load<unsigned char>(field) != 0 ? 1 : 0;
    case SQL_FLOAT:
        // Floating values are rounded to the nearest integer, halves away from zero: 2.5 gives 3.
        // Scaled integers above are cut instead.
        return std::llround(Load<float>(field));
    case SQL_DOUBLE:
        return std::llround(Load<double>(field));
    case SQL_TEXT:
    case SQL_VARYING:
        // Takes the leading number of the text: "12abc" gives 12, and "abc" gives 0 without an
        // error.
        return std::strtoll(GetText(position).c_str(), nullptr, 10);
    default:
        throw Error("Column " + column.name + " cannot be read as a number.");
    }
}

std::string Row::GetText(int position) const
{
    if (IsNull(position))
        return "";
    const Column &column = At(position);
    const unsigned char *field = Field(column);
    switch (column.type) {
    case SQL_VARYING:
        // The first two bytes hold the text's actual length, and the characters follow them.
        return std::string(reinterpret_cast<const char *>(field) + sizeof(unsigned short),
                           Load<unsigned short>(field));
    case SQL_TEXT:
        // A fixed-length text comes back at its full length, with its padding blanks.
        return std::string(reinterpret_cast<const char *>(field), column.length);
    case SQL_SHORT:
        return ScaledText(Load<std::int16_t>(field), column.scale);
    case SQL_LONG:
        return ScaledText(Load<std::int32_t>(field), column.scale);
    case SQL_INT64:
        return ScaledText(Load<std::int64_t>(field), column.scale);
    case SQL_BOOLEAN:
        // GetBool() goes through GetInt(), which reads a boolean column directly, so the call does
        // not come back here.
        return GetBool(position) ? "1" : "0";
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP: {
        const Date date = GetDate(position);
        char text[16];
        // Gives "2024-03-05" for 5 March 2024; a timestamp loses its time of day.
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
        return text;
    }
    default:
        throw Error("Column " + column.name + " cannot be read as a text.");
    }
}

Date Row::GetDate(int position) const
{
    if (IsNull(position))
        return {};
    const Column &column = At(position);
    if (column.type != SQL_TYPE_DATE && column.type != SQL_TIMESTAMP)
        throw Error("Column " + column.name + " cannot be read as a date.");
    unsigned year = 0;
    unsigned month = 0;
    unsigned day = 0;
    // A timestamp begins with its date part, so the same load serves both types.
    Status::Util()->decodeDate(Load<ISC_DATE>(Field(column)), &year, &month, &day);
    return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

bool Row::GetBool(int position) const
{
    // A text is judged by its leading number: "1" is true, while "true" reads as 0 and is false.
    return GetInt(position) != 0;
}

} // namespace fb
