// The results, preview, IOF XML and transfer file commands of the main window end to end: the
// dialogs driven by control id, the files written, printed and opened, and the INI keys.
#include "app/MainFrame.h"
#include "competition/BPreinputTree.h"
#include "competition/MainGrid.h"
#include "competition/MainGridIds.h"
#include "kit/CommandUpdate.h"
#include "platform/FixedClock.h"
#include "platform/RecordingShell.h"
#include "platform/TextConversion.h"
#include "register/DatabaseHandler.h"
#include "resources/CommandIds.h"
#include "tests/register/RegisterFixture.h"
#include "texts/LanguageString.h"
#include "ui/reports/EsikatseluDlg.h"
#include "ui/reports/TuloksetDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace {

// Builds a small competition with two courses in a program folder and runs the commands on it. The
// rows are added out of result order, and one finisher has a status, so sorting and the treatment
// of status rows show in the output.
class MainFrameResultsTest : public RegisterFixture
{
protected:
    void SetUp() override
    {
        MakeRegister(Schema::Shipped);
        CDatabaseHandler database;
        database.AddPendingClub(CClub("", "KR", "Kalevan Rasti", "FIN", "HS"));
        ASSERT_EQ(database.InsertPending(), 2);

        frame.InitProgramFolder(Folder() + "/KelvoraLite");
        frame.LoadLanguageStrings();
        frame.InitFromSettings();
        frame.ActivateFrame();
        CMainGrid *grid = frame.GetMainGrid();
        CSuperGridCtrl::CTreeItem *men = grid->AddCourse("H21", "31|32|", "");
        men->SetCourseLength("5.2");
        AddFinisher(men, "103", "Salo Kaisa", {{"31", 320}}, "Hyl\xe4tty", "10.05.00");
        AddFinisher(men, "101", "Virtanen Matti", {{"31", 300}, {"32", 750}}, "", "10.00.00");
        AddFinisher(men, "102", "L\xe4hti P\xe4ivi", {{"31", 280}, {"32", 700}}, "", "10.02.00");
        // The name holds characters that HTML and XML must escape, so a list or export that writes
        // them raw would fail the checks on this course.
        CSuperGridCtrl::CTreeItem *women = grid->AddCourse("D21 & <Open>", "41|", "");
        AddFinisher(women, "201", "\xd6hman \xc5sa", {{"41", 500}}, "", "11.00.00");
        AddFinisher(women, "202", "Nurmi Noora", {{"41", 450}}, "", "11.01.00");
        // A pre-entered competitor who is in no course of the grid; the IOF XML test looks for it
        // after reading the file back.
        frame.m_preEnteredTree->Insert(
            new CBEnnakkoonSyotettyjenSolmu("900", "Ennakko Erkki", "KR", "H21", "12.00", 0, 1, 0, ""));
    }

    // Punches are pairs of control code and elapsed seconds. The person is stored under the same
    // key that the row is given, such as "key-101", which is what ties the row to its punches; a
    // row with another key would lose them.
    void AddFinisher(CSuperGridCtrl::CTreeItem *course, const std::string &card, const std::string &name,
                     const std::vector<CPunchInfo> &punches, const std::string &status,
                     const std::string &start)
    {
        CPerson person("-1", "", card, name, "", "", "", 0, 0, CClub("", "KR", "", "", ""));
        person.SetPunches(punches);
        const std::string key = "key-" + card;
        frame.m_competitorPersons[key] = person;
        CSuperGridCtrl::CTreeItem *row = frame.GetMainGrid()->AddCompetitor(
            course, card, course->GetCourseCodes(), key, {person}, "", status);
        // Set separately because AddCompetitor takes no start time.
        row->SetStartTime(start);
    }

    std::string Folder() const { return QStringToPath(folder.path()); }
    std::string PathOf(const std::string &name) const { return Folder() + "/" + name; }

