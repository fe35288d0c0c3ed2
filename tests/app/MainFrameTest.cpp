/*
 * Checks the main frame from start-up to closing against files in a test folder, a fixed clock and
 * scripted answers to its prompts. A test first writes the settings or language file it needs,
 * then runs the start-up calls, because the frame reads those files during them. After that it
 * sends commands or sets the frame's fields directly and looks at pane texts, menus, button
 * states, shown messages and the settings file. The closing tests begin with one course row in the
 * grid, which counts as unsaved work, and queue an answer before each close that is expected to
 * ask.
 */
#include "app/MainFrame.h"
#include "competition/BEnnakkoonSyotettyjenSolmu.h"
#include "competition/BPreinputTree.h"
#include "competition/MainGrid.h"
#include "kit/CommandUpdate.h"
#include "platform/FixedClock.h"
#include "platform/Messages.h"
#include "platform/RecordingShell.h"
#include "platform/ScriptedPrompts.h"
#include "platform/TextConversion.h"
#include "platform/WindowMessage.h"
#include "resources/CommandIds.h"
#include "resources/FrameTextIds.h"
#include "tests/app/FrameTestFolder.h"
#include "texts/LanguageString.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QToolBar>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Counts the window messages a frame receives.
class MessageCounter : public QObject
{
public:
    // The filter sees only events delivered after this point, so the counter has to exist before
    // the start-up call whose messages are to be counted.
    explicit MessageCounter(QObject *frame) { frame->installEventFilter(this); }
    int Count(int message) const { return static_cast<int>(std::count(m_seen.begin(), m_seen.end(), message)); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Ordinary Qt events give null here and are not recorded.
        if (const WindowMessage *message = WindowMessage::From(event))
            m_seen.push_back(message->Message());
        // False passes the event on, so the frame still handles the messages that are being
        // counted.
        return false;
    }

private:
    std::vector<int> m_seen;
};

// Runs the frame's update handler on a fresh CommandUpdate, so the answer is the state as computed
// now. A toolbar button may still show an older state until the next update;
// IsToolbarButtonEnabled reads that one.
bool IsCommandEnabled(const CMainFrame &frame, int commandId)
{
    CommandUpdate update(commandId);
    frame.OnUpdateCommandRange(update);
    return update.IsEnabled();
}

// The command ids of the recent-files pop-up, in menu order.
std::vector<int> RecentFileCommands(const CMainFrame &frame)
{
    std::vector<int> commands;
    // The id travels as a dynamic property of the action; an action without it would give 0.
    for (const QAction *action : frame.RecentFilesMenu()->actions())
        commands.push_back(action->property("commandId").toInt());
    return commands;
}

// Holds the surroundings a frame runs in. The frame itself is left null, so a test can write files
// before start-up or call the start-up steps one by one.
class MainFrameTest : public testing::Test
{
protected:
    // The program folder is set first because the later steps look for their files below it. Tests
    // that must change something between two steps repeat this sequence by hand.
    void StartFrame()
    {
        frame = std::make_unique<CMainFrame>();
        frame->InitProgramFolder(folder.ModulePath());
        frame->LoadLanguageStrings();
        frame->InitFromSettings();
        frame->ApplyLanguageToMenus();
    }

    // Members are destroyed in reverse order, so the frame goes first, while the prompts, the
    // clock and the folder it works with still exist. Keep the frame last.
    FrameTestFolder folder;
    // This moment gives the stamp 20261220_090507 that the tests expect in the names of log and
    // temporary files.
    FixedClock clock{QDateTime(QDate(2026, 12, 20), QTime(9, 5, 7))};
    ScriptedPrompts prompts;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(MainFrameTest, ProgramFolderIsTheModulePathCutBeforeItsLastSlash)
{
    CMainFrame frame;
    frame.InitProgramFolder("/opt/kelvora/KelvoraLite");
    EXPECT_EQ(frame.GetProgramFolder(), "/opt/kelvora");
    // Without a slash there is nothing to cut, and the whole text stays as the folder.
    frame.InitProgramFolder("KelvoraLite");
    EXPECT_EQ(frame.GetProgramFolder(), "KelvoraLite");
}

TEST_F(MainFrameTest, StartUpWithoutIniWritesComportAndDeviceAndOpensTheTwoLogs)
{
    StartFrame();

    // A separate CIni on the same path shows what reached the file, not what the frame holds in
    // memory.
    CIni ini(folder.IniPath());
    EXPECT_EQ(ini.GetString("Settings", "Comport"), "1");
    EXPECT_EQ(ini.GetString("Settings", "Device"), "2");
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "/logfiles/T38_20261220_090507.log"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "/logfiles/preinput_20261220_090507.log"));
    // Only the path is settled at start-up here; the test does not require the file to exist.
    EXPECT_EQ(frame->m_temporaryWorkspacePath, folder.Path() + "/logfiles/temp_20261220_090507.dat");
    EXPECT_EQ(frame->m_sortAfterEachCard, 1);
    EXPECT_EQ(frame->windowTitle().toStdString(), "Kelvora Lite");
}

