/*
 * Drives a main frame through opening, saving, automatic saving, replaying and clearing
 * workspaces, then reads the outcome back from the grid, the pre-entered tree, the panes, the
 * recent-file list and the files on disk. The fixture gives the frame a program folder of its own,
 * a fixed clock and scripted prompts, so file names and dialog outcomes are known beforehand.
 * Answers and file choices are queued before the command that asks for them. Automatic saves
 * finish in the background, so a test waits for them before it looks at the saved file.
 */
#include "app/MainFrame.h"
#include "competition/BPreinputTree.h"
#include "competition/IntakeTextIds.h"
#include "competition/MainGrid.h"
#include "competition/MainGridIds.h"
#include "kit/supergrid/SuperGridView.h"
#include "platform/FixedClock.h"
#include "platform/Prompts.h"
#include "platform/ScriptedPrompts.h"
#include "register/RegisterSettings.h"
#include "resources/CommandIds.h"
#include "resources/FrameTextIds.h"
#include "tests/app/FrameTestFolder.h"
#include "tests/app/GridEditFlags.h"
#include "texts/LanguageString.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using CTreeItem = CSuperGridCtrl::CTreeItem;

// Fixture workspaces are opened in place from the test data folder, so a test whose save would go
// back to the opened path works on a copy instead.
std::string Fixture(const std::string &name)
{
    return std::string(KELVORA_TEST_DATA) + "/workspace/" + name;
}

class WorkspaceFilesTest : public testing::Test
{
protected:
    // The current register settings are copied in the initialiser list, before the body points
    // them to the test folder; the destructor puts this copy back.
    WorkspaceFilesTest() : m_previousRegister(CRegisterSettings::Current())
    {
        CRegisterSettings::UseProgramFolder(folder.Path());
        frame = std::make_unique<CMainFrame>();
        // The start-up steps run in order: the program folder first, then the strings and
        // settings, and the menus last, since they are labelled from the strings loaded before.
        frame->InitProgramFolder(folder.ModulePath());
        frame->LoadLanguageStrings();
        frame->InitFromSettings();
        frame->ApplyLanguageToMenus();
    }
    ~WorkspaceFilesTest() override
    {
        // The frame is destroyed by hand so that it goes while the test's register settings are
        // still in force. Left to the member destructors, it would outlive the restored settings.
        frame.reset();
        CRegisterSettings::SetCurrent(m_previousRegister);
    }

    CMainGrid &Grid() { return *frame->GetMainGrid(); }
    std::string Saved(const std::string &name) { return folder.Read(name); }
    // The messages of the access layer about the missing register file.
    size_t RegisterErrors() const
    {
        size_t errors = 0;
        // A comparison adds 0 or 1, so a message counts once even if it names the register file
        // twice.
        for (const ScriptedPrompts::ShownMessage &message : prompts.Messages())
            errors += message.text.find("kelvora.fdb") != std::string::npos;
        return errors;
    }

    FrameTestFolder folder;
    // The fixed moment decides the temporary workspace name: 20.12.2026 09:05:07 gives
    // temp_20261220_090507.dat.
    FixedClock clock{QDateTime(QDate(2026, 12, 20), QTime(9, 5, 7))};
    ScriptedPrompts prompts;
    std::unique_ptr<CMainFrame> frame;

private:
    CRegisterSettings m_previousRegister;
};

TEST_F(WorkspaceFilesTest, OpeningAWorkspaceFillsTheGridTitleAndRecentFiles)
{
    frame->OpenFile(Fixture("complete.dat"));

    // An assertion rather than an expectation, because the next line reaches into the first course
    // and needs it to exist.
    ASSERT_EQ(Grid().GetRootCount(), 2);
    EXPECT_EQ(Grid().GetRootItem(0)->GetChildCount(), 2);
    EXPECT_EQ(frame->m_preEnteredTree->GetCount(), 1);
    EXPECT_EQ(frame->m_competitorCount, 3);
    EXPECT_EQ(frame->m_workspacePath, Fixture("complete.dat"));
    // Entry 1 is the file opened last; the numbering of the recent files starts from one.
    EXPECT_EQ(frame->RecentFiles().GetEntry(1), Fixture("complete.dat"));
    EXPECT_NE(frame->GetWindowText().find("complete.dat"), std::string::npos);
    EXPECT_FALSE(frame->m_progressDialog) << "the end of reading drops the progress dialog";
    EXPECT_TRUE(frame->m_cardNumbersInUse.contains(5678));
}

