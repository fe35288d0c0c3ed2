// The IOF XML export of a small competition: byte for byte against the expected file, checked by
// xmllint (and validated against the DTD that IOF_DTD names), the edge cases one by one, and the
// round trip through the program's own reader.
#include "reports/Export.h"
#include "competition/IofXmlParsing.h"
#include "competition/MainGridIds.h"
#include "platform/TextConversion.h"
#include "tests/competition/FakeWorkspaceHost.h"
#include "tests/reports/ExportCompetition.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

const std::string kExpected = std::string(KELVORA_TEST_DATA) + "/results/iof-export.xml";

// Binary mode keeps CR LF as it is on disk. A file that cannot be opened gives an empty string, so
// a comparison with the expected document then fails rather than passes.
std::string ReadBytes(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The exporter works on pointers into the competition and lives just for this call, so the
// reference held by the person finder stays valid throughout.
std::string Document(CExportCompetition &competition)
{
    CExport exporter(
        &competition.grid, [&competition](const std::string &key) { return competition.FindPerson(key); },
        &competition.preEntered, CExport::Texts::Current());
    return exporter.ResultListDocument();
}

// xmllint's exit code and messages for the file; the DTD check only when one is named.
std::pair<int, std::string> Xmllint(const std::string &path, const QStringList &options)
{
    QProcess lint;
    // xmllint writes its complaints to standard error; merging the channels lets readAll return
    // them for the failure message.
    lint.setProcessChannelMode(QProcess::MergedChannels);
    lint.start("xmllint", QStringList(options) << "--noout" << PathToQString(path));
    // False both when xmllint cannot be started and when it takes over 30 s. The -1 then fails the
    // caller's check for 0, with this text as the message.
    if (!lint.waitForFinished(30000))
        return {-1, "xmllint did not run"};
    return {lint.exitCode(), lint.readAll().toStdString()};
}

// GoogleTest makes a new fixture for each test, so the folder and the competition are fresh and a
// test may change them without touching the others.
class ExportTest : public testing::Test
{
protected:
    std::string WriteDocument(const std::string &text)
    {
        const std::string path = QStringToPath(folder.path()) + "/export.xml";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the path is handed to a reader.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    QTemporaryDir folder;
    CExportCompetition competition;
};

TEST_F(ExportTest, CompetitionIsWrittenAsTheExpectedSingleLine)
{
    const std::string document = Document(competition);
    EXPECT_EQ(document, ReadBytes(kExpected));
    // find gives the first line feed, so its being the last byte proves that there is no other
    // one.
    EXPECT_EQ(document.find('\n'), document.size() - 1) << "one line, ended by CR LF";
}

TEST_F(ExportTest, DocumentIsWellFormedAndValidWhereTheDtdIsGiven)
{
    const std::string path = WriteDocument(Document(competition));
    const auto [wellFormed, messages] = Xmllint(path, {});
    EXPECT_EQ(wellFormed, 0) << messages;
    const char *dtd = std::getenv("IOF_DTD");
    // An empty variable counts as unset. The skip leaves the test here, after the check for
    // well-formed XML has already been made.
    if (dtd == nullptr || *dtd == '\0')
        GTEST_SKIP() << "IOF_DTD names no DTD: validation skipped";
    const auto [valid, validationMessages] = Xmllint(path, {"--dtdvalid", dtd});
    EXPECT_EQ(valid, 0) << validationMessages;
}

TEST_F(ExportTest, RowsGiveTheirNamesTimesStatusesAndSplits)
{
    const std::string document = Document(competition);
    // Each fragment is looked for anywhere in the document, so one that could also match another
    // row carries its neighbours, such as the card number. Sums are seconds from the start: card
    // 1002 has 300 s at 31 and 900 s at 33, giving 00:05:00, an empty time for the missed 32, and
    // 00:15:00. Card 2001 has 200 s, 00:03:20, then an uncounted leg, then 400 s more, so 600 s or
    // 00:10:00 and not the punched 900 s.
    const std::pair<const char *, std::string> cases[] = {
        {"name without blank is all family name", "<Family>Salo</Family><Given></Given>"},
        {"second blank of two stays in the given name", "<Family>J\xe4rvi</Family><Given> Anna</Given>"},
        {"empty start is midnight, status row finishes at its start",
         "<CCardId>1003</CCardId><StartTime><Clock clockFormat=\"HH:MM:SS\">00:00:00</Clock></StartTime>"
         "<FinishTime><Clock clockFormat=\"HH:MM:SS\">00:00:00</Clock></FinishTime>"
         "<Time timeFormat=\"HH:MM:SS\">00:00:00</Time><CompetitorStatus value=\"Disqualified\"/>"},
        {"status row has no split time",
         "<SplitTime sequence=\"1\"><ControlCode>31</ControlCode><Time timeFormat=\"HH:MM:SS\"></Time>"
         "</SplitTime><SplitTime sequence=\"2\"><ControlCode>32</ControlCode>"
         "<Time timeFormat=\"HH:MM:SS\"></Time></SplitTime><SplitTime sequence=\"3\">"},
        {"start 9.05 is 09:05:00", "<Clock clockFormat=\"HH:MM:SS\">09:05:00</Clock>"},
        {"missed control keeps its code, the next goes on from the last sum",
         "<ControlCode>31</ControlCode><Time timeFormat=\"HH:MM:SS\">00:05:00</Time></SplitTime>"
         "<SplitTime sequence=\"2\"><ControlCode>32</ControlCode><Time timeFormat=\"HH:MM:SS\"></Time>"
         "</SplitTime><SplitTime sequence=\"3\"><ControlCode>33</ControlCode>"
         "<Time timeFormat=\"HH:MM:SS\">00:15:00</Time>"},
        {"finish after midnight",
         "<FinishTime><Clock clockFormat=\"HH:MM:SS\">24:10:00</Clock></FinishTime>"},
        {"did not finish", "<CompetitorStatus value=\"DidNotFinish\"/>"},
        {"no time", "<CompetitorStatus value=\"NotCompeting\"/>"},
        {"start 10 is ten minutes", "<Clock clockFormat=\"HH:MM:SS\">00:10:00</Clock>"},
        {"ampersand and angle brackets of a club", "<ShortName>A&amp;B &lt;Seura&gt;</ShortName>"},
        {"quotes of a club as they are", "<ShortName>\"Lainaus\"</ShortName>"},
        {"control characters dropped, byte 0x80 kept", "<Family>OhjausMerkki</Family><Given>\x80uro</Given>"},
        {"zero sum gives no split time",
         "00:01:40</Time></SplitTime><SplitTime sequence=\"2\"><ControlCode>32</ControlCode>"
         "<Time timeFormat=\"HH:MM:SS\"></Time>"},
        {"course length 4,5 reads as 4", "<CourseLength>4000</CourseLength>"},
        {"leg outside the counted legs gives no time and is left out of later sums",
         "<ControlCode>31</ControlCode><Time timeFormat=\"HH:MM:SS\">00:03:20</Time></SplitTime>"
         "<SplitTime sequence=\"2\"><ControlCode>34</ControlCode><Time timeFormat=\"HH:MM:SS\"></Time>"
         "</SplitTime><SplitTime sequence=\"3\"><ControlCode>35</ControlCode>"
         "<Time timeFormat=\"HH:MM:SS\">00:10:00</Time>"},
        {"course without competitors or controls holds its pre-entered person",
         "<ClassShortName>Tyhj\xe4</ClassShortName><PersonResult><Person><PersonName><Family>Yksinimi</"
         "Family>"
         "<Given></Given>"},
        {"pre-entered start 9.05 is 9:05:00, inactive without finish",
         "<CCardId>902</CCardId><StartTime><Clock clockFormat=\"HH:MM:SS\">9:05:00</Clock></StartTime>"
         "<CompetitorStatus value=\"Inactive\"/></Result>"},
        {"pre-entered empty start", "<Clock clockFormat=\"HH:MM:SS\">99:99:99</Clock>"},
        {"undetermined course as a grid course and as the extra class",
         "<ClassResult><ClassShortName>Ei tiedossa</ClassShortName><PersonResult>"}};
    // EXPECT rather than ASSERT, so one run names all the cases that fail.
    for (const auto &[name, expected] : cases)
        EXPECT_NE(document.find(expected), std::string::npos) << name;

    // The name occurs twice: for the grid course with control 40, and for the class added for
    // persons whose course is undetermined.
    const std::string unknownClass = "<ClassShortName>Ei tiedossa</ClassShortName>";
    const std::size_t gridClass = document.find(unknownClass);
    // The search starts one past the first hit and so needs a second one. Had there been no first
    // hit, npos + 1 wraps to 0 and the search fails as well.
    EXPECT_NE(document.find(unknownClass, gridClass + 1), std::string::npos) << "the extra class at the end";
    // The person is left out altogether, not moved to the extra class: course names are compared
    // with their case.
    EXPECT_EQ(document.find("<CCardId>904</CCardId>"), std::string::npos) << "course h21 is no course H21";
}

TEST_F(ExportTest, EmptyGridGivesAResultListWithOnlyTheVersion)
{
    CSuperGridCtrl grid;
    CBPreinputTree preEntered;
    // With no rows in the grid there is no key to look up, so the person finder is left empty.
    CExport exporter(&grid, {}, &preEntered, CExport::Texts::Current());
    EXPECT_EQ(exporter.ResultListDocument(),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE ResultList SYSTEM \"iofData.dtd\">"
              "<ResultList><IOFVersion version=\"2.0.3\"/></ResultList>\r\n");
    // Null for the grid and for the pre-entered tree has to give the same document as empty ones.
    CExport withoutGrid(nullptr, {}, nullptr, CExport::Texts::Current());
    EXPECT_EQ(withoutGrid.ResultListDocument(), exporter.ResultListDocument());
}

TEST_F(ExportTest, StreamInABadStateGetsNothing)
{
    std::ostringstream stream;
    // The bad state is set before the exporter sees the stream, as after a file that failed to
    // open.
    stream.setstate(std::ios::failbit);
    CExport exporter(&competition.grid, {}, &competition.preEntered, CExport::Texts::Current());
    exporter.WriteResultList(stream);
    // clear resets the state bits and leaves the text alone, so anything written would still show
    // in str().
    stream.clear();
    EXPECT_TRUE(stream.str().empty());
}

TEST_F(ExportTest, ReadBackGivesEveryCompetitorAndPreEnteredPerson)
{
    const std::string path = WriteDocument(Document(competition));
    FakeWorkspaceHost host;
    CIofXmlParsing parser;
    parser.LoadWorkspaceXml(path, host);
    // The comparisons below mean nothing after a failed read, so the test stops here.
    ASSERT_TRUE(parser.IsOk());

    // Guards the two GetRootItem calls per round below. The first two courses, H21 and D21, are
    // the ones with competitor rows; the later ones hold pre-entered persons at most.
    ASSERT_GE(host.grid.GetRootCount(), 2);
    for (int courseIndex = 0; courseIndex < 2; ++courseIndex) {
        const CSuperGridCtrl::CTreeItem *written = competition.grid.GetRootItem(courseIndex);
        const CSuperGridCtrl::CTreeItem *read = host.grid.GetRootItem(courseIndex);
        EXPECT_EQ(read->GetData()->GetItemText(), written->GetData()->GetItemText());
        // Stops on a different number of rows, since the loop takes the child at the same position
        // from both grids.
        ASSERT_EQ(read->GetChildCount(), written->GetChildCount());
        for (int child = 0; child < written->GetChildCount(); ++child) {
            const CItemInfo &expected = *written->GetChild(child)->GetData();
            const CSuperGridCtrl::CTreeItem *row = read->GetChild(child);
            const CItemInfo &actual = *row->GetData();
            const std::string card = expected.GetItemText();
            EXPECT_EQ(actual.GetItemText(), card);
            std::string name = expected.GetSubItemText(CompetitorCell::Name);
            // The export drops the control character \x01 from this name, so it cannot come back;
            // the byte 0x80 does. The two blanks of card 1003 do survive, the second one
            // travelling in the given name.
            if (card == "1007")
                name = "OhjausMerkki \x80uro";
            EXPECT_EQ(actual.GetSubItemText(CompetitorCell::Name), name) << card;
            // The club is read from the person behind the row, which also shows that the row's key
            // leads to a stored person. Card 1007 loses the \x1f after OK in the same way as its
            // name loses \x01.
            EXPECT_EQ(host.FindCompetitorPerson(row->GetKey())->GetClubAcronym(),
                      card == "1007" ? "OK" : expected.GetSubItemText(CompetitorCell::Club))
                << card;
            EXPECT_EQ(actual.GetResultText(), expected.GetResultText()) << card;
        }
    }
    // Starts come back with dots and all three parts, whatever form they were entered in: "10:30"
    // as 10.30.00, "9.05" as 09.05.00.
    const std::pair<const char *, const char *> starts[] = {{"1001", "10.30.00"},
                                                            {"1002", "09.05.00"},
                                                            {"1004", "23.10.00"},
                                                            {"1006", "11.00.00"},
                                                            {"2001", "12.00.00"}};
    // The host files start times under the card as a number, hence std::stoi.
    for (const auto &[card, start] : starts)
        EXPECT_EQ(host.cardStartTimes[std::stoi(card)], start) << card;

    // Card 904 is absent because the export leaves it out. The start "9.05" of 902 returns as
    // 9.05.00 without a leading zero, unlike the competitor row 1002, and the empty start of 903
    // goes out as 99:99:99 and returns empty.
    const std::tuple<const char *, const char *, const char *, const char *, const char *> preEntered[] = {
        {"901", "Ennakko Erkki", "HS", "H21", "10.30.00"},
        {"905", "Toinen Tuuli", "OK", "H21", "11.00.00"},
        {"902", "Yksinimi", "OK", "Tyhj\xe4", "9.05.00"},
        {"903", "Tuntematon Taavi", "", "Ei tiedossa", ""}};
    for (const auto &[card, name, club, course, start] : preEntered) {
        // The cast gives null both when the card is not found and when the node is of another
        // type, and the ASSERT stops before the pointer is used.
        auto *person = dynamic_cast<CBEnnakkoonSyotettyjenSolmu *>(host.preEntered.FindByText(card));
        ASSERT_NE(person, nullptr) << card;
        EXPECT_EQ(person->GetName(), name) << card;
        EXPECT_EQ(person->GetClub(), club) << card;
        EXPECT_EQ(person->GetCourse(), course) << card;
        EXPECT_EQ(person->GetStartTime(), start) << card;
    }
}

} // namespace
