/*
 * Sends workspace text through the reader into a fake host, checks the courses, competitor rows,
 * start times and pre-entered persons that come out, then writes them back and compares bytes.
 * Saving goes the opposite way: a snapshot is taken from the host's grid and tables and handed to
 * the writer together with a target path. The round-trip tests chain both directions through a
 * second host, so that its rows and tables can come from the saved file alone. The record tests
 * call the writer's formatting functions directly and need no host.
 */
#include "competition/BEnnakkoonSyotettyjenSolmu.h"
#include "competition/BPreinputTree.h"
#include "competition/MainGridIds.h"
#include "competition/WorkspaceReader.h"
#include "competition/WorkspaceWriter.h"
#include "platform/TextConversion.h"
#include "tests/competition/FakeWorkspaceHost.h"
#include "texts/LanguageString.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using CTreeItem = CSuperGridCtrl::CTreeItem;

std::string Fixture(const std::string &name)
{
    return std::string(KELVORA_TEST_DATA) + "/workspace/" + name;
}

// Binary mode keeps the CR LF line ends as they are on disk, which the byte comparisons rely on. A
// file that cannot be opened gives an empty string, not an error.
std::string FileText(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Uses a temporary reader, so its count of skipped records is gone on return. A test that needs
// the count keeps a reader of its own.
void ReadFile(FakeWorkspaceHost &host, const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    CWorkspaceReader(host).Read(file);
}

// Rows are tied to persons by key, so the snapshot gets a lookup into the host's persons beside
// the grid and the tables.
WorkspaceSnapshot SnapshotOf(FakeWorkspaceHost &host)
{
    return WorkspaceSnapshot::Take(
        host.grid, host.cardStartTimes, host.preEntered,
        [&host](const std::string &key) { return host.FindCompetitorPerson(key); });
}

std::string Cell(const CTreeItem *row, int subItem)
{
    return row->GetData()->GetSubItemText(subItem);
}

class WorkspaceFileTest : public testing::Test
{
protected:
    // Caches the two persons whose cards 1234 and 4321 occur in the fixture files. The first one
    // is how the row with card 1234 gets register id 17. Both belong to the same club.
    WorkspaceFileTest()
    {
        host.CachePerson(CPerson("17", "", "1234", "Kilpailija Kaksi", "1980", "H", "3", 0, 1,
                                 CClub("5", "OK", "Orienteering Klubi", "FIN", "1")));
        host.CachePerson(CPerson("21", "", "4321", "Kilpailija Yksi", "1990", "D", "1", 0, 1,
                                 CClub("5", "OK", "Orienteering Klubi", "FIN", "1")));
    }

    // Uses EXPECT because a fatal assertion cannot stand in a function that returns a value. After
    // a failed write the test therefore goes on with the returned path and may report follow-up
    // failures.
    std::string SaveTo(const std::string &name)
    {
        const std::string path = QStringToPath(folder.path()) + "/" + name;
        EXPECT_EQ(WriteWorkspace({path, SnapshotOf(host)}), 0);
        return path;
    }

    // The directory is deleted with its content when the fixture is destroyed. GoogleTest builds a
    // new fixture for each test, so file names may repeat between tests.
    QTemporaryDir folder;
    FakeWorkspaceHost host;
};

// The first save is compared with a separate expected file, since reading and saving may lay
// records out differently from the input. From then on the form has to be stable: reading the
// saved file and saving it again must change no byte.
TEST_F(WorkspaceFileTest, SavedOpenedAndSavedAgainIsByteIdentical)
{
    ReadFile(host, Fixture("complete.dat"));
    const std::string first = SaveTo("first.dat");
    // The pre-entered person's start time comes back as an "L" record of its own.
    EXPECT_EQ(FileText(first), FileText(Fixture("complete-saved.dat")));

    FakeWorkspaceHost again;
    // Gives the second host the same cached persons, so that a difference in the second file
    // cannot stem from a person being resolved differently. The first host is not read into again
    // after this.
    again.personCache.swap(host.personCache);
    ReadFile(again, first);
    const std::string secondPath = QStringToPath(folder.path()) + "/second.dat";
    ASSERT_EQ(WriteWorkspace({secondPath, SnapshotOf(again)}), 0);
    EXPECT_EQ(FileText(secondPath), FileText(first));
}

TEST_F(WorkspaceFileTest, FixtureReadsIntoCoursesRowsAndTables)
{
    ReadFile(host, Fixture("complete.dat"));

    ASSERT_EQ(host.grid.GetRootCount(), 2);
    const CTreeItem *course = host.grid.GetRootItem(0);
    EXPECT_EQ(course->GetData()->GetItemText(), "Rata 1");
    EXPECT_EQ(course->GetCourseLength(), "5.2");
    EXPECT_EQ(course->GetCourseCodes(), "31|32|100|");
    // Codes in counted legs are filled to three digits, 031-032, while the course codes above stay
    // 31 and 32.
    EXPECT_EQ(course->GetCountedLegs(), "031-032|");
    ASSERT_EQ(course->GetChildCount(), 2);

    const CTreeItem *registered = course->GetChild(0);
    EXPECT_EQ(registered->GetData()->GetItemText(), "1234");
    EXPECT_EQ(Cell(registered, CompetitorCell::Name), "Kilpailija Kaksi");
    EXPECT_EQ(Cell(registered, CompetitorCell::Club), "OK");
    EXPECT_EQ(registered->GetData()->GetImage(), RowImage::RegisteredCompetitor);
    const CPerson *person = host.FindCompetitorPerson(registered->GetKey());
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->GetId(), "17");
    ASSERT_EQ(person->GetPunches().size(), 4u);
    EXPECT_EQ(person->GetPunches()[3].GetCode(), "250");
    EXPECT_EQ(person->GetPunches()[3].GetTime(), 1002);
    // The start time table checked below does hold 10:30:00 for card 1234. The row leaves it out
    // because the person already has punch times.
    EXPECT_EQ(registered->GetStartTime(), "") << "a card with punch times takes no start time";

    const CTreeItem *withStatus = course->GetChild(1);
    EXPECT_EQ(Cell(withStatus, CompetitorCell::Result), LoadLanguageString(MainGridText::DidNotFinish));
    EXPECT_EQ(host.FindCompetitorPerson(withStatus->GetKey())->GetId(), "-1");

    const CTreeItem *second = host.grid.GetRootItem(1);
    EXPECT_EQ(second->GetCourseCodes(), "41|42|");
    EXPECT_EQ(second->GetCountedLegs(), "");
    ASSERT_EQ(second->GetChildCount(), 1);
    EXPECT_EQ(Cell(second->GetChild(0), CompetitorCell::Name), "Kilpailija Nelj\xe4");
    EXPECT_EQ(second->GetChild(0)->GetStartTime(), "11:00:00");

    // Keys are integers, so card 0004321 is found here as 4321, while the pre-entered node and the
    // list of cards in use keep the zeros as text.
    const std::map<int, std::string> startTimes = {{900, "11:00:00"}, {1234, "10:30:00"}, {4321, "10:45:00"}};
    EXPECT_EQ(host.cardStartTimes, startTimes);
    // The cast gives null both when no node matches and when the node found is of another type, so
    // the assertion below covers both cases.
    auto *preEntered = dynamic_cast<CBEnnakkoonSyotettyjenSolmu *>(host.preEntered.FindByText("4321"));
    ASSERT_NE(preEntered, nullptr) << "card 0004321 still matches card 4321";
    EXPECT_EQ(preEntered->GetKey(), "0004321");
    EXPECT_EQ(preEntered->GetCourse(), "Rata 1");
    EXPECT_EQ(preEntered->GetAddedTime(), "20.12.2026 09:12:44");
    EXPECT_TRUE(preEntered->IsMainCardUser());
    EXPECT_TRUE(preEntered->IsRegisterPerson());
    // Copying into a set makes the comparison independent of the order in which the cards were
    // noted and of repeated entries.
    EXPECT_EQ(std::set<std::string>(host.cardsInUse.begin(), host.cardsInUse.end()),
              (std::set<std::string>{"0004321", "1234", "5678", "900"}));
    // Three is the number of competitor rows: two under the first course and one under the second.
    EXPECT_EQ(host.competitorCount, 3);
}

