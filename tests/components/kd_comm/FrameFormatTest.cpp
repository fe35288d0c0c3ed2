/*
 * Pins the bytes of command frames and their CRC. Extended commands get a length byte and a CRC
 * and carry their data unchanged, while legacy commands get neither and mark control characters
 * with an escape byte. The command code alone decides between the two forms.
 */
#include "components/kd_comm/FrameFormat.h"
#include "platform/automation/AutomationError.h"

#include <gtest/gtest.h>

namespace {

struct CrcCase
{
    const char *name;
    ByteArray input;
    std::uint16_t crc;
};

struct FrameCase
{
    const char *name;
    ByteArray command;
    ByteArray frame;
};

} // namespace

TEST(FrameFormat, CrcOfTheWorkedValues)
{
    // Fewer than two bytes give zero, and exactly two are returned as they stand, high byte first.
    // The named commands include the length byte after the code, as the CRC covers it too.
    const CrcCase cases[] = {
        {"empty", {}, 0x0000},
        {"one byte", {0x61}, 0x0000},
        {"ab returned unchanged", {0x61, 0x62}, 0x6162},
        {"abc odd count pads the last byte", {0x61, 0x62, 0x63}, 0xA449},
        {"abcd even count ends with a zero word", {0x61, 0x62, 0x63, 0x64}, 0x58E7},
        {"set mode", {0xF0, 0x01, 0x4D}, 0x6D0A},
        {"system data", {0x83, 0x02, 0x00, 0x04}, 0xBC0F},
        {"series-6 block 8", {0xE1, 0x01, 0x08}, 0x4E0A},
    };
    for (const CrcCase &row : cases)
        EXPECT_EQ(FrameFormat::calcCRC(row.input), row.crc) << row.name;
    EXPECT_EQ(FrameFormat::calcCRC(std::string("abcd")), 0x58E7) << "a text gives the CRC of its bytes";
}

TEST(FrameFormat, FramesAsTheProgramSendsThem)
{
    // An extended frame is FF 02, code, data length, data, CRC high byte first, 03. For F7 the CRC
    // input is F7 00, just two bytes, so the CRC repeats them. In a legacy frame each data byte
    // below 0x20 gets 0x10 in front: 0x1F is escaped, 0x20 is not.
    const FrameCase cases[] = {
        {"extended get-time", {0xF7}, {0xFF, 0x02, 0xF7, 0x00, 0xF7, 0x00, 0x03}},
        {"extended set-mode", {0xF0, 0x4D}, {0xFF, 0x02, 0xF0, 0x01, 0x4D, 0x6D, 0x0A, 0x03}},
        {"extended system data", {0x83, 0x00, 0x04}, {0xFF, 0x02, 0x83, 0x02, 0x00, 0x04, 0xBC, 0x0F, 0x03}},
        {"extended block 8", {0xE1, 0x08}, {0xFF, 0x02, 0xE1, 0x01, 0x08, 0x4E, 0x0A, 0x03}},
        {"legacy get-time", {0x77}, {0xFF, 0x02, 0x77, 0x03}},
        {"legacy set-mode", {0x70, 0x4D}, {0xFF, 0x02, 0x70, 0x4D, 0x03}},
        {"legacy block 8 escaped", {0x61, 0x08}, {0xFF, 0x02, 0x61, 0x10, 0x08, 0x03}},
        {"legacy DLE STX and 1F escaped, 20 not", {0x61, 0x10, 0x02, 0x1F, 0x20},
         {0xFF, 0x02, 0x61, 0x10, 0x10, 0x10, 0x02, 0x10, 0x1F, 0x20, 0x03}},
        {"C4 is legacy", {0xC4, 0x01}, {0xFF, 0x02, 0xC4, 0x10, 0x01, 0x03}},
    };
    for (const FrameCase &row : cases)
        EXPECT_EQ(FrameFormat::makeSendArray(row.command), row.frame) << row.name;
}

TEST(FrameFormat, ExtendedCodesAndUnescapedData)
{
    for (std::uint8_t code : {0x80, 0xC3, 0xC5, 0xFF})
        EXPECT_TRUE(FrameFormat::isExtendedCode(code)) << int(code);
    for (std::uint8_t code : {0x7F, 0xC4, 0x00})
        EXPECT_FALSE(FrameFormat::isExtendedCode(code)) << int(code);
    const ByteArray frame = FrameFormat::makeSendArray({0x81, 0x03, 0x10});
    // Index 4 is the first data byte, behind FF, 02, the code and the length. The length tells a
    // reader where the data ends, so no escape is needed.
    EXPECT_EQ(frame[4], 0x03) << "an ETX among extended data is sent as it is";
    EXPECT_EQ(frame[5], 0x10);
}

TEST(FrameFormat, TheLongestCommandIsFramedAndALongerOneRefused)
{
    ByteArray longest(255, 0x41);
    longest[0] = 0x81;
    const ByteArray frame = FrameFormat::makeSendArray(longest);
    // 255 bytes are one code and 254 data bytes. The frame adds seven to the data: FF, 02, code,
    // length, two CRC bytes and 03.
    EXPECT_EQ(frame[3], 254);
    EXPECT_EQ(frame.size(), 254u + 7u);
    longest.push_back(0x41);
    try {
        FrameFormat::makeSendArray(longest);
        FAIL() << "256 bytes must be refused";
    } catch (const AutomationError &error) {
        EXPECT_EQ(error.Number(), AutomationError::Overflow);
    }
}