TEST_F(MainFrameTest, MalformedIniValuesTakeTheLeadingDigitsRule)
{
    // Covers four kinds of bad input: digits followed by text, no digits at all, a line without an
    // equals sign and an empty value. \"3x\" reads as 3, while \"abc\" and the empty value read as
    // 0.
    folder.Write("KELVORALITE.INI", "[Settings]\r\nComport=3x\r\nDevice=abc\r\ngarbage line\r\nAutoSaving=1\r\n"
                                    "SavingInterval=\r\n");
    StartFrame();

    EXPECT_EQ(frame->m_comport, 3);
    EXPECT_EQ(frame->m_device, 0);
    EXPECT_EQ(frame->m_autoSaving, 1);
    EXPECT_EQ(frame->m_savingInterval, 0);
    // An interval of 0 keeps the timer off even though AutoSaving is 1.
    EXPECT_FALSE(frame->IsAutoSaveTimerRunning());
    // Start-up writes the parsed number back, so \"abc\" is replaced by \"0\" in the file.
    EXPECT_EQ(CIni(folder.IniPath()).GetString("Settings", "Device"), "0");
}

// One device number with what start-up must make of it: the end of the pane text, two groups of
// commands and the number of reader start messages.
struct DeviceCase
{
    const char *name;
    int device;
    std::string devicePaneEnd;
    bool preEntryEnabled;
    bool recorderEnabled;
    int tagReaderStarts;
};

class DeviceAtStartUp : public MainFrameTest, public testing::WithParamInterface<DeviceCase>
{
};

TEST_P(DeviceAtStartUp, SetsPaneCommandsAndReader)
{
    folder.Write("KELVORALITE.INI", "[Settings]\r\nDevice=" + std::to_string(GetParam().device) + "\r\n");
    frame = std::make_unique<CMainFrame>();
    // Installed before InitFromSettings, which is the step that reads the device.
    MessageCounter messages(frame.get());
    frame->InitProgramFolder(folder.ModulePath());
    frame->InitFromSettings();
    // Delivers what start-up has posted to the frame, so that the counter has seen it before the
    // checks below.
    QCoreApplication::sendPostedEvents();

    const std::string pane = frame->GetPaneText(text_id::DevicePane);
    // Compares only the tail of the pane text, which leaves open what stands before the device
    // name.
    EXPECT_EQ(pane.substr(pane.size() - GetParam().devicePaneEnd.size()), GetParam().devicePaneEnd);
    EXPECT_EQ(IsCommandEnabled(*frame, command::PreEnteredWindow), GetParam().preEntryEnabled);
    EXPECT_EQ(IsCommandEnabled(*frame, command::DownloadRecorderSessions), GetParam().recorderEnabled);
    EXPECT_EQ(IsCommandEnabled(*frame, command::ClearRecorder), GetParam().recorderEnabled);
    EXPECT_EQ(messages.Count(WM_START_TAG_READER), GetParam().tagReaderStarts);
}

// Device 2 allows pre-entry and starts the reader once, 4 allows only the recorder commands, and
// 10 allows pre-entry without a reader. Number 7 stands for an unlisted device: the pane keeps its
// initial text and both command groups stay disabled. The lambda turns the name field into the
// test name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceAtStartUp,
    testing::Values(DeviceCase{"T38ReadingUnit", 2, LoadLanguageString(text_id::DeviceT38), true, false, 1},
                    DeviceCase{"BkxRecorder", 4, LoadLanguageString(text_id::DeviceBkx), false, true, 0},
                    DeviceCase{"KordaneStation", 10, LoadLanguageString(text_id::DeviceKordane), true, false, 0},
                    DeviceCase{"UnknownDeviceKeepsThePaneText", 7, LoadLanguageString(text_id::DevicePane),
                               false, false, 0}),
    [](const testing::TestParamInfo<DeviceCase> &info) { return std::string(info.param.name); });

