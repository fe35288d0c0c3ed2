/*
 * Takes the frame through three uses of simulated readers: a pre-entered badge read twice, a
 * recorder download with one of two sessions chosen, and a change from the station to the reading
 * unit in the settings. Each enabled test starts its DISABLED_ counterpart by name through
 * PrivateProgramFolder. The simulated unit or recorder is made before StartFrame, which needs its
 * device path. Results are then awaited in the grid's rows and read from the reading log, and some
 * steps set or read the frame's members directly.
 */
#include "app/MainFrame.h"
#include "competition/BEnnakkoonSyotettyjenSolmu.h"
#include "competition/BPreinputTree.h"
#include "competition/MainGrid.h"
#include "kit/NewDialog.h"
#include "kit/OpenDialogs.h"
#include "platform/ProgramFolder.h"
#include "tests/app/ReaderTestSettings.h"
#include "tests/components/kd_comm/PrivateProgramFolder.h"
#include "tests/register/RegisterFixture.h"
#include "tools/kordane_station/StationSimulator.h"
#include "tools/lomex_units/BkxRecorder.h"
#include "tools/lomex_units/ReadingUnit.h"
#include "ui/SettingsDlg.h"
#include "ui/competition/IstuntoDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using ReaderTestSettings::kUnitPort;

LomexWire::Badge Badge(std::int64_t number)
{
    LomexWire::Badge badge = ReadingUnit::TypicalBadge(number, 3);
    badge.punches.push_back({250, 500});
    return badge;
}

// The program's frame with both built reader libraries registered in a private program folder,
// port 6 mapped to a simulated Lomex unit and port 7 to a simulated Kordane station.
class TagReadingTest : public RegisterFixture
{
protected:
    void StartFrame(int device, const std::string &unitPath)
    {
        qputenv("XDG_DATA_HOME", dataFolder.path().toUtf8());
        const std::string folder = ProgramFolder::Path();
        // Both device paths are written whichever device is chosen, so a test can change devices
        // later without new settings. This has to precede the frame, which reads them in
        // InitFromSettings.
        ReaderTestSettings::Write(folder, device, unitPath, station.DevicePath());
        MakeRegister(Schema::Shipped);
        frame = std::make_unique<CMainFrame>();
        frame->InitProgramFolder(folder + "/core_tests");
        frame->LoadLanguageStrings();
        frame->InitFromSettings();
        frame->ActivateFrame();
        // A failed ASSERT leaves only this method; the calling test goes on with its next line.
        ASSERT_NE(frame->TagControl(), nullptr)
            << "the tag-reader library is created by its class identifier";
        course = frame->GetMainGrid()->AddCourse("Rata A", "031|032|033|", "");
        // Lets events queued by the start and the new course run before a test sends its first
        // badge.
        QTest::qWait(50);
    }

    void PreEnter(const std::string &card)
    {
        // The course name must match the one added in StartFrame, since the test expects the
        // badge's row under that course.
        frame->m_preEnteredTree->Insert(new CBEnnakkoonSyotettyjenSolmu(card, "Aho Anna", "ABC", "Rata A", "",
                                                                        0, 1, 0, "21.12.2026 9:00:00"));
    }

    int Rows() const
    {
        int rows = 0;
        CMainGrid *grid = frame->GetMainGrid();
        for (int index = 0; index < grid->GetRootCount(); ++index)
            rows += grid->GetRootItem(index)->GetChildCount();
        return rows;
    }

    // Read in binary, so line ends come as they were written. A log that does not exist yet gives
    // an empty text.
    std::string ReadingLog() const
    {
        std::ifstream file(frame->m_readingLogPath, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    QTemporaryDir dataFolder;
    StationSimulator station;
    std::unique_ptr<CMainFrame> frame;
    CMainGrid::CTreeItem *course = nullptr;
};

TEST(TagReading, PreEnteredBadgeOfTheReadingUnitBecomesItsRowOnce)
{
    std::string output;
    EXPECT_TRUE(
        PrivateProgramFolder::RunTest("TagReadingTest.DISABLED_PreEnteredBadgeBecomesItsRowOnce", output))
        << output;
}

TEST_F(TagReadingTest, DISABLED_PreEnteredBadgeBecomesItsRowOnce)
{
    // Local to the test, so the unit is gone before the fixture destroys the frame.
    ReadingUnit unit;
    StartFrame(2, unit.DevicePath());
    ASSERT_EQ(frame->m_tagReaderStarted, 1);
    PreEnter("123456");
    unit.ReadBadge(Badge(123456));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows() == 1; }, 5000));
    EXPECT_EQ(course->GetChildCount(), 1);
    EXPECT_EQ(course->GetChild(0)->GetData()->GetSubItemText(0), "Aho Anna");
    unit.ReadBadge(Badge(123456));
    // That nothing happens cannot be waited for as a condition, so the second reading gets a fixed
    // half second to show a row.
    QTest::qWait(500);
    EXPECT_EQ(Rows(), 1) << "the same badge again is no second row";
    const std::string log = ReadingLog();
    EXPECT_NE(log.find("\"123456\""), std::string::npos);
    // Two readings, one line: the repeated badge must not be logged again either.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
}

