/*
 * Sends finished reply frames down the line without a command having asked for them, and checks
 * which properties each reply code fills. StationWire adds the framing, so the tests list only the
 * data bytes. Two results are looked at separately: the decoded properties and the receive event,
 * because a reply can fill properties without completing, or complete without being decoded.
 */
#include "tests/components/kd_comm/StationFixture.h"
#include "tools/kordane_station/StationWire.h"

namespace {

constexpr DispId KdC_SeriesCardX = 0x68030061;
constexpr DispId KdC_TriggerPunchRecord = 0x68030014;
constexpr DispId KdC_TriggerPunchTime = 0x68030013;
constexpr DispId KdC_TriggerPunchTimeKD = 0x68030012;
constexpr DispId KdC_TriggerPunchCodeNumber = 0x68030011;
constexpr DispId KdC_TriggerPunchDayOfWeek = 0x68030010;
constexpr DispId KdC_TriggerPunchMem = 0x6803000E;

// Takes plain integers because a braced list of char would refuse values above 0x7F, such as 0x8C,
// where char is signed.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(static_cast<char>(value));
    return bytes;
}

// Replies a station sends on its own, fed to the control as they come off the line.
class ReplyDispatch : public StationFixture
{
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        ASSERT_EQ(OpenStation().ToLong(), -1);
        ClearEvents();
    }

    // Settling instead of waiting for an event also suits replies that raise none. The control has
    // handled the frame by the time this returns.
    void Receive(const QByteArray &frame)
    {
        station.SendRaw(frame);
        Settle();
    }
};

} // namespace

TEST_F(ReplyDispatch, AnExtendedTransmittedPunchFillsTheTriggerPunch)
{
    // Station 287 (CN1 1, CN0 0x1F), card 0 01 30 39, Tuesday 10:00:00, backup address 256.
    const QByteArray data =
        Bytes({0x01, 0x1F, 0x00, 0x01, 0x30, 0x39, 0x04, 0x8C, 0xA0, 0x00, 0x00, 0x01, 0x00});
    Receive(StationWire::ExtendedReply(0xD3, data));
    EXPECT_EQ(ReceivedCodes(), std::vector<std::string>{"D3"});
    EXPECT_EQ(Text(KdCommId::KdC_No), "12345");
    EXPECT_EQ(Text(KdCommId::KdS_No), "287");
    EXPECT_EQ(Text(KdC_TriggerPunchCodeNumber), "287") << "the high code byte counts in the extended punch";
    EXPECT_EQ(Text(KdC_TriggerPunchTime), "10:00:00");
    EXPECT_EQ(Text(KdC_TriggerPunchTimeKD), "53452800");
    EXPECT_EQ(Text(KdC_TriggerPunchDayOfWeek), "2");
    // The last three data bytes, 00 01 00, are one number with the highest byte first.
    EXPECT_EQ(Text(KdC_TriggerPunchMem), "256");
    // The stored record is the 13 data bytes alone, without reply code, length or checksum.
    EXPECT_EQ(host.GetProperty(KdC_TriggerPunchRecord).ToBytes(), ByteArray(data.begin(), data.end()));
}

// The first punch yields card number 0: its code, station and time are still written, but no
// receive event follows. The second has a card number and completes, which shows that the first
// did not block the receiver.
TEST_F(ReplyDispatch, ALegacyPunchWithoutCardNumberDoesNotComplete)
{
    // TD 0x41: afternoon, bit 8 of the code; CN 5; 3600 s after noon.
    Receive(StationWire::LegacyReply('T', Bytes({0x41, 0x05, 0x00, 0x01, 0x30, 0x00, 0x0E, 0x10, 0x00, 0x00, 0x00})));
    EXPECT_TRUE(ReceivedCodes().empty());
    EXPECT_EQ(Text(KdCommId::KdC_No), "0");
    // Bit 6 of 0x41 adds 256 to the code 5.
    EXPECT_EQ(Text(KdC_TriggerPunchCodeNumber), "261");
    EXPECT_EQ(Text(KdCommId::KdS_No), "261") << "the station is the control the punch names";
    // 0x0E10 is 3600 s, and bit 0 of 0x41 adds the 12 hours.
    EXPECT_EQ(Text(KdC_TriggerPunchTime), "13:00:00");
    EXPECT_EQ(Text(KdC_TriggerPunchMem), "");

    Receive(StationWire::LegacyReply('S', Bytes({0x04, 0x1F, 0x01, 0x30, 0x39, 0x00, 0x8C, 0xA0, 0x00, 0x00, 0x00})));
    // Completion names the reply code in hex, and 0x53 is the letter S.
    EXPECT_EQ(ReceivedCodes(), std::vector<std::string>{"53"});
    EXPECT_EQ(Text(KdCommId::KdC_No), "12345");
    EXPECT_EQ(Text(KdC_TriggerPunchCodeNumber), "31");
    EXPECT_EQ(Text(KdC_TriggerPunchTime), "10:00:00");
}