TEST_F(MainFrameTest, AutoSavingWithAnIntervalStartsTimerOneAndTitlesTheTemporaryFile)
{
    folder.Write("KELVORALITE.INI", "[Settings]\r\nAutoSaving=1\r\nSavingInterval=5\r\n");
    StartFrame();

    EXPECT_TRUE(frame->IsAutoSaveTimerRunning());
    // The setting is in minutes and the timer in milliseconds: 5 * 60 * 1000 = 300000.
    EXPECT_EQ(frame->AutoSaveTimerInterval(), 300000);
    EXPECT_EQ(frame->windowTitle().toStdString(), "Kelvora Lite - temp_20261220_090507.dat");
}

TEST_F(MainFrameTest, TakeFreeNumberFillsTheGapsAndStopsAfter999)
{
    StartFrame();
    // With 0, 1 and 3 taken, the first call finds 2. That call also reserves it, so the second
    // call passes 2 and 3 and gives 4.
    frame->m_cardNumbersInUse = {{0, true}, {1, true}, {3, true}};

    EXPECT_EQ(frame->TakeFreeNumber(), "2");
    EXPECT_EQ(frame->TakeFreeNumber(), "4");
    EXPECT_TRUE(frame->m_cardNumbersInUse.contains(4));

    // Fills the whole range from 0 to 999; the search then ends with an empty string instead of
    // going on to 1000.
    for (int number = 0; number <= 999; ++number)
        frame->m_cardNumbersInUse[number] = true;
    EXPECT_EQ(frame->TakeFreeNumber(), "");
}

TEST_F(MainFrameTest, CommandLineFileIsOpenedDuringStartUp)
{
    folder.Write("oma kisa.dat", "");
    frame = std::make_unique<CMainFrame>();
    // Has to be set before InitFromSettings, which opens the file. The space in the name shows
    // that the path is taken whole.
    frame->m_commandLineFile = folder.Path() + "/oma kisa.dat";
    frame->InitProgramFolder(folder.ModulePath());
    frame->InitFromSettings();

    EXPECT_EQ(frame->RecentFiles().GetEntry(1), folder.Path() + "/oma kisa.dat");
}

TEST_F(MainFrameTest, MissingCommandLineFileLeavesTheStartUpGoing)
{
    frame = std::make_unique<CMainFrame>();
    frame->m_commandLineFile = folder.Path() + "/poissa.dat";
    frame->InitProgramFolder(folder.ModulePath());
    frame->InitFromSettings();

    // A file that does not exist is passed over without a message and is not added to the recent
    // files; the settings are still written.
    EXPECT_EQ(frame->RecentFiles().GetEntry(1), "");
    EXPECT_TRUE(prompts.Messages().empty());
    EXPECT_EQ(CIni(folder.IniPath()).GetString("Settings", "Device"), "2");
}

TEST_F(MainFrameTest, RecentFilesMenuHasOneItemPerStoredPath)
{
    folder.Write("KELVORALITE.INI", "[MruPaths]\r\nmru1=/a.dat\r\nmru3=/c.dat\r\n");
    StartFrame();

    // The command id is 30135 plus the entry number, so entries 1 and 3 give 30136 and 30138. The
    // empty entry 2 gets no item and does not shift the ids after it.
    EXPECT_EQ(RecentFileCommands(*frame), (std::vector<int>{30136, 30138}));
    EXPECT_EQ(frame->RecentFilesMenu()->actions().at(1)->text().toStdString(), "/c.dat");
}

