/*
 * Drives the hosted control's commands against the simulated station and checks both ends of the
 * line. What the control sends is read from its state right after a call, or from the station's
 * transcript once the frame has arrived there. What comes back is awaited as a ReceiveComplete
 * event that carries the code in hexadecimal. Refused arguments show up as an Error event with a
 * result of 0, or as an AutomationError.
 */
#include "platform/automation/AutomationError.h"
#include "tests/components/kd_comm/StationFixture.h"

namespace {

class StationCommands : public StationFixture
{
protected:
    // The last command the station received, as code and data in hexadecimal.
    std::string LastCommand() const
    {
        // Runs from the newest entry back and stops at the first one sent by the PC; the four
        // characters of the prefix are cut off. With no such entry the result is an empty text.
        for (auto entry = station.Transcript().rbegin(); entry != station.Transcript().rend(); ++entry)
            if (entry->rfind("PC> ", 0) == 0)
                return entry->substr(4);
        return {};
    }
    const ByteArray &LastFrame() { return Control().State().lastFrame; }
};

} // namespace

TEST_F(StationCommands, TheFormFollowsTheProbeAndTheHostsChoice)
{
    // Opened by hand instead of through OpenStation, so that Initialize has not run: the command
    // then goes out in the short form, without a length byte or CRC.
    Control().Port().SetCommPort(StationPort);
    Control().PutPortOpen(true);
    Call(KdCommId::GetTime);
    EXPECT_EQ(LastFrame(), (ByteArray{0xFF, 0x02, 0x77, 0x03})) << "legacy before Initialize";
    Control().PutPortOpen(false);
    OpenStation();
    Call(KdCommId::GetTime);
    // The long form has a length byte, 0 here because there is no data, and two CRC bytes, which
    // for F7 00 come out as F7 00 again.
    EXPECT_EQ(LastFrame(), (ByteArray{0xFF, 0x02, 0xF7, 0x00, 0xF7, 0x00, 0x03}));
    host.SetProperty(KdCommId::Use_OldStation_Commands, Variant(true));
    Call(KdCommId::GetTime);
    EXPECT_EQ(LastFrame(), (ByteArray{0xFF, 0x02, 0x77, 0x03}));
}

TEST_F(StationCommands, SystemDataAndBackupRequests)
{
    OpenStation();
    Call(KdCommId::GetKdS_LastAdr_NewBoard);
    // The two data bytes are the start address 0x1C and the count 7; 74 06 is the CRC.
    EXPECT_EQ(LastFrame(), (ByteArray{0xFF, 0x02, 0x83, 0x02, 0x1C, 0x07, 0x74, 0x06, 0x03}));
    Call(KdCommId::GetKdS_BackUp_NewBoard, {Variant(0x12345), Variant(std::uint8_t{8})});
    // Compares from the code up to the count and leaves the CRC out. The address 0x12345 travels
    // as three bytes, high byte first: 01 23 45.
    EXPECT_EQ(ByteArray(LastFrame().begin() + 2, LastFrame().begin() + 8), (ByteArray{0x81, 0x04, 0x01, 0x23, 0x45, 0x08}));
    Call(KdCommId::SetKdS_ExtendedProtocol_NewBoard, {Variant(5)});
    EXPECT_EQ(Control().State().opCode, 14);
    Call(KdCommId::SetKdS_ExtendedProtocol_NewBoard, {Variant(set_yes)});
    EXPECT_EQ(Control().State().opCode, 13);
    Call(KdCommId::GetKdS_No_NewBoard);
    EXPECT_EQ(LastFrame(), (ByteArray{0xFF, 0x02, 0x83, 0x02, 0x00, 0x04, 0xBC, 0x0F, 0x03}));
}

TEST_F(StationCommands, ModeClockAndBeepReplies)
{
    OpenStation();
    ClearEvents();
    Call(KdCommId::SetModeRemote);
    ASSERT_TRUE(WaitForReceive("F0"));
    EXPECT_EQ(Text(KdCommId::KdS_Mode), "S");
    Call(KdCommId::GetMode);
    ASSERT_TRUE(WaitForReceive("F1"));
    Call(KdCommId::SetModeDirect);
    ASSERT_TRUE(WaitForReceive("F0"));
    EXPECT_EQ(station.Mode(), 'M');
    // Starts the clock far enough off that the bound of 300 below can only be met if SetTime
    // really moved it.
    station.SetClockOffset(-5000);
    Call(KdCommId::SetTime);
    ASSERT_TRUE(WaitForReceive("F6"));
    EXPECT_LT(std::abs(station.ClockOffset()), 300) << "the station's clock now follows the PC";
    EXPECT_FALSE(Text(KdCommId::KdS_Time).empty());
    Call(KdCommId::BeepIfStationReady, {Variant(2)});
    ASSERT_TRUE(WaitForReceive("F9"));
    EXPECT_EQ(station.StationBeeps(), 2);
}

