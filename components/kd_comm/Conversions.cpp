/*
 * Converts between the variants, raw bytes, texts and dates that the station code passes around.
 * Most functions are independent and keep no state; midBytes is the base of the slicing, and
 * ConversionTable drives the three character conversions. Input that does not fit usually gives an
 * empty result, while BinToNum throws on overflow and NumToBin reports failure by its return
 * value.
 */
#include "components/kd_comm/Conversions.h"

#include "platform/automation/AutomationError.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace KdConversions {

namespace {

// Two to the 31st power, itself excluded: 2147483647 is the largest whole number NumToBin accepts.
constexpr double LargestConvertible = 2147483648.0;
constexpr int LongestExactNumber = 6;

void ReplaceAll(std::string &text, char from, char to)
{
    std::replace(text.begin(), text.end(), from, to);
}

char CharacterOf(std::uint8_t code)
{
    return static_cast<char>(code);
}

// Returns -1 at the first byte that is not an ASCII digit. The range is not checked here, so the
// caller must know that first + count lies within the bytes.
int DigitsValue(const ByteArray &bytes, int first, int count)
{
    int value = 0;
    for (int index = first; index < first + count; ++index) {
        const std::uint8_t byte = bytes[static_cast<std::size_t>(index)];
        if (byte < '0' || byte > '9')
            return -1;
        value = value * 10 + (byte - '0');
    }
    return value;
}

} // namespace

ByteArray toBytes(const Variant &value)
{
    switch (value.GetType()) {
    case Variant::Type::Bytes:
    case Variant::Type::String:
    case Variant::Type::Byte:
        return value.ToBytes();
    default:
        return {};
    }
}

std::string TextOf(const Variant &value)
{
    // A value that has no text form raises an error in the conversion, which becomes an empty text
    // here.
    try {
        return value.ToString();
    } catch (const AutomationError &) {
        return {};
    }
}

ByteArray joinBytes(const ByteArray &first, const ByteArray &second)
{
    ByteArray joined = first;
    joined.insert(joined.end(), second.begin(), second.end());
    return joined;
}

ByteArray midBytes(const ByteArray &bytes, int start, int length)
{
    // A start before 1 or past the end gives an empty array. A negative length takes all the rest,
    // and a length that is too large is cut: from five bytes, start 4 and length 10 give the last
    // two.
    if (start < 1 || static_cast<std::size_t>(start) > bytes.size())
        return {};
    const std::size_t first = static_cast<std::size_t>(start) - 1;
    const std::size_t available = bytes.size() - first;
    const std::size_t count = length < 0 ? available : std::min<std::size_t>(available, static_cast<std::size_t>(length));
    return ByteArray(bytes.begin() + static_cast<std::ptrdiff_t>(first),
                     bytes.begin() + static_cast<std::ptrdiff_t>(first + count));
}

std::string bytesToText(const ByteArray &bytes, int start, int length)
{
    const ByteArray part = midBytes(bytes, start, length);
    return std::string(part.begin(), part.end());
}

ByteArray padBytes(const ByteArray &bytes, std::size_t count)
{
    // The result has exactly count bytes: longer input is cut at the end, shorter input is filled
    // with spaces.
    ByteArray padded(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(count, bytes.size())));
    padded.resize(count, 0x20);
    return padded;
}

ByteArray toCardCodePage(const ByteArray &bytes)
{
    ByteArray converted = bytes;
    for (std::uint8_t &byte : converted)
        for (int pair = 0; pair < TwoWayPairs; ++pair)
            if (byte == ConversionTable[pair].byAsc) {
                byte = ConversionTable[pair].byDruck;
                break;
            }
    return converted;
}

std::uint8_t setBit(int bit, std::uint8_t byte, bool flag)
{
    // Bit 0 is the lowest: setting bit 3 of 0x00 gives 0x08, and clearing it again gives 0x00.
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    return flag ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
}

std::string frameStationNo(const ByteArray &frame)
{
    if (frame.empty())
        return {};
    // The frame begins at its code, which decides where the number stands. The extended form has
    // ten bits in bytes 2 and 3, so 0x01 and 0x05 give 261; the other form has one byte at index
    // 1. A frame too short for its form gives an empty text.
    const bool extended = frame[0] >= 0x80 && frame[0] != 0xC4;
    if (extended)
        return frame.size() < 4 ? std::string() : std::to_string((frame[2] & 0x03) * 256 + frame[3]);
    return frame.size() < 2 ? std::string() : std::to_string(frame[1]);
}

bool isAllBytes(const Variant &record, std::uint8_t value)
{
    if (record.GetType() != Variant::Type::Bytes)
        return false;
    const ByteArray &bytes = record.BytesValue();
    return std::all_of(bytes.begin(), bytes.end(), [value](std::uint8_t byte) { return byte == value; });
}

bool isNoPunch(const Variant &record)
{
    return isAllBytes(record, 0xFF) || isAllBytes(record, 0x00) || isAllBytes(record, 0xEE);
}

std::string wordText(const ByteArray &bytes)
{
    if (bytes.size() != 2 || isNoPunch(Variant(bytes)))
        return {};
    // The bytes 0x01 and 0x2C give "300".
    return std::to_string(bytes[0] * 256 + bytes[1]);
}

