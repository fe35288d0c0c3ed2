/*
 * Drives the control through its dispatch ids against a simulated BKX recorder and checks how the
 * port is set up, opened, restarted and closed. SetUp opens the recorder first, because the
 * control needs its device path. Tests then put properties, start the port and compare the
 * control's state with what the recorder received. Bytes cross the line asynchronously, so checks
 * on the recorder's side wait for a condition, while checks on the control's own properties follow
 * at once.
 */
#include "components/lomexvqt/VqtErrorRecord.h"
#include "platform/FixedClock.h"
#include "platform/ScriptedPrompts.h"
#include "platform/automation/AutomationError.h"
#include "tests/components/lomexvqt/VqtFixture.h"
#include "tools/lomex_units/BkxRecorder.h"
#include "tools/lomex_units/ReadingUnit.h"

namespace {

class PortSetup : public VqtFixture
{
protected:
    void SetUp() override
    {
        VqtFixture::SetUp();
        ASSERT_TRUE(recorder.IsOpen());
        CreateControl(recorder.DevicePath());
    }

    // Compares the whole list since the recorder was created, so commands from before a restart
    // count too, and an unexpected extra command makes the wait run out.
    bool CommandsAre(const std::vector<std::string> &expected)
    {
        return WaitFor([&] { return recorder.Commands() == expected; });
    }

    BkxRecorder recorder;
};

} // namespace

TEST_F(PortSetup, EachUnitGetsItsLineSettingsAndFrameLength)
{
    struct Case
    {
        std::int16_t unit;
        std::int16_t modus;
        const char *settings;
        int frameLength;
    };
    const Case cases[] = {{ZNK2, ALLDATA, "4800,n,8,1", 217},  {READUNIT, ALLDATA, "9600,n,8,2", 217},
                          {ZNK2LOW, ALLDATA, "1200,n,8,1", 217}, {BKX, ALLDATA, "9600,n,8,1", 234},
                          {READUNIT, BADGE, "9600,n,8,2", 6},    {BKX, BADGE, "9600,n,8,2", 6}};
    for (const Case &c : cases) {
        // Back to ALLDATA first, because BADGE mode turns BKX into READUNIT and would carry over
        // from the previous case. The last case shows the effect: BKX with BADGE gives
        // "9600,n,8,2" and 6 instead of "9600,n,8,1" and 234.
        Put(VqtId::modus, Variant(std::int16_t{ALLDATA}));
        Put(VqtId::Unit, Variant(c.unit));
        Put(VqtId::modus, Variant(c.modus));
        EXPECT_EQ(Control().Port().Settings(), c.settings) << c.unit << "/" << c.modus;
        EXPECT_EQ(Control().State().iFrameLen, c.frameLength) << c.unit << "/" << c.modus;
        EXPECT_EQ(Control().Port().InBufferSize(), 1024);
    }
    EXPECT_EQ(Get(VqtId::Unit).ToInteger(), READUNIT) << "badge-number mode makes the recorder the reading unit";
}

TEST_F(PortSetup, AUnitChangedWhileThePortIsOpenTakesEffectAtTheNextStart)
{
    ASSERT_EQ(Start(BKX), 1);
    Put(VqtId::Unit, Variant(std::int16_t{ZNK2LOW}));
    EXPECT_EQ(Control().Port().Settings(), "9600,n,8,1");
    Call(VqtId::StopComm);
    // The open port kept its settings, so the unit is put again; this put on the closed port is
    // what changes them to 1200.
    Put(VqtId::Unit, Variant(std::int16_t{ZNK2LOW}));
    EXPECT_EQ(Control().Port().Settings(), "1200,n,8,1");
}

