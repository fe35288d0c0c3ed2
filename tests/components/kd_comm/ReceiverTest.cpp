/*
 * Runs the control against a simulated station that refuses, damages, splits, joins or withholds
 * its replies. A test first arms the fault, then issues a command or moves a card, and waits for
 * the receive or error event. Where nothing should happen, it lets time pass with Settle and
 * checks that no event came. Many tests finish with a clock request, since a fault must not leave
 * the receiver stuck.
 */
#include "tests/components/kd_comm/StationFixture.h"
#include "tools/kordane_station/Card5Model.h"
#include "tools/kordane_station/Card6Model.h"

#include <algorithm>

namespace {

class Receiver : public StationFixture
{
protected:
    void SetUp() override
    {
        // The base set-up must come first, as opening needs its control and station. The result -1
        // is the automation form of True. Events raised by opening are dropped so that tests see
        // only their own.
        StationFixture::SetUp();
        ASSERT_EQ(OpenStation().ToLong(), -1);
        ClearEvents();
    }

    // Counts commands as the station received them, so resends are included.
    int TimesSent(std::uint8_t code) const
    {
        return static_cast<int>(std::count(station.CommandCodes().begin(), station.CommandCodes().end(), code));
    }

    // The control still talks to the station: a clock request completes.
    void ExpectUsable()
    {
        // Without this, a clock reply from earlier in the test would satisfy the wait.
        ClearEvents();
        Call(KdCommId::GetTime);
        EXPECT_TRUE(WaitForReceive("F7"));
    }
};

} // namespace

TEST_F(Receiver, TwoNaksAreAnsweredByResendingTheSameFrame)
{
    station.AnswerWithNak(2);
    Call(KdCommId::GetTime);
    ASSERT_TRUE(WaitForReceive("F7"));
    // One original send and two resends; the third is answered normally.
    EXPECT_EQ(TimesSent(0xF7), 3);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(Receiver, TheThirdNakEndsTheOperationWithTheNakError)
{
    // One refusal more than the control should use up: a wrongly made fourth send would be refused
    // too and show in the count.
    station.AnswerWithNak(4);
    Call(KdCommId::GetTime);
    ASSERT_TRUE(WaitFor([&] { return !Errors().empty(); }));
    Settle();
    EXPECT_EQ(Errors(), std::vector<std::string>{"001 NAK!"});
    EXPECT_EQ(TimesSent(0xF7), 3);
    EXPECT_TRUE(ReceivedCodes().empty());
    station.SendRaw(QByteArray(1, 0x15));
    Settle();
    EXPECT_EQ(TimesSent(0xF7), 3) << "a fourth NAK sends nothing";
    // The third refusal ended the operation, so one is still armed and would hit the clock
    // request.
    station.AnswerWithNak(0);
    ExpectUsable();
}

TEST_F(Receiver, AFailedCardClearReportsNoClearCard)
{
    station.AnswerWithNak(3);
    Call(KdCommId::Clear_KdCard_NewBoard);
    ASSERT_TRUE(WaitFor([&] { return !Errors().empty(); }));
    EXPECT_EQ(Errors(), std::vector<std::string>{"010 noClearCard"}) << "the third NAK while clearing a card";
    // The card operation must be over, or later replies would still be treated as part of it.
    EXPECT_EQ(Control().State().opCode, 0);

    station.AnswerWithNak(0);
    // The unanswered command keeps the clear operation open, so the card's removal arrives in the
    // middle of it and raises the error.
    station.StaySilent(1);
    ClearEvents();
    Call(KdCommId::Clear_KdCard_NewBoard);
    station.InsertCard(std::make_shared<Card5Model>(1, 12345));
    station.RemoveCard();
    ASSERT_TRUE(WaitForReceive("E7"));
    EXPECT_EQ(Errors(), std::vector<std::string>{"010 noClearCard"}) << "the card removed while clearing it";
}

// The reply has already completed the command, so the stray NAK finds nothing to repeat and the
// count stays at 1.
TEST_F(Receiver, ANakWithoutAPendingCommandResendsNothing)
{
    Call(KdCommId::GetTime);
    ASSERT_TRUE(WaitForReceive("F7"));
    station.SendRaw(QByteArray(1, 0x15));
    Settle();
    EXPECT_EQ(TimesSent(0xF7), 1);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(Receiver, AReplyWithABadCrcIsDroppedSilently)
{
    station.DamageNextCrc();
    Call(KdCommId::GetTime);
    // No event is expected, so there is nothing to wait for but time.
    Settle(150);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Control().State().expectedLength, 0) << "the dropped frame's length is forgotten";
    ExpectUsable();
}

TEST_F(Receiver, RepliesSplitOverSeveralReadsAreAssembled)
{
    station.SplitNextReply();
    Call(KdCommId::GetTime);
    EXPECT_TRUE(WaitForReceive("F7"));
    EXPECT_FALSE(Text(KdCommId::KdS_Time).empty());
}

TEST_F(Receiver, JoinedRepliesAreHandledInOrder)
{
    // Holds back the insert and remove replies so that both arrive in one read; the receiver must
    // go on after the end of the first frame.
    station.JoinNextReplies();
    station.InsertCard(std::make_shared<Card5Model>(1, 12345));
    station.RemoveCard();
    ASSERT_TRUE(WaitFor([&] { return ReceivedCodes().size() == 2; }));
    EXPECT_EQ(ReceivedCodes(), (std::vector<std::string>{"E5", "E7"}));
    EXPECT_EQ(Text(KdCommId::KdC_No), "12345");
}

TEST_F(Receiver, GarbageBeforeAFrameIsDiscarded)
{
    // The noise includes 0x03 and 0x10, which have a meaning inside a frame, but no 0x02 that
    // would start one.
    station.SendGarbageFirst(QByteArray("\x41\x42\x03\x10\x99", 5));
    Call(KdCommId::GetTime);
    EXPECT_TRUE(WaitForReceive("F7"));
    EXPECT_TRUE(Errors().empty());
}

// The control does not give up on a silent station by itself here: the command is still pending
// after the wait, yet it does not block the next one.
TEST_F(Receiver, SilenceLeavesTheCommandPendingUntilTheNextCommand)
{
    station.StaySilent(1);
    Call(KdCommId::GetTime);
    Settle(150);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Control().State().cmdPending);
    ExpectUsable();
}

