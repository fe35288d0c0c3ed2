#include "platform/automation/Variant.h"

#include "platform/automation/AutomationError.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Currency is an integer count of ten-thousandths: 12345 stands for 1.2345.
constexpr double CurrencyScale = 10000.0;

[[noreturn]] void ThrowTypeMismatch()
{
    throw AutomationError(AutomationError::TypeMismatch, "Type mismatch");
}

[[noreturn]] void ThrowOverflow()
{
    throw AutomationError(AutomationError::Overflow, "Overflow");
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
double RoundHalfEven(double value)
{
    return std::nearbyint(value);
}

std::string Trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Parses the whole text as a number, independent of the locale: " 12.5 " gives 12.5, while "12x",
// "1,5" and blank text are type mismatches.
double NumberOfText(const std::string &text)
{
    const std::string trimmed = Trimmed(text);
    if (trimmed.empty())
        ThrowTypeMismatch();
    // from_chars accepts no leading plus sign, so it is skipped here.
    std::size_t start = trimmed[0] == '+' ? 1 : 0;
    double value = 0;
    const auto [end, error] = std::from_chars(trimmed.data() + start, trimmed.data() + trimmed.size(), value);
    if (error != std::errc() || end != trimmed.data() + trimmed.size())
        ThrowTypeMismatch();
    return value;
}

// Rounds before checking: for a byte, 255.4 becomes 255 and fits, while 255.5 becomes 256 and
// overflows.
template <typename Integer> Integer RangeChecked(double value)
{
    const double rounded = RoundHalfEven(value);
    // NaN needs its own test because both range comparisons are false for it.
    if (std::isnan(rounded) || rounded < static_cast<double>(std::numeric_limits<Integer>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<Integer>::max()))
        ThrowOverflow();
    return static_cast<Integer>(rounded);
}

// Whole numbers below 1e15 in size are written as plain integers, so 3.0 gives "3". Others take
// the shortest form that reads back as the same double, such as "0.1".
std::string NumberText(double value)
{
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

} // namespace

Variant Variant::Missing()
{
    Variant value;
    value.m_value = MissingTag{};
    return value;
}

Variant Variant::Null()
{
    Variant value;
    value.m_value = NullTag{};
    return value;
}

Variant Variant::FromCurrency(std::int64_t scaled)
{
    Variant value;
    value.m_value = Currency{scaled};
    return value;
}

Variant Variant::FromDate(double days)
{
    Variant value;
    value.m_value = Date{days};
    return value;
}

// The cast relies on Type listing its values in the same order as the alternatives of m_value;
// reordering one without the other would mislabel every value.
Variant::Type Variant::GetType() const
{
    return static_cast<Type>(m_value.index());
}

bool Variant::IsNumeric() const
{
    switch (GetType()) {
    case Type::Boolean:
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
    case Type::Currency:
    case Type::Double:
    case Type::Date:
        return true;
    default:
        return false;
    }
}

bool Variant::IsGiven() const
{
    const Type type = GetType();
    return type != Type::Missing && type != Type::Null && type != Type::Empty;
}

// The base of the numeric conversions. Empty counts as 0 and True as -1, so ToInteger gives -1 for
// True, while ToByte overflows on it.
double Variant::ToDouble() const
{
    switch (GetType()) {
    case Type::Empty:
        return 0;
    case Type::Boolean:
        return std::get<bool>(m_value) ? -1 : 0;
    case Type::Byte:
        return std::get<std::uint8_t>(m_value);
    case Type::Integer:
        return std::get<std::int16_t>(m_value);
    case Type::Long:
        return std::get<std::int32_t>(m_value);
    case Type::Currency:
        return static_cast<double>(std::get<Currency>(m_value).scaled) / CurrencyScale;
    case Type::Double:
        return std::get<double>(m_value);
    case Type::Date:
        return std::get<Date>(m_value).days;
    case Type::String:
        return NumberOfText(std::get<std::string>(m_value));
    // Missing, Null and Bytes end here.
    default:
        ThrowTypeMismatch();
    }
}

bool Variant::ToBool() const
{
    if (GetType() == Type::Boolean)
        return std::get<bool>(m_value);
    if (GetType() == Type::String) {
        // Three spellings of each word are recognised. Other text falls through to the number
        // test: "2" is true, "0" is false, "yes" is a type mismatch.
        const std::string text = Trimmed(std::get<std::string>(m_value));
        if (text == "True" || text == "true" || text == "TRUE")
            return true;
        if (text == "False" || text == "false" || text == "FALSE")
            return false;
    }
    return ToDouble() != 0;
}

std::uint8_t Variant::ToByte() const
{
    return RangeChecked<std::uint8_t>(ToDouble());
}

std::int16_t Variant::ToInteger() const
{
    return RangeChecked<std::int16_t>(ToDouble());
}

std::int32_t Variant::ToLong() const
{
    return RangeChecked<std::int32_t>(ToDouble());
}

std::int64_t Variant::ToCurrency() const
{
    // Returned directly because a double cannot hold every 64-bit integer exactly.
    if (GetType() == Type::Currency)
        return std::get<Currency>(m_value).scaled;
    // Scaled before rounding, which keeps four decimals: 1.5 gives 15000.
    return RangeChecked<std::int64_t>(ToDouble() * CurrencyScale);
}

// A date is written as its day number, not as a calendar date. Missing, Null and Bytes are type
// mismatches.
std::string Variant::ToString() const
{
    switch (GetType()) {
    case Type::Empty:
        return {};
    case Type::Boolean:
        return std::get<bool>(m_value) ? "True" : "False";
    case Type::String:
        return std::get<std::string>(m_value);
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
    case Type::Currency:
    case Type::Double:
    case Type::Date:
        return NumberText(ToDouble());
    default:
        ThrowTypeMismatch();
    }
}

// Text gives its bytes unchanged and a Byte an array of one; the wider numeric types are type
// mismatches.
ByteArray Variant::ToBytes() const
{
    switch (GetType()) {
    case Type::Bytes:
        return std::get<ByteArray>(m_value);
    case Type::String: {
        const std::string &text = std::get<std::string>(m_value);
        return ByteArray(text.begin(), text.end());
    }
    case Type::Byte:
        return ByteArray{std::get<std::uint8_t>(m_value)};
    default:
        ThrowTypeMismatch();
    }
}

// The reference points into this variant, so it lasts only until the variant is changed or
// destroyed.
const std::string &Variant::StringValue() const
{
    if (GetType() != Type::String)
        ThrowTypeMismatch();
    return std::get<std::string>(m_value);
}

const ByteArray &Variant::BytesValue() const
{
    if (GetType() != Type::Bytes)
        ThrowTypeMismatch();
    return std::get<ByteArray>(m_value);
}

// Numbers compare by value across types, so True equals an Integer -1. Otherwise type and content
// must both match: the text "1" differs from a Long 1, and Empty differs from 0.
bool Variant::operator==(const Variant &other) const
{
    if (IsNumeric() && other.IsNumeric())
        return ToDouble() == other.ToDouble();
    return m_value == other.m_value;
}
