/*
 * Runs the main window against a simulated tag reader and checks start-up, restart, the recorder
 * commands and the download of stored records. Start writes the register and INI file, gives the
 * frame the simulated reader and activates it. Device 2 then starts reading once the event loop
 * runs, while device 4 waits for a command. Posted work is handled only while a test waits, so
 * Settle stands between an action and its check. A download runs from the sessions dialog to the
 * log and grid, and ends at the last wanted record, on cancel, or when the reader does not start.
 */
#include "app/MainFrame.h"
#include "app/VqtReading.h"
#include "competition/KordaneHandler.h"
#include "competition/KordaneIds.h"
#include "competition/MainGrid.h"
#include "kit/OpenDialogs.h"
#include "platform/Messages.h"
#include "platform/WindowMessage.h"
#include "resources/CommandIds.h"
#include "tests/app/FrameTestFolder.h"
#include "tests/app/GridEditFlags.h"
#include "tests/app/SimulatedTagReader.h"
#include "tests/competition/StandInControl.h"
#include "tests/register/RegisterFixture.h"
#include "ui/ProgressDlg.h"
#include "ui/SettingsDlg.h"
#include "ui/competition/IstuntoDlg.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

constexpr int kPort = 3;

// Builds the recorder's status line: the current record number, a zero, the session starts and a
// last field. StatusLine(150, {120, 100, 0, 0, 0, 0, 0, 0}) ends in 150,0,120,100 followed by
// seven zeros, six from the starts and one from lastField.
std::string StatusLine(int current, const std::vector<int> &starts, int lastField = 0)
{
    std::string line = "\"S\",\"0\",\"0\"," + std::to_string(current) + ",0";
    for (int start : starts)
        line += "," + std::to_string(start);
    return line + "," + std::to_string(lastField);
}

class MainFrameReadersTest : public RegisterFixture
{
protected:
    void Start(int device)
    {
        MakeRegister(Schema::Shipped);
        program.Write("KELVORALITE.INI", "[Settings]\r\nDevice=" + std::to_string(device) +
                                             "\r\nComport=" + std::to_string(kPort) + "\r\n");
        frame = std::make_unique<CMainFrame>();
        frame->InitProgramFolder(program.ModulePath());
        frame->LoadLanguageStrings();
        // Start-up reports components it cannot load on stderr; the capture keeps that text for a
        // test to search.
        testing::internal::CaptureStderr();
        frame->InitFromSettings();
        startErrors = testing::internal::GetCapturedStderr();
        auto tagReader = std::make_unique<SimulatedTagReader>();
        // The raw pointer is taken before ownership moves into the control and then the frame. It
        // serves for steering and inspecting the reader while the frame holds it.
        reader = tagReader.get();
        auto control = std::make_unique<CVqtReading>();
        control->AttachControl(std::move(tagReader), nullptr);
        // Has to happen before the event loop runs, since the start-up of the reader waits there
        // and its calls are expected on this object.
        frame->AttachTagControl(std::move(control));
        frame->ActivateFrame();
        grid = frame->GetMainGrid();
    }

    // qWait runs the event loop for the given time, which is what delivers posted messages; a
    // plain sleep would not.
    void Settle(int milliseconds = 20) { QTest::qWait(milliseconds); }