TEST_F(WorkspaceFilesTest, ReopenedWorkspaceKeepsOnlyThePersonsOfItsRowsAndEndsWithEmptyPanes)
{
    frame->OpenFile(Fixture("complete.dat"));
    // Reading the same file again must replace the persons of the first reading. If they were kept
    // beside the new ones, the map would hold more than the 3 checked below.
    frame->OpenFile(Fixture("complete.dat"));

    EXPECT_EQ(frame->m_competitorPersons.size(), 3u);
    // The key of a grid row is the link to its person, so the key of each competitor row must
    // still find one after the second reading.
    for (int course = 0; course < Grid().GetRootCount(); ++course)
        for (int row = 0; row < Grid().GetRootItem(course)->GetChildCount(); ++row)
            EXPECT_NE(frame->FindCompetitorPerson(Grid().GetRootItem(course)->GetChild(row)->GetKey()), nullptr);
    // No card has been read in the opened workspace, so the card and time panes show their
    // prefixes with nothing after them.
    EXPECT_EQ(frame->GetPaneText(63071), "Kortti: ");
    EXPECT_EQ(frame->GetPaneText(63372), LoadLanguageString(MainGridText::TimePrefix));
    EXPECT_EQ(frame->GetPaneText(text_id::CountPane),
              LoadLanguageString(text_id::CountLabel) + ": 3 " + LoadLanguageString(text_id::CountUnit))
        << "the count the read left waiting is shown";
}

TEST_F(WorkspaceFilesTest, GridWindowShowsTheOpenedRows)
{
    frame->ActivateFrame();
    auto *window = dynamic_cast<CSuperGridView *>(frame->GetDlgItem(CMainFrame::GRID_ID));
    ASSERT_NE(window, nullptr);
    frame->OpenFile(Fixture("complete.dat"));
    // A second file is opened over the first, so the row counts below also show that the window
    // dropped the rows of complete.dat.
    frame->OpenFile(Fixture("results.xml"));

    // The rows are checked through the Qt model the view is attached to, which must be the grid's
    // own model again once the reading has ended.
    ASSERT_EQ(window->model(), window->Model());
    EXPECT_EQ(window->model()->rowCount(), 2);
    const QModelIndex firstCourse = window->model()->index(0, 0);
    EXPECT_EQ(window->model()->data(firstCourse).toString(), "H21");
    EXPECT_EQ(window->model()->rowCount(firstCourse), 2);
    EXPECT_EQ(window->isExpanded(firstCourse), !Grid().GetRootItem(0)->IsCollapsed());
    // A change made after the reading has to reach the window as well: the 2 opened courses and
    // this one make 3 rows.
    Grid().AddCourse("Uusi", "31,", "");
    EXPECT_EQ(window->model()->rowCount(), 3) << "the window follows the grid again";
}

TEST_F(WorkspaceFilesTest, FileThatCannotBeReadOrHasNoKnownTypeLeavesTheWorkspace)
{
    frame->OpenFile(Fixture("complete.dat"));
    folder.Write("notes.txt", "\"R\",Rata,31,\r\n");
    std::filesystem::create_directory(folder.Path() + "/kansio.dat");
    std::filesystem::create_directory(folder.Path() + "/kansio.log");
    // Two missing files with known types, an existing file with an unknown type, and two folders
    // whose names end like readable files. Each fails in its own way, and the workspace opened
    // first must survive them one after another.
    const std::string paths[] = {Fixture("missing.dat"), Fixture("missing.csv"), folder.Path() + "/notes.txt",
                                 folder.Path() + "/kansio.dat", folder.Path() + "/kansio.log"};
    for (const std::string &path : paths) {
        frame->OpenFile(path);
        EXPECT_EQ(Grid().GetRootCount(), 2) << path;
        EXPECT_EQ(frame->m_preEnteredTree->GetCount(), 1) << path;
        EXPECT_EQ(frame->m_workspacePath, Fixture("complete.dat")) << path;
        // A path that failed to open must not enter the recent files either, so entry 1 stays the
        // same through the whole loop.
        EXPECT_EQ(frame->RecentFiles().GetEntry(1), Fixture("complete.dat")) << path;
    }
}