TEST_F(Receiver, AFrameLongerThanAnyReplyIsDroppedAndTheNextOneRead)
{
    // 403 bytes from start to end byte, well above the 256 the frame buffer may hold.
    QByteArray overlong(1, 0x02);
    overlong.append('a');
    overlong.append(400, 'A');
    overlong.append(0x03);
    station.SendRaw(overlong);
    Settle();
    EXPECT_TRUE(events.empty());
    EXPECT_LE(Control().State().rxFrame.size(), 256u);
    ExpectUsable();
}

TEST_F(Receiver, ALongStreamOfNoiseKeepsTheReceiverBounded)
{
    station.SendRaw(QByteArray(20000, 'A'));
    Settle(150);
    ExpectUsable();
    // The display uses three characters for a byte, two hex digits and a space, so 256 bytes take
    // at most 768. Finding F7 shows that the newest frame is displayed after the noise.
    EXPECT_LE(Control().Face().FrameText().size(), 3u * 256u);
    EXPECT_NE(Control().Face().FrameText().find("F7"), std::string::npos);
}

// The card number 0x030215 is made of the end, start and NAK bytes. In an extended reply they must
// be taken by position, giving 197141, and not end or restart the frame.
TEST_F(Receiver, ControlBytesInsideAnExtendedReplyAreData)
{
    station.InsertCard(std::make_shared<Card6Model>(0x030215));
    ASSERT_TRUE(WaitForReceive("E6"));
    EXPECT_EQ(Text(KdCommId::KdC_No), std::to_string(0x030215));
    EXPECT_EQ(Control().Face().CompletionText(0), "E6 31");
    EXPECT_EQ(Control().Face().CompletionText(1), std::to_string(0x030215));
    EXPECT_EQ(Control().Face().ShownIndicator(), KdCommFace::PortIdle);
}

TEST_F(Receiver, AnInvalidReplyCodeRaisesNothing)
{
    // A length left from an earlier reply would change how these short frames are read.
    ASSERT_EQ(Control().State().expectedLength, 0);
    const std::string shownBefore = Control().Face().FrameText();
    // The first frame ends where its code should stand; the second carries 0x2F, which is no reply
    // code. Explicit lengths are given because the arrays hold raw bytes, not text.
    station.SendRaw(QByteArray("\x02\x03", 2));
    station.SendRaw(QByteArray("\x02\x2F\x1F\x03", 4));
    Settle();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(Control().State().inFrame) << "the rejected frames are cleared";
    EXPECT_EQ(Control().Face().FrameText(), shownBefore) << "no completion step ran";
    ExpectUsable();
}