// Row keys are made while reading and do not come from the file. Code that needs to find a row
// again after a reload cannot use a key from before it.
TEST_F(WorkspaceFileTest, ReadingTheSameFileTwiceGivesNewKeys)
{
    ReadFile(host, Fixture("complete.dat"));
    // Held as a copy, because the row it comes from is deleted before the comparison.
    const std::string firstKey = host.grid.GetRootItem(0)->GetChild(0)->GetKey();
    host.grid.DeleteAllRows();
    ReadFile(host, Fixture("complete.dat"));
    const std::string secondKey = host.grid.GetRootItem(0)->GetChild(0)->GetKey();
    EXPECT_EQ(firstKey.size(), 36u);
    EXPECT_NE(firstKey, secondKey);
}

TEST_F(WorkspaceFileTest, OlderLayoutAndStrayLinesAreReadLeniently)
{
    ReadFile(host, Fixture("older-layout.dat"));
    ASSERT_EQ(host.grid.GetRootCount(), 1) << "a competitor before any course adds no row";
    const CTreeItem *course = host.grid.GetRootItem(0);
    ASSERT_EQ(course->GetChildCount(), 2);
    EXPECT_EQ(Cell(course->GetChild(0), CompetitorCell::Name), "Vanha Muoto");
    EXPECT_EQ(course->GetChild(0)->GetData()->GetItemText(), "55");
    EXPECT_EQ(course->GetChild(1)->GetData()->GetItemText(), "56")
        << "the last field takes the rest of the line";
    // Looks at the front of the list, so here the order of the cards counts, unlike in the set
    // comparison for the complete fixture.
    EXPECT_EQ(host.cardsInUse.front(), "777");
    EXPECT_EQ(host.progressSteps, 6);
}