TEST_F(WorkspaceFilesTest, SaveAsWritesADatFileThatOpensAndSavesIdentically)
{
    frame->OpenFile(Fixture("complete.dat"));
    // The chosen name ends in .txt, but the save goes to kisa.dat, since the extension is replaced
    // before writing.
    prompts.QueueFile(folder.Path() + "/kisa.txt");
    frame->OnCommandRange(command::SaveWorkspaceAs);

    const std::string saved = folder.Path() + "/kisa.dat";
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(frame->m_workspacePath, saved);
    EXPECT_EQ(frame->m_saved, 1);
    EXPECT_EQ(frame->RecentFiles().GetEntry(1), saved);
    // The first save is kept in memory because the later save goes to the same path and overwrites
    // the file.
    const std::string firstSave = Saved("kisa.dat");
    EXPECT_NE(firstSave.find("\"L\",4321|10:45:00|\r\n"), std::string::npos);
    EXPECT_NE(firstSave.find("\"X\"#Keskeytti,-1,Kilpailija Kolme,SK,5678,031,00412,\r\n"),
              std::string::npos);

    // Opening the saved file and saving it again must give the same bytes. A field lost or
    // reformatted in either reading or writing would show up as a difference.
    frame->OpenFile(saved);
    frame->OnCommandRange(command::SaveWorkspace);
    EXPECT_EQ(Saved("kisa.dat"), firstSave);
}

TEST_F(WorkspaceFilesTest, SaveAsKeepsADotInAFolderName)
{
    // Only a dot in the last part of the path counts as an extension. The dot of the folder
    // 2026.12 is left alone and .dat is appended, while kisa.txt has its extension replaced.
    EXPECT_EQ(CWorkspaceFiles::DatPath("/kisat/2026.12/kisa"), "/kisat/2026.12/kisa.dat");
    EXPECT_EQ(CWorkspaceFiles::DatPath("/kisat/kisa.txt"), "/kisat/kisa.dat");
    // The kind is returned in lower case whatever the case of the name, and an unknown extension
    // gives an empty string.
    EXPECT_EQ(CWorkspaceFiles::KindOf("/kisat/KISA.DAT"), ".dat");
    EXPECT_EQ(CWorkspaceFiles::KindOf("/kisat/kisa.txt"), "");
}

TEST_F(WorkspaceFilesTest, FailedSaveIsReportedAndLeavesTheWorkspaceUnsaved)
{
    frame->OpenFile(Fixture("complete.dat"));
    frame->m_saved = 0;
    // The folder in this path does not exist, so the file cannot be created and the save fails
    // after the dialog has been answered.
    prompts.QueueFile(folder.Path() + "/missing-folder/kisa.dat");
    EXPECT_FALSE(frame->SaveWorkspaceAs());
    EXPECT_EQ(frame->m_saved, 0);
    // The new path is taken over only by a save that worked; after a failure the next plain save
    // still goes to the workspace opened before.
    EXPECT_EQ(frame->m_workspacePath, Fixture("complete.dat"));
    ASSERT_FALSE(prompts.Messages().empty());
    EXPECT_EQ(prompts.Messages().back().text,
              LoadLanguageString(63354) + "\n" + folder.Path() + "/missing-folder/kisa.dat");
}

TEST_F(WorkspaceFilesTest, TimerOneSavesToTheTemporaryPathWithoutAWorkspacePath)
{
    frame->OpenFile(Fixture("station.csv"));
    // A station file leaves the workspace path empty, and this is what sends the automatic save to
    // the temporary path.
    ASSERT_TRUE(frame->m_workspacePath.empty());
    frame->OnTimer(CMainFrame::AUTOSAVE_TIMER);
    // The timer only starts the save. Without this wait the file might not exist yet when it is
    // checked.
    frame->m_workspaceFiles.WaitForAutoSaves();
    ASSERT_TRUE(std::filesystem::exists(frame->m_temporaryWorkspacePath));
    EXPECT_EQ(frame->m_temporaryWorkspacePath, folder.Path() + "/logfiles/temp_20261220_090507.dat");
    // Each punch is saved as a three-digit code and a five-digit time in seconds, so control 031
    // at 300 s becomes 031,00300.
    EXPECT_NE(
        Saved("logfiles/temp_20261220_090507.dat").find(",123456,031,00300,032,01230,100,02700,250,02712,"),
        std::string::npos);
}