    int CompetitorRows() const
    {
        int rows = 0;
        // The grid's roots are courses and their children are competitors, so the sum leaves the
        // course rows out.
        for (int course = 0; course < grid->GetRootCount(); ++course)
            rows += grid->GetRootItem(course)->GetChildCount();
        return rows;
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto &message : prompts.Messages())
            texts.push_back(message.text);
        return texts;
    }

    std::string ReadingLog() const
    {
        // Gives an empty string when the log cannot be opened.
        std::ifstream file(frame->m_readingLogPath, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Chooses the radio of the choice once the dialog's query has settled, then OK.
    void ChooseSession(int choice)
    {
        // This only sets the hook; the dialog opens later, from the download command. The choice
        // is therefore captured by value, as this method has returned by then. Choice 0 means all
        // sessions, and choice 1 is the first entry of kSessionRadioIds.
        WhenDialogOpens(CIstuntoDlg::kDialogId, [choice](CNewDialog &dialog) {
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return static_cast<CIstuntoDlg &>(dialog).SessionsKnown(); }, 3000));
            const int radio =
                choice == 0 ? CIstuntoDlg::kAllRadioId : CIstuntoDlg::kSessionRadioIds[choice - 1];
            dialog.Control<QAbstractButton>(radio)->click();
            dialog.Control<QAbstractButton>(IDOK)->click();
        });
    }

    void WaitForDownloadEnd()
    {
        // Waits for the flag and the progress dialog to go, at most five seconds. The extra Settle
        // handles messages posted at the very end, so the counts read afterwards are final.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !frame->m_recorderDownloadRunning && !frame->m_progressDialog; }, 5000));
        Settle();
    }

    // Declared before the frame and so destroyed after it: the program folder exists as long as
    // the frame does.
    FrameTestFolder program;
    std::unique_ptr<CMainFrame> frame;
    SimulatedTagReader *reader = nullptr;
    CMainGrid *grid = nullptr;
    std::string startErrors;
};

TEST_F(MainFrameReadersTest, MissingComponentsLeaveTheProgramRunningAndSayWhy)
{
    Start(2);
    EXPECT_NE(startErrors.find("tag-reader component"), std::string::npos);
    EXPECT_NE(startErrors.find("punch-station component"), std::string::npos);
}

TEST_F(MainFrameReadersTest, TagReaderStartsAtStartUpWithTheDeviceAndPort)
{
    Start(2);
    Settle();
    EXPECT_EQ(reader->Calls(), (std::vector<std::string>{"put Unit 2", "put ComPrt 3", "StartComm"}));
    EXPECT_EQ(frame->m_tagReaderStarted, 1);
    // A second start message finds the reader already started and must not call StartComm again.
    PostMessage(frame.get(), WM_START_TAG_READER);
    Settle();
    EXPECT_EQ(reader->Count("StartComm"), 1);
    EXPECT_TRUE(prompts.Messages().empty());
}

TEST_F(MainFrameReadersTest, ReadingUnitThatDoesNotStartNamesItsPort)
{
    Start(2);
    // Still in time after Start, because the reader is started only when Settle runs the event
    // loop.
    reader->SetStarts(false);
    Settle();
    EXPECT_EQ(frame->m_tagReaderStarted, 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Lomex, T38: sarjaporttia 3 ei voitu avata."});
}

TEST_F(MainFrameReadersTest, RecorderAtStartUpStartsNothing)
{
    Start(4);
    Settle();
    EXPECT_TRUE(reader->Calls().empty());
}

TEST_F(MainFrameReadersTest, ResumeRestartsTheBorrowedReader)
{
    Start(2);
    Settle();
    reader->ClearCalls();
    // Resuming a started reader calls StartComm alone, without setting unit and port again. With
    // the started flag at 0 the same message does nothing.
    PostMessage(frame.get(), WM_RESUME_READER);
    Settle();
    EXPECT_EQ(reader->Calls(), std::vector<std::string>{"StartComm"});
    frame->m_tagReaderStarted = 0;
    reader->ClearCalls();
    PostMessage(frame.get(), WM_RESUME_READER);
    Settle();
    EXPECT_TRUE(reader->Calls().empty());
}

TEST_F(MainFrameReadersTest, EndingAReadingStopsTheReaderBeforeTheWait)
{
    Start(2);
    Settle();
    reader->ClearCalls();
    // No Settle follows: the stop is made inside the call and not left to the event loop.
    frame->EndReading();
    EXPECT_EQ(reader->Calls(), std::vector<std::string>{"StopComm"});
    EXPECT_EQ(frame->m_tagReaderStarted, 0);
}

TEST_F(MainFrameReadersTest, ClearAndClockCommandsStartAndStopTheRecorder)
{
    Start(4);
    frame->OnCommandRange(command::ClearRecorder);
    // Unit and port are set first and the request is given before StartComm; the recorder is
    // stopped again afterwards. The clock command follows the same sequence, but only it reports
    // success with a message.
    EXPECT_EQ(reader->Calls(),
              (std::vector<std::string>{"put Unit 4", "put ComPrt 3", "ClearMem", "StartComm", "StopComm"}));
    reader->ClearCalls();
    frame->OnCommandRange(command::SetRecorderClock);
    EXPECT_EQ(reader->Calls(),
              (std::vector<std::string>{"put Unit 4", "put ComPrt 3", "SetClock", "StartComm", "StopComm"}));
    EXPECT_EQ(Texts(),
              std::vector<std::string>{"BKX-laitteen kello on asetettu samaan aikaan PC:n kellon kanssa."});
    EXPECT_EQ(frame->m_tagReaderStarted, 0);
}

TEST_F(MainFrameReadersTest, RecorderThatDoesNotStartSaysSoForClearAndClock)
{
    Start(4);
    reader->SetStarts(false);
    frame->ClearRecorder();
    frame->SetRecorderClock();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Yhteys BKX-laitteeseen ep\xE4onnistui.",
                                                 "Yhteys BKX-laitteeseen ep\xE4onnistui."}));
}