// The last record still holds enough for a row and one punch, so it is kept with what is there.
// Records that end earlier, within their leading fields, are skipped, as the next test shows.
TEST_F(WorkspaceFileTest, TruncatedFileKeepsWhatItHolds)
{
    ReadFile(host, Fixture("truncated.dat"));
    ASSERT_EQ(host.grid.GetRootCount(), 1);
    const CTreeItem *course = host.grid.GetRootItem(0);
    ASSERT_EQ(course->GetChildCount(), 2);
    const CPerson *cut = host.FindCompetitorPerson(course->GetChild(1)->GetKey());
    ASSERT_EQ(cut->GetPunches().size(), 1u);
    EXPECT_EQ(cut->GetPunches()[0].GetTime(), 1);
}

TEST_F(WorkspaceFileTest, RecordsCutShortAreSkippedAndCounted)
{
    // Nine records, of which four are whole: one L, one E, the course Rata 1 and the competitor
    // Eka. The five others break off inside a field, which gives the expected count of 5.
    std::istringstream file("\"L\",1234|10:30:00|\r\n"
                            "\"L\",1234|10:3\r\n"
                            "\"E\",0004321|Rata 1|Kilpailija Yksi|OK|10:45:00|0|0|20.12.2026 09:12:44|1|\r\n"
                            "\"E\",0005555|Rata 1|Kil\r\n"
                            "\"R\",Rata 1,31,32,\r\n"
                            "\"X\",-1,Eka,OK,11,031,00100,250,00230,\r\n"
                            "\"X\",-1,Toka,O\r\n"
                            "\"X\"#Ke\r\n"
                            "\"R\",Rat\r\n");
    CWorkspaceReader reader(host);
    reader.Read(file);
    EXPECT_EQ(reader.SkippedRecords(), 5);
    // The cut record for card 1234 must not replace 10:30:00 by 10:3. The time of card 4321 comes
    // from its E record, as no L record names that card.
    EXPECT_EQ(host.cardStartTimes, (std::map<int, std::string>{{1234, "10:30:00"}, {4321, "10:45:00"}}));
    EXPECT_EQ(host.preEntered.GetCount(), 1);
    ASSERT_EQ(host.grid.GetRootCount(), 1);
    ASSERT_EQ(host.grid.GetRootItem(0)->GetChildCount(), 1) << "no ghost row";
    EXPECT_EQ(Cell(host.grid.GetRootItem(0)->GetChild(0), CompetitorCell::Name), "Eka");

    std::ifstream complete(Fixture("complete.dat"), std::ios::binary);
    CWorkspaceReader again(host);
    again.Read(complete);
    EXPECT_EQ(again.SkippedRecords(), 0);
    std::ifstream older(Fixture("older-layout.dat"), std::ios::binary);
    // The same reader takes a second file. Zero is the right count whether it starts anew for a
    // file or runs on.
    again.Read(older);
    EXPECT_EQ(again.SkippedRecords(), 0) << "stray lines are no damaged records";
}