TEST_F(StationCommands, ALegacyStationGetsNoStationBeep)
{
    station.SetExtended(false);
    OpenStation();
    // The count is taken after opening, so that commands sent while opening are not mistaken for a
    // beep.
    const std::size_t commands = station.CommandCodes().size();
    Call(KdCommId::BeepIfStationReady, {Variant(2)});
    Settle();
    EXPECT_EQ(station.CommandCodes().size(), commands);
    // 256 is the first count that no longer fits into one byte.
    EXPECT_THROW(Call(KdCommId::BeepIfStationReady, {Variant(256)}), AutomationError);
}

TEST_F(StationCommands, DefinedTimesAreCheckedAndSentWithoutSubSecond)
{
    OpenStation();
    ClearEvents();
    // 2026 is no leap year, so 30 February rolls over to 2 March. The call is refused with 0, and
    // the error text shows the rolled date.
    EXPECT_EQ(Call(KdCommId::SetDefinedTime, {Variant(2026), Variant(2), Variant(30), Variant(10), Variant(0), Variant(0)})
                  .ToLong(),
              0);
    EXPECT_EQ(Errors(), std::vector<std::string>{"013 SetDefinedTime 02.03.2026 10:00:00"});
    EXPECT_EQ(Call(KdCommId::SetDefinedTime, {Variant(2026), Variant(12), Variant(20), Variant(13), Variant(0), Variant(0)})
                  .ToLong(),
              -1);
    // 1A 0C 14 is 26-12-20. The next byte is 01 for the afternoon of a Sunday, and 0E 10 is 3600,
    // the seconds since noon. No sub-second byte follows.
    EXPECT_TRUE(WaitFor([&] { return LastCommand() == "F6 1A 0C 14 01 0E 10"; })) << LastCommand();
    Call(KdCommId::SetDefinedTime, {Variant(2026), Variant(12), Variant(20), Variant(12), Variant(0), Variant(0)});
    // Noon still counts in the morning half: the half-day bit stays 0 and the seconds are 43200,
    // or A8 C0.
    EXPECT_TRUE(WaitFor([&] { return LastCommand() == "F6 1A 0C 14 00 A8 C0"; })) << LastCommand();
    ClearEvents();
    EXPECT_EQ(Call(KdCommId::SetDefinedTime, {Variant(2026), Variant(12), Variant(20), Variant(24), Variant(30), Variant(0)})
                  .ToLong(),
              0);
    EXPECT_EQ(Errors(), std::vector<std::string>{"013 SetDefinedTime 20.12.2026 00:30:00"})
        << "the time text is the time of day the numbers roll over to";
}

TEST_F(StationCommands, ClearingCardDataKeepsTheWeekCounters)
{
    host.SetUserMode(false);
    host.SetProperty(KdCommId::KdC_No, Variant("1"));
    host.SetProperty(0x68030023, Variant("2"));
    host.SetProperty(0x68030024, Variant("3"));
    host.SetProperty(KdCommId::KdC_PunchingTimes, Variant("x"), {Variant(std::int16_t{0})});
    // Indexes 0 and 192 are both filled, to show that the clearing reaches 192 but starts above 0.
    host.SetProperty(KdCommId::KdC_PunchingTimes, Variant("x"), {Variant(std::int16_t{192})});
    Call(KdCommId::Clear_CardData);
    EXPECT_EQ(Text(KdCommId::KdC_No), "");
    EXPECT_EQ(Text(0x68030023), "2") << "KdC_FinishWeekCounter keeps its value";
    EXPECT_EQ(Text(0x68030024), "") << "KdC_FinishDayOfWeek is emptied";
    EXPECT_EQ(Text(KdCommId::KdC_PunchingTimes, {Variant(std::int16_t{0})}), "x") << "index 0 is not touched";
    EXPECT_EQ(Text(KdCommId::KdC_PunchingTimes, {Variant(std::int16_t{192})}), "");
}