TEST_F(MainFrameReadersTest, RecorderCommandsDoNothingForTheReadingUnit)
{
    Start(2);
    Settle();
    reader->ClearCalls();
    // The simulated reader is attached and would record a call, so the empty list shows that
    // device 2 makes both commands return without using it.
    frame->ClearRecorder();
    frame->SetRecorderClock();
    EXPECT_TRUE(reader->Calls().empty());
    EXPECT_TRUE(prompts.Messages().empty());
}

TEST_F(MainFrameReadersTest, LeavingTheStationClosesItsPortBeforeTheTagReaderStarts)
{
    Start(10);
    auto station = std::make_unique<StandInControl>(
        std::map<DispId, std::string>{{KordaneId::PortOpen, "PortOpen"}, {KordaneId::Initialize, "Initialize"}});
    StandInControl *stationControl = station.get();
    frame->StationHandler()->Control().AttachControl(std::move(station), nullptr);
    Settle();
    ASSERT_TRUE(frame->StationHandler()->IsConnected());
    // Starts at -1 so that a StartComm that never comes differs from one that comes with the port
    // still open, which would give 0.
    int closedWhenStarted = -1;
    // Counts the port closings at the moment the tag reader starts. Checking the count at the end
    // of the test would not prove the order.
    reader->OnCall("StartComm", [&](const std::string &, Arguments &) {
        closedWhenStarted = stationControl->Count("put PortOpen False");
    });
    WhenDialogOpens(CSettingsDlg::DIALOG_ID, [](CNewDialog &dialog) {
        dialog.Control<QAbstractButton>(CSettingsDlg::T38_RADIO_ID)->click();
        dialog.Control<QAbstractButton>(IDOK)->click();
    });
    frame->OnSettings();
    Settle();
    EXPECT_EQ(frame->m_device, 2);
    EXPECT_EQ(closedWhenStarted, 1);
    EXPECT_EQ(frame->m_tagReaderStarted, 1);
}

class RecorderDownloadTest : public MainFrameReadersTest
{
protected:
    void SetUp() override
    {
        Start(4);
        // Session starts run from newest to oldest and carry no ends: the newest runs from 120 to
        // the current record 150, the older from 100 to the record before the next start, 119.
        // That makes 31 and 20 records, 51 in all.
        reader->SetStatus(StatusLine(150, {120, 100, 0, 0, 0, 0, 0, 0}));
        reader->StoreSession(100, 119, "05.05.2012");
        reader->StoreSession(120, 150, "12.05.2012");
    }
};

TEST_F(RecorderDownloadTest, AllRecordsOfEverySessionAreFiled)
{
    ChooseSession(0);
    frame->OnCommandRange(command::DownloadRecorderSessions);
    WaitForDownloadEnd();
    EXPECT_EQ(CompetitorRows(), 51);
    // Choosing all sessions asks for 1 to 150 although the stored records begin at 100, so the
    // range is wider than the 51 rows it files.
    EXPECT_EQ(frame->m_recorderFirstWanted, 1);
    EXPECT_EQ(frame->m_recorderLastWanted, 150);
    EXPECT_EQ(frame->m_tagReaderStarted, 0);
    EXPECT_NE(ReadingLog().find(SimulatedTagReader::RecordLine(150, "12.05.2012")), std::string::npos);
}

