/*
 * Exercises the dialogue with a simulated BKX recorder: status requests, spooling, single
 * messages, damaged input and stops in the middle of a pass. After the start, Spool and GetMessage
 * only queue a request; it leaves when the next frame from the recorder wakes the control, which
 * is why tests send a status frame themselves. The tests compare the recorder's command list with
 * the lines raised by the control. Several replace the host's event handler to act while a line is
 * being handled.
 */
#include "platform/FixedClock.h"
#include "tests/components/lomexvqt/VqtFixture.h"
#include "tools/lomex_units/BkxRecorder.h"
#include "tools/lomex_units/ReadingUnit.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

class RecorderReceiver : public VqtFixture
{
protected:
    void SetUp() override
    {
        VqtFixture::SetUp();
        ASSERT_TRUE(recorder.IsOpen());
        CreateControl(recorder.DevicePath());
    }

    // Starts the control and waits for the status line that answers StartComm's "/ST".
    void StartAndTakeStatus()
    {
        ASSERT_EQ(Start(BKX), 1);
        ASSERT_TRUE(WaitForLines(1));
        ASSERT_EQ(Fields(Lines().front())[0], "\"S\"");
    }

    // Collects the last field of the "M" lines, so status lines in between do not disturb the
    // count. The numbers have seven digits, as in "0000012".
    std::vector<std::string> MessageNumbers() const
    {
        std::vector<std::string> numbers;
        for (const std::string &line : Lines())
            if (Fields(line)[0] == "\"M\"")
                numbers.push_back(Fields(line).back());
        return numbers;
    }

    // Badge numbers start at 1000 while the recorder counts messages from 1, so index 0 is badge
    // 1000 in message 1.
    void RecordBadges(int count)
    {
        for (int index = 0; index < count; ++index)
            recorder.Record(ReadingUnit::TypicalBadge(1000 + index, 10));
    }

    BkxRecorder recorder;
};

} // namespace

TEST_F(RecorderReceiver, StartCommAsksForTheStatusWhoseLineCarriesTheSessions)
{
    // Three messages, a new session and two more give numbers 1 to 5. The sessions start at 4 and
    // 1 and are listed newest first; an unused session reads 000000.
    RecordBadges(3);
    recorder.StartSession();
    RecordBadges(2);
    StartAndTakeStatus();
    EXPECT_EQ(recorder.Commands(), std::vector<std::string>{"/ST"});
    const std::vector<std::string> fields = Fields(Lines().front());
    ASSERT_EQ(fields.size(), 14u);
    EXPECT_EQ(fields[1], "\"17\"");
    EXPECT_EQ(fields[3], "000005") << "the highest message number";
    EXPECT_EQ(fields[5], "000004") << "session 0, the newest, starts at message 4";
    EXPECT_EQ(fields[6], "000001");
    EXPECT_EQ(fields[7], "000000");
    EXPECT_EQ(fields[13], "1");
    EXPECT_EQ(Control().Face().Text1(), "Status");
    EXPECT_EQ(Control().State().iFrameLen, 59);
}

TEST_F(RecorderReceiver, ASpoolOfAllMessagesArrivesAsMessageLinesInOrder)
{
    RecordBadges(12);
    StartAndTakeStatus();
    Call(VqtId::Spool, {Variant(std::int32_t{-1})});
    // Gives the control the notification at which the queued "/SA" leaves. It also adds a status
    // line of its own, so the first message is at index 2.
    recorder.Line().SendRaw(recorder.StatusFrame());
    ASSERT_TRUE(WaitFor([&] { return MessageNumbers().size() == 12; }));
    EXPECT_EQ(recorder.Commands(), (std::vector<std::string>{"/ST", "/SA"}));
    EXPECT_EQ(MessageNumbers().front(), "0000001");
    EXPECT_EQ(MessageNumbers().back(), "0000012");
    const std::vector<std::string> fields = Fields(Lines()[2]);
    EXPECT_EQ(fields[2], "\"17\"");
    EXPECT_EQ(fields[3], "\"001000\"");
    EXPECT_EQ(fields[6], "01000");
    EXPECT_EQ(fields[11], "031");
    EXPECT_EQ(fields[5].substr(1, 10), recorder.Messages().front().time.toString("dd.MM.yyyy").toStdString());
    EXPECT_EQ(LogLines(), Lines());
}

