/*
 * Hands hand-made byte records straight to the decoder, without a station or a reply frame. The
 * number, time and date conversions are static and are tested on their own. decodePunch instead
 * writes its texts into the properties of the control given to the decoder, so the tests hold a
 * reference to those properties and look at them after each call.
 */
#include "components/kd_comm/KdPunchDecoder.h"
#include "tests/components/kd_comm/StationFixture.h"

namespace {

using PunchDecoder = StationFixture;

} // namespace

// In series 5 the first byte chooses the form. 0x3039 is 12345; a leading 2 puts the digit in
// front, giving 212345, while 0 and 1 add nothing. The letter codes 0x52 and 0x55 give R or U and
// five digits. A leading 7 reads all three bytes as one number: 7 * 65536 + 1 = 458753.
TEST(KdPunchDecoderNumbers, CardNumberTexts)
{
    struct Row
    {
        const char *name;
        int series;
        ByteArray bytes;
        const char *text;
    };
    const Row rows[] = {
        {"series 5, number series 1", 5, {0x01, 0x30, 0x39}, "12345"},
        {"series 5, number series 2", 5, {0x02, 0x30, 0x39}, "212345"},
        {"series 5, number series 0", 5, {0x00, 0x30, 0x39}, "12345"},
        {"series 5, R card", 5, {0x52, 0x04, 0xD2}, "R01234"},
        {"series 5, U card", 5, {0x55, 0x00, 0x07}, "U00007"},
        {"series 5, number series 7", 5, {0x07, 0x00, 0x01}, "458753"},
        {"series X ignores the series byte", 0, {0x0F, 0x1E, 0x84, 0x80}, "2000000"},
        {"series 6", 6, {0x00, 0x0F, 0x42, 0x40}, "1000000"},
        {"unknown series with a first byte", -1, {0x01, 0x0F, 0x42, 0x40}, "1000000"},
        {"unknown series as series 5", -1, {0x00, 0x52, 0x04, 0xD2}, "R01234"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(KdPunchDecoder::cardNoText(row.series, row.bytes), row.text) << row.name;
    // Two bytes and the top two bits of the third form the number: 0x0102 * 4 + 3 = 1035. An array
    // that is too short gives "0", and a value that is no byte array gives an empty text.
    EXPECT_EQ(KdPunchDecoder::aGibKdSNr(Variant(ByteArray{0x01, 0x02, 0xC0})), "1035");
    EXPECT_EQ(KdPunchDecoder::aGibKdSNr(Variant(ByteArray{0x01})), "0");
    EXPECT_EQ(KdPunchDecoder::aGibKdSNr(Variant("x")), "");
    // The low bits of the first byte count half days: 3 * 43200 + 16 = 129616. An empty time, EE
    // EE, gives 0xEEEEEE whatever that byte says.
    EXPECT_EQ(KdPunchDecoder::recordSeconds({0x03, 0x00, 0x10}), 129616);
    EXPECT_EQ(KdPunchDecoder::recordSeconds({0x03, 0xEE, 0xEE}), 15658734);
    EXPECT_EQ(KdPunchDecoder::recordDate({}, 1), "30.11.1999");
    // 0x35DE holds year 13 in four bits, then month 7, day 15 and a last bit for the half day.
    EXPECT_EQ(KdPunchDecoder::recordDate({0x35, 0xDE}, 1001), "15.07.2013");
}

TEST_F(PunchDecoder, CardRecordsOfEveryForm)
{
    const KdCommProperties &p = Control().Properties();
    KdPunchDecoder decoder(Control());
    // The record starts at index 1. In 0x04, bits 1 to 3 give day 2 and bit 0 the morning; 0x8CA0
    // is 36000 s, so 10:00:00. The tick text counts 1/256 s from the start of the week: (2 * 86400
    // + 36000) * 256 = 53452800.
    decoder.decodePunch(0, 1, 0xE1, {0, 0x04, 0x1F, 0x8C, 0xA0});
    EXPECT_EQ(p.KdC_PunchingCodeNumbers[1], "31");
    EXPECT_EQ(p.KdC_PunchingDaysOfWeek[1], "2");
    EXPECT_EQ(p.KdC_PunchingWeekCounters[1], "0");
    EXPECT_EQ(p.KdC_PunchingTimes[1], "10:00:00");
    EXPECT_EQ(p.KdC_PunchingTimesKD[1], "53452800");
    EXPECT_EQ(p.KdC_PunchingRecords[1], (ByteArray{0x04, 0x1F, 0x8C, 0xA0}));

    // The first record byte is 0x71: bit 0 marks the afternoon, bits 4 and 5 give week 3, and bit
    // 6 makes the code 256 + 5.
    decoder.decodePunch(0, 2, 0xE1, {0, 0x41 | 0x30, 0x05, 0x00, 0x10});
    EXPECT_EQ(p.KdC_PunchingCodeNumbers[2], "261") << "bit 6 of TD adds 256";
    EXPECT_EQ(p.KdC_PunchingWeekCounters[2], "3");
    EXPECT_EQ(p.KdC_PunchingTimes[2], "12:00:16") << "the afternoon half adds 12 hours";

    decoder.decodePunch(0, 3, 0xE1, {0, 0xEE, 0xEE, 0xEE, 0xEE});
    EXPECT_EQ(p.KdC_PunchingTimes[3], "");
    EXPECT_EQ(p.KdC_PunchingCodeNumbers[3], "");
    EXPECT_EQ(p.KdC_PunchingTimesKD[3], "0");

    decoder.decodePunch(2, KdPunchDecoder::FinishRecord, 0xE1, {0, 0x80, 0x80, 0x8C, 0xA0, 0x80});
    EXPECT_EQ(p.KdC_FinishTime, "10:00:00.500");
    EXPECT_EQ(p.KdC_FinishCodeNumber, "") << "the code byte held the sub-second value";
    EXPECT_EQ(p.KdC_FinishRecord, (ByteArray{0x80, 0x80, 0x8C, 0xA0}));
    // The record before this one must have set the finish fields, otherwise the kept tick text
    // could not be seen.
    decoder.decodePunch(2, KdPunchDecoder::FinishRecord, 0xE1, {0, 0xEE, 0xEE, 0xEE, 0xEE, 0});
    EXPECT_EQ(p.KdC_FinishTime, "");
    EXPECT_EQ(p.KdC_FinishTimeKD, std::to_string(36000 * 256 + 128)) << "an empty record keeps the tick text";

    decoder.decodePunch(1, KdPunchDecoder::StartRecord, 0xB1, {0, 0, 0, 0x8C, 0xA0, 0x01});
    EXPECT_EQ(p.KdC_StartTime, "10:00:00.050") << "1/20 s steps";
    EXPECT_EQ(p.KdC_StartCodeNumber, "") << "series-5 records carry no code";
    EXPECT_EQ(p.KdC_StartDayOfWeek, "");
    EXPECT_EQ(p.KdC_StartWeekCounter, "0");
}

TEST_F(PunchDecoder, DatedRecordsAndTheStationClock)
{
    const KdCommProperties &p = Control().Properties();
    KdPunchDecoder decoder(Control());
    // Code 45, station 1035, 15 July 2013 in the afternoon, 100 s after noon, 64/256 s.
    decoder.decodePunch(0, 1004, 0xEF, {45, 0x01, 0x02, 0xF5, 0xDF, 0x00, 0x64, 0x40});
    EXPECT_EQ(p.KdC_PunchingCodeNumbers[4], "45");
    EXPECT_EQ(p.KdC_PunchingKdS_IDs[4], "1035");
    EXPECT_EQ(p.KdC_PunchingDates[4], "15.07.2013");
    EXPECT_EQ(p.KdC_PunchingDaysOfWeek[4], "1");
    EXPECT_EQ(p.KdC_PunchingTimes[4], "12:01:40.250");
    EXPECT_EQ(p.KdC_PunchingRecords[4].size(), 8u);

    decoder.decodePunch(2, KdPunchDecoder::StationClock, 0xF7, {0x00, 0x04, 0x1F, 0x8C, 0xA0, 0x40});
    EXPECT_EQ(p.KdS_No, "31");
    EXPECT_EQ(p.KdS_DayOfWeek, "2");
    EXPECT_EQ(p.KdS_Time, "10:00:00.250");
    // Only its presence is checked, because the text changes with the day the test runs.
    EXPECT_FALSE(p.KdS_Date.empty()) << "an empty station date takes the PC's date";
    EXPECT_EQ(Control().State().lastSecondsText, "36000.2495");
}
