// The results dialog offscreen, driven by control id from INI fixtures on a fixed date.
#include "ui/reports/TuloksetDlg.h"
#include "texts/LanguageString.h"
#include "kit/LanguageTexts.h"
#include "platform/FixedClock.h"
#include "platform/Ini.h"
#include "platform/ScriptedPrompts.h"
#include "platform/TextConversion.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using Dlg = CTuloksetDlg;
using Keys = std::map<std::string, std::string>;

// Files are proposed in this folder when no folder is stored. The path is only text to compare
// with.
const char *const PROGRAM = "/ohjelma";

class TuloksetDlgTest : public testing::Test
{
protected:
    TuloksetDlgTest()
    {
        LanguageTexts::SetSource([](int textId) { return LoadLanguageString(textId); });
    }
    // The source is set through a static call and is not part of the fixture, so it is cleared
    // when the test ends.
    ~TuloksetDlgTest() override { LanguageTexts::SetSource({}); }

    // The keys are written before the dialog is built, since it starts from what the INI holds.
    // Keys are added and never removed, so a test that opens more than one dialog must delete the
    // sections between them.
    std::unique_ptr<Dlg> Open(const Keys &stored, const Keys &thisRun = {})
    {
        for (const auto &[key, value] : stored)
            ini.WriteString(CResultsDlgSettings::SECTION, key, value);
        for (const auto &[key, value] : thisRun)
            ini.WriteString(CResultsDlgSettings::TEMP_SECTION, key, value);
        auto dialog = std::make_unique<Dlg>(&ini, PROGRAM);
        dialog->show();
        return dialog;
    }

    // The INI path is made from this folder, so it must be declared first. Destruction runs the
    // other way round, and the folder is removed after the INI object is gone.
    QTemporaryDir folder;
    CIni ini{QStringToPath(folder.path()) + "/KELVORALITE.INI"};
    // File names and captions contain the day, so it is fixed: 20 December 2026 gives t261220 for
    // results, v261220 for split times and 20.12.2026 in the captions.
    FixedClock clock{QDateTime(QDate(2026, 12, 20), QTime(9, 0))};
    ScriptedPrompts prompts;
};

// Qt ignores click() on a disabled button, so a test may click only what the options chosen so far
// have enabled.
void Click(Dlg &dialog, int id)
{
    dialog.Control<QAbstractButton>(id)->click();
}

// Replaces the whole text, as setText does. The string is read as UTF-8, while texts come back
// from the dialog as cp1252, so keep typed texts to ASCII.
void Type(Dlg &dialog, int id, const std::string &text)
{
    dialog.Control<QLineEdit>(id)->setText(QString::fromStdString(text));
}

// One row of the table test: the INI content before opening, an action, and the state expected
// after it. The three maps go by control id and need to name only the controls that matter to the
// case.
struct DialogCase
{
    const char *name;
    Keys stored;
    Keys thisRun;
    // May be empty, in which case the row describes the state right after opening.
    std::function<void(Dlg &)> act;
    std::map<int, bool> checked;
    std::map<int, bool> enabled;
    std::map<int, std::string> texts; // cp1252
};

