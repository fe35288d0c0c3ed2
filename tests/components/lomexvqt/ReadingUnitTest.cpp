/*
 * Sends badge frames from a simulated reading unit and checks the lines that the control raises as
 * events and writes to its log. SetUp leaves the port open in full data mode, so a test can call
 * Read straight away. Positive checks wait for a number of lines and pick them apart with Fields;
 * checks that nothing arrives use Settle first, to give a wrong line time to show.
 */
#include "components/lomexvqt/VqtErrorRecord.h"
#include "components/lomexvqt/VqtLog.h"
#include "tests/components/lomexvqt/VqtFixture.h"
#include "tools/lomex_units/ReadingUnit.h"

namespace {

class ReadingUnitReceiver : public VqtFixture
{
protected:
    void SetUp() override
    {
        VqtFixture::SetUp();
        ASSERT_TRUE(unit.IsOpen());
        CreateControl(unit.DevicePath());
        ASSERT_EQ(Start(READUNIT), 1);
    }

    void Read(std::int64_t number) { unit.ReadBadge(ReadingUnit::TypicalBadge(number)); }

    ReadingUnit unit;
};

} // namespace

TEST_F(ReadingUnitReceiver, ABadgeInOneBurstBecomesOneCardLineInTheLogAndTheEvent)
{
    Read(12345);
    ASSERT_TRUE(WaitForLines(1));
    const std::string line = Lines().front();
    const std::vector<std::string> fields = Fields(line);
    ASSERT_EQ(fields.size(), 110u);
    EXPECT_EQ(fields[0], "\"X\"");
    // The same number appears twice: quoted with six digits here, and with five digits in field 6.
    EXPECT_EQ(fields[3], "\"012345\"");
    EXPECT_EQ(fields[6], "12345");
    EXPECT_EQ(fields[7], "0002");
    EXPECT_EQ(fields[8], "0001");
    EXPECT_EQ(fields[9] + "," + fields[10], "000,00100") << "the start record";
    EXPECT_EQ(fields[11] + "," + fields[12], "031,00212");
    EXPECT_EQ(fields[15] + "," + fields[16], "033,00332");
    EXPECT_EQ(fields[17], "000");
    EXPECT_EQ(LogLines(), std::vector<std::string>{line});
    EXPECT_EQ(Control().Face().Text1(), "12345");
    EXPECT_FALSE(Control().Face().Text2().empty());
}

TEST_F(ReadingUnitReceiver, ABadgeArrivingByteByByteIsReadTheSame)
{
    unit.Line().SetChunking(1, 1);
    Read(12345);
    // Chunked sending takes longer, hence 8000 ms instead of the default 3000.
    ASSERT_TRUE(WaitForLines(1, 8000));
    EXPECT_EQ(Fields(Lines().front())[3], "\"012345\"");
    unit.Line().SetChunking(7, 2);
    Read(54321);
    ASSERT_TRUE(WaitForLines(2, 8000));
    EXPECT_EQ(Fields(Lines().back())[6], "54321");
}

TEST_F(ReadingUnitReceiver, ABadgeReadTwiceInARowIsReportedOnceUntilAnotherOrAStart)
{
    Read(12345);
    ASSERT_TRUE(WaitForLines(1));
    Read(12345);
    // No further line is expected, so there is no condition to wait for; a fixed pause lets a
    // wrong one arrive.
    Settle(150);
    EXPECT_EQ(Lines().size(), 1u);
    Read(777);
    ASSERT_TRUE(WaitForLines(2));
    // Only the directly preceding badge is compared, so 12345 counts again once 777 has come
    // between.
    Read(12345);
    ASSERT_TRUE(WaitForLines(3));
    Call(VqtId::StopComm);
    ASSERT_EQ(Call(VqtId::StartComm).ToInteger(), 1);
    Read(12345);
    ASSERT_TRUE(WaitForLines(4)) << "StartComm forgets the last badge";
}

TEST_F(ReadingUnitReceiver, BadgeNumbersOfZeroOrAboveSixDigitsGiveNoLine)
{
    // The accepted range is 1 to 999999. The good badge at the end tests the upper bound and also
    // shows that the rejected frames did not stop the receiver.
    Read(1000000);
    Read(0);
    Settle(200);
    EXPECT_TRUE(events.empty());
    Read(999999);
    ASSERT_TRUE(WaitForLines(1));
    EXPECT_EQ(Fields(Lines().front())[6], "999999");
}