TEST_F(WorkspaceFilesTest, FailedAutomaticSaveIsShownOnceAndNamedUntilASaveWorks)
{
    frame->OpenFile(Fixture("station.csv"));
    // Opening the station file has already shown a message about the unavailable register, so the
    // checks compare with this count and not with zero.
    const size_t before = prompts.Messages().size();
    const std::string unwritable = folder.Path() + "/missing-folder/temp.dat";
    frame->m_temporaryWorkspacePath = unwritable;
    const auto autoSave = [this] {
        frame->OnTimer(CMainFrame::AUTOSAVE_TIMER);
        frame->m_workspaceFiles.WaitForAutoSaves();
        // The outcome of the background save reaches the frame through the event loop, so the loop
        // has to run before messages and panes are checked.
        QCoreApplication::processEvents();
    };
    autoSave();
    // The second failure in a row must stay silent: a timer that keeps failing would otherwise
    // open a message box at every tick.
    autoSave();
    ASSERT_EQ(prompts.Messages().size(), before + 1);
    EXPECT_EQ(prompts.Messages().back().text, "Automaattinen tallennus ep\xE4onnistui:\n" + unwritable);
    // Asking for the idle text must bring up the failure and its path instead, so that the user
    // still sees it after closing the message.
    frame->OnSetMessageString(command::IdleMessage);
    EXPECT_EQ(frame->GetPaneText(CMainFrame::ID_MESSAGE_PANE),
              "Automaattinen tallennus ep\xE4onnistui: " + unwritable);

    // A writable path lets the next save succeed, which brings the idle text back and shows no
    // further message.
    frame->m_temporaryWorkspacePath = folder.Path() + "/logfiles/temp.dat";
    autoSave();
    EXPECT_EQ(frame->GetPaneText(CMainFrame::ID_MESSAGE_PANE), "Valmis");
    EXPECT_EQ(prompts.Messages().size(), before + 1);
}

TEST_F(WorkspaceFilesTest, EditStateIsResetBeforeTheGridIsRefilled)
{
    // Three ways to refill or empty the grid. They run in this order on one frame, so each starts
    // from the workspace the one before it left.
    const std::vector<std::pair<const char *, std::function<void()>>> roads = {
        {"open", [this] { frame->OpenFile(Fixture("complete.dat")); }},
        {"replay",
         [this] {
             prompts.QueueAnswer(IDNO);
             frame->OpenFile(Fixture("reading.log"));
         }},
        {"new workspace",
         [this] {
             // Marked as saved, the workspace needs one answer; an unsaved one would bring a
             // second question about saving, for which nothing is queued here.
             frame->m_saved = 1;
             prompts.QueueAnswer(IDYES);
             frame->OnCommandRange(command::NewWorkspace);
         }},
    };
    for (const auto &[name, road] : roads) {
        // The flags are set anew in each round, because the round before has just reset them.
        GridEditFlags::Set(Grid());
        road();
        EXPECT_TRUE(GridEditFlags::AreReset(Grid())) << name;
    }
}

TEST_F(WorkspaceFilesTest, DamagedWorkspaceSaysOnceHowManyRecordsWereSkipped)
{
    // The first competitor record is whole, the second breaks off in its club field and the third
    // in its status mark. One row is therefore filed and 2 records are counted as skipped.
    folder.Write("cut.dat", "\"R\",Rata 1,31,32,\r\n\"X\",-1,Eka,OK,11,031,00100,250,00230,\r\n"
                            "\"X\",-1,Toka,O\r\n\"X\"#Ke\r\n");
    const auto skipMessages = [this] {
        const auto messages = prompts.Messages();
        return std::count_if(messages.begin(), messages.end(), [](const auto &message) {
            return message.text.find("vaurioitunutta") != std::string::npos;
        });
    };
    frame->OpenFile(folder.Path() + "/cut.dat");
    ASSERT_EQ(skipMessages(), 1);
    EXPECT_EQ(prompts.Messages().back().text, "Ty\xF6tilatiedostosta ohitettiin 2 vaurioitunutta tietuetta.");
    EXPECT_EQ(Grid().GetRootItem(0)->GetChildCount(), 1);
    // An undamaged file opened next must add no message, so the count stays at the 1 of the
    // damaged file.
    frame->OpenFile(Fixture("complete.dat"));
    EXPECT_EQ(skipMessages(), 1) << "nothing is said when no record was skipped";
}