// File type 0 is text, 1 HTML and 2 CSV, and any other number, such as 7, reads as text. Printing
// needs text and at least one ticked list, so first use has it disabled. A magazine list excludes
// the normal one and allows text alone, even over a stored CSV. A name kept from this run is shown
// unchanged at opening, and a click on a file type then exchanges its extension: "/a.b/results"
// becomes "/a.b/results.txt", as the dot in the folder does not count.
const DialogCase kCases[] = {
    {"first use",
     {},
     {},
     {},
     {{Dlg::NORMAL_RESULTS_ID, false},
      {Dlg::SPLIT_RESULTS_ID, false},
      {Dlg::MAGAZINE_RESULTS_ID, false},
      {Dlg::TEXT_TYPE_ID, true},
      {Dlg::SEMICOLON_ID, true},
      {Dlg::COURSE_LINKS_ID, true},
      {Dlg::FIRST_NAME_FIRST_ID, true},
      {Dlg::CLUB_IN_RESULTS_ID, true},
      {Dlg::LONG_CLUB_NAMES_ID, false}},
     {{Dlg::MAKE_AND_PRINT_ID, false}, {Dlg::COURSE_LINKS_ID, false}, {Dlg::DELIMITER_GROUP_ID, false}},
     {{Dlg::ROW_COUNT_ID, "10"},
      {Dlg::RESULT_FILE_ID, "/ohjelma/t261220.txt"},
      {Dlg::SPLIT_FILE_ID, "/ohjelma/v261220.txt"},
      {Dlg::RESULT_CAPTION_ID, "Tulokset 20.12.2026"},
      {Dlg::SPLIT_CAPTION_ID, "V\xe4liajat 20.12.2026"}}},
    {"stored folders and HTML",
     {{"FileType", "1"}, {"ResultsPath", "/tulokset"}},
     {},
     {},
     {{Dlg::HTML_TYPE_ID, true}},
     {{Dlg::COURSE_LINKS_ID, true}, {Dlg::MAKE_AND_PRINT_ID, false}},
     {{Dlg::RESULT_FILE_ID, "/tulokset/t261220.html"}, {Dlg::SPLIT_FILE_ID, "/ohjelma/v261220.html"}}},
    {"magazine clears normal and forces text",
     {{"NormalResults", "1"}, {"FileType", "1"}},
     {},
     [](Dlg &dialog) { Click(dialog, Dlg::MAGAZINE_RESULTS_ID); },
     {{Dlg::NORMAL_RESULTS_ID, false}, {Dlg::MAGAZINE_RESULTS_ID, true}, {Dlg::TEXT_TYPE_ID, true}},
     {{Dlg::HTML_TYPE_ID, false}, {Dlg::CSV_TYPE_ID, false}, {Dlg::MAKE_AND_PRINT_ID, true}},
     {{Dlg::RESULT_FILE_ID, "/ohjelma/t261220.txt"}}},
    {"normal clears magazine and frees the file types",
     {{"MagazineResults", "1"}},
     {},
     [](Dlg &dialog) { Click(dialog, Dlg::NORMAL_RESULTS_ID); },
     {{Dlg::NORMAL_RESULTS_ID, true}, {Dlg::MAGAZINE_RESULTS_ID, false}},
     {{Dlg::HTML_TYPE_ID, true}, {Dlg::CSV_TYPE_ID, true}, {Dlg::RESULT_FILE_ID, true}},
     {}},
    {"magazine stored with CSV starts as text",
     {{"MagazineResults", "1"}, {"FileType", "2"}},
     {},
     {},
     {{Dlg::TEXT_TYPE_ID, true}, {Dlg::CSV_TYPE_ID, false}},
     {{Dlg::HTML_TYPE_ID, false}, {Dlg::CSV_TYPE_ID, false}, {Dlg::DELIMITER_GROUP_ID, false}},
     {{Dlg::RESULT_FILE_ID, "/ohjelma/t261220.txt"}}},
    {"HTML disables printing and enables course links",
     {{"NormalResults", "1"}},
     {},
     [](Dlg &dialog) { Click(dialog, Dlg::HTML_TYPE_ID); },
     {},
     {{Dlg::MAKE_AND_PRINT_ID, false}, {Dlg::COURSE_LINKS_ID, true}, {Dlg::DELIMITER_GROUP_ID, false}},
     {}},
    {"CSV disables printing and course links and enables the delimiter",
     {{"SplittimeResults", "1"}, {"CsvDelimiter", "1"}},
     {},
     [](Dlg &dialog) { Click(dialog, Dlg::CSV_TYPE_ID); },
     {{Dlg::COMMA_ID, true}},
     {{Dlg::MAKE_AND_PRINT_ID, false},
      {Dlg::COURSE_LINKS_ID, false},
      {Dlg::DELIMITER_GROUP_ID, true},
      {Dlg::SEMICOLON_ID, true},
      {Dlg::SPLIT_FILE_ID, true}},
     {{Dlg::SPLIT_FILE_ID, "/ohjelma/v261220.csv"}}},
    {"text enables printing when a list is ticked",
     {{"SplittimeResults", "1"}, {"FileType", "2"}},
     {},
     [](Dlg &dialog) { Click(dialog, Dlg::TEXT_TYPE_ID); },
     {},
     {{Dlg::MAKE_AND_PRINT_ID, true}, {Dlg::DELIMITER_GROUP_ID, false}},
     {}},
    {"run's names keep their own extension",
     {{"FileType", "1"}},
     {{"ResultFile", "/r/kisa.txt"}, {"ResultCaption", "SM-viesti"}},
     {},
     {},
     {},
     {{Dlg::RESULT_FILE_ID, "/r/kisa.txt"},
      {Dlg::RESULT_CAPTION_ID, "SM-viesti"},
      {Dlg::SPLIT_FILE_ID, "/ohjelma/v261220.html"}}},
    {"name without a dot gets the extension",
     {},
     {{"ResultFile", "results"}},
     [](Dlg &dialog) { Click(dialog, Dlg::HTML_TYPE_ID); },
     {},
     {},
     {{Dlg::RESULT_FILE_ID, "results.html"}}},
    {"only the last path component is cut",
     {{"FileType", "1"}},
     {{"ResultFile", "/a.b/results"}},
     [](Dlg &dialog) { Click(dialog, Dlg::TEXT_TYPE_ID); },
     {},
     {},
     {{Dlg::RESULT_FILE_ID, "/a.b/results.txt"}}},
    {"typed name is replaced when a file type is clicked",
     {{"NormalResults", "1"}},
     {},
     [](Dlg &dialog) {
         // The typed name is not kept as the base for the new extension. The click on HTML builds
         // the field from the name the dialog already held, so the typed folder is lost too.
         Type(dialog, Dlg::RESULT_FILE_ID, "/toinen/uusi.txt");
         Click(dialog, Dlg::HTML_TYPE_ID);
     },
     {},
     {},
     {{Dlg::RESULT_FILE_ID, "/ohjelma/t261220.html"}}},
    {"file type outside the three reads as text",
     {{"FileType", "7"}, {"NormalResults", "1"}},
     {},
     {},
     {{Dlg::TEXT_TYPE_ID, true}},
     {{Dlg::MAKE_AND_PRINT_ID, true}},
     {{Dlg::RESULT_FILE_ID, "/ohjelma/t261220.txt"}}},
};