TEST_F(PortSetup, StartCommTwiceFailsTheSecondTimeAndASecondControlCannotTakeThePort)
{
    ASSERT_EQ(Start(READUNIT), 1);
    EXPECT_EQ(Control().Face().Text1(), "Waiting");
    EXPECT_EQ(Call(VqtId::StartComm).ToInteger(), 0);
    EXPECT_TRUE(Control().Port().PortOpen());
    EXPECT_EQ(LastErrorText(), "COM5 not ready");
    EXPECT_EQ(Control().Errors().Last().number, VqtErrorRecord::NumberOf(SerialPort::ErrorPortAlreadyOpen));

    // This control is not attached to the host, so the test calls InitProperties and Invoke
    // itself. Its resolver returns the recorder's path for whatever port number it gets, so both
    // controls compete for one device.
    VqtReading second([this](int) { return recorder.DevicePath(); });
    second.InitProperties();
    Arguments port{Variant(std::int16_t{UnitPort})};
    second.Invoke(VqtId::ComPrt, InvokeKind::PropertyPut, port);
    Arguments none;
    EXPECT_EQ(second.Invoke(VqtId::StartComm, InvokeKind::Method, none).ToInteger(), 0);
    EXPECT_EQ(second.Errors().Last().description, "COM5 not ready");
    EXPECT_FALSE(second.Port().PortOpen());
}

TEST_F(PortSetup, APortThatDoesNotExistRecordsItsFailuresAndStartCommReturnsZero)
{
    // Port 0 is refused and the start goes on with COM1, for which the fixture's resolver returns
    // an empty device, so two errors are recorded. The newest is last in Recent(), and the size
    // check keeps end()[-2] within the list.
    Put(VqtId::ComPrt, Variant(std::int16_t{0}));
    EXPECT_EQ(Start(READUNIT), 0);
    ASSERT_GE(Control().Errors().Recent().size(), 2u);
    EXPECT_EQ(Control().Errors().Recent().end()[-2].description, "StartComm.CommPort error COM0");
    EXPECT_EQ(LastErrorText(), "COM1 not ready");
    Call(VqtId::StopComm);
    EXPECT_EQ(Control().Face().Text1(), "Waiting") << "StopComm of a closed port leaves the status";
}

TEST_F(PortSetup, StartCommSetsTheRecorderClockAsSixBytesOfTheComputersTime)
{
    struct Case
    {
        QDateTime now;
        std::string bytes;
    };
    // 2F 53 43 is "/SC", followed by year modulo 100, month, day, hour, minute and second as one
    // byte each: 18:47:31 becomes 12 2F 1F, and 1999 becomes 63, which is 99.
    const Case cases[] = {{QDateTime(QDate(2003, 4, 5), QTime(18, 47, 31)), "2F 53 43 03 04 05 12 2F 1F"},
                          {QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58)), "2F 53 43 63 0C 1F 17 3B 3A"}};
    for (const Case &c : cases) {
        FixedClock clock(c.now);
        // On the closed port SetClock only raises the iSetClock flag; the following start sends
        // the bytes and clears it.
        Call(VqtId::SetClock);
        EXPECT_EQ(Get(VqtId::iSetClock).ToInteger(), 1);
        ASSERT_EQ(Start(BKX), 1);
        // The match is on a whole transcript entry, so the clock bytes and the "/ST" (2F 53 54)
        // after them must stand in the same entry.
        ASSERT_TRUE(WaitFor([&] {
            return std::find(recorder.Line().Transcript().begin(), recorder.Line().Transcript().end(),
                             "PC> " + c.bytes + " 2F 53 54") != recorder.Line().Transcript().end();
        })) << c.bytes;
        EXPECT_EQ(Get(VqtId::iSetClock).ToInteger(), 0);
        Call(VqtId::StopComm);
    }
}

TEST_F(PortSetup, ClearingTheRecorderAsksFirstAndAsksAgainAfterANo)
{
    // The answer is queued before the start because the question is asked during StartComm, not by
    // ClearMem. After IDNO the flag stays 1, so the next start asks again.
    prompts.QueueAnswer(IDNO);
    Call(VqtId::ClearMem);
    ASSERT_EQ(Start(BKX), 1);
    ASSERT_TRUE(CommandsAre({"/ST"}));
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages().front().caption, "Clear BKX");
    EXPECT_EQ(prompts.Messages().front().text, "Are you sure you want to clear all BKX contents ?");
    EXPECT_EQ(prompts.Messages().front().type & MB_TYPEMASK, MB_YESNO);
    EXPECT_EQ(Get(VqtId::iClearMem).ToInteger(), 1);
    Call(VqtId::StopComm);
    prompts.QueueAnswer(IDYES);
    ASSERT_EQ(Call(VqtId::StartComm).ToInteger(), 1);
    // The first "/ST" is from the refused start. After IDYES the clear command goes out ahead of
    // the status request.
    ASSERT_TRUE(CommandsAre({"/ST", "/CL", "/ST"}));
    EXPECT_EQ(Get(VqtId::iClearMem).ToInteger(), 0);
    EXPECT_EQ(prompts.Messages().size(), 2u);
}

