#pragma once

#include "platform/automation/Variant.h"

#include <QDate>

#include <cstdint>
#include <string>

// Byte, text and date conversions of the punch-station control. Texts are Windows-1252 bytes, so the
// character of code x is the byte x. Positions given as "start" are 1-based, as the control counts.
namespace KdConversions {

// The card-text character table: the card's code and the ANSI code of each pair.
struct CharacterPair
{
    std::uint8_t byDruck;
    std::uint8_t byAsc;
};
inline constexpr int TwoWayPairs = 9;
inline constexpr CharacterPair ConversionTable[] = {
    {0x8E, 0xC4}, {0x99, 0xD6}, {0x9A, 0xDC}, {0x84, 0xE4}, {0x94, 0xF6}, {0x81, 0xFC},
    {0x9E, 0xDF}, {0x82, 0xE9}, {0x8A, 0xE8}, {0x5B, 0xC4}, {0x5C, 0xD6}, {0x5D, 0xDC},
    {0x7B, 0xE4}, {0x7C, 0xF6}, {0x7D, 0xFC}, {0x7E, 0xDF}};

ByteArray toBytes(const Variant &value);
// The value as text; "" for a value without one.
std::string TextOf(const Variant &value);
ByteArray joinBytes(const ByteArray &first, const ByteArray &second);
ByteArray midBytes(const ByteArray &bytes, int start, int length = -1);
std::string bytesToText(const ByteArray &bytes, int start, int length = -1);
ByteArray padBytes(const ByteArray &bytes, std::size_t count);
ByteArray toCardCodePage(const ByteArray &bytes);
std::uint8_t setBit(int bit, std::uint8_t byte, bool flag);
std::string frameStationNo(const ByteArray &frame);

// True for a byte array (an empty one too) whose bytes are all 0xFF, all 0x00 or all 0xEE.
bool isNoPunch(const Variant &record);
bool isAllBytes(const Variant &record, std::uint8_t value);
// The two bytes as one decimal number, first byte high; "" for an empty pattern or another length.
std::string wordText(const ByteArray &bytes);

std::string ViewHex(const Variant &binary, const Variant &delimiter = Variant::Missing());
// The bytes as one unsigned big-endian number, as Currency; more than six bytes overflow.
Variant BinToNum(const Variant &value);
// count bytes of the number, most significant first; false when the number cannot be converted
// (then the bytes are all zero).
bool NumToBin(const Variant &number, std::uint8_t count, ByteArray &bytes);
std::string reConvertPrint(std::string text);
std::string ConvertPrint(std::string text);

// The calendar date of year, month and day where months and days out of range roll over into the
// neighbouring months and years.
QDate DateSerial(int year, int month, int day);
// A year of two digits: 0-29 are 2000-2029, 30-99 are 1930-1999; larger years stand as they are.
int FullYear(int year);
// Dates and times as the control writes them: "dd.MM.yyyy" and "hh:mm:ss".
std::string ShortDateText(const QDate &date);
std::string LongTimeText(const QTime &time);
std::string dateText(const ByteArray &bytes);

} // namespace KdConversions