TEST_F(MainFrameTest, RecentFileWithANordicPathShowsItInTheMenuAndAsItsStatusText)
{
    // The path is UTF-8 in the settings file. The menu shows it as Unicode, while the pane text
    // comes back in code page 1252, where the two bytes C3 B6 become F6 and C3 A4 become E4.
    const std::string nordic = "/kisat/Ty\xC3\xB6p\xC3\xB6yt\xC3\xA4/kisa.dat";
    folder.Write("KELVORALITE.INI", "[MruPaths]\r\nmru1=/a.dat\r\nmru3=" + nordic + "\r\nmru5=/e.dat\r\n");
    StartFrame();

    const QList<QAction *> actions = frame->RecentFilesMenu()->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions.at(1)->text(), QString::fromUtf8(nordic.c_str()));
    // 30138 is entry 3, though it is only the second item in the menu: the status text is found by
    // entry number, not by menu position.
    frame->OnSetMessageString(30138);
    EXPECT_EQ(frame->GetPaneText(CMainFrame::ID_MESSAGE_PANE), "/kisat/Ty\xF6p\xF6yt\xE4/kisa.dat");
    frame->OnSetMessageString(30140);
    EXPECT_EQ(frame->GetPaneText(CMainFrame::ID_MESSAGE_PANE), "/e.dat");
}

TEST_F(MainFrameTest, ClosingAnEmptyWorkspaceAsksNothingAndDropsTheTemporaryResultSettings)
{
    StartFrame();
    frame->Settings().WriteString("ResultsDlgSettings_temp", "ResultFile", "/t201220.txt");

    EXPECT_TRUE(frame->close());

    EXPECT_TRUE(prompts.Messages().empty());
    // The default \"gone\" comes back only when the key is missing, which tells a removed key from
    // an empty value.
    EXPECT_EQ(CIni(folder.IniPath()).GetString("ResultsDlgSettings_temp", "ResultFile", "gone"), "gone");
}

TEST_F(MainFrameTest, HelpOpensTheFolderOfTheLanguage)
{
    // The language is compared as text, not as a number: \"6\" picks the French folder but \"06\"
    // does not. Values without a folder of their own fall back to English.
    const std::pair<const char *, const char *> cases[] = {{"1", "fin"}, {"6", "fra"}, {"06", "eng"}, {"4", "eng"}};
    for (const char *helpFolder : {"fin", "fra", "eng"}) {
        std::filesystem::create_directories(folder.Path() + "/help/" + helpFolder);
        folder.Write(std::string("help/") + helpFolder + "/index.html", "<html></html>");
    }
    StartFrame();
    for (const auto &[language, helpFolder] : cases) {
        // A new recorder for each round, so that Opened() holds only what this command opened.
        RecordingShell shell;
        frame->Settings().WriteString("Settings", "Language", language);
        frame->OnCommandRange(command::Help);
        ASSERT_EQ(shell.Opened().size(), 1U) << language;
        EXPECT_EQ(shell.Opened()[0], folder.Path() + "/help/" + helpFolder + "/index.html") << language;
    }
}

TEST_F(MainFrameTest, MissingHelpNamesItsPath)
{
    StartFrame();
    RecordingShell shell;
    frame->OnCommandRange(command::Help);
    EXPECT_TRUE(shell.Opened().empty());
    ASSERT_EQ(prompts.Messages().size(), 1U);
    // With no settings file the language is Finnish, so the message names the fin folder, on a
    // line below the text.
    EXPECT_EQ(prompts.Messages()[0].text,
              LoadLanguageString(text_id::HelpMissing) + "\n" + folder.Path() + "/help/fin/index.html");
}

// The program folder cannot be written: its path runs through a file, which stops even the superuser
// the tests run as.
class UnwritableProgramFolderTest : public MainFrameTest
{
protected:
    void StartUnwritableFrame()
    {
        folder.Write("file", "");
        frame = std::make_unique<CMainFrame>();
        // Cutting at the last slash leaves the regular file itself as the program folder, so
        // neither the log folder nor the settings file can be created below it.
        frame->InitProgramFolder(ProgramFolder() + "/KelvoraLite");
        frame->LoadLanguageStrings();
        frame->InitFromSettings();
    }

    std::string ProgramFolder() const { return folder.Path() + "/file"; }
};

TEST_F(UnwritableProgramFolderTest, StartUpSaysOnceThatTheLogFolderCannotBeWritten)
{
    StartUnwritableFrame();
    ASSERT_EQ(prompts.Messages().size(), 1U);
    EXPECT_EQ(prompts.Messages()[0].text,
              LoadLanguageString(text_id::LogsNotWritable) + "\n" + ProgramFolder() + "/logfiles");
    // The default device is in use even though it could not be written to the settings file.
    EXPECT_EQ(frame->m_device, 2) << "the start-up goes on";
}

