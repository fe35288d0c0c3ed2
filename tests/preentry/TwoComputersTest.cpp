/*
 * Plays the two-computer link with two processes: the client test starts its own executable again
 * as a child, and the child runs the server test, which is disabled in ordinary runs. The two meet
 * through files in a temporary folder. The child writes ready with its port, the client connects,
 * enters persons and writes quit, and the child then stops its link and leaves its tree, autosave
 * and register for the client to check. The client waits for the child to exit before it reads
 * these, since they may not be there earlier.
 */
#include "app/MainFrame.h"
#include "competition/BPreinputTree.h"
#include "kit/IpAddressCtrl.h"
#include "kit/OpenDialogs.h"
#include "resources/CommandIds.h"
#include "tests/app/FrameTestFolder.h"
#include "tests/app/PreEntryIntake.h"
#include "tests/preentry/OffThread.h"
#include "tests/preentry/ScriptedServer.h"
#include "tests/register/RegisterFixture.h"
#include "ui/preentry/EnnakkoonSyotetytDlg.h"
#include "ui/register/PersonDlg.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace std::chrono_literals;

// The folder the two programs meet in: the server computer writes "ready" with its port when it
// listens, the client computer writes "quit" when done, and the server leaves what it holds there.
constexpr const char *HandshakeVariable = "KELVORA_LINK_HANDSHAKE";

// A file that cannot be opened reads as empty text.
std::string ReadFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const std::string &path, const std::string &text)
{
    // The stream is a temporary and closes at the end of this statement, before the rename. The
    // other program, which polls for the name, so finds the file complete or not at all.
    std::ofstream(path + ".part", std::ios::binary) << text;
    std::filesystem::rename(path + ".part", path);
}

// A computer of the pair: a main window of its own program folder and register with the
// pre-entered persons window open, the two-computer mode switched on through the window's controls.
class LinkedComputer : public RegisterFixture
{
protected:
    using Window = CEnnakkoonSyotetytDlg;

    // Call it after MakeRegister, as both tests do. The settings are written before the frame
    // reads them, and the reference returned is good only while frame lives.
    Window &OpenWindow(const std::string &settings)
    {
        program.Write("KELVORALITE.INI", "[Settings]\r\nDevice=4\r\n" + settings);
        frame = std::make_unique<CMainFrame>();
        frame->InitProgramFolder(program.ModulePath());
        frame->LoadLanguageStrings();
        frame->InitFromSettings();
        frame->ActivateFrame();
        frame->OnCommandRange(command::PreEnteredWindow);
        return *frame->PreEntryWindow();
    }

    static void Press(Window &window, int id) { window.Control<QAbstractButton>(id)->click(); }
    static void TypePort(Window &window, const std::string &port)
    {
        window.Control<QLineEdit>(Window::kPortId)->setText(QString::fromStdString(port));
    }

    // Declared before frame, so the folder outlives the window that uses it.
    FrameTestFolder program;
    std::unique_ptr<CMainFrame> frame;
};

// The finish computer. Runs only as the child of the test below.
using ServerComputer = LinkedComputer;

TEST_F(ServerComputer, DISABLED_ServesUntilTheClientIsDone)
{
    const char *handshake = std::getenv(HandshakeVariable);
    ASSERT_NE(handshake, nullptr);
    MakeRegister(Schema::Shipped);
    // Rows inserted with their ids do not move the generators, so these are set to 1 by hand;
    // otherwise the next person added could get id 1 again.
    Execute("INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (1, 'AOK', 'Akilles OK', "
            "'Suomi', 'FSO');"
            "INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, GENDERTYPE, LOANCARD, MAINCARDUSER)"
            " VALUES (1, 1, 12, 'Virtanen Matti', 3, 0, 1);"
            "SET GENERATOR GEN_CLUB_ID TO 1; SET GENERATOR GEN_PERSON_ID TO 1;");
    Window &window = OpenWindow("SaveAfterEachCard=1\r\n");
    Press(window, Window::kServerModeId);
    // The port was free a moment ago, but another program may take it before the link starts,
    // hence the retries. The button toggles, so the loop must not press it again once the link is
    // up.
    for (int attempt = 0; attempt < 20 && !window.IsLinkStarted(); ++attempt) {
        TypePort(window, ScriptedServer(nullptr).Port());
        Press(window, Window::kStartStopId);
    }
    ASSERT_TRUE(window.IsLinkStarted());
    WriteFile(std::string(handshake) + "/ready", window.GetDlgItemText(Window::kPortId));
    // The wait handles events meanwhile, so this window goes on working while the client sends.
    EXPECT_TRUE(
        HandleEventsUntil([&] { return std::filesystem::exists(std::string(handshake) + "/quit"); }, 60s));
    Press(window, Window::kStartStopId);
    EXPECT_FALSE(window.Link().IsServerRunning());

    std::ostringstream tree;
    frame->m_preEnteredTree->WriteAll(tree);
    WriteFile(std::string(handshake) + "/tree", tree.str());
    // The autosave file is read only after pending saves have finished.
    frame->m_workspaceFiles.WaitForAutoSaves();
    WriteFile(std::string(handshake) + "/autosave", ReadFile(frame->m_temporaryWorkspacePath));
    std::ostringstream registered;
    for (const std::string &row :
         QueryRows("select p.cardcode, p.name, c.acronym from person p join club c on "
                   "c.clubid = p.clubid order by p.cardcode"))
        registered << row << "\n";
    WriteFile(std::string(handshake) + "/register", registered.str());
}

