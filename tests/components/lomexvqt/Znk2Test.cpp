/*
 * Runs the receiver control against a simulated unit on a device path and checks the dialogue
 * between them. The control asks with "?", acknowledges an accepted answer with "+" and turns each
 * record into one output line. Tests fire the timers by hand, so polls, time-outs and minutes come
 * in a fixed order. Answers meant for the first poll are set up before Start, because that poll
 * goes out at once.
 */
#include "components/lomexvqt/VqtDates.h"
#include "components/lomexvqt/VqtReceiver.h"
#include "platform/Clock.h"
#include "tests/components/lomexvqt/VqtFixture.h"
#include "tools/lomex_units/LomexWire.h"
#include "tools/lomex_units/Znk2Unit.h"

namespace {

// Record times are milliseconds counted from this moment: 61000 gives 10:01:01.000 on 1 June 2026.
const QDateTime UnitZero(QDate(2026, 6, 1), QTime(10, 0, 0));

class Znk2Receiver : public VqtFixture
{
protected:
    void SetUp() override
    {
        // The order matters: the control needs the path of a unit that is already open, and the
        // start property can only be put once the control exists.
        VqtFixture::SetUp();
        ASSERT_TRUE(unit.IsOpen());
        CreateControl(unit.DevicePath());
        Put(VqtId::ZNK2Start, Variant::FromDate(VqtDates::ToAutomationDate(UnitZero)));
    }

    bool Commands(const std::vector<std::string> &expected)
    {
        // Compares the whole history since the unit was created, so expected lists grow within a
        // test, from "?", "+" to "?", "+", "?", "+".
        return WaitFor([&] { return unit.Commands() == expected; });
    }

    Znk2Unit unit;
};

} // namespace

TEST_F(Znk2Receiver, StartCommPollsAndANothingAnswerIsAcknowledgedAndPolledAgainLater)
{
    ASSERT_EQ(Start(ZNK2), 1);
    // Start arms the answer time-out together with the first poll; the answer disarms it below and
    // the poll timer takes over.
    EXPECT_TRUE(Timers().Armed(VqtTimerSource::CheckTimer));
    EXPECT_EQ(Timers().Interval(VqtTimerSource::CheckTimer), 5000);
    EXPECT_EQ(Timers().Interval(VqtTimerSource::RTTimer), 60000);
    ASSERT_TRUE(Commands({"?", "+"})) << "the unit had nothing and was acknowledged";
    EXPECT_TRUE(Timers().Armed(VqtTimerSource::PollTimer));
    EXPECT_EQ(Timers().Interval(VqtTimerSource::PollTimer), 300);
    EXPECT_FALSE(Timers().Armed(VqtTimerSource::CheckTimer));
    ASSERT_TRUE(Timers().Fire(VqtTimerSource::PollTimer));
    EXPECT_EQ(Control().Face().Text1(), "   ???");
    ASSERT_TRUE(Commands({"?", "+", "?", "+"}));
    EXPECT_TRUE(events.empty());
}

TEST_F(Znk2Receiver, ARecordIsAcknowledgedDecodedAndFollowedByTheNextPoll)
{
    // The time is 754567 ms, which is 12 min 34.567 s after the zero at 10:00:00.
    unit.QueueRecord(LomexWire::Znk2CardTimeRecord('A', "01", "123456", (12 * 60 + 34) * 1000 + 567));
    ASSERT_EQ(Start(ZNK2), 1);
    ASSERT_TRUE(WaitForLines(1));
    const std::vector<std::string> fields = Fields(Lines().front());
    ASSERT_EQ(fields.size(), 110u);
    // The two-digit text "01" is split over two fields, and text fields keep their quotes.
    EXPECT_EQ(fields[0] + fields[1] + fields[2] + fields[3], "\"A\"\"0\"\"1\"\"123456\"");
    EXPECT_EQ(fields[4], "\"01.06.2026 10:12:34.567\"");
    // Without a badge, the field that a punch record fills with the badge number holds zeros.
    EXPECT_EQ(fields[6], "00000");
    // No timer is fired here: unlike a nothing answer, a record leads straight to the next poll,
    // so waiting records drain without a pause.
    ASSERT_TRUE(Commands({"?", "+", "?", "+"}));
    EXPECT_EQ(unit.WaitingRecords(), 0u);
    EXPECT_EQ(LogLines(), Lines());
}