TEST_F(UnwritableProgramFolderTest, RecentFilesThatCannotBeStoredAreSaidOnceAndKeptForTheSession)
{
    folder.Write("eka.dat", "");
    folder.Write("toka.dat", "");
    StartUnwritableFrame();
    frame->OpenFile(folder.Path() + "/eka.dat");
    // The second file makes the list change again, and storing it fails again, but the message is
    // not repeated.
    frame->OpenFile(folder.Path() + "/toka.dat");

    const std::vector<ScriptedPrompts::ShownMessage> messages = prompts.Messages();
    ASSERT_EQ(messages.size(), 2U) << "the logs at start-up, then the settings once";
    EXPECT_EQ(messages[1].text,
              LoadLanguageString(text_id::SettingsNotSaved) + "\n" + ProgramFolder() + "/KELVORALITE.INI");
    EXPECT_EQ(RecentFileCommands(*frame).size(), 2U);
    // The list in memory is kept with the newest file first, whether or not it could be stored.
    EXPECT_EQ(frame->RecentFiles().GetEntry(1), folder.Path() + "/toka.dat");
}

TEST_F(MainFrameTest, CommandStatusTextGoesToTheMessagePane)
{
    StartFrame();
    frame->m_languageTable.Insert(1, 30096, "Muuta asetuksia#Asetukset");
    // The status pane takes the part of the command text before the #; the part after it is the
    // tooltip.
    frame->OnSetMessageString(30096);
    EXPECT_EQ(frame->GetPaneText(CMainFrame::ID_MESSAGE_PANE), "Muuta asetuksia");
}

} // namespace

namespace {

// Starts each test with a workspace that has something to lose: a single course without
// competitors is enough for closing to ask.
class ClosingTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        StartFrame();
        // The frame is activated before the grid is used.
        frame->ActivateFrame();
        frame->GetMainGrid()->AddCourse("Rata 1", "31|32|", "");
    }
};

TEST_F(ClosingTest, UnsavedRowsAskAndCancelKeepsTheProgramOpen)
{
    frame->Settings().WriteString("ResultsDlgSettings_temp", "ResultFile", "/t201220.txt");
    prompts.QueueAnswer(IDCANCEL);

    EXPECT_FALSE(frame->close());

    ASSERT_EQ(prompts.Messages().size(), 1U);
    EXPECT_EQ(prompts.Messages()[0].text, LoadLanguageString(text_id::SaveBeforeClosing));
    // The mask keeps only the button bits of the type, so the icon can change without breaking the
    // check.
    EXPECT_EQ(prompts.Messages()[0].type & MB_TYPEMASK, MB_YESNOCANCEL);
    EXPECT_EQ(CIni(folder.IniPath()).GetString("ResultsDlgSettings_temp", "ResultFile"), "/t201220.txt");
    // The tree still being there shows that a cancelled close has not begun to take the workspace
    // down.
    EXPECT_NE(frame->m_preEnteredTree, nullptr);
}

TEST_F(ClosingTest, NoClosesWithoutSaving)
{
    prompts.QueueAnswer(IDNO);

    EXPECT_TRUE(frame->close());

    EXPECT_EQ(prompts.Messages().size(), 1U);
    // No skips the file dialog altogether, and the closed frame has let go of its tree.
    EXPECT_TRUE(prompts.FileDialogs().empty());
    EXPECT_EQ(frame->m_preEnteredTree, nullptr);
}

TEST_F(ClosingTest, SavedWorkspaceClosesWithoutQuestionUntilItChangesAgain)
{
    frame->MarkWorkspaceSaved();
    frame->GetMainGrid()->AddCourse("Rata 2", "33|", "");
    prompts.QueueAnswer(IDCANCEL);
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(prompts.Messages().size(), 1U);
    // The change after the save has put the saved mark back to 0, and the cancelled close leaves
    // it so.
    EXPECT_EQ(frame->m_saved, 0);

    frame->MarkWorkspaceSaved();
    EXPECT_TRUE(frame->close());
    // Still the one message from the first attempt, so the second close did not ask.
    EXPECT_EQ(prompts.Messages().size(), 1U);
}

} // namespace

