/*
 * Checks how replies from the station become the control's KdS properties. Some tests build a
 * frame and hand it straight to a KdReceiver, which needs no waiting; others send a command and
 * wait for the simulator's answer. Properties keep their values from one reply to the next, so the
 * order of the frames within a test matters, and the table tests feed a full block first to start
 * each row from the same state. The last tests follow commands that need several exchanges, such
 * as clearing a card or switching the protocol.
 */
#include "components/kd_comm/KdReceiver.h"
#include "tests/components/kd_comm/StationFixture.h"
#include "tools/kordane_station/Card6Model.h"
#include "tools/kordane_station/StationWire.h"

#include <algorithm>

#include <QLocale>

namespace {

// Takes int so that values above 0x7F can be written without a narrowing error in the braces; the
// cast keeps the low eight bits.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(static_cast<char>(value));
    return bytes;
}

// An extended system-data reply of station 31 for the block from address.
QByteArray SystemReply(int address, const QByteArray &block)
{
    // The station number takes two bytes here, 00 1F for 31, while the legacy reply below has room
    // for one.
    return StationWire::ExtendedReply(0x83, Bytes({0x00, 0x1F, address}) + block);
}

QByteArray LegacySystemReply(int address, const QByteArray &block)
{
    return StationWire::LegacyReply('s', Bytes({0x1F, address}) + block);
}

ByteArray ToBytes(const QByteArray &bytes)
{
    return ByteArray(bytes.begin(), bytes.end());
}

// Battery voltages are shown with the decimal sign of the system locale, so 3.05 is expected as
// 3,05 where that is a comma.
std::string Volt(const char *text)
{
    return QString(text).replace('.', QLocale::system().decimalPoint()).toStdString();
}

// The six protocol flags as one text, bit 7 first: ReadOutCard, OnlyPassword, Sprint4ms,
// CommProtocolActiv, AutoSend, ExtendedProtocol.
std::string Flags(const KdCommProperties &p)
{
    // A reply byte of 0x83, binary 1000 0011, gives "100011": bits 7, 1 and 0 are set, while bits
    // 6 and 5 have no place in the text.
    std::string flags;
    for (bool flag : {p.KdS_ReadOutCard, p.KdS_OnlyPassword, p.KdS_Sprint4ms, p.KdS_CommProtocolActiv,
                      p.KdS_AutoSend, p.KdS_ExtendedProtocol})
        flags += flag ? '1' : '0';
    return flags;
}

// Station data replies fed to a control hosted on an open port, as they come off the line.
class StationData : public StationFixture
{
protected:
    void SetUp() override
    {
        // The base class has to create the control before the station can be opened. The events
        // are emptied last, so that a test counts only what it caused itself.
        StationFixture::SetUp();
        ASSERT_EQ(OpenStation().ToLong(), -1);
        ClearEvents();
    }

    void Feed(const QByteArray &frame)
    {
        // Bypasses the port and the event loop: the whole frame is handled before this returns, so
        // the properties can be checked at once.
        KdReceiver(Control()).Receive(ByteArray(frame.begin(), frame.end()));
    }
    const KdCommProperties &P() { return Control().Properties(); }

    // The simulator's memory with every protocol flag set and operating mode 2, as one full reply.
    QByteArray FullBlock()
    {
        StationMemory memory;
        // 0x9F is binary 1001 1111, which sets bit 7 and bits 4 to 0, so Flags gives "111111". A
        // reply that clears a flag, or leaves all of them alone, can then be told apart.
        memory.SetByte(0x74, 0x9F);
        return SystemReply(0x00, memory.Configuration(0x00, 0x80));
    }
};

} // namespace