TEST_F(Znk2Receiver, EachShortRecordLetterFillsItsFields)
{
    struct Case
    {
        QByteArray record;
        // Positions count from 1, so the comparison below subtracts 1 to index the split line.
        std::vector<std::pair<std::size_t, std::string>> fields;
    };
    // B keeps its number and takes the computer's date, while C has zeros for the number and takes
    // the unit's time. Small values are padded, 42 becoming 0042. In the last case the comma and
    // the quote become blanks, since either would break up a quoted, comma-separated field.
    const std::vector<Case> cases = {
        {LomexWire::Znk2CardTimeRecord('B', "12", "654321", 1000), {{4, "\"654321\""}, {5, "\"now\""}}},
        {LomexWire::Znk2CardTimeRecord('C', "12", "654321", 61000), {{4, "\"000000\""}, {5, "\"01.06.2026 10:01:01.000\""}}},
        {LomexWire::Znk2ValuesRecord("00", 1234, 42), {{8, "1234"}, {9, "0042"}}},
        {LomexWire::Znk2IRecord("00", "111222", 654321), {{4, "\"111222\""}, {8, "654321"}}},
        {LomexWire::Znk2JRecord("00", "333444", 12345, 7), {{4, "\"333444\""}, {8, "12345"}, {9, "0007"}}},
        {LomexWire::Znk2CardTimeRecord('B', "00", "12,4\"6", 0), {{4, "\"12 4 6\""}}},
    };
    for (const Case &c : cases)
        unit.QueueRecord(c.record);
    ASSERT_EQ(Start(ZNK2LOW), 1);
    ASSERT_TRUE(WaitForLines(cases.size()));
    const std::string now = LocalNow().toString("dd.MM.yyyy").toStdString();
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const std::vector<std::string> fields = Fields(Lines()[index]);
        ASSERT_EQ(fields.size(), 9u) << "programs 1 to 11 give no punches";
        for (const auto &[position, text] : cases[index].fields) {
            // The clock time can't be known beforehand, so only the date is compared: substr(1,
            // 10) skips the opening quote and takes dd.MM.yyyy.
            if (text == "\"now\"")
                EXPECT_EQ(fields[position - 1].substr(1, 10), now) << index;
            else
                EXPECT_EQ(fields[position - 1], text) << "record " << index << ", field " << position;
        }
    }
}

TEST_F(Znk2Receiver, APunchRecordCarriesTheBadgeAndItsPunches)
{
    // Each punch is a pair written with three and five digits. The pair with code 0 does not end
    // the list, and 65535 is the largest 16-bit value.
    LomexWire::Badge badge{123456, 3, 200, {{0, 300}, {31, 1000}, {250, 65535}}};
    // The two times are offsets from the zero: 2000 ms gives 10:00:02.000 and 125500 ms gives
    // 10:02:05.500.
    unit.QueueRecord(LomexWire::Znk2PunchRecord('K', "01", "777777", 2000, 125500, badge));
    ASSERT_EQ(Start(ZNK2), 1);
    ASSERT_TRUE(WaitForLines(1));
    const std::vector<std::string> fields = Fields(Lines().front());
    ASSERT_EQ(fields.size(), 110u);
    EXPECT_EQ(fields[0], "\"K\"");
    EXPECT_EQ(fields[3], "\"777777\"");
    EXPECT_EQ(fields[4], "\"01.06.2026 10:00:02.000\"");
    EXPECT_EQ(fields[5], "\"01.06.2026 10:02:05.500\"");
    EXPECT_EQ(fields[6], "123456");
    EXPECT_EQ(fields[7] + "," + fields[8], "0003,0200");
    EXPECT_EQ(fields[9] + "," + fields[10], "000,00300");
    EXPECT_EQ(fields[11] + "," + fields[12], "031,01000");
    EXPECT_EQ(fields[13] + "," + fields[14], "250,65535");
    EXPECT_EQ(fields[15], "000");
}

