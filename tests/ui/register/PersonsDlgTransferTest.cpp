/*
 * Clicks the persons dialog's import and export buttons and checks the messages, files and
 * register rows that result. The fixture seeds the register and builds the dialog, and Open gives
 * it a temporary program folder and shows it. File choices, message answers and the area
 * selection's ending are set up before the click that uses them, because the click runs the whole
 * transfer before it returns. Afterwards the tests read the recorded prompts, the folder, the grid
 * and the register.
 */
#include "kit/OpenDialogs.h"
#include "platform/TextConversion.h"
#include "register/RegisterTextIds.h"
#include "tests/register/ScriptedHttpServer.h"
#include "tests/ui/register/RegisterDialogFixture.h"
#include "texts/LanguageString.h"
#include "ui/ProgressDlg.h"
#include "ui/register/AreaSelectionDlg.h"
#include "ui/register/PersonsDlg.h"
#include "ui/register/PersonsGrid.h"

#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Strings = std::vector<std::string>;

// Construction order matters here: the base constructor installs the language texts, then the
// dialog member is built, and SetUp creates the register after that. The dialog's constructor
// therefore runs before the register has its rows.
class PersonsDlgTransferTest : public RegisterDialogFixture
{
protected:
    // A failing ASSERT_TRUE leaves this helper alone, and the calling test goes on after it.
    void Open()
    {
        // The folder is set before the dialog is shown. It is where register.ini is read, where
        // the downloads go and where the export proposes its file.
        dialog.SetProgramFolder(Folder());
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    std::string Folder() const { return folder.path().toStdString(); }
    // Binary mode keeps the byte order mark and the bare \n line ends as given. The temporary
    // stream closes at the end of its statement, so the text is on disk before the path is
    // returned.
    std::string WriteFile(const std::string &name, const std::string &text) const
    {
        const std::string path = Folder() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // A file that can't be opened gives an empty string rather than an error, so callers check for
    // empty text before they look into it.
    static std::string ReadFile(const std::string &path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Finds the source by its item data, not by its place in the list. An unknown number makes
    // findData return -1, which clears the selection.
    void ChooseSource(int source)
    {
        auto *sources = dialog.Control<QComboBox>(CPersonsDlg::kImportSourceId);
        sources->setCurrentIndex(sources->findData(source));
    }
    // The area selection of the import ends with OK, or with Cancel.
    static void AnswerAreaSelection(bool ok)
    {
        // Has to be armed before the import button is clicked, as the selection opens and closes
        // within that click.
        WhenDialogOpens(CAreaSelectionDlg::kDialogId, [ok](CNewDialog &areas) {
            areas.Control<QPushButton>(ok ? IDOK : IDCANCEL)->click();
        });
    }
    void Click(int id) { dialog.Control<QPushButton>(id)->click(); }
    void SearchClub(const std::string &club)
    {
        dialog.Control<QLineEdit>(CPersonsDlg::kClubId)->setText(ToQString(club));
        Click(CPersonsDlg::kSearchId);
    }
    // Leaves out the heading row, so 0 means that the headings stand alone.
    int GridRows() { return dialog.Grid()->GetRowCount() - 1; }
    Strings Areas()
    {
        auto *areas = dialog.Control<QComboBox>(CPersonsDlg::kAreaId);
        Strings items;
        for (int index = 0; index < areas->count(); ++index)
            items.push_back(ToCp1252(areas->itemText(index)));
        return items;
    }
    // The texts in the order shown, so comparing the whole list also proves that no other message
    // appeared.
    Strings MessageTexts() const
    {
        Strings texts;
        for (const auto &message : prompts.Messages())
            texts.push_back(message.text);
        return texts;
    }

    CPersonsDlg dialog;
};

// Covers a known club (AOK) and an unknown one (SK), which the import has to add before Uusi Ukko
// can belong to it.
TEST_F(PersonsDlgTransferTest, ARegisterCsvFileIsImportedAndTheDialogRefreshed)
{
    // The file starts with a UTF-8 byte order mark and a # line, and neither may end up as a
    // person.
    const std::string path = WriteFile("other.csv", "\xEF\xBB\xBF#header\n"
                                                    "900;55;Aho;Anna;AOK;1999;D;1;0;1;\n"
                                                    "901;56;Uusi;Ukko;SK;1970;H;3;0;1;\n");
    Open();
    SearchClub("AOK");
    ASSERT_EQ(GridRows(), 2);
    // A club area changed behind the dialog shows only after the refresh.
    Execute("UPDATE CLUB SET AREA = 'Lappi' WHERE ACRONYM = 'KR';");
    ChooseSource(3);
    // The answer waits in the queue until the file dialog of the click below takes it.
    prompts.QueueFile(path);
    AnswerAreaSelection(true);
    Click(CPersonsDlg::kImportId);

    ASSERT_EQ(prompts.FileDialogs().size(), 1u);
    const FileDialogRequest request = prompts.FileDialogs()[0];
    EXPECT_TRUE(request.open);
    EXPECT_TRUE(request.fileMustExist);
    EXPECT_EQ(request.filter, LoadLanguageString(63487));
    EXPECT_EQ(request.owner, &dialog);
    // Of the seeded persons one has a licence number, 501, and a comparison with NULL drops the
    // others, so the limit of 900 leaves the two imported rows. The inner join would also lose a
    // person whose club had not been stored.
    EXPECT_EQ(
        QueryRows("SELECT P.NAME, P.CARDCODE, C.ACRONYM FROM PERSON P JOIN CLUB C ON C.CLUBID = P.CLUBID "
                  "WHERE P.LICENSENUMBER >= 900 ORDER BY P.NAME"),
        (Strings{"Aho Anna|55|AOK", "Uusi Ukko|56|SK"}));
    EXPECT_EQ(GridRows(), 0) << "the grid is empty after an import";
    // Savo-Karjala is gone because KR was its one club and now has Lappi. FSO comes from AOK and
    // Uusimaa from HS, and the new club SK brings no further area.
    EXPECT_EQ(Areas(), (Strings{"", "FSO", "Lappi", "Uusimaa"}));
    EXPECT_TRUE(MessageTexts().empty()) << "no message on success";
    EXPECT_TRUE(dialog.isEnabled());
}

// Pairs each source number with the text id of its file filter. As the three ids differ, a round
// that opened no dialog would find the filter of the round before and fail.
TEST_F(PersonsDlgTransferTest, EachLocalSourceOpensItsOwnFilterAndACancelledChoiceChangesNothing)
{
    Open();
    SearchClub("AOK");
    for (const auto &[source, filter] :
         std::vector<std::pair<int, int>>{{3, 63487}, {5, 63443}, {2, 63387}}) {
        ChooseSource(source);
        // An empty optional stands for a file dialog closed with Cancel.
        prompts.QueueFile(std::nullopt);
        Click(CPersonsDlg::kImportId);
        ASSERT_FALSE(prompts.FileDialogs().empty());
        EXPECT_EQ(prompts.FileDialogs().back().filter, LoadLanguageString(filter)) << source;
    }
    EXPECT_EQ(GridRows(), 2) << "a cancelled file choice leaves the grid";
    EXPECT_EQ(PersonCount(), 4);
    EXPECT_TRUE(MessageTexts().empty());
}

// SK is in the file but not in the seeded register, so a club count of 0 shows that the cancel
// comes before clubs are stored, not just before persons.
TEST_F(PersonsDlgTransferTest, AreaSelectionNotEndingWithOkCancelsTheImport)
{
    const std::string path = WriteFile("list.csv", "900;55;Aho;Anna;SK;1999;D;1;0;1;\n");
    Open();
    ChooseSource(3);
    prompts.QueueFile(path);
    AnswerAreaSelection(false);
    Click(CPersonsDlg::kImportId);
    EXPECT_EQ(MessageTexts(), Strings{LoadLanguageString(TEXT_IMPORT_CANCELLED)});
    EXPECT_EQ(PersonCount(), 4);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM CLUB WHERE ACRONYM = 'SK'"), 0);
}

// Follows a download from the addresses in register.ini to the stored person, with a local server
// giving the replies.
TEST_F(PersonsDlgTransferTest, TheFederationRegisterIsFetchedFromTheAddressesOfTheProgramFolder)
{
    ScriptedHttpServer server;
    WriteFile("register.ini", "[Downloads]\nFederationPersonsUrl=" + server.Url("/persons") +
                                  "\nFederationClubsUrl=" + server.Url("/clubs") + "\n");
    // The replies are queued for the persons first and the clubs second. In this format the first
    // name comes before the surname, so Olli;Ojala is stored as "Ojala Olli", and the last field,
    // 4242, becomes the card number.
    server.Queue({200, "header\n700;Olli;Ojala;H;1985;RR;;;4242\n"});
    server.Queue({200, "Rajamaen Rykmentti;RR;Uusimaa\n"});
    Open();
    ChooseSource(1);
    // Source 1 asks for confirmation before it starts, so the yes must be waiting.
    prompts.QueueAnswer(IDYES);
    AnswerAreaSelection(true);
    Click(CPersonsDlg::kImportId);
    ASSERT_FALSE(MessageTexts().empty());
    EXPECT_EQ(MessageTexts()[0], LoadLanguageString(TEXT_ASK_FEDERATION_IMPORT));
    EXPECT_EQ(prompts.Messages()[0].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(QueryText("SELECT NAME FROM PERSON WHERE CARDCODE = 4242"), "Ojala Olli");
    // The downloaded texts must not stay behind in the program folder once they are imported.
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/persons.txt"));
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/clubs.txt"));
}

// No register.ini is written here, so the folder offers no address. The single message also shows
// that source 4 fails without first asking a question as source 1 does.
TEST_F(PersonsDlgTransferTest, AnEmptyDownloadAddressFailsAndKeepsTheRegister)
{
    Open();
    ChooseSource(4);
    Click(CPersonsDlg::kImportId);
    EXPECT_EQ(MessageTexts(), (Strings{LoadLanguageString(TEXT_SERVER_CONNECTION_FAILED)}));
    EXPECT_EQ(PersonCount(), 4);
    EXPECT_TRUE(dialog.isEnabled()) << "the download's progress window is gone";
}

// Holds the progress object directly, since during a real import it would come and go within one
// click.
TEST_F(PersonsDlgTransferTest, TheImportProgressHasCancelAndDisablesTheDialogWhileItLives)
{
    Open();
    {
        // The dialog is disabled for the lifetime of this object. The inner block ends that
        // lifetime, so the check after it sees the dialog enabled again.
        std::unique_ptr<CProgress> progress = dialog.OpenImportProgress(TEXT_STORING_PERSONS);
        auto *window = dynamic_cast<CProgressDlg *>(progress.get());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(ToCp1252(window->Window()->windowTitle()), LoadLanguageString(TEXT_STORING_PERSONS));
        auto *cancel = window->Window()->findChild<QPushButton *>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_FALSE(cancel->isHidden());
        EXPECT_FALSE(dialog.isEnabled());
        cancel->click();
        // The click on Cancel is remembered by the window, and the import learns of it when it
        // asks here.
        EXPECT_TRUE(progress->CheckCancelButton());
    }
    EXPECT_TRUE(dialog.isEnabled());
}

TEST_F(PersonsDlgTransferTest, WithoutAMainWindowImportAndExportOnlySayTheyFailed)
{
    // Shown without Open, so no program folder is set. Both actions then stop before they reach a
    // file dialog.
    dialog.show();
    Click(CPersonsDlg::kImportId);
    Click(CPersonsDlg::kExportCsvId);
    EXPECT_EQ(MessageTexts(),
              (Strings{LoadLanguageString(TEXT_IMPORT_FAILED), LoadLanguageString(TEXT_EXPORT_FAILED)}));
    EXPECT_TRUE(prompts.FileDialogs().empty());
}

// The chosen name ends in .txt, yet the export is written as copy.of.register.csv: the last
// extension is replaced and the earlier dots stay.
TEST_F(PersonsDlgTransferTest, ExportProposesTodaysFileAndWritesTheChosenNameAsCsv)
{
    Open();
    prompts.QueueFile(Folder() + "/copy.of.register.txt");
    Click(CPersonsDlg::kExportCsvId);
    ASSERT_EQ(prompts.FileDialogs().size(), 1u);
    const FileDialogRequest request = prompts.FileDialogs()[0];
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.defaultExtension, "csv");
    EXPECT_EQ(request.filter, LoadLanguageString(63446));
    // The quoted parts of the format are literal, so on 15 June 2024 the name would be
    // register_20240615.csv.
    EXPECT_EQ(request.fileName,
              Folder() + "/" + QDate::currentDate().toString("'register_'yyyyMMdd'.csv'").toStdString());
    const std::string text = ReadFile(Folder() + "/copy.of.register.csv");
    ASSERT_FALSE(text.empty());
    // Three bytes of byte order mark and the # of the header line, the same start that the import
    // test feeds in.
    EXPECT_EQ(text.substr(0, 4), "\xEF\xBB\xBF#");
    // Person 1 as seeded: the stored name "Virtanen Matti" is split into two fields, gender 1
    // becomes H, and type 3, loan card 0 and main user 1 follow. The line ends with a separator.
    EXPECT_NE(text.find("501;12;Virtanen;Matti;AOK;1980;H;3;0;1;\n"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5) << "the header and four persons";
    EXPECT_TRUE(MessageTexts().empty());

    // Counts the entries of the folder. The first count already includes the exported file, so an
    // equal count after the cancel means that no new file appeared.
    const auto files = [this] {
        return std::distance(std::filesystem::directory_iterator(Folder()),
                             std::filesystem::directory_iterator());
    };
    const auto filesBefore = files();
    prompts.QueueFile(std::nullopt);
    Click(CPersonsDlg::kExportCsvId);
    EXPECT_EQ(files(), filesBefore) << "a cancelled save dialog writes nothing";
}

} // namespace