TEST_F(TuloksetDlgTest, StartUpAndOptionRules)
{
    // All cases run in one test and share its INI. The trace adds the name of the case to each
    // failure.
    for (const DialogCase &dialogCase : kCases) {
        SCOPED_TRACE(dialogCase.name);
        // Without the deletion a FileType of 1 from one case would start a later case that stores
        // no type as HTML.
        ini.DeleteSection(CResultsDlgSettings::SECTION);
        ini.DeleteSection(CResultsDlgSettings::TEMP_SECTION);
        auto dialog = Open(dialogCase.stored, dialogCase.thisRun);
        // An empty std::function tests false, and calling it would throw.
        if (dialogCase.act)
            dialogCase.act(*dialog);
        for (const auto &[id, checked] : dialogCase.checked)
            EXPECT_EQ(dialog->IsDlgButtonChecked(id), checked) << "check " << id;
        for (const auto &[id, enabled] : dialogCase.enabled)
            EXPECT_EQ(dialog->GetDlgItem(id)->isEnabled(), enabled) << "enabled " << id;
        // The comparison is made after the action, so a text set at opening and then replaced is
        // seen only in its last form.
        for (const auto &[id, text] : dialogCase.texts)
            EXPECT_EQ(dialog->GetDlgItemText(id), text) << "text " << id;
    }
}

