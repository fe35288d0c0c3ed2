/*
 * Loads result lists in XML into a fake workspace and checks what each result turns into. A class
 * becomes a course row, its results become competitor rows with persons in the host, and inactive
 * results become pre-entered persons without a row. Load runs a fresh parser against the host of
 * the fixture, and the tests then read the grid, the stored persons and the start times. Damaged,
 * missing and hand-written files cover the edges.
 */
#include "competition/IofXmlParsing.h"
#include "competition/MainGridIds.h"
#include "platform/TextConversion.h"
#include "tests/competition/FakeWorkspaceHost.h"
#include "texts/LanguageString.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using CTreeItem = CSuperGridCtrl::CTreeItem;

const std::string kResults = std::string(KELVORA_TEST_DATA) + "/workspace/results.xml";

std::string Cell(const CTreeItem *row, int subItem)
{
    return row->GetData()->GetSubItemText(subItem);
}

// The row holds only a key, and the punches belong to the person stored in the host under it. The
// person must exist, because the pointer is used unchecked.
std::vector<std::pair<std::string, int>> PunchesOf(FakeWorkspaceHost &host, const CTreeItem *row)
{
    std::vector<std::pair<std::string, int>> punches;
    for (const CPunchInfo &punch : host.FindCompetitorPerson(row->GetKey())->GetPunches())
        punches.emplace_back(punch.GetCode(), punch.GetTime());
    return punches;
}

class IofXmlWorkspaceTest : public testing::Test
{
protected:
    IofXmlWorkspaceTest()
    {
        // Makes card 1234 the only one with an owner, so id "77" on a row proves that the register
        // was asked. Other cards give new persons.
        host.registerByCard["1234"] = {CPerson("77", "", "1234", "Virtanen Matti", "1980", "H", "3", 0, 1,
                                               CClub("5", "OK", "Orienteering Klubi", "FIN", "1"))};
    }

    // Each call has its own parser, but the host is shared, so a second load in one test would
    // meet the rows of the first. False does not mean an empty host: results read before the error
    // stay.
    bool Load(const std::string &path)
    {
        CIofXmlParsing parser;
        parser.LoadWorkspaceXml(path, host);
        return parser.IsOk();
    }

    FakeWorkspaceHost host;
};

TEST_F(IofXmlWorkspaceTest, ResultListBecomesCoursesCompetitorsAndPreEnteredPersons)
{
    // Stops the test on failure, since the rows read below would not exist.
    ASSERT_TRUE(Load(kResults));
    // Equals the two men's rows, the inactive result and the two women's rows checked below.
    EXPECT_EQ(host.progressRange, 5);
    ASSERT_EQ(host.grid.GetRootCount(), 2);

    const CTreeItem *men = host.grid.GetRootItem(0);
    EXPECT_EQ(men->GetData()->GetItemText(), "H21");
    // Codes are joined with a bar after each, the last one included. Code 250 is among the punches
    // below but not in the course.
    EXPECT_EQ(men->GetCourseCodes(), "031|032|033|") << "the first competitor's splits make the course";
    EXPECT_EQ(men->GetCourseLength(), "5.2");
    ASSERT_EQ(men->GetChildCount(), 2) << "the inactive result adds no row";

    const CTreeItem *first = men->GetChild(0);
    EXPECT_EQ(first->GetData()->GetItemText(), "1234");
    EXPECT_EQ(Cell(first, CompetitorCell::Name), "Virtanen Matti");
    EXPECT_EQ(host.FindCompetitorPerson(first->GetKey())->GetId(), "77");
    // Times are in seconds. The punch 250 carries the result time, and 1800 / 60 gives the "30.00"
    // shown in the result cell.
    EXPECT_EQ(PunchesOf(host, first), (std::vector<std::pair<std::string, int>>{
                                          {"031", 300}, {"032", 620}, {"033", 1800}, {"250", 1800}}));
    EXPECT_EQ(Cell(first, CompetitorCell::Result), "30.00");
    EXPECT_EQ(first->GetStartTime(), "10.30.00");

    const CTreeItem *didNotFinish = men->GetChild(1);
    // The escape is a single byte, so names must arrive in a one-byte encoding and not as UTF-8.
    EXPECT_EQ(Cell(didNotFinish, CompetitorCell::Name), "Str\xf6m Anna");
    // Compared through the language table, so the test does not depend on the wording of the text.
    EXPECT_EQ(Cell(didNotFinish, CompetitorCell::Result), LoadLanguageString(MainGridText::DidNotFinish));
    EXPECT_EQ(didNotFinish->GetStartTime(), "") << "start 99:99:99 is no start";

    // The cast gives null both when the card is not found and when the node has another type, and
    // the assertion stops the test in either case.
    auto *inactive = dynamic_cast<CBEnnakkoonSyotettyjenSolmu *>(host.preEntered.FindByText("4321"));
    ASSERT_NE(inactive, nullptr);
    EXPECT_EQ(inactive->GetName(), "L\xe4htij\xe4 Pekka");
    EXPECT_EQ(inactive->GetCourse(), "H21");
    EXPECT_EQ(inactive->GetStartTime(), "11.15.00");
    EXPECT_TRUE(inactive->IsMainCardUser());

    const CTreeItem *women = host.grid.GetRootItem(1);
    EXPECT_EQ(women->GetCourseCodes(), "041|042|043|");
    EXPECT_EQ(women->GetCourseLength(), "10");
    ASSERT_EQ(women->GetChildCount(), 2);
    const CTreeItem *misPunch = women->GetChild(0);
    EXPECT_EQ(PunchesOf(host, misPunch),
              (std::vector<std::pair<std::string, int>>{{"043", 1200}, {"250", 1200}}))
        << "splits as mm:ss or dashes give no punch";
    // The time of 1200 seconds is known, but with 041 and 042 missing from the punches the result
    // cell stays empty.
    EXPECT_EQ(Cell(misPunch, CompetitorCell::Result), "");

    // The inactive person with card 4321 has a start time here although there is no row for it,
    // while the start 99:99:99 adds no entry.
    const std::map<int, std::string> startTimes = {{1234, "10.30.00"}, {4321, "11.15.00"}, {900, "12.00.00"}};
    EXPECT_EQ(host.cardStartTimes, startTimes);
}

