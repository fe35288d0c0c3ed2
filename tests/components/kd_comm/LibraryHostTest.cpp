/*
 * Loads the control through its registration and class identifier and runs complete sessions
 * against the simulated station. The tests named DISABLED_ are skipped in a normal googletest run;
 * the KdCommLibrary tests start them by name through PrivateProgramFolder and print their output
 * on failure. Inside them a StationHandler opens the port, answers the control's events by posted
 * calls, sets the clock if needed, and reads and collects inserted cards. The tests then wait on
 * its lists and counters or on the station's beeps.
 */
#include "components/kd_comm/KdCommFactory.h"
#include "components/kd_comm/KdCommIds.h"
#include "platform/automation/ControlRegistry.h"
#include "platform/automation/HostedControl.h"
#include "tests/components/kd_comm/PrivateProgramFolder.h"
#include "tools/kordane_station/Card5Model.h"
#include "tools/kordane_station/Card6Model.h"
#include "tools/kordane_station/CardXModel.h"
#include "tools/kordane_station/StationSimulator.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int StationPort = 4;
// In milliseconds, the unit of the difference it is compared with.
constexpr int ClockTolerance = 500;

// A card as the host collects it after "B1", "E1" or "EF".
struct CollectedCard
{
    std::string code;
    std::string number;
    std::string surName;
    std::string club;
    std::string start;
    std::string finish;
    int punchCount = 0;
    std::vector<std::string> punchCodes;
    std::vector<std::string> punchTimes;
};

// Expects hours, minutes and seconds in fixed places and takes the last three characters as
// milliseconds: "10:00:01.250" gives 36001 * 1000 + 250 = 36001250. A text shorter than twelve
// characters gives -1. The separators are not checked.
int ClockTextToMilliseconds(const std::string &text)
{
    if (text.size() < 12)
        return -1;
    return ((std::atoi(text.substr(0, 2).c_str()) * 60 + std::atoi(text.substr(3, 2).c_str())) * 60 +
            std::atoi(text.substr(6, 2).c_str())) * 1000 +
           std::atoi(text.substr(text.size() - 3).c_str());
}

// Drives the control through the dispatch layer the way the program's station handler does: the
// events are answered by a posted call, the clock is checked after "F7" and each inserted card is
// read and collected.
class StationHandler
{
public:
    StationHandler()
    {
        // The data folder must be set before the control is registered and created, so that the
        // registration goes to the temporary folder and not to the user's own.
        qputenv("XDG_DATA_HOME", dataFolder.path().toUtf8());
        PrivateProgramFolder::RegisterControlAndPort(KdCommClassId, StationPort, station.DevicePath());
        created = host.CreateControl(KdCommClassId, &window);
        host.SetEventHandler([this](DispId id, Arguments &arguments) {
            // An error event carries a number and a text, while the other event carries a reply
            // code. Errors are noted at once, as nothing is sent in answer to them.
            if (id == KdCommId::Error) {
                errors.push_back(arguments.at(0).ToString() + " " + arguments.at(1).ToString());
                return;
            }
            const std::string code = arguments.at(0).ToString();
            // The queued call runs from the event loop after the control has returned from raising
            // its event. Answering directly would send the next command while the control is still
            // busy with this reply. The code is copied into the call, because the arguments belong
            // to the event.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [this, code] { OnStationReceived(code); }, Qt::QueuedConnection);
        });
    }

    void Open()
    {
        // Initialize closes the port when it is done, so the property put below opens it for the
        // session. The time is requested last, and its F7 reply starts the clock check.
        Call(KdCommId::Initialize, {Variant(StationPort), Variant(38400), Variant(0), Variant(""), Variant(0)});
        QTest::qWait(500);
        host.SetProperty(KdCommId::PortOpen, Variant(true));
        Call(KdCommId::SetModeDirect);
        Call(KdCommId::GetTime);
    }

    // Waits for a reply code received after this call.
    bool Receives(const std::string &code)
    {
        // Only codes behind this position count, so an equal reply from an earlier command does
        // not end the wait. Call this right after sending, before anything else lets the event
        // loop run.
        const std::size_t seen = received.size();
        return WaitFor([&] { return std::find(received.begin() + static_cast<long>(seen), received.end(), code) !=
                                    received.end(); });
    }