TEST_F(RecorderReceiver, QueuedRequestsLeaveAtTheNextNotificationAsTheirBytes)
{
    // Spooling from 300 includes that message, so 300 to 400 gives 101 lines.
    RecordBadges(400);
    StartAndTakeStatus();
    Call(VqtId::Spool, {Variant(std::int32_t{300})});
    EXPECT_EQ(recorder.Commands().size(), 1u) << "Spool itself sends nothing";
    recorder.Line().SendRaw(recorder.StatusFrame());
    ASSERT_TRUE(WaitFor([&] { return MessageNumbers().size() == 101; }, 8000));
    EXPECT_EQ(MessageNumbers().front(), "0000300");
    // 2F 53 42 is "/SB", followed by the start number in four bytes, lowest first: 300 is 0x012C,
    // sent as 2C 01 00 00.
    EXPECT_NE(recorder.Line().Transcript().end(),
              std::find(recorder.Line().Transcript().begin(), recorder.Line().Transcript().end(),
                        "PC> 2F 53 42 2C 01 00 00"));

    Call(VqtId::GetMessage, {Variant(std::int32_t{7})});
    recorder.Line().SendRaw(recorder.StatusFrame());
    // One more than the 101 before, so exactly the single requested message was added.
    ASSERT_TRUE(WaitFor([&] { return MessageNumbers().size() == 102; }));
    EXPECT_EQ(MessageNumbers().back(), "0000007");
    EXPECT_EQ(recorder.Commands().back(), "/GB");
}

TEST_F(RecorderReceiver, AStatusAndAMessageInOneChunkGiveTwoLinesInOrder)
{
    RecordBadges(1);
    StartAndTakeStatus();
    recorder.Line().SendRaw(recorder.StatusFrame() + recorder.MessageFrame(recorder.Messages().front()));
    ASSERT_TRUE(WaitForLines(3));
    EXPECT_EQ(Fields(Lines()[1])[0], "\"S\"");
    EXPECT_EQ(Fields(Lines()[2])[0], "\"M\"");
}

TEST_F(RecorderReceiver, ARequestQueuedWhileTheHostHandlesALineLeavesInTheSamePass)
{
    RecordBadges(3);
    StartAndTakeStatus();
    // This replaces the fixture's handler, so it must store the event itself or Lines() would stay
    // empty.
    host.SetEventHandler([this](DispId id, Arguments &arguments) {
        events.push_back({id, arguments.at(0).ToString()});
        if (Fields(events.back().text)[0] == "\"S\"")
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [this] { Call(VqtId::GetMessage, {Variant(std::int32_t{2})}); },
                Qt::QueuedConnection);
    });
    // This is the only frame the test sends after the start, so the request must leave without a
    // further notification.
    recorder.Line().SendRaw(recorder.StatusFrame());
    ASSERT_TRUE(WaitFor([&] { return MessageNumbers().size() == 1; }));
    EXPECT_EQ(MessageNumbers().front(), "0000002");
}

TEST_F(RecorderReceiver, AStatusRequestDueWhileBusyGoesFirstAndTheQueuedRequestAfterIt)
{
    RecordBadges(2);
    StartAndTakeStatus();
    // Four of the five minutes pass here. Fire returns false for an unarmed timer, so the
    // assertion also proves that the control starts the timer again each time.
    for (int minute = 0; minute < 4; ++minute)
        ASSERT_TRUE(Timers().Fire(VqtTimerSource::RTTimer));
    Call(VqtId::Spool, {Variant(std::int32_t{-1})});
    host.SetEventHandler([this](DispId id, Arguments &arguments) {
        events.push_back({id, arguments.at(0).ToString()});
        // Event 1 was the status after the start. The fifth minute therefore falls while the
        // second line is being handled, and the size check keeps it from firing again on later
        // events.
        if (events.size() == 2)
            Timers().Fire(VqtTimerSource::RTTimer);
    });
    recorder.Line().SendRaw(recorder.StatusFrame());
    ASSERT_TRUE(WaitFor([&] { return recorder.Commands().size() == 2; }));
    // The spool was queued earlier, yet the status request that became due goes first.
    EXPECT_EQ(recorder.Commands()[1], "/ST") << "the status request marked due while busy";
    ASSERT_TRUE(WaitFor([&] { return recorder.Commands().size() == 3; }));
    EXPECT_EQ(recorder.Commands()[2], "/SA");
    ASSERT_TRUE(WaitFor([&] { return MessageNumbers().size() == 2; }));
    EXPECT_TRUE(Timers().Armed(VqtTimerSource::RTTimer));
}

