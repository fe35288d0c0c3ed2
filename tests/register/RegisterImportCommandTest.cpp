/*
 * Runs CRegisterImportCommand end to end: a command number goes in, and the checks look at the
 * rows in the register, the downloaded files left behind and the order of calls made on the host.
 * A test queues its prompt and server answers first, then runs the command against a fresh, empty
 * register. The host's call list shows how far a command came before it stopped.
 */
#include "register/RegisterImportCommand.h"
#include "platform/Progress.h"
#include "register/RegisterImportHost.h"
#include "register/RegisterTextIds.h"
#include "tests/register/RegisterFixture.h"
#include "tests/register/ScriptedHttpServer.h"
#include "texts/LanguageString.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Takes the place of the window side of the import and writes down what it is asked, with the
// number of clubs at the time of the call. An unset file acts as a cancelled file dialog. The
// clubs are accepted unchanged, and no progress window is given, so the import has to run without
// one.
class RecordingHost : public CRegisterImportHost
{
public:
    std::optional<std::string> ChooseImportFile(int source) override
    {
        calls.push_back("choose file " + std::to_string(source));
        return file;
    }
    bool ChooseImportClubs(CRegisterImport::ClubMap &clubs) override
    {
        calls.push_back("choose clubs " + std::to_string(clubs.size()));
        return true;
    }
    std::unique_ptr<CProgress> OpenImportProgress(int) override { return nullptr; }
    void ClearPersonRows() override { calls.push_back("clear"); }
    void RefreshAfterImport() override { calls.push_back("refresh"); }

    std::optional<std::string> file;
    std::vector<std::string> calls;
};

class RegisterImportCommandTest : public RegisterFixture
{
protected:
    void SetUp() override { MakeRegister(Schema::Shipped); }

    std::string Folder() const { return folder.path().toStdString(); }
    CRegisterImportCommand Command()
    {
        CListDownload::Limits limits;
        limits.stallSeconds = 1;
        return CRegisterImportCommand(
            host,
            CRegisterDownloads(Folder(), {server.Url("/p"), server.Url("/c"), server.Url("/l")}, limits));
    }

    RecordingHost host;
    ScriptedHttpServer server;
};

TEST_F(RegisterImportCommandTest, FederationOnlineImportsBothListsAndDeletesThem)
{
    prompts.QueueAnswer(IDYES);
    server.Queue({200, "header\n101;Matti;Virtanen;H;1980;AOK;;;5001\n"});
    server.Queue({200, "Akilles OK;AOK;Uusimaa\n"});
    Command().Run(CRegisterImportCommand::FEDERATION_ONLINE);
    EXPECT_EQ(QueryRows("SELECT NAME, CARDCODE FROM PERSON"),
              (std::vector<std::string>{"Virtanen Matti|5001"}));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"clear", "choose clubs 1", "refresh"}));
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/persons.txt"));
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/clubs.txt"));
}

TEST_F(RegisterImportCommandTest, NothingIsImportedAfterAFailedDownload)
{
    prompts.QueueAnswer(IDYES);
    server.Queue({200, "header\n101;Matti;Virtanen;H;1980;AOK;;;5001\n"});
    // The persons list is already saved when the clubs list fails. The absence of a "choose clubs"
    // entry below shows that the import didn't begin, and persons.txt, which a completed import
    // deletes, stays.
    server.Queue({404, ""});
    Command().Run(CRegisterImportCommand::FEDERATION_ONLINE);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM PERSON"), 0);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM CLUB"), 0);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"clear", "refresh"}));
    EXPECT_TRUE(std::filesystem::exists(Folder() + "/persons.txt"));

    server.Queue({500, ""});
    Command().Run(CRegisterImportCommand::LICENCES_ONLINE);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM PERSON"), 0);
}

TEST_F(RegisterImportCommandTest, AnsweringNoOrCancellingTheFileDialogDoesNothing)
{
    prompts.QueueAnswer(IDNO);
    Command().Run(CRegisterImportCommand::FEDERATION_ONLINE);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"refresh"}));
    host.calls.clear();
    // The file is unset here, so the dialog counts as cancelled and even the refresh is left out,
    // unlike after the answer No or the command number 0.
    Command().Run(CRegisterImportCommand::REGISTER_CSV_FILE);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"choose file 3"}));
    host.calls.clear();
    Command().Run(0);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"refresh"}));
}

TEST_F(RegisterImportCommandTest, LocalFileAndLicenceListOnline)
{
    host.file = Folder() + "/register.csv";
    std::ofstream(*host.file) << "#header\n1;2;Koski;Liisa;KR;1985;D;1;0;1;\n";
    Command().Run(CRegisterImportCommand::REGISTER_CSV_FILE);
    // The empty answer goes to the size request and the next one to the fetch itself.
    server.Queue({200, ""});
    server.Queue(
        {200,
         "\"h\"\n\"120\";\"5001\";\"Dupont\";\"Jean\";\"1975\";\"H\";\"x\";\"COLE\";\"IDF\";\"France\"\n"});
    Command().Run(CRegisterImportCommand::LICENCES_ONLINE);
    EXPECT_EQ(QueryRows("SELECT NAME FROM PERSON ORDER BY NAME"),
              (std::vector<std::string>{"Dupont Jean", "Koski Liisa"}));
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/licencesFFCO.csv"));
}

} // namespace