    bool WaitFor(const std::function<bool()> &condition)
    {
        // The wait keeps the event loop running, without which neither the station's replies nor
        // the posted calls would be handled. After five seconds without success, the start of each
        // transcript line and the received codes are printed to show where the session stopped.
        if (QTest::qWaitFor(condition, 5000))
            return true;
        for (const std::string &line : station.Transcript())
            std::cerr << line.substr(0, 40) << '\n';
        for (const std::string &code : received)
            std::cerr << "received " << code << '\n';
        return false;
    }

    // The order of these members matters, as they are destroyed from the last to the first: the
    // host with its control goes before the window it sits in, and both go before the station at
    // the other end of the port.
    QTemporaryDir dataFolder;
    StationSimulator station;
    QWidget window;
    HostedControl host;
    bool created = false;
    std::vector<std::string> received;
    std::vector<std::string> errors;
    std::vector<CollectedCard> cards;
    int clockSets = 0;
    int clockChecks = 0;

    Variant Call(DispId id, Arguments arguments = {}) { return host.InvokeHelper(id, InvokeKind::Method, arguments); }
    std::string Text(DispId id, Arguments indexes = {}) { return host.GetProperty(id, indexes).ToString(); }

private:
    void OnStationReceived(const std::string &code)
    {
        // The code is recorded before it is handled, so the list keeps the order of the replies,
        // including those that need no answer.
        received.push_back(code);
        if (code == "F7")
            CheckClock();
        else if (code == "F6")
            Call(KdCommId::BeepIfStationReady, {Variant(1)});
        else if (code == "E5" || code == "E6" || code == "E8")
            StartReading(code);
        else if ((code == "B1" || code == "E1" || code == "EF") && m_reading)
            Collect(code);
    }

    void CheckClock()
    {
        ++clockChecks;
        // Positive when the station is ahead of the computer.
        const int difference = ClockTextToMilliseconds(Text(KdCommId::KdS_Time)) -
                               ClockTextToMilliseconds(Text(KdCommId::PC_Time));
        // The dates are compared too, since equal times on different days would otherwise pass as
        // correct. Setting the clock leads to an F6 reply, which is answered with a beep, so both
        // branches end in one station beep. The tests wait for that beep as the sign that the
        // clock check is over.
        if (Text(KdCommId::KdS_Date) != Text(KdCommId::PC_Date) || std::abs(difference) > ClockTolerance) {
            ++clockSets;
            Call(KdCommId::SetTime);
        } else {
            Call(KdCommId::BeepIfStationReady, {Variant(1)});
        }
    }

    void StartReading(const std::string &code)
    {
        // Set before the command is sent, so that the completion finds the reading marked as
        // begun.
        m_reading = true;
        if (code == "E5")
            Call(KdCommId::Read_KdC_5);
        else if (code == "E6")
            Call(KdCommId::Read_KdC_6, {Variant(8)});
        else
            Call(KdCommId::Read_KdC_CardX, {Variant(8)});
    }

    void Collect(const std::string &code)
    {
        // Cleared first, so that a further completion for the same card has no effect.
        m_reading = false;
        CollectedCard card;
        card.code = code;
        card.number = Text(KdCommId::KdC_No);
        card.surName = Text(KdCommId::KdC_SurName);
        card.club = Text(KdCommId::KdC_Club);
        card.start = Text(KdCommId::KdC_StartTime);
        card.finish = Text(KdCommId::KdC_FinishTime);
        card.punchCount = std::atoi(Text(KdCommId::KdC_PunchingCounter).c_str());
        // Punch slots count from 1, as slot 0 holds no punch. The index is passed as a 16-bit
        // integer.
        for (int punch = 1; punch <= card.punchCount; ++punch) {
            const Arguments index{Variant(static_cast<std::int16_t>(punch))};
            card.punchCodes.push_back(Text(KdCommId::KdC_PunchingCodeNumbers, index));
            card.punchTimes.push_back(Text(KdCommId::KdC_PunchingTimes, index));
            // The date is fetched but not kept; the read only takes the property through the
            // library as well.
            Text(KdCommId::KdC_PunchingDates, index);
        }
        cards.push_back(card);
        // The beep comes last, after the values have been copied, so the number of card beeps
        // equals the number of collected cards.
        Call(KdCommId::BeepIfCardReady);
    }

    bool m_reading = false;
};

std::vector<CardPunch> Punches(int count)
{
    std::vector<CardPunch> punches;
    // Codes count up from 31 and times from 37000 s, which is 10:16:40, in steps of 30 s. With 40
    // punches the last one has code 70 and time 37000 + 39 * 30 = 38170 s, or 10:36:10.
    for (int index = 0; index < count; ++index)
        punches.push_back({31 + index, CardTime{37000 + 30 * index, 1, 0, 0, {}}});
    return punches;
}

