/*
 * Drives CRegisterDownloads against a scripted HTTP server and checks the files it leaves in a
 * temporary folder, the requests it sends, the messages it shows and what it returns. A test
 * queues answers in the order the requests will come, calls a download and reads the result back
 * from disk. Messages and requests add up within a test, since folder, prompts and server last as
 * long as the fixture. One test reads addresses from register.ini instead.
 */
#include "register/RegisterDownloads.h"
#include "platform/ScriptedPrompts.h"
#include "register/RegisterTextIds.h"
#include "tests/register/ScriptedHttpServer.h"
#include "texts/LanguageString.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

class RegisterDownloadsTest : public testing::Test
{
protected:
    std::string Folder() const { return folder.path().toStdString(); }
    std::string Path(const std::string &name) const { return Folder() + "/" + name; }
    // A missing file reads as an empty string, just as an empty one does, so a test that expects
    // "" has to ask Exists as well.
    std::string Read(const std::string &name) const
    {
        std::ifstream stream(Path(name), std::ios::binary);
        std::ostringstream text;
        text << stream.rdbuf();
        return text.str();
    }
    bool Exists(const std::string &name) const { return std::filesystem::exists(Path(name)); }

    // The small limits let the failure cases pass them quickly: a stall of 2.5 seconds or a body
    // of 2000 bytes goes over.
    CRegisterDownloads Downloads()
    {
        CListDownload::Limits limits;
        limits.connectSeconds = 2;
        limits.stallSeconds = 1;
        limits.maxBytes = 1000;
        return CRegisterDownloads(Folder(),
                                  {server.Url("/irma/haku/valiranki"), server.Url("/irma/haku/seurat"),
                                   server.Url("/licences.csv")},
                                  limits);
    }

    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto &message : prompts.Messages())
            texts.push_back(message.text);
        return texts;
    }

    QTemporaryDir folder;
    ScriptedPrompts prompts;
    ScriptedHttpServer server;
};

TEST_F(RegisterDownloadsTest, FederationListsAreSavedUpToTheFirstEmptyLine)
{
    // Both kinds of line end come out as \r\n, and the empty line after the second person ends the
    // list, so person 3 isn't saved.
    server.Queue({200, "1;Matti;Virtanen\n2;Liisa;Koski\r\n\r\n3;Lost;After\n"});
    server.Queue({200, ""});
    EXPECT_TRUE(Downloads().DownloadFederationRegister());
    EXPECT_EQ(Read("persons.txt"), "1;Matti;Virtanen\r\n2;Liisa;Koski\r\n");
    EXPECT_TRUE(Exists("clubs.txt"));
    EXPECT_EQ(Read("clubs.txt"), "");
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"GET /irma/haku/valiranki HTTP/1.1",
                                                           "GET /irma/haku/seurat HTTP/1.1"}));
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(RegisterDownloadsTest, FailuresKeepThePreviousFilesAndSayWhy)
{
    struct Case
    {
        const char *what;
        ScriptedHttpServer::Answer answer;
        std::string error;
    };
    ScriptedHttpServer::Answer stalled{200, "a;b\n"};
    stalled.stall = 2500ms;
    ScriptedHttpServer::Answer broken{200, "a;b\nc;d\n"};
    // Five of the body's eight bytes reach past the first line; even with a whole line received,
    // the old file must stay.
    broken.closeAfter = 5;
    const std::vector<Case> cases = {
        {"not found", {404, "missing"}, "HTTP 404"},
        {"server error", {503, ""}, "HTTP 503"},
        {"closed mid-body", broken, ""},
        {"too large", {200, std::string(2000, 'x')}, "> 1000 B"},
        {"stall", stalled, ""},
    };
    for (const Case &testCase : cases) {
        std::ofstream(Path("persons.txt"), std::ios::binary) << "old\r\n";
        const size_t before = prompts.Messages().size();
        // One answer is enough for a case, because a failed persons list is expected to end the
        // run before the clubs.
        server.Queue(testCase.answer);
        EXPECT_FALSE(Downloads().DownloadFederationRegister()) << testCase.what;
        EXPECT_EQ(Read("persons.txt"), "old\r\n") << testCase.what;
        EXPECT_FALSE(Exists("persons.txt.part")) << testCase.what;
        EXPECT_FALSE(Exists("clubs.txt")) << testCase.what;
        const std::vector<std::string> shown = MessageTexts();
        // A failure shows its reason first and the general text second. The assertion stops the
        // test before the indexes below could run past the end.
        ASSERT_EQ(shown.size(), before + 2) << testCase.what;
        if (!testCase.error.empty()) {
            EXPECT_EQ(shown[before], testCase.error) << testCase.what;
        }
        EXPECT_FALSE(shown[before].empty()) << testCase.what;
        EXPECT_EQ(shown[before + 1], LoadLanguageString(TEXT_IMPORT_FAILED)) << testCase.what;
    }
}