// The start computer: this test, as the client of a second program that runs the server.
using ClientComputer = LinkedComputer;

TEST_F(ClientComputer, PersonsEnteredOnTheClientReachTheServer)
{
    // Declared before the process object, so the folder is removed after the child is gone.
    QTemporaryDir handshake;
    QProcess server;
    // Its diagnostics could fill the pipe while this side waits for answers.
    server.setStandardErrorFile(QProcess::nullDevice());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(HandshakeVariable, handshake.path());
    server.setProcessEnvironment(environment);
    server.start(QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string()),
                 {"--gtest_filter=ServerComputer.DISABLED_ServesUntilTheClientIsDone",
                  "--gtest_also_run_disabled_tests"});
    // This register holds the club but no persons, so the cards entered below start out unknown
    // here.
    MakeRegister(Schema::Shipped);
    Execute("INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (1, 'AOK', 'Akilles OK', "
            "'Suomi', 'FSO'); SET GENERATOR GEN_CLUB_ID TO 1;");
    const std::string ready = handshake.filePath("ready").toStdString();
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // The wait ends early if the child dies. Each round waits up to 100 ms and takes in the
    // child's output.
    while (!std::filesystem::exists(ready) && std::chrono::steady_clock::now() < deadline &&
           server.state() != QProcess::NotRunning)
        server.waitForReadyRead(100);
    ASSERT_TRUE(std::filesystem::exists(ready)) << server.readAll().toStdString();

    Window &window = OpenWindow("");
    Press(window, Window::kClientModeId);
    dynamic_cast<CIpAddressCtrl *>(window.GetDlgItem(Window::kAddressId))->SetAddress(127, 0, 0, 1);
    TypePort(window, ReadFile(ready));
    Press(window, Window::kStartStopId);
    ASSERT_TRUE(window.IsLinkStarted());

    // Neither is added to this computer's register (the question is answered No).
    EXPECT_TRUE(RunPreEntryIntake(window, "12", "Virtanen Matti", "AOK"));
    EXPECT_TRUE(RunPreEntryIntake(window, "500", "Oja Eeva", "AOK"));
    // The last argument is the card the entry had before, so 501 replaces 500 and the tree must
    // show 0000501 and no 0000500.
    EXPECT_TRUE(RunPreEntryIntake(window, "501", "Oja Eeva", "AOK", "500"));
    // This one is: Yes, OK in the person dialog, and Yes to the server's register too, which the
    // server computer's search by the card does not know.
    prompts.QueueAnswer(IDYES);
    prompts.QueueAnswer(IDYES);
    // Armed before the intake, which does not return until the dialog it opens is closed.
    WhenDialogOpens(CPersonDlg::kDialogId,
                    [](CNewDialog &dialog) { dialog.Control<QAbstractButton>(IDOK)->click(); });
    EXPECT_TRUE(RunPreEntryIntake(window, "700", "Uusi Henkilo", "AOK"));
    const auto messages = prompts.Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text,
              "Lis\xe4t\xe4\xe4nk\xf6 henkil\xf6tiedot my\xf6s palvelinkoneen henkil\xf6rekisteriin?");
    Press(window, Window::kStartStopId);

    WriteFile(handshake.filePath("quit").toStdString(), "");
    ASSERT_TRUE(server.waitForFinished(60000));
    const std::string output = server.readAll().toStdString();
    ASSERT_EQ(server.exitCode(), 0) << output;
    // A filter that matches no test also exits with 0, so the output must show that one ran.
    ASSERT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;

    const std::string tree = ReadFile(handshake.filePath("tree").toStdString());
    EXPECT_NE(tree.find("\"E\",0000012|Ei tiedossa|Virtanen Matti|AOK|"), std::string::npos) << tree;
    EXPECT_NE(tree.find("\"E\",0000501|Ei tiedossa|Oja Eeva|AOK|"), std::string::npos) << tree;
    EXPECT_NE(tree.find("\"E\",0000700|Ei tiedossa|Uusi Henkilo|AOK|"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("0000500"), std::string::npos) << tree;
    const std::string autosave = ReadFile(handshake.filePath("autosave").toStdString());
    EXPECT_NE(autosave.find("\"E\",0000700|Ei tiedossa|Uusi Henkilo|"), std::string::npos) << autosave;
    // 12 was there from the start and 700 came over the link; 500 and 501 stayed pre-entered
    // persons and are not in the register.
    EXPECT_EQ(ReadFile(handshake.filePath("register").toStdString()),
              "12|Virtanen Matti|AOK\n700|Uusi Henkilo|AOK\n");
}

} // namespace