    static std::string Read(const std::string &path)
    {
        // A file that cannot be opened gives an empty string, the same as an empty file, so an
        // expected "" does not tell the two apart.
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    bool IsCommandEnabled(int commandId) const
    {
        // The frame's update handler decides on a new update object, so the answer reflects the
        // state at this moment.
        CommandUpdate update(commandId);
        frame.OnUpdateCommandRange(update);
        return update.IsEnabled();
    }

    // Runs the command with the steps acting on its modal dialog.
    template <class Dialog> void RunWithDialog(int commandId, const std::function<void(Dialog &)> &steps)
    {
        bool ran = false;
        // The zero timer is set before the command because OnCommandRange returns only when its
        // modal dialog has closed; it fires inside that dialog's event loop. The steps must close
        // the dialog, or the command does not return. A failed ASSERT leaves only the lambda, and
        // ran then stays false and fails the check below.
        QTimer::singleShot(0, [&] {
            auto *dialog = dynamic_cast<Dialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            ran = true;
            steps(*dialog);
        });
        frame.OnCommandRange(commandId);
        EXPECT_TRUE(ran);
    }

    static void Click(CNewDialog &dialog, int id) { dialog.Control<QAbstractButton>(id)->click(); }
    static void Type(CNewDialog &dialog, int id, const std::string &path)
    {
        dialog.Control<QLineEdit>(id)->setText(PathToQString(path));
    }

    void ChooseLists(int fileType, const std::string &resultFile, const std::string &splitFile, int okButton)
    {
        RunWithDialog<CTuloksetDlg>(command::MakeResults, [&](CTuloksetDlg &dialog) {
            // fileType is an index into this array: 0 is text, 1 is HTML and 2 is CSV. An empty
            // split file path is accepted when no split list is wanted.
            const int typeIds[] = {CTuloksetDlg::TEXT_TYPE_ID, CTuloksetDlg::HTML_TYPE_ID,
                                   CTuloksetDlg::CSV_TYPE_ID};
            Click(dialog, typeIds[fileType]);
            Type(dialog, CTuloksetDlg::RESULT_FILE_ID, resultFile);
            Type(dialog, CTuloksetDlg::SPLIT_FILE_ID, splitFile);
            Click(dialog, okButton);
        });
    }

    // Clock and shell are declared before the frame, so they are in place when it is built and
    // outlive it. The shell records what would be printed or opened.
    FixedClock clock{QDateTime(QDate(2026, 12, 20), QTime(9, 5, 7))};
    RecordingShell shell;
    CMainFrame frame;
};

TEST_F(MainFrameResultsTest, TextListsAreWrittenRecordedPrintedAndPreviewedInOrder)
{
    // These keys choose which lists the results dialog makes, so they have to be written before it
    // opens.
    frame.Settings().WriteInt("ResultsDlgSettings", "NormalResults", 1);
    frame.Settings().WriteInt("ResultsDlgSettings", "SplittimeResults", 1);
    EXPECT_FALSE(IsCommandEnabled(command::PreviewResults));

    ChooseLists(0, PathOf("t.txt"), PathOf("v.txt"), CTuloksetDlg::MAKE_AND_PRINT_ID);

    EXPECT_NE(Read(PathOf("t.txt")).find("Virtanen"), std::string::npos);
    EXPECT_NE(Read(PathOf("v.txt")).find("Virtanen"), std::string::npos);
    EXPECT_EQ(shell.Printed(), (std::vector<std::string>{PathOf("t.txt"), PathOf("v.txt")}));
    // Two sections are used: the folder of the results goes to the permanent one, the full path of
    // the split file to the _temp one.
    EXPECT_EQ(frame.Settings().GetString("ResultsDlgSettings", "ResultsPath"), Folder());
    EXPECT_EQ(frame.Settings().GetString("ResultsDlgSettings_temp", "SplittimeFile"), PathOf("v.txt"));
    EXPECT_EQ(frame.m_resultsTextPath, PathOf("t.txt"));
    EXPECT_EQ(frame.m_splitTimesTextPath, PathOf("v.txt"));
    EXPECT_TRUE(IsCommandEnabled(command::PreviewResults));
    EXPECT_TRUE(prompts.Messages().empty());

    RunWithDialog<CEsikatseluDlg>(command::PreviewResults, [](CEsikatseluDlg &dialog) {
        // No HTML list has been recorded yet, so the preview offers only the text lists.
        EXPECT_FALSE(dialog.GetDlgItem(CEsikatseluDlg::RESULTS_HTML_ID)->isEnabled());
        EXPECT_FALSE(dialog.GetDlgItem(CEsikatseluDlg::SPLIT_TIMES_HTML_ID)->isEnabled());
        // Ticked in the opposite order to the expected opening, which shows that the preview opens
        // results before split times whatever was ticked first.
        dialog.CheckDlgButton(CEsikatseluDlg::SPLIT_TIMES_TEXT_ID, true);
        dialog.CheckDlgButton(CEsikatseluDlg::RESULTS_TEXT_ID, true);
        Click(dialog, IDOK);
    });
    EXPECT_EQ(shell.Opened(), (std::vector<std::string>{PathOf("t.txt"), PathOf("v.txt")}));
}

TEST_F(MainFrameResultsTest, FileThatCannotBeWrittenIsNamedAndNeitherRecordedNorPrinted)
{
    frame.Settings().WriteInt("ResultsDlgSettings", "NormalResults", 1);
    frame.Settings().WriteInt("ResultsDlgSettings", "SplittimeResults", 1);
    // The folder puuttuu does not exist, so the split list cannot be written while the results
    // list beside it can.
    const std::string missing = PathOf("puuttuu/v.html");

    ChooseLists(1, PathOf("t.html"), missing, IDOK);

    const std::string html = Read(PathOf("t.html"));
    EXPECT_NE(html.find("D21 &amp; &lt;Open&gt;"), std::string::npos) << "the command went on with the lists";
    ASSERT_EQ(prompts.Messages().size(), 1u);
    // The user sees the general error text and, on the next line, the full path that failed. The
    // failed path is not recorded, so the preview cannot offer a file that is not there.
    EXPECT_EQ(prompts.Messages()[0].text, LoadLanguageString(63354) + "\n" + missing);
    EXPECT_EQ(frame.m_resultsHtmlPath, PathOf("t.html"));
    EXPECT_EQ(frame.m_splitTimesHtmlPath, "");
    EXPECT_TRUE(shell.Printed().empty());
}

TEST_F(MainFrameResultsTest, MagazineAsksForStatusRowsAndCsvIsNeitherRecordedNorPrinted)
{
    frame.Settings().WriteInt("ResultsDlgSettings", "MagazineResults", 1);
    // The answer is queued before the command, as the question comes up while the command runs.
    // Yes keeps rows with a status, which is how Salo, marked "Hyl\xe4tty", gets into the list.
    prompts.QueueAnswer(IDYES);
    ChooseLists(0, PathOf("lehti.txt"), "", CTuloksetDlg::MAKE_AND_PRINT_ID);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, LoadLanguageString(63416));
    EXPECT_NE(Read(PathOf("lehti.txt")).find("Salo"), std::string::npos) << "status rows included";
    EXPECT_EQ(shell.Printed(), std::vector<std::string>{PathOf("lehti.txt")});
    EXPECT_EQ(frame.m_resultsTextPath, PathOf("lehti.txt"));