TEST_F(StationData, AFullBlockFillsEveryFieldThroughTheStation)
{
    // Filling 0x1234 bytes moves the last backup address to 4660, the value expected below.
    station.Memory().AppendBackup(QByteArray(0x1234, '\xEE'));
    Call(KdCommId::GetKdS_sdata_NewBoard);
    ASSERT_TRUE(WaitForReceive("83"));
    const KdCommProperties &p = P();
    EXPECT_EQ(p.KdS_OpMode, "2");
    EXPECT_EQ(p.KdS_ActTime, "01:30:00");
    EXPECT_EQ(p.KdS_BattDate, "15.06.2018");
    EXPECT_EQ(p.KdS_BattValue, "1400mAh 25% " + Volt("3.05") + "V");
    EXPECT_EQ(p.KdS_ID, "200000");
    EXPECT_EQ(p.KdS_ProductID, "15");
    EXPECT_EQ(p.KdS_Software, "590");
    EXPECT_FALSE(p.KdS_BackupFull_NewBoard);
    EXPECT_EQ(p.KdS_LastAdr, "4660");
    EXPECT_EQ(Flags(p), "000101");
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(StationData, FieldsAreTakenOnlyWhereTheBlockCoversThem)
{
    // One reply and the properties expected after it. Fields outside the reply's block are listed
    // with the value they had from the full block, except the battery text: it is built anew,
    // keeping the known capacity but showing percentage and voltage only if this reply carries
    // them.
    struct Row
    {
        const char *what;
        QByteArray frame;
        std::string opMode, actTime, battDate, battValue, id, software, lastAdr, flags;
    };
    const std::string fullValue = "1400mAh 25% " + Volt("3.05") + "V";
    // The blocks at 0x60 and 0x71 end just before a field, to test the bounds: the first stops one
    // byte short of the mode at 0x71, the second gives mode 5 but stops one short of the flags at
    // 0x74. The backup address is split into two pairs, 00 01 at 0x1C and 02 03 at 0x21, together
    // 0x00010203 or 66051. For the used battery, about 180 of 1400 mAh is nearly 12.9 percent and
    // is cut to 12.
    const Row rows[] = {
        {"0x74 alone", SystemReply(0x74, Bytes({0x83})), "2", "01:30:00", "15.06.2018", "1400mAh", "200000",
         "590", "0", "100011"},
        {"block ending at 0x70", SystemReply(0x60, QByteArray(17, '\x07')), "2", "01:30:00", "15.06.2018",
         "1400mAh", "200000", "590", "0", "111111"},
        {"block ending at 0x73", SystemReply(0x71, Bytes({0x05, 0x06, 0x07})), "5", "01:30:00", "15.06.2018",
         "1400mAh", "200000", "590", "0", "111111"},
        {"month 13 carries into the next year", SystemReply(0x15, Bytes({0x15, 0x0D, 0x01})), "2", "01:30:00",
         "01.01.2022", "1400mAh", "200000", "590", "0", "111111"},
        {"day 0 is the last day of the month before", SystemReply(0x15, Bytes({0x5F, 0x03, 0x00})), "2",
         "01:30:00", "28.02.1995", "1400mAh", "200000", "590", "0", "111111"},
        {"serial number and firmware",
         SystemReply(0x00, Bytes({0x00, 0x0F, 0x42, 0x40, 0x00, '5', '0', '1'})), "2", "01:30:00",
         "15.06.2018", "1400mAh", "1000000", "501", "0", "111111"},
        {"last backup address", SystemReply(0x1C, Bytes({0x00, 0x01, 0x50, 0x00, 0x00, 0x02, 0x03})), "2",
         "01:30:00", "15.06.2018", "1400mAh", "200000", "590", "66051", "111111"},
        {"used battery alone", SystemReply(0x34, Bytes({0x00, 0x09, 0xDD, 0x10})) /* 180 mAh: 12 % */, "2",
         "01:30:00", "15.06.2018", "1400mAh 12%", "200000", "590", "0", "111111"},
        {"voltage alone", SystemReply(0x50, Bytes({0x80, 0x00})), "2", "01:30:00", "15.06.2018",
         "1400mAh " + Volt("2.5") + "V", "200000", "590", "0", "111111"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // Puts back every field the row before may have changed; without it the expected values
        // would depend on the order of the rows.
        Feed(FullBlock());
        ASSERT_EQ(P().KdS_BattValue, "1400mAh 25% " + Volt("3.05") + "V");
        Feed(row.frame);
        const KdCommProperties &p = P();
        EXPECT_EQ(p.KdS_OpMode, row.opMode);
        EXPECT_EQ(p.KdS_ActTime, row.actTime);
        EXPECT_EQ(p.KdS_BattDate, row.battDate);
        EXPECT_EQ(p.KdS_BattValue, row.battValue);
        EXPECT_EQ(p.KdS_ID, row.id);
        EXPECT_EQ(p.KdS_Software, row.software);
        EXPECT_EQ(p.KdS_LastAdr, row.lastAdr);
        EXPECT_EQ(Flags(p), row.flags);
    }
    // Two frames were fed per row, and each raises one ReceiveComplete, also when its block covers
    // no complete field.
    EXPECT_EQ(ReceivedCodes(), std::vector<std::string>(2 * std::size(rows), "83"));
}

TEST_F(StationData, AMalformedReplyTakesNothingBeyondWhatItCarries)
{
    // The CRC of each frame matches what is sent; only the length byte or the block is wrong.
    const auto withLength = [](int length, const QByteArray &data) {
        // The length is written as given, not counted from the data, and the CRC is then taken
        // over code, length and data. The frame therefore passes the CRC check, and the length
        // alone is put to the test.
        QByteArray covered = Bytes({0x83, length}) + data;
        const std::uint16_t crc = StationWire::Crc(covered);
        return Bytes({0x02}) + covered + Bytes({crc >> 8, crc & 0xFF, 0x03});
    };
    struct Row
    {
        const char *what;
        QByteArray frame;
        std::string id, software;
    };
    // In the first row a length of 7 covers the station number, the address and four bytes, so the
    // serial number 7 is taken while the text 600 lies past the end and the firmware stays 590. A
    // length of 2 covers only the station number.
    const Row rows[] = {
        // The length byte announces the address and four bytes, eight follow: the firmware is outside.
        {"length byte shorter than the block",
         withLength(7, Bytes({0x00, 0x1F, 0x00, 0, 0, 0, 7, 0, '6', '0', '0'})), "7", "590"},
        {"length byte without a block", withLength(2, Bytes({0x00, 0x1F})), "200000", "590"},
        {"address only", SystemReply(0x00, {}), "200000", "590"},
        {"block at the end of the memory", SystemReply(0xFF, Bytes({0x01})), "200000", "590"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // The full block gives serial number 200000 and firmware 590, so a value that stays the
        // same shows that the malformed reply wrote nothing there.
        Feed(FullBlock());
        Feed(row.frame);
        EXPECT_EQ(P().KdS_ID, row.id);
        EXPECT_EQ(P().KdS_Software, row.software);
        EXPECT_EQ(P().KdS_OpMode, "2");
        EXPECT_EQ(Flags(P()), "111111");
    }
}

TEST_F(StationData, LegacyBlocksFillTheirFields)
{
    StationMemory memory;
    // Legacy blocks are 14 bytes long, and what such a block means depends on its address: the
    // tests below use 0xD0, 0x10, 0x30 and 0x00.
    Feed(LegacySystemReply(0xD0, memory.Configuration(0xD0, 14)));
    EXPECT_EQ(P().KdS_OpMode, "2");
    EXPECT_EQ(P().KdS_ActTime, "01:30:00") << "the difference of the two clock records";
    EXPECT_EQ(Flags(P()), "000101");
    Feed(LegacySystemReply(0x10, memory.Configuration(0x10, 14)));
    EXPECT_EQ(P().KdS_BattDate, "15.06.2018");
    EXPECT_EQ(P().KdS_BattValue, "1400mAh");
    Feed(LegacySystemReply(0x30, memory.Configuration(0x30, 14)));
    EXPECT_EQ(P().KdS_BattValue, "1400mAh 25%");
    Feed(LegacySystemReply(0x00, memory.Configuration(0x00, 14)));
    EXPECT_EQ(P().KdS_ID, "200000") << "firmware 5xx: a four-byte serial number";
    // 200000 is 0x00030D40, stored high byte first. Read as two bytes, only 0x0003 remains, hence
    // the 3 below.
    memory.SetFirmware("401");
    Feed(LegacySystemReply(0x00, memory.Configuration(0x00, 14)));
    EXPECT_EQ(P().KdS_ID, "3") << "older firmware: two bytes";

    memory.Write(0xD8, Bytes({0xFF, 0xFF, 0xFF}));
    Feed(LegacySystemReply(0xD0, memory.Configuration(0xD0, 14)));
    EXPECT_EQ(P().KdS_ActTime, "") << "an unset clock record gives no active time";

    // 13 and 15 bytes are the lengths next to the valid 14. The longer block starts with 0x09, so
    // the serial number would change if it were read.
    Feed(LegacySystemReply(0xD0, memory.Configuration(0xD0, 13)));
    Feed(LegacySystemReply(0x00, Bytes({0x09, 0, 0, 0, 0, '5', '9', '0', 0, 0, 0, 0, 0, 0, 0})));
    EXPECT_EQ(P().KdS_ID, "3") << "an 's' of another length sets nothing";
    // Eight frames were fed, and those with a wrong length complete as well, though they set
    // nothing.
    EXPECT_EQ(ReceivedCodes(), std::vector<std::string>(8, "73"));
}

TEST_F(StationData, BackupRepliesDecodeTheRecordInTheLayoutOfTheFirmware)
{
    const auto backupReply = [](const QByteArray &record) {
        return StationWire::ExtendedReply(0x81, Bytes({0x00, 0x1F, 0x00, 0x01, 0x00}) + record);
    };
    // A newer record: card 123456, 15.03.2024 (a Friday) 13:00:00 and 128/256 s.
    const QByteArray dated = Bytes({0x01, 0xE2, 0x40, 0x60, 0xDF, 0x0E, 0x10, 0x80});
    // An older six-byte record: card 12345, Tuesday 10:00:00.
    const QByteArray older = Bytes({0x30, 0x39, 0x8C, 0xA0, 0x04, 0x01});
    // The next address is the reply's start address 256 plus the length of the record: 264 after
    // eight bytes, 262 after six.
    struct Row
    {
        const char *firmware;
        QByteArray record;
        std::string card, date, time, ticks, dayOfWeek, nextAddress;
    };
    // In the third row the number is 01 E2 with series byte 0E, so 14 * 65536 + 482 = 917986. 40
    // 60 is 16480 seconds, and DF adds the afternoon and day 7, which gives 16:34:40. The 10 is
    // 16/256 of a second, cut to .062.
    const Row rows[] = {
        {"", dated, "123456", "15.03.2024", "13:00:00.500", "122572928", "5", "264"},
        {"590", dated, "123456", "15.03.2024", "13:00:00.500", "122572928", "5", "264"},
        // The same bytes read as an older station keeps them: the card's series byte last, TD before it.
        {"501", dated, "917986", "", "16:34:40.062", "170106896", "7", "264"},
        {"501", older, "12345", "", "10:00:00.000", "53452800", "2", "262"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.firmware) + " " + row.record.toHex().toStdString());
        // An empty firmware feeds nothing, so that row runs with what opening the station left. It
        // has to come first, because a firmware once read stays in force for the following rows.
        if (*row.firmware)
            Feed(SystemReply(0x05, QByteArray(row.firmware)));
        Feed(backupReply(row.record));
        const KdCommProperties &p = P();
        EXPECT_EQ(p.KdS_BackUp, ToBytes(Bytes({0x00, 0x01, 0x00}) + row.record));
        EXPECT_EQ(p.KdS_NextAdr, row.nextAddress);
        EXPECT_EQ(p.KdS_PunchingCodeNumber, "31");
        EXPECT_EQ(p.KdS_PunchingCardID, row.card);
        EXPECT_EQ(p.KdS_PunchingDate, row.date);
        EXPECT_EQ(p.KdS_PunchingTime, row.time);
        EXPECT_EQ(p.KdS_PunchingTimeKD, row.ticks);
        EXPECT_EQ(p.KdS_PunchingDayOfWeek, row.dayOfWeek);
    }

    // Below the shortest reply: nothing read, and a host that continues from the next address skips nothing.
    Feed(StationWire::ExtendedReply(0x81, Bytes({0x00, 0x1F, 0x00, 0x02, 0x00})));
    // The reply names address 0x200, or 512, but the next address stays at the 262 of the last
    // good record.
    EXPECT_TRUE(P().KdS_BackUp.empty());
    EXPECT_EQ(P().KdS_NextAdr, "262");
    // More than one record: the bytes and the next address, no record decoded.
    Feed(backupReply(QByteArray(16, '\x11')));
    // 19 is the three address bytes plus the 16 of data, and 272 is 256 + 16. The punching time is
    // still that of the last decoded record.
    EXPECT_EQ(P().KdS_BackUp.size(), 19u);
    EXPECT_EQ(P().KdS_NextAdr, "272");
    EXPECT_EQ(P().KdS_PunchingTime, "10:00:00.000");
}

TEST_F(StationData, AHostReadsTheBackupMemoryFromTheNextAddress)
{
    QByteArray memory;
    for (int index = 0; index < 40; ++index)
        memory.append(static_cast<char>(index));
    station.Memory().AppendBackup(memory);
    ByteArray read;
    std::int32_t address = 0;
    // Three requests of 16 bytes read 48, eight more than were stored, so the last one runs past
    // the written part.
    for (int request = 0; request < 3; ++request) {
        Call(KdCommId::GetKdS_BackUp_NewBoard, {Variant(address), Variant(std::int16_t{16})});
        ASSERT_TRUE(WaitForReceive("81"));
        // The first three bytes of KdS_BackUp are the address the station sent back, not memory,
        // and are left out.
        read.insert(read.end(), P().KdS_BackUp.begin() + 3, P().KdS_BackUp.end());
        address = std::stoi(P().KdS_NextAdr);
    }
    EXPECT_EQ(address, 48);
    EXPECT_EQ(ByteArray(read.begin(), read.begin() + 40), ByteArray(memory.begin(), memory.end()));
    EXPECT_EQ(ByteArray(read.begin() + 40, read.end()), ByteArray(8, 0xFF)) << "memory never written";

    // An answer without data must leave the next address at 48, so that a host reading on asks for
    // the same place again.
    station.ShortenNextDataReply(0);
    Call(KdCommId::GetKdS_BackUp_NewBoard, {Variant(address), Variant(std::int16_t{16})});
    ASSERT_TRUE(WaitForReceive("81"));
    EXPECT_TRUE(P().KdS_BackUp.empty());
    EXPECT_EQ(P().KdS_NextAdr, "48");
}

TEST_F(StationData, ClearingACardAsksTheFirmwareFirst)
{
    struct Row
    {
        const char *firmware;
        bool cleared;
    };
    // The two firmware versions lie on either side of the limit named in the error text, 555.
    for (const Row &row : {Row{"501", false}, Row{"590", true}}) {
        SCOPED_TRACE(row.firmware);
        auto card = std::make_shared<Card6Model>(123456);
        card->punches = {{31, {36000, 1, 0, 0, {}}}};
        station.Memory().SetFirmware(row.firmware);
        station.InsertCard(card);
        // Waits for the card to be reported before the events are emptied; otherwise its E6 could
        // appear among the codes compared below.
        ASSERT_TRUE(WaitForReceive("E6"));
        ClearEvents();
        // The clear command goes unanswered; the system data that follows carries the firmware.
        station.StaySilent(1);
        Call(KdCommId::Clear_KdCard_NewBoard);
        Settle();
        // Commands before this point belong to the unanswered clear. The copy made below therefore
        // holds only the request for system data and what the control sends on its own after the
        // reply.
        const std::size_t sent = station.CommandCodes().size();
        Call(KdCommId::GetKdS_sdata_NewBoard);
        ASSERT_TRUE(WaitForReceive(row.cleared ? "E0" : "83"));
        Settle();
        const std::vector<std::uint8_t> after(station.CommandCodes().begin() + static_cast<long>(sent),
                                              station.CommandCodes().end());
        if (row.cleared) {
            // The test asked for 0x83 only. The 0xE0 follows by itself, because the pending clear
            // goes on as soon as the firmware is known to be new enough.
            EXPECT_EQ(after, (std::vector<std::uint8_t>{0x83, 0xE0}));
            EXPECT_EQ(ReceivedCodes(), std::vector<std::string>{"E0"}) << "the system data does not complete";
            EXPECT_TRUE(Errors().empty());
            EXPECT_EQ(Control().State().opCode, 0);
            EXPECT_TRUE(card->punches.empty());
        } else {
            EXPECT_EQ(after, std::vector<std::uint8_t>{0x83});
            EXPECT_EQ(ReceivedCodes(), std::vector<std::string>{"83"});
            EXPECT_EQ(Errors(), std::vector<std::string>{"010 noClearCard SW555+"});
            EXPECT_EQ(card->punches.size(), 1u);
        }
        // The card has to be gone, and its E7 received, before the next row inserts another.
        station.RemoveCard();
        ASSERT_TRUE(WaitForReceive("E7"));
    }
}

TEST_F(StationData, TheProtocolSwitchWritesBitZeroBack)
{
    struct Row
    {
        const char *what;
        bool extendedBefore;
        int set;
        int naks;
        bool extendedAfter;
        std::vector<std::string> codes, errors;
    };
    // Each switch reads the flag byte with 0x83 and writes it back with 0x82. One NAK is made good
    // by repeating the write; after three the control gives up with error 001 and no 82 completes.
    const Row rows[] = {
        {"off", true, set_no, 0, false, {"83", "82"}, {}},
        {"on", false, set_yes, 0, true, {"83", "82"}, {}},
        {"off, one NAK to the write", true, set_no, 1, false, {"83", "82"}, {}},
        {"on, the write refused", false, set_yes, 3, false, {"83"}, {"001 NAK!"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // Sets the opposite of what the row asks for, so that the state afterwards shows whether
        // the write took effect.
        station.SetExtended(row.extendedBefore);
        station.NakCommand(0x82, row.naks);
        ClearEvents();
        Call(KdCommId::SetKdS_ExtendedProtocol_NewBoard, {Variant(row.set)});
        // The result is not looked at, since the comparisons below say more when something is
        // absent. The pause after it leaves time for a surplus event to arrive.
        WaitFor([&] {
            return ReceivedCodes().size() == row.codes.size() && Errors().size() == row.errors.size();
        });
        Settle(150);
        EXPECT_EQ(ReceivedCodes(), row.codes);
        EXPECT_EQ(Errors(), row.errors);
        EXPECT_EQ(station.Extended(), row.extendedAfter);
        EXPECT_EQ(station.Memory().ExtendedProtocol(), row.extendedAfter);
        // After a refused write only the station's own state is compared, not the property of the
        // control.
        if (row.errors.empty()) {
            EXPECT_EQ(P().KdS_ExtendedProtocol, row.extendedAfter);
        }
        const auto writes = std::count(station.CommandCodes().begin(), station.CommandCodes().end(), 0x82);
        // A lower bound, because nothing in this loop empties the command list between rows. One
        // NAK calls for at least two writes, the refused one and its repeat; three NAKs call for
        // at least three.
        EXPECT_GE(writes, row.naks + (row.naks < 3 ? 1 : 0));
    }
}

TEST_F(StationData, OldCommandsAskTheLegacyProtocolBlock)
{
    host.SetProperty(KdCommId::Use_OldStation_Commands, Variant(true));
    Call(KdCommId::GetKdS_CPC);
    ASSERT_TRUE(WaitForReceive("73"));
    // 's' is 0x73, the code awaited above, and shows that the legacy command was sent although the
    // station knows the extended protocol.
    EXPECT_EQ(station.CommandCodes().back(), 's');
    EXPECT_EQ(P().KdS_OpMode, "2");
    EXPECT_EQ(P().KdS_ActTime, "01:30:00");
    EXPECT_EQ(Flags(P()), "000101");

    // Changes the stored mode and then cuts the reply to 13 bytes: the 2 expected below is the
    // value kept from the reply before.
    station.Memory().SetByte(0x71, 5);
    station.ShortenNextDataReply(13);
    Call(KdCommId::GetKdS_CPC);
    ASSERT_TRUE(WaitForReceive("73"));
    EXPECT_EQ(P().KdS_OpMode, "2") << "a short 's' reply sets nothing";
}