namespace {

TEST_F(MainFrameTest, MessagePaneShowsTheIdleTextAfterStartUp)
{
    StartFrame();
    EXPECT_EQ(frame->GetPaneText(CMainFrame::ID_MESSAGE_PANE), "Valmis");
}

TEST_F(MainFrameTest, ToolbarTooltipIsTheSecondPartOfTheCommandText)
{
    frame = std::make_unique<CMainFrame>();
    frame->InitProgramFolder(folder.ModulePath());
    frame->LoadLanguageStrings();
    // The texts go in after loading and before ApplyLanguageToMenus, which is why StartFrame is
    // not used. The third part, after the second #, must not reach the tooltip.
    frame->m_languageTable.Insert(1, 30096, "Muuta asetuksia#Asetukset#loppu");
    frame->m_languageTable.Insert(1, 30121, "Avaa sivu#" + std::string(100, 'x'));
    frame->InitFromSettings();
    frame->ApplyLanguageToMenus();

    EXPECT_EQ(frame->Commands().Action(30096)->toolTip().toStdString(), "Asetukset");
    // A tooltip is cut to 79 characters; the text of 100 shows the limit.
    EXPECT_EQ(frame->Commands().Action(30121)->toolTip().toStdString(), std::string(79, 'x'));
}

} // namespace

namespace {

TEST_F(ClosingTest, YesSavesUnderTheChosenNameAndThenCloses)
{
    prompts.QueueAnswer(IDYES);
    // The extension chosen in the dialog is replaced: kisa.txt is saved as kisa.dat.
    prompts.QueueFile(folder.Path() + "/kisa.txt");

    EXPECT_TRUE(frame->close());

    EXPECT_EQ(prompts.FileDialogs().size(), 1U);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "/kisa.dat"));
}

TEST_F(ClosingTest, YesThenCancelInTheSaveDialogCancelsTheClose)
{
    prompts.QueueAnswer(IDYES);
    // An empty optional plays a cancelled file dialog. The user has then neither saved nor agreed
    // to lose the work, so the frame stays open.
    prompts.QueueFile(std::nullopt);

    EXPECT_FALSE(frame->close());

    EXPECT_EQ(prompts.FileDialogs().size(), 1U);
    EXPECT_NE(frame->m_preEnteredTree, nullptr);
}

TEST_F(ClosingTest, APreEnteredPersonOrStartTimeAddedAfterASaveMakesClosingAskAgain)
{
    frame->MarkWorkspaceSaved();
    // Pre-entered persons live in their own tree, outside the grid, yet they belong to what counts
    // as saved.
    frame->m_preEnteredTree->Insert(new CBEnnakkoonSyotettyjenSolmu("4321", "Kilpailija Yksi", "OK", "Rata 1",
                                                                   "10:45:00", 0, 1, 0, "20.12.2026 09:12:44"));
    prompts.QueueAnswer(IDCANCEL);
    EXPECT_FALSE(frame->close());

    frame->MarkWorkspaceSaved();
    // The map is written directly, with no call that could mark a change, so closing has to
    // compare the contents with what was last saved.
    frame->m_cardStartTimes[1234] = "10:30:00";
    prompts.QueueAnswer(IDCANCEL);
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(prompts.Messages().size(), 2U);
}

TEST_F(ClosingTest, ACompetitorAddedAfterASaveMakesClosingAskAgain)
{
    prompts.QueueFile(folder.Path() + "/kisa.dat");
    frame->OnCommandRange(command::SaveWorkspaceAs);
    // Both checks must hold before the row is added; otherwise the question at closing could come
    // from a failed save and prove nothing.
    ASSERT_EQ(frame->m_saved, 1);
    ASSERT_TRUE(frame->IsWorkspaceSaved()) << "the text kept is the workspace as it stands";

    frame->GetMainGrid()->AddCompetitor(frame->GetMainGrid()->GetRootItem(0), "1234", "031|032|", "avain-1",
                                        {CPerson()}, "", "");
    prompts.QueueAnswer(IDCANCEL);

    EXPECT_FALSE(frame->close());
    EXPECT_EQ(prompts.Messages().size(), 1U);
}

} // namespace

namespace {

TEST_F(MainFrameTest, ClosingWhileTheTagReaderRunsStopsItAndWaitsForThePort)
{
    StartFrame();
    // Set by hand, so closing takes the path for a running reader without any device being
    // attached.
    frame->m_tagReaderStarted = 1;
    QElapsedTimer closing;
    closing.start();

    EXPECT_TRUE(frame->close());

    // Only a lower bound in milliseconds is checked, so a slow machine cannot fail the test.
    EXPECT_GE(closing.elapsed(), 300);
    EXPECT_EQ(frame->m_tagReaderStarted, 0);
}

} // namespace

