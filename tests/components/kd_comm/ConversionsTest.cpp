/*
 * Checks the conversion functions against literal values: hex text, big-endian numbers, card text
 * characters, byte-list helpers and dates. The tests need neither a control nor a station and
 * share no state, so their order does not matter. Several rows pin the result for unusable input,
 * which is an empty text or zero bytes rather than an exception.
 */
#include "components/kd_comm/Conversions.h"

#include <gtest/gtest.h>

using namespace KdConversions;

TEST(Conversions, HexViewOfBytesAndTexts)
{
    EXPECT_EQ(ViewHex(Variant(ByteArray{0x02, 0xF0})), "02-F0");
    EXPECT_EQ(ViewHex(Variant(ByteArray{0x02, 0xF0}), Variant("")), "02F0");
    EXPECT_EQ(ViewHex(Variant("AB")), "41-42");
    EXPECT_EQ(ViewHex(Variant(ByteArray{})), "");
    EXPECT_EQ(ViewHex(Variant(std::int32_t{5})), "");
}

TEST(Conversions, BigEndianNumbers)
{
    EXPECT_EQ(BinToNum(Variant(ByteArray{0x01, 0x00})).ToDouble(), 256);
    EXPECT_EQ(BinToNum(Variant(ByteArray{0xFF, 0xFF, 0xFF, 0xFF})).ToDouble(), 4294967295.0);
    EXPECT_EQ(BinToNum(Variant(ByteArray{})).ToDouble(), 0);
    ByteArray bytes;
    // 74565 is 0x012345, so three bytes hold it exactly, highest byte first.
    EXPECT_TRUE(NumToBin(Variant(74565), 3, bytes));
    EXPECT_EQ(bytes, (ByteArray{0x01, 0x23, 0x45}));
    EXPECT_TRUE(NumToBin(Variant(300), 1, bytes));
    EXPECT_EQ(bytes, ByteArray{0x2C}) << "the higher byte is dropped";
    EXPECT_TRUE(NumToBin(Variant("123"), 2, bytes)) << "a numeric text counts as its value";
    EXPECT_EQ(bytes, (ByteArray{0x00, 0x7B}));
    // 2147483648 is one above the largest signed 32-bit value. It is refused although four bytes
    // could hold it, and the output becomes four zero bytes instead of keeping 00 7B.
    EXPECT_FALSE(NumToBin(Variant(2147483648.0), 4, bytes));
    EXPECT_EQ(bytes, ByteArray(4, 0));
    EXPECT_FALSE(NumToBin(Variant(-1), 2, bytes)) << "negative numbers are refused";
}

TEST(Conversions, CardTextCharacters)
{
    EXPECT_EQ(reConvertPrint("M[ller"), "M\xC4ller");
    // The literals are split because a hex escape takes in every hex digit that follows, so the b
    // of "ber" would become part of the number.
    EXPECT_EQ(reConvertPrint("\x81" "ber"), "\xFC" "ber");
    EXPECT_EQ(ConvertPrint("Gr\xFC\xDF" "e"), "Gr\x81\x9E" "e");
    const std::string twoWay = "Abc\xC4\xD6\xDC\xE4\xF6\xFC\xDF\xE9\xE8";
    EXPECT_EQ(reConvertPrint(ConvertPrint(twoWay)), twoWay);
    EXPECT_EQ(toCardCodePage({0xE9, 0x41}), (ByteArray{0x82, 0x41}));
}

TEST(Conversions, ByteListHelpers)
{
    EXPECT_EQ(padBytes({0x41, 0x42}, 4), (ByteArray{0x41, 0x42, 0x20, 0x20}));
    EXPECT_EQ(padBytes({0x41, 0x42, 0x43, 0x44, 0x45}, 4), (ByteArray{0x41, 0x42, 0x43, 0x44}));
    EXPECT_EQ(midBytes({1, 2, 3, 4}, 2, 2), (ByteArray{2, 3}));
    EXPECT_EQ(midBytes({1, 2, 3, 4}, 3), (ByteArray{3, 4}));
    EXPECT_EQ(midBytes({1, 2}, 5), ByteArray{});
    EXPECT_EQ(bytesToText({0x41, 0x00, 0x42}, 1), std::string("A\0B", 3)) << "nothing is trimmed";
    EXPECT_EQ(setBit(0, 0x82, true), 0x83);
    EXPECT_EQ(setBit(7, 0x82, false), 0x02);
    EXPECT_EQ(wordText({0x01, 0x02}), "258");
    EXPECT_EQ(wordText({0xFF, 0xFF}), "");
    EXPECT_EQ(wordText({0x01}), "");
    EXPECT_TRUE(isNoPunch(Variant(ByteArray{})));
    EXPECT_TRUE(isNoPunch(Variant(ByteArray{0xEE, 0xEE})));
    EXPECT_FALSE(isNoPunch(Variant(ByteArray{0xEE, 0xFF})));
    EXPECT_FALSE(isNoPunch(Variant("")));
    // In the 0xE5 frame a length byte precedes the two-byte number, 0x01 * 256 + 0x1F = 287. In
    // the legacy 0x70 frame one number byte follows the code, 0x1F = 31.
    EXPECT_EQ(frameStationNo({0xE5, 0x06, 0x01, 0x1F}), "287");
    EXPECT_EQ(frameStationNo({0x70, 0x1F, 0x4D}), "31");
}

TEST(Conversions, DateTexts)
{
    // The bytes are years since 2000, month and day: 0x1A = 26, 0x0C = 12, 0x14 = 20.
    EXPECT_EQ(dateText({0x1A, 0x0C, 0x14}), "20.12.2026");
    EXPECT_EQ(dateText({0xFE, 0xFE, 0xFE}), "");
    EXPECT_EQ(dateText({0x20, 0x20, 0x20}), "");
    EXPECT_EQ(dateText({'1', '9', '8', '4', '0', '2', '2', '9'}), "29.02.1984");
    EXPECT_EQ(dateText({'1', '9', '8', '4'}), "");
    EXPECT_EQ(dateText({0x15, 0x0D, 0x01}), "01.01.2022") << "month 13 rolls into the next year";
}