TEST(WorkspaceRecordTest, RecordsKeepTheirFieldsInPlace)
{
    struct Case
    {
        const char *name;
        std::string record;
        std::string expected;
    };
    // The comma in this name separates fields in the record and is written as a dot: A, B becomes
    // A. B. With length and legs both empty, the record has no # part.
    WorkspaceCourse commaCourse{"A, B", "", "31|32|33|", "", {}};
    // Here # and the comma in the length turn into blanks: Rata#1 becomes Rata 1 and 5,2 becomes 5
    // 2. The length follows the name after a #, and the counted legs follow the codes after
    // another.
    WorkspaceCourse lengthAndLegs{"Rata#1", "5,2", "31|32|", "031-032|", {}};
    // Code 5 is written as 005 and time 75 as 00075. In the name the comma becomes a blank beside
    // the one already there, hence the two blanks in Nimi  Toinen.
    WorkspaceCompetitor shortPunch{"", "-1", "Nimi, Toinen", "OK", "12", {CPunchInfo("5", 75)}};
    WorkspaceCompetitor noTime{"Ei aikaa", "42", "Nimi", "OK", "13", {}};
    const Case cases[] = {
        {"CourseNameCommaBecomesDot", CWorkspaceWriter::FormatCourseRecord(commaCourse),
         "\"R\",A. B,31,32,33,\r\n"},
        {"SeparatorsInCourseFieldsBecomeBlanks", CWorkspaceWriter::FormatCourseRecord(lengthAndLegs),
         "\"R\",Rata 1#5 2,31,32,#031-032,\r\n"},
        {"PunchCodeAndTimeAreZeroFilled", CWorkspaceWriter::FormatCompetitorRecord(shortPunch),
         "\"X\",-1,Nimi  Toinen,OK,12,005,00075,\r\n"},
        {"StatusGoesIntoTheTypeField", CWorkspaceWriter::FormatCompetitorRecord(noTime),
         "\"X\"#Ei aikaa,42,Nimi,OK,13,\r\n"},
        {"StartTimeRecord", CWorkspaceWriter::FormatStartTimeRecord(1234, "10:30:00"),
         "\"L\",1234|10:30:00|\r\n"},
    };
    for (const Case &testCase : cases)
        EXPECT_EQ(testCase.record, testCase.expected) << testCase.name;
}

// Punch times are written as "%05d" writes them, also past five digits and below zero.
TEST(WorkspaceRecordTest, PunchTimesAreWrittenAsTheZeroFilledPrintfFormWritesThem)
{
    // The smallest int is written as a subtraction because 2147483648 does not fit into an int
    // literal. The sign counts towards the width of five: -1 gives -0001, -9999 just fits, and
    // -10000 takes six characters.
    std::vector<int> times = {0, 1, 99999, 100000, -1, -9999, -10000, 2147483647, -2147483647 - 1};
    for (int seconds = -20000; seconds <= 200000; seconds += 7)
        times.push_back(seconds);
    WorkspaceCompetitor competitor{"", "-1", "Nimi", "OK", "12", {}};
    std::string expected = "\"X\",-1,Nimi,OK,12,";
    for (int seconds : times) {
        competitor.punches.emplace_back("31", seconds);
        // The longest text is -2147483648 with 11 characters and its terminating zero, so 16 bytes
        // hold it without cutting.
        char time[16];
        std::snprintf(time, sizeof time, "%05d", seconds);
        expected += std::string("031,") + time + ",";
    }
    EXPECT_EQ(CWorkspaceWriter::FormatCompetitorRecord(competitor), expected + "\r\n");
}

TEST(WorkspaceRecordTest, EmptyWorkspaceWritesAnEmptyFile)
{
    CMainGrid grid;
    CBPreinputTree preEntered;
    const WorkspaceSnapshot snapshot =
        WorkspaceSnapshot::Take(grid, {}, preEntered, [](const std::string &) { return nullptr; });
    EXPECT_EQ(CWorkspaceWriter::FormatWorkspace(snapshot), "");
}