namespace {

TEST_F(MainFrameTest, GridCommandsNeedRowsPreviewNeedsAResultFileAndOtherCommandsComeBackAtIdle)
{
    StartFrame();
    frame->ActivateFrame();
    const int gridCommands[] = {command::MakeResults, command::CourseOrder, command::SortCompetitors};
    for (const int commandId : gridCommands)
        EXPECT_FALSE(IsCommandEnabled(*frame, commandId)) << commandId;
    EXPECT_FALSE(IsCommandEnabled(*frame, command::PreviewResults));
    // This reads the button as it stands, not the computed state, so it stays disabled until an
    // update runs.
    EXPECT_FALSE(frame->IsToolbarButtonEnabled(command::SaveWorkspace)) << "disabled at start-up";

    frame->Commands().UpdateCommands();
    EXPECT_TRUE(frame->IsToolbarButtonEnabled(command::SaveWorkspace)) << "the idle update enables unlisted ids";
    // 0 and 65535 are the ends of the 16-bit id range; ids without a rule of their own count as
    // enabled.
    for (const int unlisted : {0, command::Settings, 65535})
        EXPECT_TRUE(IsCommandEnabled(*frame, unlisted)) << unlisted;

    frame->GetMainGrid()->AddCourse("Rata 1", "31|32|", "");
    for (const int commandId : gridCommands)
        EXPECT_TRUE(IsCommandEnabled(*frame, commandId)) << commandId;

    // The path alone decides: the file is not created here, and clearing the path disables the
    // command again.
    frame->m_splitTimesTextPath = folder.Path() + "/v201220.txt";
    // Refreshes the button at once, without UpdateCommands.
    frame->UpdatePreviewButton();
    EXPECT_TRUE(IsCommandEnabled(*frame, command::PreviewResults));
    EXPECT_TRUE(frame->IsToolbarButtonEnabled(command::PreviewResults));
    frame->m_splitTimesTextPath.clear();
    frame->UpdatePreviewButton();
    EXPECT_FALSE(frame->IsToolbarButtonEnabled(command::PreviewResults));
}

} // namespace

namespace {

TEST_F(MainFrameTest, MalformedLanguageFileKeepsTheTextsReadBeforeTheErrorAndStartsNormally)
{
    // The text breaks off inside the second string, so 63226 is complete and 63227 is not. In the
    // first, &amp; is the XML form of the & that marks the menu's shortcut letter.
    folder.Write("languagestrings.xml", "<strings><string id=\"63226\"><caption language=\"1\" text=\"&amp;Kisa\"/>"
                                        "</string><string id=\"63227\"><caption language=\"1\" text=\"Rikki");
    frame = std::make_unique<CMainFrame>();
    frame->InitProgramFolder(folder.ModulePath());

    // False reports the broken file, yet start-up goes on with the strings read so far.
    EXPECT_FALSE(frame->LoadLanguageStrings());
    frame->InitFromSettings();
    frame->ApplyLanguageToMenus();

    EXPECT_EQ(frame->TopMenu(0)->title().toStdString(), "&Kisa");
    EXPECT_EQ(ToCp1252(frame->TopMenu(1)->title()), "T&y\xF6kalut") << "the built-in text";
    EXPECT_EQ(CIni(folder.IniPath()).GetString("Settings", "Device"), "2");
}

} // namespace

namespace {

TEST_F(MainFrameTest, ToolbarFlyByTextGivesWayToTheIdleTextWhenTheMouseLeaves)
{
    StartFrame();
    frame->m_languageTable.Insert(1, 30096, "Muuta asetuksia#Asetukset");
    auto *toolbar = frame->findChild<QToolBar *>();
    ASSERT_NE(toolbar, nullptr);

    frame->Commands().Action(30096)->hover();
    EXPECT_EQ(frame->GetPaneText(CMainFrame::ID_MESSAGE_PANE), "Muuta asetuksia");
    // The event can live on the stack because sendEvent delivers it before returning and does not
    // take ownership.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(toolbar, &leave);
    EXPECT_EQ(frame->GetPaneText(CMainFrame::ID_MESSAGE_PANE), "Valmis");
}

} // namespace
