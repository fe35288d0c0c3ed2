// Card intake starts the automatic split report for every card it files, when the settings ask
// for it.
#include "app/MainFrame.h"
#include "competition/BEnnakkoonSyotettyjenSolmu.h"
#include "competition/BPreinputTree.h"
#include "competition/MainGrid.h"
#include "kit/OpenDialogs.h"
#include "platform/FixedClock.h"
#include "platform/RecordingShell.h"
#include "tests/app/FrameTestFolder.h"
#include "tests/register/RegisterFixture.h"
#include "ui/competition/KilpailijatiedotDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// After the quoted fields and the repeated card number come pairs of control code and seconds: 31
// at 100, 32 at 200, 100 at 300 and 250 at 320. The first three match the course that StartFrame
// adds. The fields are positional, so one added or dropped shifts those after it.
std::string CardLine(const std::string &card)
{
    return "\"X\",\"0\",\"0\",\"" + card + "\",\"21.12.2026 10:15:30.123\",\"21.12.2026 10:15:30.123\"," +
           card + ",0000,0000,000,00000,031,00100,032,00200,100,00300,250,00320,000,00000,0000000";
}

// Runs a frame with its own program folder and settings file, feeds it card lines, and looks at
// the print requests and the report file. StartFrame has to come first in a test, since it creates
// the frame and the course that the other helpers use.
class SplitReportIntakeTest : public RegisterFixture
{
protected:
    void StartFrame(bool printAutomatically)
    {
        MakeRegister(Schema::Shipped);
        // Written before the frame exists, because InitFromSettings below has to find the setting
        // in place.
        program.Write("KELVORALITE.INI",
                      std::string("[Settings]\r\nDevice=10\r\nPrintSplitsReportAutomatically=") +
                          (printAutomatically ? "1" : "0") + "\r\n");
        frame = std::make_unique<CMainFrame>();
        frame->InitProgramFolder(program.ModulePath());
        frame->LoadLanguageStrings();
        frame->InitFromSettings();
        frame->ActivateFrame();
        course = frame->GetMainGrid()->AddCourse("Rata A", "031|032|100|", "");
        // Lets events queued by the start-up run before the test body feeds its first card.
        QApplication::processEvents();
    }

    // The frame goes before the shell, the clock and the program folder, which are destroyed later
    // with the fixture. The course pointer must not be used after this.
    void TearDown() override { frame.reset(); }

    void FilePreEnteredCard(const std::string &card)
    {
        // Card number and course name match the card line and the course in the grid, so the card
        // is filed without a dialog to answer.
        frame->m_preEnteredTree->Insert(new CBEnnakkoonSyotettyjenSolmu(card, "Aho Anna", "ABC", "Rata A", "",
                                                                        0, 1, 0, "21.12.2026 9:00:00"));
        Process(card);
    }

    void AcceptThroughDialog(const std::string &card, int button)
    {
        // The answer has to be set up before the card is processed, since the dialog opens while
        // the card line is handled.
        WhenDialogOpens(CKilpailijatiedotDlg::kDialogId,
                        [button](CNewDialog &dialog) { dialog.Control<QAbstractButton>(button)->click(); });
        Process(card);
    }

    void Process(const std::string &card)
    {
        frame->CardIntake().ProcessCardLine(CardLine(card), "");
        // The report is written on a worker thread, so without this wait the checks could run
        // before the file and the print request exist.
        frame->SplitReports().WaitUntilIdle();
    }

    std::string ReportPath() const { return program.Path() + "/personReport.txt"; }

    FrameTestFolder program;
    // Fixes the time in the report's first line, 10:16:00.
    FixedClock clock{QDateTime(QDate(2026, 12, 21), QTime(10, 16, 0))};
    RecordingShell shell;
    std::unique_ptr<CMainFrame> frame;
    CMainGrid::CTreeItem *course = nullptr;
};

TEST_F(SplitReportIntakeTest, PreEnteredFinisherIsReportedWhenTheSettingIsOn)
{
    StartFrame(true);
    FilePreEnteredCard("5001");

    ASSERT_EQ(course->GetChildCount(), 1);
    // Comparing the whole list also shows that the report was requested just once.
    EXPECT_EQ(shell.Printed(), std::vector<std::string>{ReportPath()});
    // Every record of the card is listed, the reading unit's own 250 record too.
    EXPECT_EQ(program.Read("personReport.txt"), "Tulostettu 21.12.2026 10:16:00\r\n"
                                                "Nimi           Aho Anna\r\n"
                                                "Rata           Rata A\r\n"
                                                "Tulos          05.00\r\n"
                                                "\r\n"
                                                "Nro   Koodi        Aika   Rastiv\xe4li\r\n"
                                                "  1      31       01.40       01.40\r\n"
                                                "  2      32       03.20       01.40\r\n"
                                                "  3     100       05.00       01.40\r\n"
                                                "  4     250       05.20       00.20\r\n");
}

TEST_F(SplitReportIntakeTest, CardAcceptedAsFinishedIsReportedAndOneAcceptedAsStartedIsNot)
{
    StartFrame(true);
    AcceptThroughDialog("777", CKilpailijatiedotDlg::kAcceptStartedId);
    // Checked before the second card, so that a report for the started one could not be mistaken
    // for the finisher's.
    EXPECT_TRUE(shell.Printed().empty());

    AcceptThroughDialog("12", CKilpailijatiedotDlg::kAcceptFinishedId);
    // One row after two cards: the one accepted as started adds none to the course.
    ASSERT_EQ(course->GetChildCount(), 1);
    EXPECT_EQ(shell.Printed(), std::vector<std::string>{ReportPath()});
    EXPECT_NE(program.Read("personReport.txt").find("Rata           Rata A\r\n"), std::string::npos);
}

TEST_F(SplitReportIntakeTest, NothingIsReportedWhenTheSettingIsOff)
{
    StartFrame(false);
    FilePreEnteredCard("5001");
    AcceptThroughDialog("12", CKilpailijatiedotDlg::kAcceptFinishedId);

    // Both cards were filed, one by pre-entry and one through the dialog, so the missing report
    // comes from the setting and not from a card that was dropped.
    EXPECT_EQ(course->GetChildCount(), 2);
    EXPECT_TRUE(shell.Printed().empty());
    EXPECT_FALSE(std::filesystem::exists(ReportPath()));
}

} // namespace