TEST_F(WorkspaceFilesTest, AutoSaveDuringOpeningWaitsForTheWholeWorkspace)
{
    // The automatic save goes back to the opened workspace in this test, so it works on a copy and
    // leaves the shared fixture alone.
    const std::string copy = folder.Path() + "/kisa.dat";
    std::filesystem::copy_file(Fixture("complete.dat"), copy);
    bool fired = false;
    // A timer of zero length fires as soon as OpenFile lets the event loop run, which puts the
    // automatic save in the middle of the opening.
    QTimer::singleShot(0, frame.get(), [&] {
        fired = true;
        EXPECT_EQ(Grid().GetRootCount(), 0) << "the timer comes before the rows are read";
        frame->OnTimer(CMainFrame::AUTOSAVE_TIMER);
    });
    frame->OpenFile(copy);
    // If the opening never ran the event loop, the checks below would pass without testing
    // anything.
    ASSERT_TRUE(fired);
    frame->m_workspaceFiles.WaitForAutoSaves();
    EXPECT_FALSE(std::filesystem::exists(frame->m_temporaryWorkspacePath))
        << "no save of a half-read workspace";
    const std::string saved = Saved("kisa.dat");
    EXPECT_NE(saved.find("\"X\",-1,Kilpailija Kaksi,OK,1234,"), std::string::npos)
        << "the opened workspace was saved, as the frame now holds it";
    EXPECT_NE(saved.find("\"L\",4321|10:45:00|"), std::string::npos);
}

TEST_F(WorkspaceFilesTest, CardIntakeSavesAfterEachCardWhenSet)
{
    frame->m_saveAfterEachCard = 1;
    // The pre-entered course is the text for an unknown course, so the card has to find its place
    // by its codes.
    frame->m_preEnteredTree->Insert(new CBEnnakkoonSyotettyjenSolmu(
        "4321", "Kilpailija Yksi", "OK", LoadLanguageString(IntakeText::UnknownCourse), "", 0, 1, 0, ""));
    frame->CardIntake().ProcessCardLine(
        "\"X\",\"0\",\"0\",\"4321\",\"20.12.2026 11:10:00.000\",\"20.12.2026 "
        "11:10:00.000\",4321,0000,0000,000,00000,031,00400,032,00800,250,00830",
        "");
    frame->m_workspaceFiles.WaitForAutoSaves();
    // No workspace is open, so the save after the card uses the temporary path, without any timer
    // event.
    ASSERT_TRUE(std::filesystem::exists(frame->m_temporaryWorkspacePath));
    EXPECT_NE(
        Saved("logfiles/temp_20261220_090507.dat").find(",Kilpailija Yksi,OK,4321,031,00400,032,00800,"),
        std::string::npos);
}

TEST_F(WorkspaceFilesTest, StationCsvIsFiledAsARecorderBatch)
{
    frame->OpenFile(Fixture("station.csv"));
    ASSERT_EQ(Grid().GetRootCount(), 3) << "each card's codes make a course";
    EXPECT_EQ(Grid().GetRootItem(0)->GetChild(0)->GetData()->GetItemText(), "123456");
    // The finish code 100 is part of the course made from the card, while the reading code 250
    // that follows it in the saved punches is not.
    EXPECT_EQ(Grid().GetRootItem(0)->GetCourseCodes(), "031|032|100|");
    EXPECT_NE(frame->GetWindowText().find("station.csv"), std::string::npos);
    EXPECT_EQ(frame->RecentFiles().GetEntry(1), Fixture("station.csv"));
    EXPECT_TRUE(frame->m_batchLines.empty());
    // The file holds several cards, but the missing register is reported once for the batch and
    // not once for each card.
    EXPECT_EQ(RegisterErrors(), 1u) << "an unavailable register is reported once";
}

TEST_F(WorkspaceFilesTest, FinishLogIsReplayedWhenTheRegisterIsUnavailable)
{
    frame->m_preEnteredTree->Insert(
        new CBEnnakkoonSyotettyjenSolmu("4321", "Kilpailija Yksi", "OK", "Rata 1", "10:49:00", 0, 1, 0, ""));
    prompts.QueueAnswer(IDNO);
    frame->OpenFile(Fixture("reading.log"));

    ASSERT_GE(Grid().GetRootCount(), 2);
    int rows = 0;
    // The log's cards may fall under different courses, so the rows are summed over the whole grid
    // before they are compared with 4.
    for (int course = 0; course < Grid().GetRootCount(); ++course)
        rows += Grid().GetRootItem(course)->GetChildCount();
    EXPECT_EQ(rows, 4) << "every card filed, the repeated one once";
    EXPECT_EQ(frame->m_preEnteredTree->GetCount(), 0)
        << "the pre-entered finisher left the pre-entered persons";
    EXPECT_TRUE(frame->m_workspacePath.empty());
    // A replayed log gives no workspace path, so the title names the temporary file instead.
    EXPECT_NE(frame->GetWindowText().find("temp_20261220_090507.dat"), std::string::npos);
    EXPECT_EQ(RegisterErrors(), 1u);
}