TEST_F(RecorderDownloadTest, OneSessionFilesItsRangeOnly)
{
    // Choice 2 is the older session, 100 to 119. The log checks below look at both sides of its
    // end: 119 is in, 120 is out.
    ChooseSession(2);
    frame->OnCommandRange(command::DownloadRecorderSessions);
    WaitForDownloadEnd();
    EXPECT_EQ(CompetitorRows(), 20);
    const std::string log = ReadingLog();
    EXPECT_NE(log.find(SimulatedTagReader::RecordLine(119, "05.05.2012")), std::string::npos);
    EXPECT_EQ(log.find(SimulatedTagReader::RecordLine(120, "12.05.2012")), std::string::npos);
    // Records the recorder still sends after the end file nothing more.
    reader->ReadBadge(SimulatedTagReader::RecordLine(150, "12.05.2012"));
    Settle();
    EXPECT_EQ(CompetitorRows(), 20);
}

TEST_F(RecorderDownloadTest, ClearingTheOldCoursesIsAsked)
{
    // Both answers run on one frame with IDNO first, so the old course is still in the grid when
    // the IDYES round starts, and that round must end without any course of that name.
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        grid->AddCourse("Vanha", "099|", "");
        ChooseSession(2);
        prompts.QueueAnswer(answer);
        frame->DownloadRecorderSessions();
        WaitForDownloadEnd();
        EXPECT_EQ(prompts.Messages().back().text,
                  "Tyhjennet\xE4\xE4nk\xF6 vanhat radat ennen uusien purkamista?");
        EXPECT_EQ(grid->FindCourseByName("Vanha") != nullptr, answer == IDNO);
    }
}

TEST_F(RecorderDownloadTest, EditStateIsResetBeforeTheGridIsRefilled)
{
    grid->AddCourse("Vanha", "099|", "");
    // Sets the edit flags up front, so AreReset at the end proves that the download cleared them
    // and not that they were unset all along.
    GridEditFlags::Set(*grid);
    ChooseSession(2);
    prompts.QueueAnswer(IDYES);
    frame->DownloadRecorderSessions();
    WaitForDownloadEnd();
    EXPECT_TRUE(GridEditFlags::AreReset(*grid));
    EXPECT_EQ(CompetitorRows(), 20);
}

TEST_F(RecorderDownloadTest, LowBatteriesOfTheBatchGiveOneWarning)
{
    // Each of the two records holds one control followed by 099. The warning is held back until
    // the batch is through and names both controls, 031 and 045, in a single message.
    reader->StoreRecord(101, SimulatedTagReader::RecordLine(101, "05.05.2012", "031,00100,099,00000"));
    reader->StoreRecord(102, SimulatedTagReader::RecordLine(102, "05.05.2012", "045,00100,099,00000"));
    ChooseSession(2);
    frame->DownloadRecorderSessions();
    WaitForDownloadEnd();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Varoitus: rastileimasimen 031,045 patteri on loppumassa!"});
}

TEST_F(RecorderDownloadTest, StatusLineInTheLogEndsNothing)
{
    // The status line ends in 999, beyond the wanted end of 119. Were that field taken for a
    // record number, the download could end early; all 20 records must still arrive.
    reader->SetStatus(StatusLine(150, {120, 100, 0, 0, 0, 0, 0, 0}, 999));
    ChooseSession(2);
    frame->DownloadRecorderSessions();
    WaitForDownloadEnd();
    EXPECT_EQ(CompetitorRows(), 20);
}