std::shared_ptr<Card6Model> Series6Card(int number, int punches)
{
    auto card = std::make_shared<Card6Model>(number);
    card->person.surName = "Korhonen";
    card->person.club = "Rasti";
    card->start = CardTime{36000, 1, 0, 0, {}};
    card->finish = CardTime{40000, 1, 0, 0, {}};
    card->punches = Punches(punches);
    return card;
}

} // namespace

TEST(KdCommLibrary, TheShippedRegistrationCreatesTheControlFromTheProgramFolder)
{
    QTemporaryDir dataFolder;
    // The variable belongs to the whole process, so its value is kept and put back at the end for
    // the tests that follow.
    const QByteArray previousDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dataFolder.path().toUtf8());
    ControlRegistry registry(KELVORA_PROGRAM_DIR);
    const std::unique_ptr<AutomationControl> control = registry.Create(KdCommClassId);
    ASSERT_NE(control, nullptr) << registry.LastError();
    Arguments seconds{Variant("3600")};
    EXPECT_EQ(control->Invoke(KdCommId::zeit, InvokeKind::Method, seconds).ToString(), "01:00:00");
    // An unknown class identifier gives a null pointer and no exception.
    EXPECT_EQ(registry.Create("{00000000-0000-0000-0000-000000000001}"), nullptr);
    qputenv("XDG_DATA_HOME", previousDataHome);
}

TEST(KdCommLibrary, AHostCreatesTheControlByClassIdentifierAndTalksToTheStation)
{
    std::string output;
    EXPECT_TRUE(PrivateProgramFolder::RunTest("KdCommHostReadout.DISABLED_OpensCommandsAndSurvivesFaults", output))
        << output;
}

TEST(KdCommHostReadout, DISABLED_OpensCommandsAndSurvivesFaults)
{
    StationHandler handler;
    ASSERT_TRUE(handler.created) << handler.host.LastError();
    ASSERT_NE(handler.host.Face(), nullptr);
    EXPECT_EQ(handler.Text(KdCommId::Version), "100");
    handler.Open();
    EXPECT_TRUE(handler.Receives("F7"));
    // The probes of Initialize raise no event, so the first code seen is the answer to
    // SetModeDirect.
    EXPECT_EQ(handler.received.front(), "F0");
    EXPECT_FALSE(handler.Text(KdCommId::KdS_Time).empty());

    handler.Call(KdCommId::Command, {Variant(ByteArray{0xF1})});
    EXPECT_TRUE(handler.Receives("F1"));
    // Two refusals in a row must still end in a normal F1 reply.
    handler.station.AnswerWithNak(2);
    handler.Call(KdCommId::Command, {Variant(ByteArray{0xF1})});
    EXPECT_TRUE(handler.Receives("F1"));
    // The damaged reply is not awaited. After a short pause the next command is answered in pieces
    // and with stray characters in front, and its F1 must still be recognised.
    handler.station.DamageNextCrc();
    handler.Call(KdCommId::Command, {Variant(ByteArray{0xF1})});
    QTest::qWait(100);
    handler.station.SplitNextReply();
    handler.station.SendGarbageFirst("xyz");
    handler.Call(KdCommId::Command, {Variant(ByteArray{0xF1})});
    EXPECT_TRUE(handler.Receives("F1"));
    // Two replies arrive together and must be taken apart in order: F9 is the entry before the
    // last, F1 the last.
    handler.station.JoinNextReplies();
    handler.Call(KdCommId::Command, {Variant(ByteArray{0xF9, 0x01})});
    handler.Call(KdCommId::Command, {Variant(ByteArray{0xF1})});
    EXPECT_TRUE(handler.Receives("F1"));
    EXPECT_EQ(handler.received.end()[-2], "F9");
    // The first command gets no answer, and the pause lets that pass. The second must then work,
    // so a lost reply may not block the control.
    handler.station.StaySilent(1);
    handler.Call(KdCommId::Command, {Variant(ByteArray{0xF1})});
    QTest::qWait(100);
    handler.Call(KdCommId::Command, {Variant(ByteArray{0xF1})});
    EXPECT_TRUE(handler.Receives("F1"));
    EXPECT_TRUE(handler.errors.empty());
}

TEST(KdCommLibrary, CardsOfEverySeriesAreReadThroughTheLibraryAsTheHostReadsThem)
{
    std::string output;
    EXPECT_TRUE(PrivateProgramFolder::RunTest("KdCommHostReadout.DISABLED_ClockAndCardsOfEverySeries", output))
        << output;
}