TEST_F(WorkspaceFileTest, TwoRunnersOnOneCardWithTheSameStatusAreTwoRows)
{
    // The first two competitors share card and status but differ in name and in the time at 031,
    // 100 against 140. The third repeats Aho Aino with 140 and differs only in the time at 250,
    // 900 against 400, so it adds no row. The escape \xE4 ends before the t, which is no
    // hexadecimal digit.
    std::istringstream file("\"R\",Rata,31,32,\r\n"
                            "\"X\"#Hyl\xE4tty,-1,Aho Anna,OK,12,031,00100,250,00320,\r\n"
                            "\"X\"#Hyl\xE4tty,-1,Aho Aino,OK,12,031,00140,250,00400,\r\n"
                            "\"X\"#Hyl\xE4tty,-1,Aho Aino,OK,12,031,00140,250,00900,\r\n");
    CWorkspaceReader(host).Read(file);
    const CTreeItem *course = host.grid.GetRootItem(0);
    ASSERT_EQ(course->GetChildCount(), 2) << "the same control punches read again are one row";
    EXPECT_EQ(Cell(course->GetChild(0), CompetitorCell::Name), "Aho Anna");
    EXPECT_EQ(Cell(course->GetChild(1), CompetitorCell::Name), "Aho Aino");
}

TEST_F(WorkspaceFileTest, ResultWithoutPunchesSurvivesASaveAsAPlainTime)
{
    CTreeItem *course = host.grid.AddCourse("Rata", "31|32|", "");
    CPerson person;
    person.SetName("Aho Anna");
    // The person is stored under the key that the row gets, because the snapshot looks persons up
    // by row key.
    host.persons["k1"] = person;
    ASSERT_NE(host.grid.AddCompetitor(course, "", "", "k1", {person}, "45.30", ""), nullptr);
    host.persons["k2"] = person;
    // The result comes with a label in front. The row shows the bare time 00.00, and that is also
    // what has to come back from the file.
    host.grid.AddCompetitor(course, "7", "", "k2", {person}, "Aika: 00.00", "");
    EXPECT_EQ(Cell(course->GetChild(1), CompetitorCell::Result), "00.00");
    const std::string path = SaveTo("cardless.dat");

    FakeWorkspaceHost again;
    ReadFile(again, path);
    ASSERT_EQ(again.grid.GetRootCount(), 1);
    const CTreeItem *reread = again.grid.GetRootItem(0);
    ASSERT_EQ(reread->GetChildCount(), 2);
    EXPECT_EQ(Cell(reread->GetChild(0), CompetitorCell::Result), "45.30");
    EXPECT_EQ(Cell(reread->GetChild(1), CompetitorCell::Result), "00.00");
    const std::string secondPath = QStringToPath(folder.path()) + "/second.dat";
    ASSERT_EQ(WriteWorkspace({secondPath, SnapshotOf(again)}), 0);
    EXPECT_EQ(FileText(secondPath), FileText(path));
}

TEST_F(WorkspaceFileTest, CourseNamesWithSeparatorsStillMatchAfterASave)
{
    for (const std::string name : {"H21, lyhyt", "D#2", "A|B", "C;D"}) {
        FakeWorkspaceHost before;
        before.grid.AddCourse(name, "31|32|", "");
        before.preEntered.Insert(new CBEnnakkoonSyotettyjenSolmu("5001", "Aho Anna", "OK", name, "", 0, 1, 0,
                                                                 "21.12.2026 9:00:00"));
        // The loop writes to the same path in each round. A root count of one afterwards also
        // shows that the previous content was replaced and not added to.
        const std::string path = QStringToPath(folder.path()) + "/names.dat";
        ASSERT_EQ(WriteWorkspace({path, SnapshotOf(before)}), 0);

        FakeWorkspaceHost after;
        ReadFile(after, path);
        ASSERT_EQ(after.grid.GetRootCount(), 1) << name;
        auto *person = dynamic_cast<CBEnnakkoonSyotettyjenSolmu *>(after.preEntered.FindByText("5001"));
        ASSERT_NE(person, nullptr) << name;
        // The name read back may differ from the original, as a comma in it is saved as a dot. The
        // lookup must find the course by either spelling, or pre-entered persons would lose their
        // course after a save.
        EXPECT_EQ(after.grid.FindCourseByName(person->GetCourse()), after.grid.GetRootItem(0)) << name;
        EXPECT_EQ(after.grid.FindCourseByName(name), after.grid.GetRootItem(0)) << name;
    }
}

