// The main frame's result-list members on its own grid, competitor persons, pre-entered persons
// and register.
#include "app/MainFrame.h"
#include "competition/BPreinputTree.h"
#include "competition/MainGrid.h"
#include "platform/FixedClock.h"
#include "register/DatabaseHandler.h"
#include "tests/register/RegisterFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Sets up a whole main frame over a temporary register, with one course of two finishers, one
// disqualified runner and one pre-entered person, and lets the tests compare the files that the
// frame writes.
class FrameResultListsTest : public RegisterFixture
{
protected:
    void SetUp() override
    {
        MakeRegister(Schema::Shipped);
        CDatabaseHandler database;
        // The long name "Kalevan Rasti" is stored in the register alone; the competitors below
        // carry just the acronym KR. A list that shows the long name must therefore have asked the
        // register.
        database.AddPendingClub(CClub("", "KR", "Kalevan Rasti", "FIN", "HS"));
        ASSERT_EQ(database.InsertPending(), 2);

        frame.InitProgramFolder(folder.path().toStdString() + "/KelvoraLite");
        frame.LoadLanguageStrings();
        frame.InitFromSettings();
        frame.ActivateFrame();
        CMainGrid *grid = frame.GetMainGrid();
        CSuperGridCtrl::CTreeItem *course = grid->AddCourse("H21", "31|32|", "");
        AddFinisher(course, "101", "Virtanen Matti", {{"31", 300}, {"32", 750}}, "");
        AddFinisher(course, "102", "Lahti Pekka", {{"31", 280}, {"32", 700}}, "");
        AddFinisher(course, "103", "Salo Kaisa", {{"31", 320}}, "Hyl\xe4tty");
        // This person has no grid row, yet counts as started in the text list: three rows and this
        // one give the 4 after "Lähti".
        frame.m_preEnteredTree->Insert(new CBEnnakkoonSyotettyjenSolmu("900", "Ennakko Erkki", "KR", "H21", "", 0, 0, 0, ""));
        // Virtanen with 750 s was added before Lahti with 700 s, so the rows are sorted once all
        // are in and before a test writes a list.
        grid->SortChildren(course, 3);
        frame.m_clubInResults = 1;
        frame.m_longClubNames = 1;
    }

    // Stores the person under a new key first, as card intake does, so that the row gets its time.
    void AddFinisher(CSuperGridCtrl::CTreeItem *course, const std::string &card, const std::string &name,
                     const std::vector<CPunchInfo> &punches, const std::string &status)
    {
        CPerson person("-1", "", card, name, "", "", "", 0, 0, CClub("", "KR", "", "", ""));
        person.SetPunches(punches);
        std::string key = "key-" + card;
        frame.m_competitorPersons[key] = person;
        frame.GetMainGrid()->AddCompetitor(course, card, "31|32|", key, {person}, "", status);
    }

    // Binary mode, so that line ends and Windows-1252 bytes are compared as written. A file that
    // was never made reads as an empty string.
    std::string Written(const std::string &name)
    {
        std::ifstream file(folder.filePath(QString::fromStdString(name)).toStdString(), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::string PathOf(const std::string &name) { return folder.filePath(QString::fromStdString(name)).toStdString(); }

    // Declared before the frame, so the clock is built first and outlives it.
    FixedClock clock{QDateTime(QDate(2026, 12, 20), QTime(9, 5, 7))};
    CMainFrame frame;
};

TEST_F(FrameResultListsTest, TextListTakesRowsPersonsPreEnteredAndTheRegistersClubNames)
{
    frame.WriteResultsList(PathOf("t.txt"), "Tulokset", 0, true);

    // The last punch gives the time: 700 s is 11.40 and 750 s is 12.30, which is 50 s behind the
    // leader. The disqualified runner comes last, with the status in place of a time.
    EXPECT_EQ(Written("t.txt"), "  Tulokset\r\n\r\n"
                                "  H21\r\n\r\n"
                                "  (L\xe4hti: 4, Keskeytti: 0, Hyl\xe4tty: 1)\r\n\r\n"
                                "   1. Pekka Lahti                 Kalevan Rasti                 11.40\r\n"
                                "   2. Matti Virtanen              Kalevan Rasti                 12.30       +50\r\n"
                                "  Hyl Kaisa Salo                  Kalevan Rasti               Hyl\xe4tty\r\n"
                                "\r\n");
    EXPECT_TRUE(prompts.Messages().empty());
}

TEST_F(FrameResultListsTest, UnreachableRegisterLeavesTheAcronymsAndIsReportedOnce)
{
    // SetUp needed a working register, so it is taken away only now.
    PointAtMissingRegister();
    frame.WriteResultsCsv(PathOf("t.csv"), "", ";", false);

    EXPECT_NE(Written("t.csv").find("1;Lahti Pekka;KR;0:11:40;\r\n"), std::string::npos);
    // Three rows have a club to look up, but the failure is reported a single time.
    EXPECT_EQ(prompts.Messages().size(), 1U);
}

TEST_F(FrameResultListsTest, FileThatCannotBeOpenedIsSkippedBeforeTheRegisterIsAsked)
{
    // With the register gone, asking it would bring up a message as in the test before, so the
    // empty message list below shows that none of the four writers got that far.
    PointAtMissingRegister();
    // The folder does not exist, and opening a file for writing does not create folders.
    std::string path = PathOf("missing-folder/t.txt");
    frame.WriteResultsList(path, "", 0, false);
    frame.WriteResultsCsv(path, "", ";", false);
    frame.WriteMagazineResults(path, "", false, true, 10);
    frame.WriteSplitTimes(path, "", 1, ";", false);

    EXPECT_FALSE(std::ifstream(path).good());
    EXPECT_TRUE(prompts.Messages().empty());
}

TEST_F(FrameResultListsTest, SplitTimesComeFromTheCompetitorPersonsPunches)
{
    frame.WriteSplitTimes(PathOf("v.csv"), "", 2, ",", true);

    std::string written = Written("v.csv");
    // The first line has sums and the second the legs: 280 s is 00:04:40, 700 s is 00:11:40, and
    // the leg between them is 420 s, 00:07:00.
    EXPECT_NE(written.find("1,Pekka Lahti,00:04:40,00:11:40,00:11:40\r\n,,00:04:40,00:07:00,\r\n"), std::string::npos)
        << written;
    // Salo has no punch at 32, so both lines show a dash there, and the disqualified result is
    // written as zero time.
    EXPECT_NE(written.find("3,Kaisa Salo,00:05:20,-,00:00:00\r\n,,00:05:20,-,\r\n"), std::string::npos) << written;
}

TEST_F(FrameResultListsTest, MagazineAndHtmlListsAreWrittenByTheirMembers)
{
    // Turns the course heading of the HTML list into a named anchor, which is checked last.
    frame.m_courseLinks = 1;
    frame.WriteMagazineResults(PathOf("m.txt"), "", true, false, 10);
    frame.WriteResultsList(PathOf("t.html"), "", 1, true);

    // The disqualified Salo is not in this list, unlike in the text list.
    EXPECT_EQ(Written("m.txt"), "\r\n\r\nH21  1) Pekka Lahti Kalevan Rasti, 11.40, 2) Matti Virtanen Kalevan Rasti, 12.30, .\r\n\r\n");
    EXPECT_NE(Written("t.html").find("<H3><A NAME=\"H21\">  H21</A></H3>\r\n"), std::string::npos);
}

} // namespace
