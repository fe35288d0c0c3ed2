#include "competition/KordaneHandler.h"
#include "competition/KordaneIds.h"
#include "platform/FixedClock.h"
#include "platform/Messages.h"
#include "platform/ScriptedPrompts.h"
#include "tests/competition/MessageCatcher.h"
#include "tests/competition/StandInControl.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

using namespace KordaneId;

const std::map<DispId, std::string> kMembers = {
    {Initialize, "Initialize"},
    {SetModeDirect, "SetModeDirect"},
    {GetTime, "GetTime"},
    {SetTime, "SetTime"},
    {Read_KdC_CardX, "Read_KdC_CardX"},
    {Read_KdC_5, "Read_KdC_5"},
    {Read_KdC_6, "Read_KdC_6"},
    {BeepIfCardReady, "BeepIfCardReady"},
    {BeepIfStationReady, "BeepIfStationReady"},
    {PortOpen, "PortOpen"},
    {KdC_No, "KdC_No"},
    {KdS_Time, "KdS_Time"},
    {KdC_Club, "KdC_Club"},
    {KdC_SurName, "KdC_SurName"},
    {KdC_FirstName, "KdC_FirstName"},
    {KdC_FinishTime, "KdC_FinishTime"},
    {KdC_StartTime, "KdC_StartTime"},
    {KdC_PunchingCounter, "KdC_PunchingCounter"},
    {KdC_PunchingTimes, "KdC_PunchingTimes"},
    {KdC_PunchingCodeNumbers, "KdC_PunchingCodeNumbers"},
    {KdC_PunchingDates, "KdC_PunchingDates"},
    {KdC_FinishCodeNumber, "KdC_FinishCodeNumber"},
    {PC_Time, "PC_Time"},
    {PC_Date, "PC_Date"},
    {KdS_Date, "KdS_Date"},
};

class KordaneHandlerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        auto control = std::make_unique<StandInControl>(kMembers);
        // The raw pointer has to be taken before the move on the next line, which leaves the
        // unique_ptr empty. From then on the handler's side owns the control and station only
        // observes it.
        station = control.get();
        handler.Control().AttachControl(std::move(control), nullptr);
        handler.SetOwner(&owner);
        // Port 4 returns in the expected Initialize call and in the text about the serial port
        // that could not be opened.
        handler.SetPort(4);
    }

    // Plays one device message with the given code. The second pass over the event loop lets
    // messages that were posted while handling the first ones arrive too, before the test checks
    // anything.
    void Reply(const std::string &code)
    {
        station->Raise(ReceiveComplete, {Variant(code)});
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // Scripts both clocks; the order is station time, PC time, station date, PC date. All four are
    // strings, so swapped arguments would compile unnoticed.
    void AnswerClock(const std::string &stationTime, const std::string &pcTime,
                     const std::string &stationDate, const std::string &pcDate)
    {
        station->Answer("KdS_Time", Variant(stationTime));
        station->Answer("PC_Time", Variant(pcTime));
        station->Answer("KdS_Date", Variant(stationDate));
        station->Answer("PC_Date", Variant(pcDate));
    }

    // Scripts a complete card from pairs of code and time. The spaces around the surname and after
    // the club are there to show that the handler trims them. A test that wants another value
    // calls Answer or Fail after this method, since the later script replaces the earlier one.
    void AnswerCard(const std::vector<std::pair<std::string, std::string>> &punches)
    {
        station->Answer("KdC_No", Variant("123456"));
        station->Answer("KdC_SurName", Variant(" Virtanen "));
        station->Answer("KdC_FirstName", Variant("Matti"));
        station->Answer("KdC_Club", Variant("AOK "));
        station->Answer("KdC_StartTime", Variant("10:00:00"));
        station->Answer("KdC_FinishTime", Variant("10:30:00"));
        station->Answer("KdC_FinishCodeNumber", Variant("100"));
        station->Answer("KdC_PunchingCounter", Variant(std::to_string(punches.size())));
        for (std::size_t i = 0; i < punches.size(); ++i) {
            // The punch properties count from 1, so punches[0] is answered at index 1.
            const int index = static_cast<int>(i) + 1;
            station->AnswerIndexed("KdC_PunchingCodeNumbers", index, Variant(punches[i].first));
            station->AnswerIndexed("KdC_PunchingTimes", index, Variant(punches[i].second));
            station->AnswerIndexed("KdC_PunchingDates", index, Variant("21.12.2026"));
        }
    }

    std::vector<std::string> CallsStartingWith(const std::string &prefix) const
    {
        std::vector<std::string> calls;
        for (const std::string &call : station->Calls())
            if (call.rfind(prefix, 0) == 0)
                calls.push_back(call);
        return calls;
    }

    // Gives nullptr when the owner has not received that many objects, so a test can stop with
    // ASSERT_NE instead of reading past the end. The cast is unchecked and relies on the owner
    // receiving nothing but ReadoutRecord objects.
    std::shared_ptr<ReadoutRecord> Readout(std::size_t index = 0) const
    {
        return index < owner.objects.size() ? std::static_pointer_cast<ReadoutRecord>(owner.objects[index])
                                            : nullptr;
    }

    // Members are destroyed in reverse order, so the prompts, the clock and the owner declared
    // before the handler outlive it.
    ScriptedPrompts prompts;
    FixedClock clock{QDateTime(QDate(2026, 12, 21), QTime(10, 45, 12))};
    MessageCatcher owner;
    CKordaneHandler handler;
    StandInControl *station = nullptr;
};