TEST_F(RecorderDownloadTest, ReaderThatDoesNotStartEndsTheDownload)
{
    WhenDialogOpens(CIstuntoDlg::kDialogId, [this](CNewDialog &dialog) {
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return static_cast<CIstuntoDlg &>(dialog).SessionsKnown(); }, 3000));
        // Switched off only after the sessions are known, because the dialog's query needs the
        // reader too. The failure then falls on the start of the download itself.
        reader->SetStarts(false);
        dialog.Control<QAbstractButton>(CIstuntoDlg::kSessionRadioIds[1])->click();
        dialog.Control<QAbstractButton>(IDOK)->click();
    });
    frame->DownloadRecorderSessions();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Yhteys BKX-laitteeseen ep\xE4onnistui."});
    EXPECT_EQ(frame->m_progressDialog, nullptr);
    EXPECT_EQ(frame->m_recorderDownloadRunning, 0);
}

TEST_F(RecorderDownloadTest, CancelEndsTheDownloadWithTheRecordsTheLogHolds)
{
    WhenDialogOpens(CIstuntoDlg::kDialogId, [this](CNewDialog &dialog) {
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return static_cast<CIstuntoDlg &>(dialog).SessionsKnown(); }, 3000));
        // Records 100 to 110 remain and 119 never comes, so the download cannot end by itself and
        // is still running when cancel is clicked. The 11 records that reached the log are filed.
        reader->DropRecords(111, 150);
        dialog.Control<QAbstractButton>(CIstuntoDlg::kSessionRadioIds[1])->click();
        dialog.Control<QAbstractButton>(IDOK)->click();
    });
    frame->DownloadRecorderSessions();
    Settle(100);
    ASSERT_EQ(frame->m_recorderDownloadRunning, 1);
    auto *cancel =
        qobject_cast<QPushButton *>(FindControl(frame->m_progressDialog->Window(), CProgressDlg::CANCEL_ID));
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(cancel->isVisible());
    cancel->click();
    WaitForDownloadEnd();
    EXPECT_EQ(CompetitorRows(), 11);
    EXPECT_EQ(frame->m_tagReaderStarted, 0);
}

TEST_F(RecorderDownloadTest, SessionsDialogCancelledEndsTheReading)
{
    WhenDialogOpens(CIstuntoDlg::kDialogId,
                    [](CNewDialog &dialog) { dialog.Control<QAbstractButton>(IDCANCEL)->click(); });
    frame->DownloadRecorderSessions();
    // Cancelling must leave no trace of the query: no sessions window, no pending header request,
    // no line forwarding and a stopped reader. Each is a separate piece of the frame's state.
    EXPECT_EQ(frame->SessionsWindow(), nullptr);
    EXPECT_EQ(frame->m_recorderHeaderRequest, 0);
    EXPECT_EQ(frame->m_recorderLineForwarding, 0);
    EXPECT_EQ(frame->m_tagReaderStarted, 0);
}

TEST_F(RecorderDownloadTest, UnknownRangeStartsNothing)
{
    // Only the first session has a start; the second is 0. Choosing it gives no range, so no
    // spooling begins and neither the flag nor the progress dialog is set.
    reader->SetStatus(StatusLine(150, {120, 0, 0, 0, 0, 0, 0, 0}));
    ChooseSession(2);
    reader->ClearCalls();
    frame->DownloadRecorderSessions();
    EXPECT_EQ(Texts().back(), "BKX-laitteessa ei ole leimaustietoja.");
    EXPECT_EQ(reader->Count("Spool 1"), 0);
    EXPECT_EQ(frame->m_recorderDownloadRunning, 0);
    EXPECT_EQ(frame->m_progressDialog, nullptr);
}

TEST_F(RecorderDownloadTest, RecordWithoutARunningDownloadEndsNothing)
{
    // Record 150 lies beyond this end and would finish a running download. As none is running, it
    // files no row and the reader stays on.
    frame->m_recorderLastWanted = 119;
    reader->SetStarts(true);
    frame->StartRecorder();
    reader->ReadBadge(SimulatedTagReader::RecordLine(150, "12.05.2012"));
    Settle();
    EXPECT_EQ(CompetitorRows(), 0);
    EXPECT_EQ(frame->m_tagReaderStarted, 1);
}

} // namespace