TEST_F(PortSetup, RecorderCommandsGoOutOnlyInRecorderModeAndFailOnAClosedPort)
{
    Put(VqtId::Unit, Variant(std::int16_t{ZNK2}));
    // With another unit selected both calls do nothing, and they do not throw although the port is
    // closed. The command list checked below shows that nothing was kept for later either.
    Call(VqtId::GetStatusFromBKX);
    Call(VqtId::BKXNewSession);
    Put(VqtId::Unit, Variant(std::int16_t{BKX}));
    EXPECT_THROW(Call(VqtId::GetStatusFromBKX), AutomationError);
    EXPECT_THROW(Put(VqtId::iNewSession, Variant(std::int16_t{1})), AutomationError);
    ASSERT_EQ(Call(VqtId::StartComm).ToInteger(), 1);
    // Writing 1 to these properties sends the command at once, and they read 0 again afterwards.
    // The first "/ST" in the list comes from StartComm.
    Put(VqtId::iNewSession, Variant(std::int16_t{1}));
    Put(VqtId::iGetStatus, Variant(std::int16_t{1}));
    ASSERT_TRUE(CommandsAre({"/ST", "/NS", "/ST"}));
    EXPECT_EQ(Get(VqtId::iGetStatus).ToInteger(), 0);
    EXPECT_EQ(Get(VqtId::iNewSession).ToInteger(), 0);
    Put(VqtId::iGetStatus, Variant(std::int16_t{2}));
    EXPECT_EQ(Get(VqtId::iGetStatus).ToInteger(), 2) << "other values are only stored";
}

TEST_F(PortSetup, LineEventsShowTheirTextAndAFramingErrorRestartsThePort)
{
    ASSERT_EQ(Start(BKX), 1);
    ASSERT_TRUE(WaitForLines(1));
    SerialPort &port = Control().Port();
    port.InjectCommEvent(SerialPort::comEventBreak);
    EXPECT_EQ(Control().Face().Text1(), "EventBreak");
    port.InjectCommEvent(SerialPort::comEventRxOver);
    EXPECT_EQ(Control().Face().Text1(), "OverFlow");
    // An event without a text of its own is shown by its number.
    port.InjectCommEvent(1006);
    EXPECT_EQ(Control().Face().Text1(), "Event: 1006");
    // The port is closed and opened again within this call, so the text is back to "Waiting" and a
    // second "/ST" brings a second status line.
    port.InjectCommEvent(SerialPort::comEventFrame);
    EXPECT_TRUE(port.PortOpen());
    EXPECT_EQ(Control().Face().Text1(), "Waiting");
    ASSERT_TRUE(CommandsAre({"/ST", "/ST"})) << "the restart opens the dialogue again";
    ASSERT_TRUE(WaitForLines(2));
    recorder.Line().SendRaw(recorder.StatusFrame());
    port.InjectCommEvent(SerialPort::comEvCD);
    ASSERT_TRUE(WaitForLines(3)) << "a line-signal change reads the input too";
}

TEST_F(PortSetup, StopCommStopsTheTimersAndClosesThePort)
{
    ASSERT_EQ(Start(ZNK2), 1);
    // Shows that the start armed this timer, so that finding it unarmed after StopComm means
    // something.
    EXPECT_TRUE(Timers().Armed(VqtTimerSource::CheckTimer));
    Call(VqtId::StopComm);
    EXPECT_FALSE(Control().Port().PortOpen());
    EXPECT_FALSE(Timers().Armed(VqtTimerSource::CheckTimer) || Timers().Armed(VqtTimerSource::RTTimer) ||
                 Timers().Armed(VqtTimerSource::PollTimer));
    EXPECT_EQ(Control().Face().Text1(), "Disconnected");
    EXPECT_EQ(Control().Port().RThreshold(), 0);
}