TEST_F(TuloksetDlgTest, OkWritesTheChoicesTheFoldersAndTheRunsTexts)
{
    // Both folders are stored beforehand, so the test can tell a replaced folder from one left
    // alone.
    auto dialog = Open({{"ResultsPath", "/vanha"}, {"SplitTimesPath", "/vanhat"}});
    Click(*dialog, Dlg::NORMAL_RESULTS_ID);
    Click(*dialog, Dlg::SPLIT_RESULTS_ID);
    Click(*dialog, Dlg::CSV_TYPE_ID);
    // The delimiter can be chosen only while CSV is the file type, so CSV has to be clicked first.
    Click(*dialog, Dlg::COMMA_ID);
    Click(*dialog, Dlg::LONG_CLUB_NAMES_ID);
    // The names are typed after the file type is chosen, because a click on a type would replace
    // them.
    Type(*dialog, Dlg::RESULT_FILE_ID, "/tulokset/kisa.csv");
    // An empty name has no folder to store, so the old folder "/vanhat" must remain, while the
    // result folder becomes "/tulokset".
    Type(*dialog, Dlg::SPLIT_FILE_ID, "");
    Type(*dialog, Dlg::ROW_COUNT_ID, "25");
    Click(*dialog, IDOK);

    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_FALSE(dialog->IsPrintRequested());
    EXPECT_EQ(dialog->GetCsvDelimiter(), 1);
    const Keys expected = {{"NormalResults", "1"},
                           {"MagazineResults", "0"},
                           {"SplittimeResults", "1"},
                           {"FileType", "2"},
                           {"CsvDelimiter", "1"},
                           {"NewspaperResultsAmount", "25"},
                           {"LinksBeginningOfCourses", "1"},
                           {"FirstnameBeforeLastname", "1"},
                           {"ClubInResults", "1"},
                           {"LongClubNames", "1"},
                           {"ResultsPath", "/tulokset"},
                           {"SplitTimesPath", "/vanhat"}};
    // The keys that were not stored beforehand must be written too, also where the choice is still
    // the default, such as ClubInResults.
    for (const auto &[key, value] : expected)
        EXPECT_EQ(ini.GetString(CResultsDlgSettings::SECTION, key), value) << key;
    EXPECT_EQ(ini.GetString(CResultsDlgSettings::TEMP_SECTION, "ResultFile"), "/tulokset/kisa.csv");
    // The fallback text tells an empty value that was written from a key that was never written.
    EXPECT_EQ(ini.GetString(CResultsDlgSettings::TEMP_SECTION, "SplittimeFile", "unwritten"), "");
    EXPECT_EQ(ini.GetString(CResultsDlgSettings::TEMP_SECTION, "ResultCaption"), "Tulokset 20.12.2026");
}

TEST_F(TuloksetDlgTest, RefusedRowCountKeepsTheDialogOpenAfterWritingTheKeys)
{
    // The three refused inputs are an empty field, digits followed by a letter, and a number too
    // large for 32 bits.
    for (const char *rowCount : {"", "12x", "99999999999"}) {
        SCOPED_TRACE(rowCount);
        ini.DeleteSection(CResultsDlgSettings::SECTION);
        // Made anew in each round, so its messages start at none. The refusal is expected here and
        // not in the fixture's prompts.
        ScriptedPrompts shown;
        // The ticked split list enables the print button that is clicked below.
        auto dialog = Open({{"NewspaperResultsAmount", "7"}, {"SplittimeResults", "1"}});
        Click(*dialog, Dlg::NORMAL_RESULTS_ID);
        Type(*dialog, Dlg::ROW_COUNT_ID, rowCount);
        Click(*dialog, Dlg::MAKE_AND_PRINT_ID);

        EXPECT_TRUE(dialog->isVisible());
        ASSERT_EQ(shown.Messages().size(), 1u);
        EXPECT_EQ(shown.Messages()[0].text, LoadLanguageString(61712));
        // The choices are written before the row count is examined, so they are stored although
        // the dialog stays open. The count itself keeps its old value, 7.
        EXPECT_EQ(ini.GetString(CResultsDlgSettings::SECTION, "NormalResults"), "1");
        EXPECT_EQ(ini.GetString(CResultsDlgSettings::SECTION, "NewspaperResultsAmount"), "7");
        EXPECT_FALSE(dialog->IsPrintRequested()) << "a later plain OK prints nothing";

        // The same dialog goes on with a valid count. The print request of the refused attempt
        // must not carry over to this plain OK.
        Type(*dialog, Dlg::ROW_COUNT_ID, "3");
        Click(*dialog, IDOK);
        EXPECT_EQ(dialog->result(), IDOK);
        EXPECT_FALSE(dialog->IsPrintRequested());
        EXPECT_EQ(ini.GetString(CResultsDlgSettings::SECTION, "NewspaperResultsAmount"), "3");
    }
}