TEST_F(KordaneHandlerTest, OpenInitialisesOpensTheSetsDirectModeAndAsksTheClock)
{
    // Posted instead of called directly, so the test also covers the route from the message to the
    // handler. The whole call list is compared, which fixes the order and rules out extra calls;
    // the doubled space in the Initialize text is part of the comparison.
    PostMessage(&handler, WM_STATION_OPEN);
    QApplication::processEvents();
    EXPECT_EQ(station->Calls(), (std::vector<std::string>{"Initialize 4 38400 0  0", "put PortOpen True",
                                                          "SetModeDirect", "GetTime"}));
    EXPECT_TRUE(handler.IsConnected());
    EXPECT_TRUE(owner.caught.empty());
}

TEST_F(KordaneHandlerTest, OpenWithoutPortOrOwnerReportsTheFailedSetUp)
{
    // With port -1 the opening stops before the control is called at all, and the owner hears of
    // it through one error message.
    handler.SetPort(-1);
    handler.OnStationOpen();
    QApplication::processEvents();
    // The text holds the Latin-1 byte E4. The hex escape ends by itself at the following o, which
    // is not a hex digit; before a letter from a to f the literal would have to be split.
    EXPECT_EQ(owner.TextsOf(WM_STATION_ERROR),
              std::vector<std::string>{
                  "Kordane laitteen alustus ep\xE4onnistui, tarkista asetukset ja laitteen toiminta."});
    EXPECT_TRUE(station->Calls().empty());
    EXPECT_FALSE(handler.IsConnected());
}

TEST_F(KordaneHandlerTest, PortThatCannotOpenIsToldOnceByDeviceAndPort)
{
    // The Error event fires inside Initialize, before PortOpen has been tried. The handler
    // therefore has to hold back the set-up message until it knows whether the port opens; here it
    // does not, and the owner gets the port text alone, without a prompt.
    station->OnCall("Initialize", [this](const std::string &, Arguments &) {
        station->Raise(Error, {Variant("099"), Variant("StationNotReady")});
    });
    station->Fail("PortOpen");
    handler.OnStationOpen();
    QApplication::processEvents();
    EXPECT_EQ(owner.TextsOf(WM_STATION_ERROR),
              std::vector<std::string>{"Kordane: sarjaporttia 4 ei voitu avata."});
    EXPECT_TRUE(prompts.Messages().empty());
    EXPECT_FALSE(handler.IsConnected());
}