TEST_F(RegisterDownloadsTest, PersonsFetchedButClubsFailingReturnsFalseAndKeepsPersons)
{
    server.Queue({200, "1;Matti;Virtanen\n"});
    server.Queue({404, ""});
    // The two lists aren't one unit: persons.txt is in place before the clubs fail and isn't taken
    // back.
    EXPECT_FALSE(Downloads().DownloadFederationRegister());
    EXPECT_EQ(Read("persons.txt"), "1;Matti;Virtanen\r\n");
    EXPECT_FALSE(Exists("clubs.txt"));
}

TEST_F(RegisterDownloadsTest, LicenceListAsksItsSizeThenFetchesIt)
{
    ScriptedHttpServer::Answer head{200, "\"licence\";\"card\"\n\"1\";\"2\"\n"};
    // With no length in the answer to HEAD the size stays unknown, and the list must still be
    // fetched.
    head.contentLength = false;
    server.Queue(head);
    server.Queue({200, "\"licence\";\"card\"\n\"1\";\"2\"\n"});
    EXPECT_TRUE(Downloads().DownloadLicenceList(nullptr));
    EXPECT_EQ(Read("licencesFFCO.csv"), "\"licence\";\"card\"\r\n\"1\";\"2\"\r\n");
    EXPECT_EQ(server.Requests(),
              (std::vector<std::string>{"HEAD /licences.csv HTTP/1.1", "GET /licences.csv HTTP/1.1"}));
}

TEST_F(RegisterDownloadsTest, EmptyAddressesAndNoServerFail)
{
    // With empty addresses each call shows just the connection message, without the import-failed
    // text that ends a failed transfer.
    CRegisterDownloads unset(Folder(), {});
    EXPECT_FALSE(unset.DownloadFederationRegister());
    EXPECT_FALSE(unset.DownloadLicenceList(nullptr));
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>(2, LoadLanguageString(TEXT_SERVER_CONNECTION_FAILED))));

    CRegisterDownloads nobody(Folder(),
                              {"http://127.0.0.1:1/p", "http://127.0.0.1:1/c", "http://127.0.0.1:1/l"});
    EXPECT_FALSE(nobody.DownloadLicenceList(nullptr));
    EXPECT_FALSE(Exists("licencesFFCO.csv"));
    EXPECT_EQ(MessageTexts().back(), LoadLanguageString(TEXT_IMPORT_FAILED));
}

TEST_F(RegisterDownloadsTest, AddressesComeFromTheDownloadsSection)
{
    // The temporary stream closes at the end of the statement, so the file is complete before Load
    // reads it.
    std::ofstream(Path("register.ini")) << "[Downloads]\nFederationPersonsUrl=https://a.example:8443/p\n"
                                           "LicenceListUrl=http://b.example/l.csv\n";
    const CRegisterDownloads::Urls urls = CRegisterDownloads::Urls::Load(Folder());
    EXPECT_EQ(urls.federationPersons, "https://a.example:8443/p");
    EXPECT_EQ(urls.federationClubs, "");
    EXPECT_EQ(urls.licenceList, "http://b.example/l.csv");
}

} // namespace