TEST(KdCommHostReadout, DISABLED_ClockAndCardsOfEverySeries)
{
    StationHandler handler;
    ASSERT_TRUE(handler.created) << handler.host.LastError();
    // 2500 ms is well above the tolerance of 500 ms, so the first check must set the clock.
    handler.station.SetClockOffset(2500);
    handler.Open();
    ASSERT_TRUE(handler.WaitFor([&] { return handler.station.StationBeeps() == 1; }));
    EXPECT_EQ(handler.clockSets, 1) << "a clock 2.5 s ahead is set";
    EXPECT_LT(std::abs(handler.station.ClockOffset()), ClockTolerance);
    handler.host.InvokeHelper(KdCommId::GetTime, InvokeKind::Method);
    // The second beep shows that the check ran again; the unchanged counter shows that it did not
    // set the clock.
    ASSERT_TRUE(handler.WaitFor([&] { return handler.station.StationBeeps() == 2; }));
    EXPECT_EQ(handler.clockSets, 1) << "a clock within 500 ms is left alone";

    auto series5 = std::make_shared<Card5Model>(1, 12345);
    series5->start = 36000;
    series5->finish = 39000;
    series5->punches = Punches(5);
    handler.station.InsertCard(series5);
    ASSERT_TRUE(handler.WaitFor([&] { return handler.cards.size() == 1; }));
    // Each card is removed before the next is inserted, as the station model holds one card at a
    // time in this sequence.
    handler.station.RemoveCard();
    handler.station.InsertCard(Series6Card(654321, 40));
    ASSERT_TRUE(handler.WaitFor([&] { return handler.cards.size() == 2; }));
    handler.station.RemoveCard();
    auto seriesX = std::make_shared<CardXModel>(15, 888888);
    seriesX->person.firstName = "Pekka";
    seriesX->person.surName = "Laine";
    seriesX->person.club = "Suunta";
    seriesX->finish = CardTime{41000, 1, 0, 0, {}};
    seriesX->punches = Punches(40);
    handler.station.InsertCard(seriesX);
    ASSERT_TRUE(handler.WaitFor([&] { return handler.cards.size() == 3; }));
    QTest::qWait(100);
    ASSERT_EQ(handler.cards.size(), 3u) << "one EF for the series-X card";

    const CollectedCard &first = handler.cards[0];
    EXPECT_EQ(first.code, "B1");
    EXPECT_EQ(first.number, "12345");
    EXPECT_EQ(first.start, "10:00:00");
    // 39000 s = 10 * 3600 + 50 * 60. The last of five punches has code 31 + 4 = 35.
    EXPECT_EQ(first.finish, "10:50:00");
    EXPECT_EQ(first.punchCount, 5);
    EXPECT_EQ(first.punchCodes.back(), "35");
    const CollectedCard &second = handler.cards[1];
    EXPECT_EQ(second.code, "E1");
    EXPECT_EQ(second.number, "654321");
    // Only the name's own eight letters are compared, because text fields of this series come back
    // filled up with blanks.
    EXPECT_EQ(second.surName.substr(0, 8), "Korhonen");
    EXPECT_EQ(second.punchCount, 40);
    EXPECT_EQ(second.punchTimes.back(), "10:36:10");
    const CollectedCard &third = handler.cards[2];
    EXPECT_EQ(third.code, "EF");
    EXPECT_EQ(third.number, "888888");
    EXPECT_EQ(third.surName, "Laine");
    EXPECT_EQ(third.club, "Suunta");
    // 41000 s = 11 * 3600 + 23 * 60 + 20. The series-X texts come back without blanks, so they are
    // compared whole.
    EXPECT_EQ(third.finish, "11:23:20");
    EXPECT_EQ(third.punchCount, 40);
    EXPECT_EQ(third.punchCodes.back(), "70");
    EXPECT_EQ(handler.station.BeepsForCards(), 3);
    EXPECT_TRUE(handler.errors.empty());
}

TEST(KdCommLibrary, ACardPulledOutOrABlockLostLeavesTheControlReadyForTheNextCard)
{
    std::string output;
    EXPECT_TRUE(PrivateProgramFolder::RunTest("KdCommHostReadout.DISABLED_InterruptedReadouts", output)) << output;
}