TEST_F(KordaneHandlerTest, SetUpFailureOnAnOpenPortShowsTheSetUpMessage)
{
    // The same error as in the previous test, but PortOpen succeeds, so the set-up message appears
    // as a prompt. It is checked without running the event loop because it is shown before
    // OnStationOpen returns.
    station->OnCall("Initialize", [this](const std::string &, Arguments &) {
        station->Raise(Error, {Variant("099"), Variant("StationNotReady")});
    });
    handler.OnStationOpen();
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text,
              "Kordane laitteen alustus ep\xE4onnistui, tarkista asetukset ja laitteen toiminta.");
}

TEST_F(KordaneHandlerTest, ClockIsSetWhenItIsOffOrOnAnotherDate)
{
    struct Case
    {
        const char *name;
        const char *stationTime;
        const char *stationDate;
        bool setsTime;
    };
    // The date is the PC's in the first three cases, so the time difference decides: 12.000 -
    // 11.600 is 400 ms and is tolerated, 12.000 - 11.499 is 501 ms and is corrected. In the last
    // case the times agree and the date alone causes the setting.
    const Case cases[] = {{"one second ahead", "10:45:13.000", "21.12.2026", true},
                          {"400 ms behind", "10:45:11.600", "21.12.2026", false},
                          {"501 ms behind", "10:45:11.499", "21.12.2026", true},
                          {"same time, other date", "10:45:12.000", "20.12.2026", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The handler and control are shared by all cases, so the counts below hold only if the
        // earlier calls are dropped.
        station->ClearCalls();
        AnswerClock(c.stationTime, "10:45:12.000", c.stationDate, "21.12.2026");
        // F7 makes the handler compare the clocks. A clock within tolerance is acknowledged with a
        // beep at once, a wrong one is set without a beep. The F6 that follows adds one beep
        // either way, giving totals of 2 and 1.
        Reply("F7");
        EXPECT_EQ(station->Count("SetTime"), c.setsTime ? 1 : 0);
        EXPECT_EQ(station->Count("BeepIfStationReady 1"), c.setsTime ? 0 : 1);
        Reply("F6");
        EXPECT_EQ(station->Count("BeepIfStationReady 1"), c.setsTime ? 1 : 2);
    }
}

TEST_F(KordaneHandlerTest, InsertedCardIsReadBySeries)
{
    const std::pair<const char *, const char *> cases[] = {
        {"E5", "Read_KdC_5"}, {"E6", "Read_KdC_6 8"}, {"E8", "Read_KdC_CardX 8"}};
    for (const auto &[code, read] : cases) {
        SCOPED_TRACE(code);
        station->ClearCalls();
        // From the second case on the reading flag is still set by the previous card, so this also
        // shows that a new card is read although the last one delivered no data.
        Reply(code);
        EXPECT_EQ(station->Calls(), std::vector<std::string>{read});
        EXPECT_TRUE(handler.IsReading());
    }
}

TEST_F(KordaneHandlerTest, CardDataAfterAReadBecomesAReadoutForTheOwner)
{
    AnswerCard({{"31", "10:05:00"}, {"32", "10:10:00"}});
    Reply("E6");
    Reply("E1");
    ASSERT_NE(Readout(), nullptr);
    const ReadoutRecord &record = *Readout();
    EXPECT_EQ(record.card, "123456");
    EXPECT_EQ(record.surname, "Virtanen");
    EXPECT_EQ(record.club, "AOK");
    EXPECT_EQ(record.GetFullName(), "Virtanen Matti");
    EXPECT_EQ(record.start, "10:00:00");
    EXPECT_EQ(record.finish, "10:30:00");
    EXPECT_EQ(record.finishCode, "100");
    // Taken from the fixed clock, with a comma before the milliseconds. The twelve-hour card below
    // gets its read time without that fraction.
    EXPECT_EQ(record.readTime, "10:45:12,000");
    EXPECT_EQ(record.punchCodes, (std::vector<std::string>{"31", "32"}));
    EXPECT_EQ(record.punchTimes, (std::vector<std::string>{"10:05:00", "10:10:00"}));
    EXPECT_FALSE(record.twelveHour);
    EXPECT_EQ(station->Count("BeepIfCardReady"), 1);
    EXPECT_FALSE(handler.IsReading());
}

TEST_F(KordaneHandlerTest, TwelveHourCardPassingNoonGainsTwelveHours)
{
    // The start is 11:50, so times that look earlier lie past noon: 00:10 becomes 12:10 and the
    // finish 00:20 becomes 12:20, while 11:55 stays. The clock's 10:45:12 is before the start hour
    // as well and turns into 22:45:12.
    AnswerCard({{"31", "11:55:00"}, {"32", "00:10:00"}});
    station->Answer("KdC_StartTime", Variant("11:50:00"));
    station->Answer("KdC_FinishTime", Variant("00:20:00"));
    Reply("E5");
    Reply("B1");
    ASSERT_NE(Readout(), nullptr);
    EXPECT_TRUE(Readout()->twelveHour);
    EXPECT_EQ(Readout()->finish, "12:20:00");
    EXPECT_EQ(Readout()->punchTimes, (std::vector<std::string>{"11:55:00", "12:10:00"}));
    EXPECT_EQ(Readout()->readTime, "22:45:12") << "read before the start hour on the 12-hour dial";
}

TEST_F(KordaneHandlerTest, CardDataWithoutAReadIsIgnored)
{
    // B1, E1 and EF deliver a readout in other tests, but only after a card code has started a
    // read. Without one there is no record and no beep.
    AnswerCard({});
    for (const char *code : {"B1", "E1", "EF", "F0"})
        Reply(code);
    EXPECT_TRUE(owner.objects.empty());
    EXPECT_TRUE(station->Calls().empty());
}

TEST_F(KordaneHandlerTest, InsertedCardWhoseDataNeverComesLeavesTheReadingFlag)
{
    Reply("E6");
    // F6 neither finishes the pending read nor clears its flag.
    Reply("F6");
    EXPECT_TRUE(handler.IsReading());
    EXPECT_TRUE(owner.objects.empty());
}

TEST_F(KordaneHandlerTest, PunchesReadBeforeAFailingPropertyAreKept)
{
    AnswerCard({{"31", "10:05:00"}, {"32", "10:10:00"}, {"33", "10:15:00"}});
    // The card claims five punches but only indexes 1 to 3 have answers. The readout keeps those
    // three and counts 3, not the claimed 5. The failing club leaves just that field empty.
    station->Answer("KdC_PunchingCounter", Variant("5"));
    station->Fail("KdC_Club");
    Reply("E8");
    Reply("EF");
    ASSERT_NE(Readout(), nullptr);
    EXPECT_EQ(Readout()->club, "");
    EXPECT_EQ(Readout()->punchCodes, (std::vector<std::string>{"31", "32", "33"}));
    EXPECT_EQ(Readout()->punchCount, 3);
}

TEST_F(KordaneHandlerTest, ComponentErrorsByNumber)
{
    // The number decides the route: 000 is dropped, 021 goes to the owner with number and text,
    // and 099 becomes the set-up prompt.
    station->Raise(Error, {Variant("000"), Variant("NAK!")});
    station->Raise(Error, {Variant("021"), Variant("PortNotOpen")});
    station->Raise(Error, {Variant("099"), Variant("StationNotReady")});
    QApplication::processEvents();
    EXPECT_EQ(owner.TextsOf(WM_STATION_ERROR), std::vector<std::string>{"Kordane virhe 021: PortNotOpen"});
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text,
              "Kordane laitteen alustus ep\xE4onnistui, tarkista asetukset ja laitteen toiminta.");
}

TEST_F(KordaneHandlerTest, HandlerWithoutComponentStartsAndReportsTheSetUpAtOpen)
{
    CKordaneHandler bare;
    // Capturing has to begin before SetOwner, because that call writes the complaint about the
    // component. It still returns 0, so a program without the component can start; the owner is
    // told only when the station is opened.
    testing::internal::CaptureStderr();
    EXPECT_EQ(bare.SetOwner(&owner), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("punch-station component"), std::string::npos);
    bare.SetPort(4);
    bare.OnStationOpen();
    QApplication::processEvents();
    EXPECT_EQ(owner.TextsOf(WM_STATION_ERROR).size(), 1u);
}

} // namespace
