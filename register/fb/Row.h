/*
 * Holds the column table, the row buffer and the inline path the getters share. A name becomes a
 * position in Position(), At() checks the position and gives its Column, Field() points at the
 * column's bytes, and Load() copies them into a typed value. There is nothing to read until
 * Describe() has been given metadata.
 */
#pragma once

#include "register/fb/Date.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Firebird {
class IMessageMetadata;
}

namespace fb {

// The current output row of a statement: columns read by position (1-based) or by name (the
// column's alias, else its field name, ignoring case), each with its null test. Numbers and
// texts convert into each other the usual way.
class Row
{
public:
    Row() = default;
    ~Row();
    // The row owns one reference to its metadata, which a copy would release a second time.
    Row(const Row &) = delete;
    Row &operator=(const Row &) = delete;

    void Describe(Firebird::IMessageMetadata *metadata);
    Firebird::IMessageMetadata *Metadata() const;
    // Null when there is no message to fill; the next Describe() makes the pointer invalid.
    unsigned char *Buffer();

    int Count() const { return static_cast<int>(columns_.size()); }
    int Position(const std::string &name) const;

    // At() throws on a bad position before buffer_ is touched.
    bool IsNull(int position) const { return Load<short>(&buffer_[At(position).nullOffset]) != 0; }
    std::int64_t GetInt(int position) const;
    std::string GetText(int position) const;
    Date GetDate(int position) const;
    bool GetBool(int position) const;

    // The overloads by name search the columns on each call; a loop over many rows can call
    // Position() once and use the number.
    bool IsNull(const std::string &name) const { return IsNull(Position(name)); }
    std::int64_t GetInt(const std::string &name) const { return GetInt(Position(name)); }
    std::string GetText(const std::string &name) const { return GetText(Position(name)); }
    Date GetDate(const std::string &name) const { return GetDate(Position(name)); }
    bool GetBool(const std::string &name) const { return GetBool(Position(name)); }

private:
    struct Column
    {
        std::string name;
        std::string field;
        unsigned type = 0;
        int scale = 0;
        unsigned length = 0;
        // Both offsets count bytes from the start of buffer_.
        unsigned offset = 0;
        unsigned nullOffset = 0;
    };

    // Defined in the source file, so this header does not need Error.h.
    [[noreturn]] static void ThrowNoColumn(int position);
    const Column &At(int position) const
    {
        if (position < 1 || position > Count())
            ThrowNoColumn(position);
        return columns_[static_cast<size_t>(position - 1)];
    }
    const unsigned char *Field(const Column &column) const { return &buffer_[column.offset]; }
    // Copies bytes instead of casting the pointer, so alignment does not matter. T must have the
    // size of the stored field.
    template <typename T> static T Load(const unsigned char *field)
    {
        T value;
        std::memcpy(&value, field, sizeof value);
        return value;
    }

    Firebird::IMessageMetadata *metadata_ = nullptr;
    std::vector<Column> columns_;
    std::vector<unsigned char> buffer_;
};

} // namespace fb
