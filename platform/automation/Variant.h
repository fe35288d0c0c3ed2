#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

using ByteArray = std::vector<std::uint8_t>;

// The automation variant: the value type that crosses the dispatch interface between a host and a
// control. Texts are Windows-1252 bytes; Byte() is a byte array. The conversions follow the
// automation runtime: numbers round half to even, a value outside the target range is an overflow
// (error 6) and a value that cannot be converted is a type mismatch (error 13).
class Variant
{
public:
    enum class Type { Empty, Missing, Null, Boolean, Byte, Integer, Long, Currency, Double, Date, String, Bytes };

    Variant() = default;
    Variant(bool value) : m_value(value) {}
    Variant(std::uint8_t value) : m_value(value) {}
    Variant(std::int16_t value) : m_value(value) {}
    Variant(std::int32_t value) : m_value(value) {}
    Variant(double value) : m_value(value) {}
    Variant(const char *text) : m_value(std::string(text)) {}
    Variant(std::string text) : m_value(std::move(text)) {}
    Variant(ByteArray bytes) : m_value(std::move(bytes)) {}

    // The value of an optional argument the caller left out.
    static Variant Missing();
    static Variant Null();
    // Currency is a 64-bit integer scaled by 10 000.
    static Variant FromCurrency(std::int64_t scaled);
    // Date is the automation date: days since 30 December 1899, the time as the fraction.
    static Variant FromDate(double days);

    Type GetType() const;
    bool IsEmpty() const { return GetType() == Type::Empty; }
    bool IsMissing() const { return GetType() == Type::Missing; }
    bool IsNumeric() const;
    // Passed and neither Missing, Null nor Empty.
    bool IsGiven() const;

    bool ToBool() const;
    std::uint8_t ToByte() const;
    std::int16_t ToInteger() const;
    std::int32_t ToLong() const;
    double ToDouble() const;
    // The scaled 64-bit value of a Currency conversion.
    std::int64_t ToCurrency() const;
    std::string ToString() const;
    // A byte array as it is; a text as its bytes; a Byte as one element; anything else is a mismatch.
    ByteArray ToBytes() const;

    // The stored value of one type, without conversion (the type must match).
    const std::string &StringValue() const;
    const ByteArray &BytesValue() const;

    // Same type and value, or two numbers of equal value.
    bool operator==(const Variant &other) const;

private:
    struct MissingTag
    {
        bool operator==(const MissingTag &) const = default;
    };
    struct NullTag
    {
        bool operator==(const NullTag &) const = default;
    };
    struct Currency
    {
        std::int64_t scaled;
        bool operator==(const Currency &) const = default;
    };
    struct Date
    {
        double days;
        bool operator==(const Date &) const = default;
    };

    std::variant<std::monostate, MissingTag, NullTag, bool, std::uint8_t, std::int16_t, std::int32_t, Currency,
                 double, Date, std::string, ByteArray>
        m_value;
};
