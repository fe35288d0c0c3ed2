/*
 * Starts the whole application in a temporary program folder and checks the main window that
 * results. Each test prepares its files first, creates ScriptedPrompts before the application so
 * that questions and messages are recorded instead of shown, runs InitInstance with an argument
 * list and inspects the frame. Tests that open a workspace also compare its path, its rows or its
 * links to register persons. Closing may ask about saving, so a test either queues an answer or
 * marks the workspace as saved.
 */
#include "app/KelvoraLiteApp.h"
#include "app/MainFrame.h"
#include "competition/BEnnakkoonSyotettyjenSolmu.h"
#include "competition/BPreinputTree.h"
#include "platform/Profile.h"
#include "platform/ScriptedPrompts.h"
#include "register/DatabaseHandler.h"
#include "register/RegisterSettings.h"
#include "tests/app/FrameTestFolder.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTreeView>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

TEST(KelvoraLiteApp, StartsTheMainWindowAfterTheSplashWithTheCommandLineWorkspaceInItsGrid)
{
    FrameTestFolder folder;
    // This one line is the single row the grid must hold below, and the blank in the file name is
    // why the argument is quoted.
    folder.Write("kisa 1.dat", "\"R\",Rata 1,31,32,\r\n");
    folder.AddRegister();
    ScriptedPrompts prompts;
    // Asked separately because qgetenv returns an empty array both for an unset variable and for
    // an empty one, and the two are restored differently.
    const bool userConfigurationSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray userConfiguration = qgetenv("XDG_CONFIG_HOME");
    // Set before the profile path is worked out and before the application exists, so that both
    // use the temporary folder and the user's own profile stays untouched.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder.Path() + "/config"));
    const std::string profilePath = Profile::PathFor("Vornhal Solutions Oy", "KelvoraLite");
    std::filesystem::create_directories(std::filesystem::path(profilePath).parent_path());
    // An older list in the framework's profile, to show below that it is read but kept apart from
    // the frame's own recent files.
    std::ofstream(profilePath) << "[Recent File List]\r\nFile1=/vanhat/kisa.dat\r\n";
    CKelvoraLiteApp application(folder.ModulePath());
    QElapsedTimer startUp;
    startUp.start();

    ASSERT_TRUE(application.InitInstance({"KelvoraLite", "\"" + folder.Path() + "/kisa 1.dat\""}));

    // The timer started after the constructor, so InitInstance alone has to last as long as the
    // splash.
    EXPECT_GE(startUp.elapsed(), CKelvoraLiteApp::SPLASH_MILLISECONDS);
    CMainFrame *frame = application.MainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowTitle().toStdString(), "Kelvora Lite - kisa 1.dat") << "the command-line workspace is open";
    EXPECT_EQ(frame->menuBar()->actions().size(), 3);
    EXPECT_EQ(frame->GetProgramFolder(), folder.Path());
    EXPECT_EQ(frame->RecentFiles().GetEntry(1), folder.Path() + "/kisa 1.dat");
    // The test wrote no INI file, so this value was put there during start-up.
    EXPECT_EQ(CIni(folder.IniPath()).GetString("Settings", "Device"), "2");

    auto *gridWindow = qobject_cast<QTreeView *>(frame->GetDlgItem(CMainFrame::GRID_ID));
    ASSERT_NE(gridWindow, nullptr);
    EXPECT_EQ(gridWindow->model()->rowCount(), 1);
    EXPECT_TRUE(prompts.Messages().empty());

    ASSERT_NE(application.FrameworkProfile(), nullptr);
    EXPECT_EQ(application.FrameworkProfile()->GetPathName(), folder.Path() + "/config/Vornhal Solutions Oy/KelvoraLite.ini");
    EXPECT_EQ(application.FrameworkProfile()->RecentFiles(), std::vector<std::string>{"/vanhat/kisa.dat"});
    EXPECT_EQ(frame->RecentFilesMenu()->actions().size(), 1) << "the framework's list is never shown";
    if (userConfigurationSet)
        qputenv("XDG_CONFIG_HOME", userConfiguration);
    else
        qunsetenv("XDG_CONFIG_HOME");

    // The answer must be queued before close, which asks its question at once.
    prompts.QueueAnswer(IDNO);
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(prompts.Messages().size(), 1U) << "an opened workspace has not been saved in this run";
}

// Register persons in the folder's register: "Aho Anna" and "3M Matti" (an initial without a
// tree of the person cache) of club "TKO".
void AddRegisterPersons(const FrameTestFolder &folder)
{
    // The club goes in first because a person needs its real id: the club is inserted with "-1",
    // its new id is read back, and a second CClub with that id is given to both persons. A failed
    // ASSERT leaves only this function, not the calling test.
    CRegisterSettings::UseProgramFolder(folder.Path());
    CDatabaseHandler handler;
    handler.AddPendingClub(CClub("-1", "TKO", "Testikerho", "", ""));
    ASSERT_EQ(handler.InsertPending(), CDatabaseHandler::RESULT_INSERTED);
    int clubId = 0;
    ASSERT_EQ(handler.GetLastClubId(clubId), CDatabaseHandler::RESULT_FOUND);
    handler.Reset();
    const CClub club(std::to_string(clubId), "TKO", "Testikerho", "", "");
    handler.AddPendingPerson(CPerson("-1", "", "1234", "Aho Anna", "", "", "", 0, 1, club));
    handler.AddPendingPerson(CPerson("-1", "", "7654321", "3M Matti", "", "", "", 0, 1, club));
    ASSERT_EQ(handler.InsertPending(), CDatabaseHandler::RESULT_INSERTED);
}

