#pragma once

#include "register/fb/Date.h"

#include <cstdint>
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
    Row(const Row &) = delete;
    Row &operator=(const Row &) = delete;

    void Describe(Firebird::IMessageMetadata *metadata);
    Firebird::IMessageMetadata *Metadata() const;
    unsigned char *Buffer();

    int Count() const;
    int Position(const std::string &name) const;

    bool IsNull(int position) const;
    std::int64_t GetInt(int position) const;
    std::string GetText(int position) const;
    Date GetDate(int position) const;
    bool GetBool(int position) const;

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
        unsigned offset = 0;
        unsigned nullOffset = 0;
    };

    const Column &At(int position) const;
    const unsigned char *Field(const Column &column) const;

    Firebird::IMessageMetadata *metadata_ = nullptr;
    std::vector<Column> columns_;
    std::vector<unsigned char> buffer_;
};

} // namespace fb