TEST_F(RecorderReceiver, TheStatusIsAskedEveryFifthMinuteWhenNotBusy)
{
    StartAndTakeStatus();
    // Four minutes must send nothing, and the fifth sends the request. The count of one command
    // below is the "/ST" from the start.
    for (int minute = 0; minute < 4; ++minute)
        Timers().Fire(VqtTimerSource::RTTimer);
    Settle();
    EXPECT_EQ(recorder.Commands().size(), 1u);
    Timers().Fire(VqtTimerSource::RTTimer);
    ASSERT_TRUE(WaitForLines(2));
    EXPECT_EQ(recorder.Commands(), (std::vector<std::string>{"/ST", "/ST"}));
    EXPECT_EQ(Timers().Interval(VqtTimerSource::RTTimer), 60000);
}

TEST_F(RecorderReceiver, JunkBadChecksumsAndSplitOrChunkedFramesLoseNoGoodFrame)
{
    RecordBadges(6);
    StartAndTakeStatus();
    const auto frame = [&](int index) { return recorder.MessageFrame(recorder.Messages()[static_cast<std::size_t>(index)]); };
    QByteArray damaged = frame(1);
    // Byte 232 holds the checksum, so flipping bits there makes message 2 invalid while its other
    // bytes stay intact.
    damaged[232] = static_cast<char>(damaged[232] ^ 0x11);
    QByteArray unknownKind = frame(2);
    unknownKind[5] = 'Q';
    recorder.Line().SendRaw(QByteArray(70, 'j') + frame(0) + QByteArray("\xFF\xFF\xFFzz") + damaged + frame(2) +
                            unknownKind + QByteArray(3, '\xFF') + frame(3));
    ASSERT_TRUE(WaitFor([&] { return MessageNumbers().size() == 3; }));
    // Indexes start at 0 and message numbers at 1. Message 2 was damaged, and 3 appears once
    // because its altered copy gives no line.
    EXPECT_EQ(MessageNumbers(), (std::vector<std::string>{"0000001", "0000003", "0000004"}));

    recorder.Line().SetChunking(1, 0);
    recorder.Line().Send(frame(4));
    recorder.Line().SetChunking(0, 0);
    recorder.Line().SplitNextFrame(80);
    recorder.Line().Send(frame(5));
    // The three messages from before plus indexes 4 and 5, which arrive in pieces, make five.
    ASSERT_TRUE(WaitFor([&] { return MessageNumbers().size() == 5; }, 8000));
    EXPECT_EQ(MessageNumbers().back(), "0000006");
    EXPECT_EQ(LogLines().size(), Lines().size()) << "each good frame decoded once";
}

TEST_F(RecorderReceiver, ASilentRecorderIsAskedAgainByTheNextRequest)
{
    RecordBadges(2);
    recorder.StaySilent(1);
    ASSERT_EQ(Start(BKX), 1);
    // The recorder received the first "/ST" but gave no answer, so no event may appear. The second
    // request must go out although the first is still unanswered.
    Settle(150);
    EXPECT_TRUE(events.empty());
    Call(VqtId::GetStatusFromBKX);
    ASSERT_TRUE(WaitForLines(1));
    EXPECT_EQ(recorder.Commands(), (std::vector<std::string>{"/ST", "/ST"}));
}