    // Drops the path recorded by the magazine list and refreshes the button. Otherwise the preview
    // would still be enabled from that round and the CSV check below would prove nothing.
    frame.m_resultsTextPath.clear();
    frame.UpdatePreviewButton();
    frame.Settings().WriteInt("ResultsDlgSettings", "MagazineResults", 0);
    frame.Settings().WriteInt("ResultsDlgSettings", "NormalResults", 1);
    ChooseLists(2, PathOf("t.csv"), "", IDOK);
    EXPECT_NE(Read(PathOf("t.csv")).find("Virtanen"), std::string::npos);
    EXPECT_TRUE(frame.m_resultsTextPath.empty() && frame.m_resultsHtmlPath.empty());
    EXPECT_FALSE(IsCommandEnabled(command::PreviewResults)) << "CSV lists cannot be previewed";
    EXPECT_EQ(shell.Printed().size(), 1u);
}

TEST_F(MainFrameResultsTest, HtmlListRendersWithItsCoursesAndNordicLetters)
{
    frame.Settings().WriteInt("ResultsDlgSettings", "NormalResults", 1);
    ChooseLists(1, PathOf("t.html"), "", IDOK);
    const std::string path = PathOf("t.html");
    const QString chromium = QStandardPaths::findExecutable("chromium");
    QProcess process;
    // Without a browser the HTML is only parsed: exit code 0 and nothing on stderr are required,
    // and the names are not checked.
    if (chromium.isEmpty()) {
        process.start("xmllint", {"--html", "--noout", PathToQString(path)});
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_TRUE(process.readAllStandardError().isEmpty());
        return;
    }
    QStringList arguments = {"--headless", "--disable-gpu", "--dump-dom", "file://" + PathToQString(path)};
    // Chromium refuses to start as root with its sandbox on.
    if (getuid() == 0)
        arguments.prepend("--no-sandbox");
    process.start(chromium, arguments);
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // --dump-dom prints the parsed page as markup again, so & and < are expected in escaped form.
    // The Nordic names come through only if the browser reads the list in the encoding it was
    // written in.
    for (const char *expected : {"H21", "D21 &amp; &lt;Open&gt;", "Öhman", "Lähti"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

TEST_F(MainFrameResultsTest, IofXmlExportReadsBackAsTheSameCompetition)
{
    // The chosen name ends in .dat but the file is written as kisa.xml, so the export replaces the
    // extension.
    prompts.QueueFile(PathOf("kisa.dat"));
    frame.OnCommandRange(command::ExportIofXml);
    const std::string path = PathOf("kisa.xml");
    ASSERT_FALSE(Read(path).empty());

    struct Row
    {
        std::string course, card, name, club, result, start;
    };
    // The rows are copied as plain strings before the file is opened, because opening it refills
    // the same grid.
    std::vector<Row> written;
    CMainGrid &grid = *frame.GetMainGrid();
    for (int course = 0; course < grid.GetRootCount(); ++course)
        for (int child = 0; child < grid.GetRootItem(course)->GetChildCount(); ++child) {
            const CSuperGridCtrl::CTreeItem *row = grid.GetRootItem(course)->GetChild(child);
            written.push_back({grid.GetRootItem(course)->GetData()->GetItemText(),
                               row->GetData()->GetItemText(),
                               row->GetData()->GetSubItemText(CompetitorCell::Name),
                               row->GetData()->GetSubItemText(CompetitorCell::Club),
                               row->GetData()->GetResultText(), row->GetStartTime()});
        }

    // Marks the state as saved so that opening the file has no unsaved changes to deal with.
    frame.MarkWorkspaceSaved();
    frame.OpenFile(path);

    std::vector<Row> read;
    for (int course = 0; course < grid.GetRootCount(); ++course)
        for (int child = 0; child < grid.GetRootItem(course)->GetChildCount(); ++child) {
            const CSuperGridCtrl::CTreeItem *row = grid.GetRootItem(course)->GetChild(child);
            read.push_back({grid.GetRootItem(course)->GetData()->GetItemText(), row->GetData()->GetItemText(),
                            row->GetData()->GetSubItemText(CompetitorCell::Name),
                            row->GetData()->GetSubItemText(CompetitorCell::Club),
                            row->GetData()->GetResultText(), row->GetStartTime()});
        }
    // Must stop the test on a mismatch, since the loop uses one index for both vectors. Comparing
    // by index also requires courses and rows to keep their order.
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t index = 0; index < written.size(); ++index) {
        SCOPED_TRACE(written[index].card);
        EXPECT_EQ(read[index].course, written[index].course);
        EXPECT_EQ(read[index].card, written[index].card);
        EXPECT_EQ(read[index].name, written[index].name);
        EXPECT_EQ(read[index].club, written[index].club);
        EXPECT_EQ(read[index].result, written[index].result);
        EXPECT_EQ(read[index].start, written[index].start);
    }
    auto *preEntered = dynamic_cast<CBEnnakkoonSyotettyjenSolmu *>(frame.m_preEnteredTree->FindByText("900"));
    ASSERT_NE(preEntered, nullptr);
    EXPECT_EQ(preEntered->GetName(), "Ennakko Erkki");
    EXPECT_EQ(preEntered->GetClub(), "KR");
    EXPECT_EQ(preEntered->GetCourse(), "H21");
    // The start was entered as "12.00" and comes back with seconds, so this one field is not
    // returned in the form it was typed.
    EXPECT_EQ(preEntered->GetStartTime(), "12.00.00");
}

TEST_F(MainFrameResultsTest, ExportToAMissingFolderIsReportedAndCancelWritesNothing)
{
    // An empty optional stands for a cancelled file dialog, which must end the command without a
    // message.
    prompts.QueueFile(std::nullopt);
    frame.OnCommandRange(command::ExportIofXml);
    frame.OnCommandRange(command::WriteOGraphAppletFile);
    EXPECT_TRUE(prompts.Messages().empty());

    const std::string missing = PathOf("puuttuu/kisa.xml");
    prompts.QueueFile(missing);
    frame.OnCommandRange(command::ExportIofXml);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, LoadLanguageString(63354) + "\n" + missing);
}

TEST_F(MainFrameResultsTest, TransferFileSortsEveryCourseByResultAndLeavesItSorted)
{
    prompts.QueueFile(PathOf("graafi.b/siirto.dat"));
    frame.OnCommandRange(command::WriteOGraphAppletFile);
    ASSERT_EQ(prompts.FileDialogs().size(), 1u);
    EXPECT_EQ(prompts.FileDialogs()[0].filter, LoadLanguageString(63264));
    // The folder is absent, so nothing is written and Read returns "". The single message comes
    // from that failed write.
    EXPECT_EQ(Read(PathOf("graafi.b/siirto.txt")), "");
    EXPECT_EQ(prompts.Messages().size(), 1u) << "the folder graafi.b does not exist";

    // A name without an extension gets .txt.
    prompts.QueueFile(PathOf("siirto"));
    frame.OnCommandRange(command::WriteOGraphAppletFile);
    // Times are minutes and seconds without a separator: Lähti's 280 and 700 seconds become 0440
    // and 1140, Virtanen's 300 and 750 become 0500 and 1230. Lähti is ahead on the last time. Salo
    // has a status and comes last, with a number all the same and just the one punch, 320 seconds
    // or 0520.
    EXPECT_EQ(Read(PathOf("siirto.txt")), "#Sarja H21\r\n"
                                          "1 L\xe4hti P\xe4ivi|0440|1140\r\n"
                                          "2 Virtanen Matti|0500|1230\r\n"
                                          "3 Salo Kaisa|0520\r\n"
                                          "#Sarja D21 & <Open>\r\n"
                                          "1 Nurmi Noora|0730\r\n"
                                          "2 \xd6hman \xc5sa|0820\r\n");
    // The sort is done on the grid itself and stays after the command: the men were added as 103,
    // 101, 102 and now stand as 102, 101, 103.
    const CSuperGridCtrl::CTreeItem *men = frame.GetMainGrid()->GetRootItem(0);
    EXPECT_EQ(men->GetChild(0)->GetData()->GetItemText(), "102");
    EXPECT_EQ(men->GetChild(2)->GetData()->GetItemText(), "103") << "status rows last";
}

} // namespace