// A reply shorter than its decoding needs still raises the receive event, but writes no property.
// The limit counts more than the data: a legacy reply also stores its code, so 10 bytes become 11,
// and an extended one stores four more, so 124 become 128. An 'S' reply with 11 data bytes is
// decoded in the test above; here it has one fewer.
TEST_F(ReplyDispatch, RepliesTooShortForTheirRowCompleteUndecoded)
{
    struct Row
    {
        const char *name;
        QByteArray frame;
        const char *code;
    };
    const Row rows[] = {
        {"'S' with 11 stored bytes", StationWire::LegacyReply('S', QByteArray(10, '\x41')), "53"},
        {"'w' with 7 stored bytes", StationWire::LegacyReply('w', QByteArray(6, '\x41')), "77"},
        {"B1 with 128 stored bytes", StationWire::ExtendedReply(0xB1, QByteArray(124, '\x41')), "B1"},
        {"E1 with 128 stored bytes", StationWire::ExtendedReply(0xE1, QByteArray(124, '\x41')), "E1"},
    };
    for (const Row &row : rows) {
        // Events add up over the rows, while each row expects exactly one code.
        ClearEvents();
        Receive(row.frame);
        EXPECT_EQ(ReceivedCodes(), std::vector<std::string>{row.code}) << row.name;
        EXPECT_TRUE(Errors().empty()) << row.name;
        EXPECT_EQ(Text(KdC_TriggerPunchTime), "") << row.name;
        EXPECT_EQ(Text(KdCommId::KdS_Time), "") << row.name;
        EXPECT_EQ(Text(KdCommId::KdC_No), "") << row.name;
    }
}

// A card insertion starts afresh: it empties the command queue and wipes the previous card's data
// before storing the new number. Both are filled beforehand so that the clearing can be seen.
TEST_F(ReplyDispatch, ACardInsertedClearsTheQueueAndTheCardProperties)
{
    // Card outputs refuse a put at run time, so the old card's data is planted in design mode.
    host.SetUserMode(false);
    host.SetProperty(KdCommId::KdC_SurName, Variant("Virtanen"));
    host.SetProperty(KdCommId::KdC_PunchingTimes, Variant("10:00:00"), {Variant(std::int16_t{3})});
    host.SetUserMode(true);
    Call(KdCommId::makeCommandArray,
         {Variant(std::int16_t{2}), Variant(std::uint8_t{0xE2}), Variant(std::uint8_t{0}), Variant(std::uint8_t{1})});
    // Must hold before the reply arrives, or an empty queue afterwards would prove nothing.
    ASSERT_EQ(Control().State().QueueTop(), 2);

    // Series 15, card 0D 90 38.
    Receive(StationWire::ExtendedReply(0xE8, Bytes({0x00, 0x1F, 0x0F, 0x0D, 0x90, 0x38})));
    EXPECT_EQ(ReceivedCodes(), std::vector<std::string>{"E8"});
    EXPECT_EQ(Control().State().QueueTop(), 0);
    EXPECT_EQ(Text(KdCommId::KdC_SurName), "");
    EXPECT_EQ(Text(KdCommId::KdC_PunchingTimes, {Variant(std::int16_t{3})}), "");
    EXPECT_EQ(Text(KdCommId::KdC_No), "888888");
    EXPECT_EQ(Text(KdC_SeriesCardX), "15");

    // Removing the card clears the series text but leaves the card number readable.
    Receive(StationWire::ExtendedReply(0xE7, Bytes({0x00, 0x1F, 0x0F, 0x0D, 0x90, 0x38})));
    EXPECT_EQ(ReceivedCodes(), (std::vector<std::string>{"E8", "E7"}));
    EXPECT_EQ(Text(KdC_SeriesCardX), "");
    EXPECT_EQ(Text(KdCommId::KdC_No), "888888") << "a first byte other than 0 gives the 24-bit number";
}