TEST_F(ReadingUnitReceiver, BadgeNumberModeRaisesTheNumberAloneAndLogsFourEmptyTexts)
{
    // The port is stopped first because a unit or mode change does not reach an open port. The
    // simulated unit has to be switched to the short frames as well.
    Call(VqtId::StopComm);
    unit.SetBadgeNumberOnly(true);
    ASSERT_EQ(Start(READUNIT, BADGE), 1);
    Read(4711);
    // This mode raises GetNextBadgeNo, which Lines() leaves out, so the test looks at events
    // directly.
    ASSERT_TRUE(WaitFor([&] { return !events.empty(); }));
    EXPECT_EQ(events.front().id, VqtId::GetNextBadgeNo);
    EXPECT_EQ(events.front().text, "4711");
    ASSERT_EQ(LogLines().size(), 1u);
    const std::vector<std::string> fields = Fields(LogLines().front());
    // Four empty quoted texts joined together make eight quote characters. The logged number is
    // padded to "04711", while the event carries "4711".
    EXPECT_EQ(fields[0] + fields[1] + fields[2] + fields[3], "\"\"\"\"\"\"\"\"");
    EXPECT_EQ(fields[6], "04711");
}

TEST_F(ReadingUnitReceiver, JunkAndSplitFramesLeaveTheNextGoodFrameReadable)
{
    unit.Line().SendRaw("xyz\x01");
    Settle();
    Read(101);
    ASSERT_TRUE(WaitForLines(1));
    unit.Line().SplitNextFrame(60);
    Read(102);
    ASSERT_TRUE(WaitForLines(2));
    unit.Line().SendRaw(QByteArray(40, '\x7E'));
    Settle();
    Read(103);
    ASSERT_TRUE(WaitForLines(3));
    // The three literals join into one string, so this checks all three numbers and their order.
    EXPECT_EQ(Fields(Lines()[0])[6] + Fields(Lines()[1])[6] + Fields(Lines()[2])[6], "00101" "00102" "00103");
}

TEST_F(ReadingUnitReceiver, AFrameCutShortAtAnEvenLengthIsReplacedByTheNextStartMark)
{
    const QByteArray frame = LomexWire::ReadingUnitFrame(ReadingUnit::TypicalBadge(55), true);
    // Badge 55 stops after 100 bytes and badge 56 follows. The first line must be 56, so the
    // partial frame is dropped rather than completed with the new bytes.
    unit.Line().SendRaw(frame.left(100));
    Settle();
    Read(56);
    ASSERT_TRUE(WaitForLines(1));
    EXPECT_EQ(Fields(Lines().front())[6], "00056");
}

TEST_F(ReadingUnitReceiver, ALineClosedMidFrameBreaksNothingAndANewLineIsReadAfterARestart)
{
    unit.Line().CloseInNextFrame();
    Read(201);
    Settle(300);
    EXPECT_TRUE(events.empty());
    Call(VqtId::StopComm);
    ReadingUnit second;
    // Replaces the control and its timers. The events list is kept, but it was just found empty,
    // so the first line must come from the second unit.
    CreateControl(second.DevicePath());
    ASSERT_EQ(Start(READUNIT), 1);
    second.ReadBadge(ReadingUnit::TypicalBadge(202));
    ASSERT_TRUE(WaitForLines(1));
    EXPECT_EQ(Fields(Lines().front())[6], "00202");
}

TEST_F(ReadingUnitReceiver, NothingIsEverSentToTheReadingUnit)
{
    EXPECT_FALSE(Timers().Armed(VqtTimerSource::RTTimer));
    EXPECT_FALSE(Timers().Armed(VqtTimerSource::CheckTimer));
    EXPECT_FALSE(Timers().Armed(VqtTimerSource::PollTimer));
    Read(12);
    ASSERT_TRUE(WaitForLines(1));
    Settle();
    EXPECT_TRUE(unit.ReceivedFromPc().isEmpty());
}

TEST_F(ReadingUnitReceiver, AnUnwritableLogFileRecordsErrorOneAndTheLineStillReachesTheHost)
{
    // The folder "missing" does not exist, so the log cannot be created there. The new path
    // applies to the next line although the port is already open.
    const std::string unwritable = folder.filePath("missing/VQREAD5.LOG").toStdString();
    Put(VqtId::LogFile, Variant(unwritable));
    Read(4242);
    ASSERT_TRUE(WaitForLines(1));
    EXPECT_EQ(Fields(Lines().front())[6], "04242");
    EXPECT_EQ(Control().Errors().Last().number, VqtErrorRecord::NumberOf(VqtLog::OpenFailed));
    EXPECT_EQ(LastErrorText(), "Can not open file: " + unwritable);
}