TEST_F(Znk2Receiver, ATimeRequestDueGoesOutAtThePollAfterANothingAndItsRecordSetsTheClock)
{
    // The unit and the control get the same zero, five minutes ago, so the unit's time added to
    // the start comes out close to now.
    unit.SetZero(QDateTime::currentDateTime().addSecs(-300));
    Put(VqtId::ZNK2Start, Variant::FromDate(VqtDates::ToAutomationDate(QDateTime::currentDateTime().addSecs(-300))));
    ASSERT_EQ(Start(ZNK2), 1);
    ASSERT_TRUE(Commands({"?", "+"}));
    // Each firing stands for one minute of the 60000 ms timer; twelve leave the request unset and
    // the next one sets it.
    for (int minute = 0; minute < 12; ++minute)
        Timers().Fire(VqtTimerSource::RTTimer);
    EXPECT_FALSE(Control().State().bTimeRequest);
    Timers().Fire(VqtTimerSource::RTTimer);
    EXPECT_TRUE(Control().State().bTimeRequest) << "the thirteenth minute";
    ASSERT_TRUE(Timers().Fire(VqtTimerSource::PollTimer));
    ASSERT_TRUE(WaitForLines(1));
    // Index 2 follows the first "?" and "+": the time request takes the place of the ordinary
    // poll.
    EXPECT_EQ(unit.Commands()[2], "T");
    EXPECT_EQ(Fields(Lines().front())[0], "\"G\"");
    ASSERT_EQ(clockSettings.size(), 1u);
    EXPECT_EQ(clockSettings.front().date(), LocalNow().date());
    EXPECT_LT(std::abs(clockSettings.front().time().msecsTo(QTime::currentTime())), 3000);
}

TEST_F(Znk2Receiver, AGRecordSetsOnlyTheTimeOfDayFromTheUnitsZero)
{
    // The offset is 5405250 ms, or 1 h 30 min 5.25 s, giving 11:30:05.250. The date stays the
    // computer's, not that of the zero.
    unit.QueueRecord(LomexWire::Znk2CardTimeRecord('G', "00", "000000", (90 * 60 + 5) * 1000 + 250));
    ASSERT_EQ(Start(ZNK2), 1);
    ASSERT_TRUE(WaitForLines(1));
    ASSERT_EQ(clockSettings.size(), 1u);
    EXPECT_EQ(clockSettings.front().time(), QTime(11, 30, 5, 250));
    EXPECT_EQ(clockSettings.front().date(), LocalNow().date());
}

TEST_F(Znk2Receiver, TheAnswerTimeoutPollsAgainAndBlinksItsText)
{
    unit.StaySilent(1);
    ASSERT_EQ(Start(ZNK2), 1);
    ASSERT_TRUE(Commands({"?"}));
    ASSERT_TRUE(Timers().Fire(VqtTimerSource::CheckTimer));
    EXPECT_EQ(Control().Face().Text1(), "   Timeout");
    EXPECT_TRUE(Timers().Armed(VqtTimerSource::CheckTimer));
    ASSERT_TRUE(Commands({"?", "?", "+"}));
    unit.StaySilent(1);
    Timers().Fire(VqtTimerSource::PollTimer);
    ASSERT_TRUE(Commands({"?", "?", "+", "?"}));
    Timers().Fire(VqtTimerSource::CheckTimer);
    EXPECT_EQ(Control().Face().Text1(), "   Timeout");
    // A second time-out with no poll timer in between drops the three leading blanks, which makes
    // the text blink.
    Timers().Fire(VqtTimerSource::CheckTimer);
    EXPECT_EQ(Control().Face().Text1(), "Timeout");
}

TEST_F(Znk2Receiver, AnUnacceptedOrIncompleteRecordReArmsTheTimeoutAndAFloodIsDropped)
{
    unit.QueueRecord(LomexWire::Znk2Record("X01234567", LomexWire::Znk2ShortLength));
    ASSERT_EQ(Start(ZNK2), 1);
    ASSERT_TRUE(WaitFor([&] { return Control().Face().Text1() == "X"; }));
    // The checks that follow expect nothing more to happen, so any late command or event must get
    // time to arrive first.
    Settle();
    EXPECT_TRUE(Timers().Armed(VqtTimerSource::CheckTimer)) << "the dialogue goes on after the time-out";
    EXPECT_EQ(unit.Commands(), std::vector<std::string>{"?"});
    EXPECT_TRUE(events.empty());

    // The flood has no valid record in it; the buffer must stay below its bound and the time-out
    // must stay armed to keep the dialogue alive.
    unit.Line().SendRaw(QByteArray(5000, 'z'));
    ASSERT_TRUE(WaitFor([&] { return unit.Line().Idle(); }));
    Settle(300);
    EXPECT_LT(Control().State().szBuffer.Size(), 5024 - VqtReceiver::LongestZnk2Buffer);
    EXPECT_TRUE(Timers().Armed(VqtTimerSource::CheckTimer));
}