TEST(TagReading, RecorderDownloadFilesTheChosenSessionOnly)
{
    std::string output;
    EXPECT_TRUE(PrivateProgramFolder::RunTest("TagReadingTest.DISABLED_RecorderDownloadFilesTheChosenSession",
                                              output))
        << output;
}

TEST_F(TagReadingTest, DISABLED_RecorderDownloadFilesTheChosenSession)
{
    BkxRecorder recorder;
    // Three badges go into the first session and two into the next. The dialog lists the newer one
    // first, so index 0 has 2 records and index 1 has 3.
    for (std::int64_t badge = 1001; badge <= 1003; ++badge)
        recorder.Record(Badge(badge));
    recorder.StartSession();
    for (std::int64_t badge = 2001; badge <= 2002; ++badge)
        recorder.Record(Badge(badge));
    StartFrame(4, recorder.DevicePath());
    WhenDialogOpens(
        CIstuntoDlg::kDialogId,
        [](CNewDialog &dialog) {
            // The choice has to wait until the recorder's sessions are known; the wait runs the
            // event loop inside the open dialog so that the answers can arrive.
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return static_cast<CIstuntoDlg &>(dialog).SessionsKnown(); }, 8000));
            // Index 1 is the older session, with badges 1001 to 1003, hence the three rows
            // expected below.
            dialog.Control<QAbstractButton>(CIstuntoDlg::kSessionRadioIds[1])->click();
            dialog.Control<QAbstractButton>(IDOK)->click();
        },
        15000);
    frame->DownloadRecorderSessions();
    // Both conditions are needed: the third row may appear while the download is still running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->m_recorderDownloadRunning && Rows() == 3; }, 5000))
        << Rows() << " rows";
    EXPECT_EQ(frame->SessionsDialog().Sessions()[0].recordCount, 2);
    EXPECT_EQ(frame->SessionsDialog().Sessions()[1].recordCount, 3);
    // Gives records of the other session time to turn up, so that the count and the log check
    // below would notice them.
    QTest::qWait(300);
    EXPECT_EQ(Rows(), 3) << "the newer session's records are not filed";
    EXPECT_EQ(ReadingLog().find("\"2001\""), std::string::npos);
}

TEST(TagReading, SwitchingFromTheStationToTheReadingUnitReadsBadges)
{
    std::string output;
    EXPECT_TRUE(
        PrivateProgramFolder::RunTest("TagReadingTest.DISABLED_SwitchingFromTheStationReadsBadges", output))
        << output;
}

TEST_F(TagReadingTest, DISABLED_SwitchingFromTheStationReadsBadges)
{
    ReadingUnit unit;
    StartFrame(10, unit.DevicePath());
    // The beep shows that the station was in use before the change, so the test covers a real
    // switch and not a first start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return station.StationBeeps() == 1; }, 5000));
    // The port is set by hand because the dialog handler below changes only the device.
    frame->m_comport = kUnitPort;
    // As the settings command does when the device becomes the reading unit.
    WhenDialogOpens(CSettingsDlg::DIALOG_ID, [](CNewDialog &dialog) {
        dialog.Control<QAbstractButton>(CSettingsDlg::T38_RADIO_ID)->click();
        dialog.Control<QAbstractButton>(IDOK)->click();
    });
    frame->OnSettings();
    // The reader may start only after OnSettings has returned, and a badge read before that could
    // be missed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->m_tagReaderStarted == 1; }, 3000));
    PreEnter("654321");
    unit.ReadBadge(Badge(654321));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows() == 1; }, 5000));
}

} // namespace
