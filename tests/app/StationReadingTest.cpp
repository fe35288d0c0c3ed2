/*
 * Runs the program's frame against a simulated punch station and checks that a card of each of
 * three models adds one row to the main grid. The enabled test only starts the DISABLED_ one by
 * name through PrivateProgramFolder and shows its output on failure. There StartFrame must come
 * first; Read then inserts a card, accepts the dialog and waits for the row. Cards reach the frame
 * through the station's device path, so the waits have to keep the event loop running.
 */
#include "app/MainFrame.h"
#include "competition/KordaneHandler.h"
#include "competition/KordaneIds.h"
#include "competition/MainGrid.h"
#include "competition/MainGridIds.h"
#include "kit/NewDialog.h"
#include "kit/OpenDialogs.h"
#include "platform/ProgramFolder.h"
#include "tests/components/kd_comm/PrivateProgramFolder.h"
#include "tests/register/RegisterFixture.h"
#include "tools/kordane_station/Card5Model.h"
#include "tools/kordane_station/Card6Model.h"
#include "tools/kordane_station/CardXModel.h"
#include "tools/kordane_station/StationSimulator.h"
#include "ui/competition/KilpailijatiedotDlg.h"

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

constexpr int kStationPort = 5;
// In milliseconds, as the offset of 2500 is 2.5 s: the clock may be up to half a second off after
// it is set.
constexpr int kClockTolerance = 500;

// Codes count up from the first and times go up by a minute, beginning one minute after the start:
// Punches(31, 3, 36000) gives 31, 32 and 33 at 36060, 36120 and 36180.
std::vector<CardPunch> Punches(int first, int count, int startSeconds)
{
    std::vector<CardPunch> punches;
    for (int index = 0; index < count; ++index)
        punches.push_back({first + index, CardTime{startSeconds + 60 * (index + 1), 1, 0, 0, {}}});
    return punches;
}

// The program's frame with Device 10 on a port mapped to a simulated station, the built
// punch-station library registered in the program folder.
class StationReadingTest : public RegisterFixture
{
protected:
    void StartFrame()
    {
        qputenv("XDG_DATA_HOME", dataFolder.path().toUtf8());
        PrivateProgramFolder::RegisterControlAndPort(KordaneId::ClassId, kStationPort, station.DevicePath());
        // Appended, so that lines already in the file stay. The port must be the one registered
        // above, and both must be in place before the frame reads its settings.
        std::ofstream(ProgramFolder::Path() + "/KELVORALITE.INI", std::ios::app)
            << "[Settings]\r\nDevice=10\r\nComport=" << kStationPort << "\r\n";
        MakeRegister(Schema::Shipped);
        frame = std::make_unique<CMainFrame>();
        frame->InitProgramFolder(ProgramFolder::Path() + "/core_tests");
        frame->LoadLanguageStrings();
        frame->InitFromSettings();
        frame->ActivateFrame();
    }

    // Inserts the card, accepts it as finished and waits for its row.
    CMainGrid::CTreeItem *Read(std::shared_ptr<SimulatedCard> card)
    {
        const int before = Rows();
        // Set up before the card goes in, because the dialog opens while the wait below runs the
        // event loop.
        WhenDialogOpens(CKilpailijatiedotDlg::kDialogId, [](CNewDialog &dialog) {
            dialog.Control<QAbstractButton>(CKilpailijatiedotDlg::kAcceptFinishedId)->click();
        });
        station.InsertCard(std::move(card));
        // An EXPECT, since ASSERT cannot be used in a function that returns a value. After a
        // timeout the card is still removed and the caller goes on with whatever LastRow finds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Rows() == before + 1; }, 8000)) << Transcript();
        station.RemoveCard();
        return LastRow();
    }

    // The grid's root items are the courses, so the rows are counted one level down.
    int Rows() const
    {
        int rows = 0;
        CMainGrid *grid = frame->GetMainGrid();
        for (int course = 0; course < grid->GetRootCount(); ++course)
            rows += grid->GetRootItem(course)->GetChildCount();
        return rows;
    }

    // Walks the courses from the end and skips those without rows. This is the newest row only
    // while new rows go to the end of the last course that has any; a grid without rows gives
    // null.
    CMainGrid::CTreeItem *LastRow() const
    {
        CMainGrid *grid = frame->GetMainGrid();
        for (int course = grid->GetRootCount() - 1; course >= 0; --course)
            if (CMainGrid::CTreeItem *row = grid->GetRootItem(course); row->GetChildCount() > 0)
                return row->GetChild(row->GetChildCount() - 1);
        return nullptr;
    }

    std::string Transcript() const
    {
        std::string text;
        // Each line is cut to 60 characters to keep the failure message readable.
        for (const std::string &line : station.Transcript())
            text += line.substr(0, 60) + "\n";
        return text;
    }

    QTemporaryDir dataFolder;
    StationSimulator station;
    std::unique_ptr<CMainFrame> frame;
};

TEST(StationReading, CardsOfEverySeriesBecomeRowsWithTheCardsName)
{
    std::string output;
    EXPECT_TRUE(
        PrivateProgramFolder::RunTest("StationReadingTest.DISABLED_CardsOfEverySeriesBecomeRows", output))
        << output;
}

TEST_F(StationReadingTest, DISABLED_CardsOfEverySeriesBecomeRows)
{
    station.SetClockOffset(2500);
    StartFrame();
    // The first beep is the sign that the station has been set up; before it the clock offset may
    // still be the 2500 given above.
    ASSERT_TRUE(QTest::qWaitFor([&] { return station.StationBeeps() == 1; }, 5000)) << Transcript();
    EXPECT_LT(std::abs(station.ClockOffset()), kClockTolerance) << "a station clock 2.5 s off is set";
    EXPECT_TRUE(frame->StationHandler()->IsConnected());

    auto series5 = std::make_shared<Card5Model>(1, 12345);
    series5->start = 36000;
    series5->finish = 39000;
    // The times rise through the run: start 36000, punches 36060 to 36180, finish 39000.
    series5->punches = Punches(31, 3, 36000);
    CMainGrid::CTreeItem *row = Read(series5);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetData()->GetItemText(), "12345");

    auto series6 = std::make_shared<Card6Model>(654321);
    series6->person.surName = "Korhonen";
    series6->person.firstName = "Liisa";
    series6->start = CardTime{36000, 1, 0, 0, {}};
    series6->finish = CardTime{40000, 1, 0, 0, {}};
    series6->punches = Punches(31, 5, 36000);
    row = Read(series6);
    ASSERT_NE(row, nullptr);
    // The row puts the surname first, whichever order the card's fields were filled in.
    EXPECT_EQ(row->GetData()->GetSubItemText(CompetitorCell::Name), "Korhonen Liisa");

    auto seriesX = std::make_shared<CardXModel>(15, 888888);
    seriesX->person.firstName = "Pekka";
    seriesX->person.surName = "Laine";
    seriesX->start = CardTime{36000, 1, 0, 0, {}};
    seriesX->finish = CardTime{41000, 1, 0, 0, {}};
    seriesX->punches = Punches(41, 4, 36000);
    row = Read(seriesX);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetData()->GetSubItemText(CompetitorCell::Name), "Laine Pekka");
    EXPECT_EQ(row->GetData()->GetItemText(), "888888");
    EXPECT_EQ(Rows(), 3);
}

} // namespace