TEST_F(IofXmlWorkspaceTest, MissingElementsCarryNothingOverFromThePreviousResult)
{
    ASSERT_TRUE(Load(kResults));
    // This result follows the one with card 900 and lacks several elements, so a value kept from
    // the previous result would show up here.
    const CTreeItem *withoutCard = host.grid.GetRootItem(1)->GetChild(1);
    EXPECT_EQ(withoutCard->GetData()->GetItemText(), "") << "not the previous competitor's card 900";
    EXPECT_EQ(withoutCard->GetStartTime(), "");
    // A result without a time shows as zero, unlike the empty cell of the mispunched row.
    EXPECT_EQ(Cell(withoutCard, CompetitorCell::Result), "00.00");
    EXPECT_TRUE(host.FindCompetitorPerson(withoutCard->GetKey())->GetPunches().empty());
}

TEST_F(IofXmlWorkspaceTest, FileCutInsideItsThirdResultGivesTheFirstTwo)
{
    // Binary mode keeps the bytes as they are in both reading and writing, so the cut copy differs
    // from the source only in length.
    std::ifstream source(kResults, std::ios::binary);
    std::stringstream text;
    text << source.rdbuf();
    const std::string whole = text.str();
    QTemporaryDir folder;
    const std::string cut = QStringToPath(folder.path()) + "/cut.xml";
    // The cut falls just before the third result's card number, so that result has begun but is
    // not complete. The unnamed stream is destroyed at the end of the statement, which writes out
    // and closes the file before it is loaded.
    std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.find("<CCardId>4321"));

    EXPECT_FALSE(Load(cut));
    ASSERT_EQ(host.grid.GetRootCount(), 1);
    EXPECT_EQ(host.grid.GetRootItem(0)->GetChildCount(), 2);
    // The half-read third result is dropped and not kept as a person with missing fields.
    EXPECT_EQ(host.preEntered.GetCount(), 0);
}

TEST_F(IofXmlWorkspaceTest, MissingFileGivesAnEmptyWorkspace)
{
    EXPECT_FALSE(Load(std::string(KELVORA_TEST_DATA) + "/workspace/no-such-file.xml"));
    EXPECT_EQ(host.grid.GetRootCount(), 0);
    EXPECT_EQ(host.preEntered.GetCount(), 0);
}

} // namespace

namespace {

// Uses the fixture from above, since unnamed namespaces in one source file are the same namespace.
TEST_F(IofXmlWorkspaceTest, UnknownCourseClassIsReadAsPreEnteredPersonsWithoutACourseRow)
{
    QTemporaryDir folder;
    const std::string path = QStringToPath(folder.path()) + "/unknown.xml";
    // As an unnamed stream, it closes the file before Load opens it. The class holds one inactive
    // result with a card, a club and a name in two parts.
    std::ofstream(path, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ResultList><ClassResult>"
           "<ClassShortName>Ei tiedossa</ClassShortName><PersonResult>"
           "<Person><PersonName><Family>Aho</Family><Given>Anna</Given></PersonName></Person>"
           "<Club><ShortName>OK</ShortName></Club><Result><CCard><CCardId>5001</CCardId></CCard>"
           "<CompetitorStatus value=\"Inactive\"/></Result></PersonResult></ClassResult></ResultList>\n";
    // A class without a course row is no error. Its name is kept on the pre-entered person
    // instead, where the check below finds it.
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(host.grid.GetRootCount(), 0);
    auto *person = dynamic_cast<CBEnnakkoonSyotettyjenSolmu *>(host.preEntered.FindByText("5001"));
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->GetCourse(), "Ei tiedossa");
    EXPECT_EQ(person->GetName(), "Aho Anna");
}

} // namespace