TEST(KdCommHostReadout, DISABLED_InterruptedReadouts)
{
    StationHandler handler;
    ASSERT_TRUE(handler.created) << handler.host.LastError();
    handler.Open();
    ASSERT_TRUE(handler.WaitFor([&] { return handler.station.StationBeeps() == 1; }));

    // The fault is armed before the card goes in, because the reading starts as soon as the
    // insertion is reported. The removal code E7 must arrive and no card may be collected.
    handler.station.RemoveCardAfterBlocks(3);
    handler.station.InsertCard(Series6Card(111111, 20));
    ASSERT_TRUE(handler.WaitFor([&] { return !handler.received.empty() && handler.received.back() == "E7"; }));
    EXPECT_TRUE(handler.cards.empty());

    // Without this block the readout cannot finish, and the handler still counts as reading when
    // the card is taken out.
    handler.station.LoseBlock(7);
    handler.station.InsertCard(Series6Card(222222, 20));
    QTest::qWait(300);
    EXPECT_TRUE(handler.cards.empty()) << "the readout waits for its last block";
    handler.station.RemoveCard();

    // The third card has another number and more punches than the two broken off, so data or state
    // left from them would show. Its last code is 31 + 49 = 80.
    handler.station.InsertCard(Series6Card(333333, 50));
    ASSERT_TRUE(handler.WaitFor([&] { return handler.cards.size() == 1; }));
    EXPECT_EQ(handler.cards[0].number, "333333");
    EXPECT_EQ(handler.cards[0].punchCount, 50);
    EXPECT_EQ(handler.cards[0].punchCodes.back(), "80");
    EXPECT_TRUE(handler.errors.empty());
}

TEST(KdCommLibrary, WrittenCardsReadBackThroughTheLibrary)
{
    std::string output;
    EXPECT_TRUE(PrivateProgramFolder::RunTest("KdCommHostReadout.DISABLED_WrittenCards", output)) << output;
}

TEST(KdCommHostReadout, DISABLED_WrittenCards)
{
    StationHandler handler;
    ASSERT_TRUE(handler.created) << handler.host.LastError();
    handler.Open();
    ASSERT_TRUE(handler.WaitFor([&] { return handler.station.StationBeeps() == 1; }));

    auto series6 = Series6Card(654321, 3);
    handler.station.InsertCard(series6);
    // The card must have been read once before it is written, so the write does not run into the
    // readout.
    ASSERT_TRUE(handler.WaitFor([&] { return handler.cards.size() == 1; }));
    const Variant written6 = handler.Call(KdCommId::Write_Kd6, {Variant(std::int32_t{7}), Variant("H21"),
                                                                Variant("Laine"), Variant("Pekka"), Variant("FIN"),
                                                                Variant("Suunta")});
    EXPECT_TRUE(written6 == Variant(true));
    ASSERT_TRUE(handler.Receives("E2")) << "the last write is club 21-36";
    handler.station.RemoveCard();
    // The same card object is inserted again, which starts a fresh readout of what was stored in
    // it.
    handler.station.InsertCard(series6);
    ASSERT_TRUE(handler.WaitFor([&] { return handler.cards.size() == 2; }));
    EXPECT_EQ(handler.cards[1].surName, "Laine               ");
    // The club field is 36 characters wide: six letters and 30 blanks.
    EXPECT_EQ(handler.cards[1].club, "Suunta" + std::string(30, ' '));
    // The three punches must still be there, so writing the person leaves the rest of the card
    // alone.
    EXPECT_EQ(handler.cards[1].punchCount, 3);
    handler.station.RemoveCard();

    auto seriesX = std::make_shared<CardXModel>(15, 888888);
    handler.station.InsertCard(seriesX);
    ASSERT_TRUE(handler.WaitFor([&] { return handler.cards.size() == 3; }));
    const Variant writtenX = handler.Call(KdCommId::Write_KdCardX, {Variant("Laine"), Variant("Pekka"),
                                                                    Variant("FIN"), Variant("Suunta")});
    EXPECT_TRUE(writtenX == Variant(true));
    // EA is the reply that ends the wait for the series-X write; the card must not be removed
    // before it.
    ASSERT_TRUE(handler.Receives("EA"));
    handler.station.RemoveCard();
    handler.station.InsertCard(seriesX);
    ASSERT_TRUE(handler.WaitFor([&] { return handler.cards.size() == 4; }));
    // Unlike in the series-6 card, the texts come back without filling blanks.
    EXPECT_EQ(handler.cards[3].surName, "Laine");
    EXPECT_EQ(handler.cards[3].club, "Suunta");
    EXPECT_TRUE(handler.errors.empty());
}