TEST_F(TuloksetDlgTest, MakeAndPrintEndsWithOkAndAsksForPrinting)
{
    // A list must be ticked, or the button would be disabled and the click would do nothing.
    auto dialog = Open({{"SplittimeResults", "1"}});
    Click(*dialog, Dlg::MAKE_AND_PRINT_ID);
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_TRUE(dialog->IsPrintRequested());
}

TEST_F(TuloksetDlgTest, OkWithAnEmptyResultFileKeepsItsFolder)
{
    auto dialog = Open({{"ResultsPath", "/vanha"}});
    // Emptying the field must not empty the stored folder, while the empty name itself is still
    // written for this run.
    Type(*dialog, Dlg::RESULT_FILE_ID, "");
    Click(*dialog, IDOK);
    EXPECT_EQ(ini.GetString(CResultsDlgSettings::SECTION, "ResultsPath"), "/vanha");
    EXPECT_EQ(ini.GetString(CResultsDlgSettings::TEMP_SECTION, "ResultFile", "unwritten"), "");
}

TEST_F(TuloksetDlgTest, BrowseProposesTheDaysNameAndTakesTheChosenPathWithTheTypesExtension)
{
    auto dialog = Open({{"FileType", "1"}, {"NormalResults", "1"}, {"SplittimeResults", "1"}});
    // Answers are queued before the click, because the file dialog is asked for during it.
    prompts.QueueFile(std::string("/valittu.b/tulos"));
    Click(*dialog, Dlg::BROWSE_RESULT_FILE_ID);
    // An empty optional stands for a cancelled file dialog.
    prompts.QueueFile(std::nullopt);
    Click(*dialog, Dlg::BROWSE_SPLIT_FILE_ID);

    const std::vector<FileDialogRequest> requests = prompts.FileDialogs();
    ASSERT_EQ(requests.size(), 2u);
    // The reference points into the local vector, which stays unchanged to the end of the test.
    const FileDialogRequest &request = requests[0];
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.fileName, "/ohjelma/t261220.html");
    EXPECT_EQ(request.defaultExtension, "html");
    EXPECT_EQ(request.filter, LoadLanguageString(63211));
    EXPECT_TRUE(request.pathMustExist);
    EXPECT_EQ(requests[1].fileName, "/ohjelma/v261220.html");
    // The chosen path has a dot only in its folder, so the file name counts as having no extension
    // and gets ".html".
    EXPECT_EQ(dialog->GetDlgItemText(Dlg::RESULT_FILE_ID), "/valittu.b/tulos.html");
    EXPECT_EQ(dialog->GetDlgItemText(Dlg::SPLIT_FILE_ID), "/ohjelma/v261220.html")
        << "cancel changes nothing";
}

TEST_F(TuloksetDlgTest, WithoutAFrameNothingIsReadOrWritten)
{
    // HTML is stored in an INI that the dialog is not given. Text being ticked below shows that it
    // was not read.
    ini.WriteString(CResultsDlgSettings::SECTION, "FileType", "1");
    // The null INI pointer is allowed: the dialog opens with its defaults, leaves the file name
    // empty and still closes with OK.
    Dlg dialog(nullptr, "");
    dialog.show();
    EXPECT_TRUE(dialog.IsDlgButtonChecked(Dlg::TEXT_TYPE_ID));
    EXPECT_EQ(dialog.GetDlgItemText(Dlg::RESULT_FILE_ID), "");
    Click(dialog, IDOK);
    EXPECT_EQ(dialog.result(), IDOK);
    // The fallback comes back, so OK wrote no choice into the fixture's INI either.
    EXPECT_EQ(ini.GetString(CResultsDlgSettings::SECTION, "NormalResults", "unwritten"), "unwritten");
}

} // namespace