TEST(WorkspaceRegisterTest, NamesWithoutACacheTreeAreResolvedThroughOneRegisterRead)
{
    const CClub club("5", "OK", "Orienteering Klubi", "FIN", "1");
    const std::vector<CPerson> registered = {
        CPerson("17", "", "1234", "Aho Anna", "", "", "", 0, 1, club),
        CPerson("21", "", "4321", "3M Matti", "", "", "", 0, 1, club),
        CPerson("25", "", "1234567", "Eko Eero", "", "", "", 0, 1, club)};
    const std::string file = "\"E\",1234567|Rata 1|Eko Eero|OK||0|0||1|\r\n"
                             "\"R\",Rata 1,31,\r\n"
                             "\"X\",17,Aho Anna,OK,1234,031,00100,\r\n"
                             "\"X\",21,3M Matti,OK,4321,031,00200,\r\n"
                             "\"X\",-1,Aho Anna,KR,99,031,00300,\r\n";
    struct Road
    {
        const char *name;
        bool cacheBuilt;
    };
    for (const Road road : {Road{"before the cache is built", false}, Road{"initial without a tree", true}}) {
        FakeWorkspaceHost host;
        for (const CPerson &person : registered) {
            host.registerByCard[person.GetCardNumber()].push_back(person);
            // With the cache built, 3M Matti is left out of it, so this road still needs the
            // register for him. On the other road nobody is cached. Both must get by with a single
            // register read for the whole file.
            if (road.cacheBuilt && person.GetName() != "3M Matti")
                host.CachePerson(person);
        }
        std::istringstream stream(file);
        CWorkspaceReader(host).Read(stream);

        EXPECT_EQ(host.registerLoads, 1) << road.name << ": one register read for the file";
        // Persons are compared by name and club because their keys are new for each read. Aho Anna
        // of KR keeps -1 although an Aho Anna of OK is registered, so the name alone makes no
        // match.
        std::map<std::string, std::string> ids;
        for (const auto &[key, person] : host.persons)
            ids[person.GetName() + "," + person.GetClubAcronym()] = person.GetId();
        const std::map<std::string, std::string> expected = {
            {"Aho Anna,OK", "17"}, {"3M Matti,OK", "21"}, {"Aho Anna,KR", "-1"}};
        EXPECT_EQ(ids, expected) << road.name;
        auto *preEntered = dynamic_cast<CBEnnakkoonSyotettyjenSolmu *>(host.preEntered.FindByText("1234567"));
        ASSERT_NE(preEntered, nullptr);
        EXPECT_TRUE(preEntered->IsRegisterPerson()) << road.name;
    }
}

// A status that is not one of the texts in the current language is shown unchanged. Translating or
// dropping it would lose the competitor's result.
TEST_F(WorkspaceFileTest, StatusOfAnotherLanguageIsKeptAsTheFileHoldsIt)
{
    std::istringstream file("\"R\",Rata,31,\r\n\"X\"#No time,-1,Nimi,OK,12,\r\n");
    CWorkspaceReader(host).Read(file);
    EXPECT_EQ(Cell(host.grid.GetRootItem(0)->GetChild(0), CompetitorCell::Result), "No time");
}

// Two ways for a write to fail: the folder does not exist, or the target name is taken by a
// folder. Both give 1 where success gives 0, and neither may create or replace anything.
TEST_F(WorkspaceFileTest, FailedWriteLeavesTheTargetAsItWas)
{
    const std::string missingFolder = QStringToPath(folder.path()) + "/missing/kisa.dat";
    EXPECT_EQ(WriteWorkspace({missingFolder, {}}), 1);
    EXPECT_FALSE(QFile::exists(PathToQString(missingFolder)));

    const std::string folderAsTarget = QStringToPath(folder.path()) + "/taken";
    QDir(folder.path()).mkdir("taken");
    EXPECT_EQ(WriteWorkspace({folderAsTarget, {}}), 1);
    EXPECT_TRUE(QFileInfo(PathToQString(folderAsTarget)).isDir());
    // The filter lists files and no folders, so the folder made above does not count and a
    // leftover file would show up.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty()) << "no temporary file is left behind";
}

} // namespace