TEST_F(WorkspaceFilesTest, IofXmlOpensAsAWorkspace)
{
    frame->OpenFile(Fixture("results.xml"));
    ASSERT_EQ(Grid().GetRootCount(), 2);
    EXPECT_EQ(Grid().GetRootItem(0)->GetData()->GetItemText(), "H21");
    EXPECT_EQ(frame->m_preEnteredTree->GetCount(), 1);
    // The results file is a source and not the workspace itself: with an empty path a later save
    // does not write over it.
    EXPECT_TRUE(frame->m_workspacePath.empty());
}

TEST_F(WorkspaceFilesTest, NewWorkspaceAsksTwiceAndClears)
{
    frame->OpenFile(Fixture("complete.dat"));
    // An unsaved workspace brings the second question, whether to save first; the three attempts
    // below answer the two questions differently.
    frame->m_saved = 0;
    prompts.QueueAnswer(IDNO);
    frame->OnCommandRange(command::NewWorkspace);
    EXPECT_EQ(Grid().GetRootCount(), 2) << "No to the first question changes nothing";

    prompts.QueueAnswer(IDYES);
    prompts.QueueAnswer(IDYES);
    // An empty file choice stands for cancelling the dialog. The rows must stay, since the user
    // asked for a save that did not happen.
    prompts.QueueFile(std::nullopt);
    frame->OnCommandRange(command::NewWorkspace);
    EXPECT_EQ(Grid().GetRootCount(), 2) << "cancelling the save dialog cancels the new workspace";

    // The clock moves on so that the new workspace's temporary name differs from the old one:
    // 11:00:00 gives temp_20261220_110000.dat.
    clock.Set(QDateTime(QDate(2026, 12, 20), QTime(11, 0, 0)));
    prompts.QueueAnswer(IDYES);
    prompts.QueueAnswer(IDNO);
    frame->OnCommandRange(command::NewWorkspace);
    EXPECT_EQ(Grid().GetRootCount(), 0);
    EXPECT_EQ(frame->m_preEnteredTree->GetCount(), 0);
    EXPECT_TRUE(frame->m_cardStartTimes.empty());
    EXPECT_EQ(frame->m_competitorCount, 0);
    EXPECT_TRUE(frame->m_workspacePath.empty());
    EXPECT_EQ(frame->m_temporaryWorkspacePath, folder.Path() + "/logfiles/temp_20261220_110000.dat");
    EXPECT_FALSE(frame->IsToolbarButtonEnabled(command::SaveWorkspace));
}

TEST_F(WorkspaceFilesTest, RecentFileCommandOpensItsEntry)
{
    frame->OpenFile(Fixture("complete.dat"));
    frame->OpenFile(Fixture("results.xml"));
    // The first recent-file command means the newest entry, results.xml, so the one after it opens
    // complete.dat.
    frame->OnCommandRange(command::FirstRecentFile + 1);
    EXPECT_EQ(frame->m_workspacePath, Fixture("complete.dat"));
    EXPECT_EQ(Grid().GetRootItem(0)->GetData()->GetItemText(), "Rata 1");
}

TEST_F(WorkspaceFilesTest, CancellingTheSaveDialogOfTheCloseQuestionKeepsTheWindowOpen)
{
    frame->OpenFile(Fixture("complete.dat"));
    frame->m_saved = 0;
    // The window has to be visible beforehand, or the last check could not tell a refused close
    // from a window that was never shown.
    frame->show();
    prompts.QueueAnswer(IDYES);
    // The close question is answered with Yes, but cancelling the file choice means nothing was
    // saved, so the close must be refused.
    prompts.QueueFile(std::nullopt);
    frame->close();
    EXPECT_TRUE(frame->isVisible());
}

} // namespace