TEST(KelvoraLiteApp, CommandLineWorkspaceKeepsItsRegisterLinks)
{
    FrameTestFolder folder;
    folder.AddRegister();
    AddRegisterPersons(folder);
    // The folder set by AddRegisterPersons is static state that outlives the call. Pointing it
    // elsewhere makes sure the application finds the register through its own program folder.
    CRegisterSettings::UseProgramFolder("/nonexistent");
    // The numbers 1234 and 7654321 are the ones the register persons were given above, and the
    // links are expected through them. The "E" line is the pre-entered competitor looked up below,
    // the "X" lines are the two competitors.
    folder.Write("kisa.dat", "\"E\",7654321|Rata 1|3M Matti|TKO||0|0||1|\r\n"
                             "\"R\",Rata 1,31,\r\n"
                             "\"X\",5,Aho Anna,TKO,1234,031,00100,\r\n"
                             "\"X\",6,3M Matti,TKO,7654321,031,00200,\r\n");
    ScriptedPrompts prompts;
    CKelvoraLiteApp application(folder.ModulePath());
    ASSERT_TRUE(application.InitInstance({"KelvoraLite", folder.Path() + "/kisa.dat"}));
    CMainFrame *frame = application.MainFrame();

    // Collects the names of competitors linked to the register, leaving out persons whose id is
    // "-1". A set makes the order of the map irrelevant.
    const auto registeredNames = [frame] {
        std::set<std::string> names;
        for (const auto &[key, person] : frame->m_competitorPersons)
            if (person.GetId() != "-1")
                names.insert(person.GetName());
        return names;
    };
    const std::set<std::string> both = {"3M Matti", "Aho Anna"};
    EXPECT_EQ(registeredNames(), both) << "read before the person cache was built";
    // The cast also checks the kind of node: another type would give null and stop the test at the
    // next line.
    auto *preEntered =
        dynamic_cast<CBEnnakkoonSyotettyjenSolmu *>(frame->m_preEnteredTree->FindByText("7654321"));
    ASSERT_NE(preEntered, nullptr);
    EXPECT_TRUE(preEntered->IsRegisterPerson());

    // Marks the workspace as saved so that opening the file again raises no question, which the
    // empty message list below confirms.
    frame->m_saved = 1;
    frame->OpenFile(folder.Path() + "/kisa.dat");
    EXPECT_EQ(registeredNames(), both) << "read again with the person cache";
    EXPECT_TRUE(prompts.Messages().empty());
    frame->m_saved = 1;
    frame->close();
}

TEST(KelvoraLiteApp, MissingRegisterIsReportedOnceAtStartUp)
{
    // AddRegister is left out on purpose, so the folder has no database file.
    FrameTestFolder folder;
    ScriptedPrompts prompts;
    CKelvoraLiteApp application(folder.ModulePath());
    ASSERT_TRUE(application.InitInstance({"KelvoraLite"}));
    // ASSERT rather than EXPECT, because the next check reads the first message and needs it to
    // exist.
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_NE(prompts.Messages()[0].text.find("kelvora.fdb"), std::string::npos)
        << prompts.Messages()[0].text;
    application.MainFrame()->close();
}

TEST(KelvoraLiteApp, RelativeCommandLinePathIsTheFileInTheStartFolder)
{
    FrameTestFolder folder;
    std::filesystem::create_directories(folder.Path() + "/events");
    folder.Write("events/kisa.dat", "\"R\",Rata 1,31,32,\r\n");
    folder.AddRegister();
    ScriptedPrompts prompts;
    // The start folder differs from the program folder and only the start folder has a kisa.dat,
    // so a path resolved against the wrong one would show. The current folder belongs to the whole
    // process and is set before the application is built.
    std::filesystem::current_path(folder.Path() + "/events");
    CKelvoraLiteApp application(folder.ModulePath());
    ASSERT_TRUE(application.InitInstance({"KelvoraLite", "kisa.dat"}));

    CMainFrame *frame = application.MainFrame();
    const std::string meant = folder.Path() + "/events/kisa.dat";
    EXPECT_EQ(frame->m_workspacePath, meant);
    EXPECT_EQ(frame->RecentFiles().GetEntry(1), meant);
    // Saving shows where the stored path leads: a bare "kisa.dat" taken relative to the program
    // folder would create a file there.
    frame->SaveWorkspace();
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/kisa.dat"))
        << "nothing is written into the program folder";
    frame->m_saved = 1;
    frame->close();
}

} // namespace
