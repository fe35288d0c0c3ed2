#include "app/MainFrame.h"
#include "competition/BPreinputTree.h"
#include "preentry/PreEntryLink.h"
#include "preentry/socketmsg.pb.h"
#include "tests/app/FrameTestFolder.h"
#include "tests/preentry/OffThread.h"
#include "tests/preentry/ScriptedServer.h"
#include "tests/register/RegisterFixture.h"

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

std::string ReadFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const std::string &path, const std::string &text)
{
    std::ofstream(path + ".part", std::ios::binary) << text;
    std::filesystem::rename(path + ".part", path);
}

// The finish computer: a main window of its own program folder and register, the two-computer
// mode started as the server. Runs only as the child of the test below.
class ServerComputer : public RegisterFixture
{
};

TEST_F(ServerComputer, DISABLED_ServesUntilTheClientIsDone)
{
    const char *handshake = std::getenv(HandshakeVariable);
    ASSERT_NE(handshake, nullptr);
    MakeRegister(Schema::Shipped);
    Execute("INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (1, 'AOK', 'Akilles OK', "
            "'Suomi', 'FSO');"
            "INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, GENDERTYPE, LOANCARD, MAINCARDUSER)"
            " VALUES (1, 1, 12, 'Virtanen Matti', 3, 0, 1);"
            "SET GENERATOR GEN_CLUB_ID TO 1; SET GENERATOR GEN_PERSON_ID TO 1;");
    FrameTestFolder program;
    program.Write("KELVORALITE.INI", "[Settings]\r\nDevice=10\r\nSaveAfterEachCard=1\r\n");
    auto frame = std::make_unique<CMainFrame>();
    frame->InitProgramFolder(program.ModulePath());
    frame->LoadLanguageStrings();
    frame->InitFromSettings();
    frame->ActivateFrame();

    CPreEntryLink link(*frame);
    link.SetRemoteMode(CPreEntryLink::ServerMode);
    for (int attempt = 0; attempt < 20 && !link.IsStarted(); ++attempt) {
        link.SetAddress("", ScriptedServer(nullptr).Port());
        link.StartStop(true);
    }
    ASSERT_TRUE(link.IsStarted());
    WriteFile(std::string(handshake) + "/ready", std::to_string(link.ListeningPort()));
    EXPECT_TRUE(
        HandleEventsUntil([&] { return std::filesystem::exists(std::string(handshake) + "/quit"); }, 60s));
    link.StartStop(false);

    std::ostringstream tree;
    frame->m_preEnteredTree->WriteAll(tree);
    WriteFile(std::string(handshake) + "/tree", tree.str());
    frame->m_workspaceFiles.WaitForAutoSaves();
    WriteFile(std::string(handshake) + "/autosave", ReadFile(frame->m_temporaryWorkspacePath));
    std::ostringstream registered;
    for (const std::string &row :
         QueryRows("select p.cardcode, p.name, c.acronym from person p join club c on "
                   "c.clubid = p.clubid order by p.cardcode"))
        registered << row << "\n";
    WriteFile(std::string(handshake) + "/register", registered.str());
}

std::shared_ptr<pb::Request> RequestFor(const std::string &card, const std::string &name,
                                        const std::string &club)
{
    auto request = std::make_shared<pb::Request>();
    pb::Person &person = *request->mutable_person();
    person.set_cardcode(card);
    person.set_personname(name);
    person.set_clubacronym(club);
    person.set_coursename("Rata A");
    person.set_starttime("10.00.00");
    person.set_loancard(false);
    person.set_maincarduser(true);
    person.set_notime(false);
    person.set_addedtime("01.06.2026 09:00:00");
    return request;
}

// The start computer: this test, as the client of a second program that runs the server.
TEST(TwoComputersTest, PersonsEnteredOnTheClientReachTheServer)
{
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
    const std::string ready = handshake.filePath("ready").toStdString();
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!std::filesystem::exists(ready) && std::chrono::steady_clock::now() < deadline &&
           server.state() != QProcess::NotRunning)
        server.waitForReadyRead(100);
    ASSERT_TRUE(std::filesystem::exists(ready)) << server.readAll().toStdString();
    const CPreEnteredClient client("127.0.0.1", ReadFile(ready));

    EXPECT_TRUE(client.AddPersonToServer(RequestFor("12", "Virtanen Matti", "AOK")));
    EXPECT_TRUE(client.AddPersonToServer(RequestFor("500", "Oja Eeva", "AOK")));
    auto change = RequestFor("501", "Oja Eeva", "AOK");
    change->mutable_person()->set_starttime("10.30.00");
    change->mutable_person()->set_oldcardcode("500");
    EXPECT_TRUE(client.ModifyPersonToServer(change));
    std::vector<CPerson> found;
    EXPECT_EQ(client.SearchFromServer(found, "12"), pb::Response_ResponseStatus_OK);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].GetName(), "Virtanen Matti");
    EXPECT_EQ(client.SearchFromServer(found, "501"), pb::Response_ResponseStatus_NOT_FOUND);
    auto newPerson = RequestFor("501", "Oja Eeva", "NEW");
    newPerson->mutable_person()->set_clubname("Uusi Seura");
    EXPECT_TRUE(client.AddPersonToServerRegister(newPerson));

    WriteFile(handshake.filePath("quit").toStdString(), "");
    ASSERT_TRUE(server.waitForFinished(60000));
    const std::string output = server.readAll().toStdString();
    ASSERT_EQ(server.exitCode(), 0) << output;
    ASSERT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;

    const std::string tree = ReadFile(handshake.filePath("tree").toStdString());
    EXPECT_NE(tree.find("\"E\",0000012|Rata A|Virtanen Matti|AOK|10.00.00|0|0|"), std::string::npos) << tree;
    EXPECT_NE(tree.find("\"E\",0000501|Rata A|Oja Eeva|AOK|10.30.00|0|0|01.06.2026 09:00:00|1|"),
              std::string::npos)
        << tree;
    EXPECT_EQ(tree.find("0000500"), std::string::npos) << tree;
    const std::string autosave = ReadFile(handshake.filePath("autosave").toStdString());
    EXPECT_NE(autosave.find("\"E\",0000500|Rata A|Oja Eeva|"), std::string::npos) << autosave;
    EXPECT_EQ(ReadFile(handshake.filePath("register").toStdString()),
              "12|Virtanen Matti|AOK\n501|Oja Eeva|NEW\n");
}

} // namespace