TEST_F(RecorderReceiver, AStopCommWhileTheLoopYieldsEndsThePassWithoutSending)
{
    RecordBadges(3);
    StartAndTakeStatus();
    Call(VqtId::Spool, {Variant(std::int32_t{-1})});
    host.SetEventHandler([this](DispId id, Arguments &arguments) {
        events.push_back({id, arguments.at(0).ToString()});
        // StopComm is queued rather than called inside the handler, so it runs when the control
        // next lets the event loop work, between the two frames.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [this] { Call(VqtId::StopComm); }, Qt::QueuedConnection);
    });
    recorder.Line().SendRaw(recorder.StatusFrame() + recorder.StatusFrame());
    // One line from the start and one from the first of the two frames. The pause afterwards gives
    // a wrong third line or a late "/SA" time to show.
    ASSERT_TRUE(WaitForLines(2));
    Settle(150);
    EXPECT_EQ(Lines().size(), 2u) << "the second frame is not decoded from a closed port";
    EXPECT_EQ(recorder.Commands(), std::vector<std::string>{"/ST"});
    EXPECT_EQ(Control().Face().Text1(), "Disconnected");
}

TEST_F(RecorderReceiver, ARecorderDateThatIsNoDateReadsAsTheTimeOfDecoding)
{
    StartAndTakeStatus();
    FixedClock clock(QDateTime(QDate(2026, 6, 1), QTime(12, 30, 0)));
    BkxRecorder::Message message{9, QDateTime(QDate(2003, 4, 5), QTime(18, 47, 31)), ReadingUnit::TypicalBadge(5)};
    QByteArray frame = recorder.MessageFrame(message);
    // Day 31 in month 2 is no date. The checksum at byte 232 must be computed anew, otherwise the
    // frame would be dropped as damaged and no line would appear.
    frame[10] = 31;
    frame[9] = 2;
    frame[232] = static_cast<char>(LomexWire::RecorderChecksum(frame));
    // The unaltered frame goes first to show that a valid date is taken from the message, not from
    // the fixed clock.
    recorder.Line().SendRaw(recorder.MessageFrame(message) + frame);
    ASSERT_TRUE(WaitForLines(3));
    EXPECT_EQ(Fields(Lines()[1])[5], "\"05.04.2003 18:47:31.000\"");
    EXPECT_EQ(Fields(Lines()[2])[5], "\"01.06.2026 12:30:00.000\"");
}

TEST_F(RecorderReceiver, SpoolBelowMinusOneSendsNothingAndRecordsAnError)
{
    StartAndTakeStatus();
    // -1 is the lowest value Spool takes and means all messages. GetMessage has no such meaning,
    // so below it refuses -1 too.
    Call(VqtId::Spool, {Variant(std::int32_t{-5})});
    recorder.Line().SendRaw(recorder.StatusFrame());
    ASSERT_TRUE(WaitForLines(2));
    Settle();
    EXPECT_EQ(recorder.Commands().size(), 1u);
    EXPECT_EQ(LastErrorText(), "Spool: invalid message number -5");
    // Putting the property has the same effect as calling the method, and the error names
    // GetMessage.
    Put(VqtId::iGetMessage, Variant(std::int32_t{-1}));
    recorder.Line().SendRaw(recorder.StatusFrame());
    ASSERT_TRUE(WaitForLines(3));
    EXPECT_EQ(LastErrorText(), "GetMessage: invalid message number -1");
    EXPECT_EQ(recorder.Commands().size(), 1u);
}

TEST_F(RecorderReceiver, ABadgeNumberOfAMillionReadsAsZeroButTheMessageIsReported)
{
    StartAndTakeStatus();
    // Unlike the reading unit, where a number above 999999 gives no line, the recorder's message
    // is still reported, with the badge number as zero.
    recorder.Record(ReadingUnit::TypicalBadge(1000000));
    recorder.Line().SendRaw(recorder.MessageFrame(recorder.Messages().front()));
    ASSERT_TRUE(WaitForLines(2));
    EXPECT_EQ(Fields(Lines()[1])[3], "\"000000\"");
    EXPECT_EQ(Fields(Lines()[1]).back(), "0000001");
}