std::string ViewHex(const Variant &binary, const Variant &delimiter)
{
    if (binary.GetType() != Variant::Type::Bytes && binary.GetType() != Variant::Type::String)
        return {};
    const std::string separator = delimiter.IsMissing() ? std::string("-") : delimiter.ToString();
    const ByteArray bytes = binary.ToBytes();
    std::string text;
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        // Two hex digits and the terminating zero. The separator goes between bytes, so 0x02 and
        // 0x1F give "02-1F" by default.
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", bytes[index]);
        if (index > 0)
            text += separator;
        text += digits;
    }
    return text;
}

Variant BinToNum(const Variant &value)
{
    const ByteArray bytes = toBytes(value);
    if (bytes.size() > LongestExactNumber)
        throw AutomationError(AutomationError::Overflow, "Overflow");
    std::int64_t number = 0;
    for (std::uint8_t byte : bytes)
        number = number * 256 + byte;
    // Currency counts in ten-thousandths, hence the factor. Six bytes reach about 2.8e14, which
    // still fits 64 bits after scaling; seven would not, which is why the length is limited above.
    return Variant::FromCurrency(number * 10000);
}

bool NumToBin(const Variant &number, std::uint8_t count, ByteArray &bytes)
{
    // Zeroed first, so that each failing return leaves count zero bytes behind.
    bytes.assign(count, 0);
    double value = 0;
    try {
        value = number.ToDouble();
    } catch (const AutomationError &) {
        // Where the variant refuses the conversion, the leading number of its text is taken, and 0
        // when there is none.
        value = std::atof(number.ToString().c_str());
    }
    // A number with more than four decimals is refused: 1.23456 rounds to 1.2346, which differs
    // from the value.
    const double fourDecimals = std::nearbyint(value * 10000.0) / 10000.0;
    if (fourDecimals != value || value < 0 || value >= LargestConvertible)
        return false;
    // Up to four decimals are accepted but rounded to a whole number, in the default rounding mode
    // with halves going to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    auto whole = static_cast<std::int64_t>(std::nearbyint(value));
    for (int index = count - 1; index >= 0; --index) {
        bytes[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(whole % 256);
        whole /= 256;
    }
    return true;
}

// The three loops together cover all sixteen pairs, so both card codes of a letter return to one
// ANSI code: 0x8E and 0x5B each give 0xC4. It is therefore no exact inverse of ConvertPrint for a
// text that held 0x5B itself.
std::string reConvertPrint(std::string text)
{
    for (int pair = 0; pair < 7; ++pair)
        ReplaceAll(text, CharacterOf(ConversionTable[pair].byDruck), CharacterOf(ConversionTable[pair].byAsc));
    for (int pair = TwoWayPairs; pair < 16; ++pair)
        ReplaceAll(text, CharacterOf(ConversionTable[pair].byDruck), CharacterOf(ConversionTable[pair].byAsc));
    for (int pair = 7; pair < TwoWayPairs; ++pair)
        ReplaceAll(text, CharacterOf(ConversionTable[pair].byDruck), CharacterOf(ConversionTable[pair].byAsc));
    return text;
}

std::string ConvertPrint(std::string text)
{
    for (int pair = 0; pair < TwoWayPairs; ++pair)
        ReplaceAll(text, CharacterOf(ConversionTable[pair].byAsc), CharacterOf(ConversionTable[pair].byDruck));
    return text;
}

QDate DateSerial(int year, int month, int day)
{
    // Counting from the first of January keeps addMonths from shortening a day at a month's end;
    // the days are added last. 30 February 2023 becomes 2 March, and month 0 is December of the
    // year before.
    return QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
}

int FullYear(int year)
{
    if (year < 30)
        return 2000 + year;
    if (year < 100)
        return 1900 + year;
    return year;
}

std::string ShortDateText(const QDate &date)
{
    return date.toString("dd.MM.yyyy").toStdString();
}

std::string LongTimeText(const QTime &time)
{
    return time.toString("hh:mm:ss").toStdString();
}

std::string dateText(const ByteArray &bytes)
{
    // Filler bytes mean that no date is stored; an empty array passes this test as well.
    if (isAllBytes(Variant(bytes), 0xFE) || isAllBytes(Variant(bytes), 0x20))
        return {};
    // Three bytes are binary year, month and day: 24, 3, 5 give "05.03.2024". Eight bytes are
    // ASCII digits, as in "20240305".
    if (bytes.size() == 3)
        return ShortDateText(DateSerial(FullYear(bytes[0]), bytes[1], bytes[2]));
    if (bytes.size() != 8)
        return {};
    const int year = DigitsValue(bytes, 0, 4);
    const int month = DigitsValue(bytes, 4, 2);
    const int day = DigitsValue(bytes, 6, 2);
    // Also catches the -1 that DigitsValue returns for a part with a character other than a digit.
    if (year < 100 || month < 0 || day < 0)
        return {};
    return ShortDateText(DateSerial(year, month, day));
}

} // namespace KdConversions
