/*
 * Writes the competition's results to files: result lists, magazine results, split times, IOF XML
 * and the OGraph applet file, and opens or prints the finished lists. The list writers share one
 * path: check the folder, collect the grid, persons and clubs into a CResultsInput, format the
 * text in memory and replace the file in one call. MakeResults turns the dialog's choices into
 * those calls and records the path of each written text or HTML list. The preview later opens
 * files by these recorded paths.
 */
#include "app/MainFrame.h"
#include "competition/BPreinputTree.h"
#include "competition/MainGrid.h"
#include "platform/FileReplacement.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"
#include "platform/TextConversion.h"
#include "platform/WaitCursor.h"
#include "reports/Export.h"
#include "reports/MagazineResultsWriter.h"
#include "reports/OGraphAppletWriter.h"
#include "reports/ResultsCsvWriter.h"
#include "reports/ResultsDlgSettings.h"
#include "reports/ResultsInput.h"
#include "reports/ResultsListWriter.h"
#include "reports/SplitTimesWriter.h"
#include "texts/LanguageString.h"
#include "ui/reports/EsikatseluDlg.h"
#include "ui/reports/TuloksetDlg.h"

#include <QFileInfo>

#include <sstream>

namespace {

constexpr int SAVE_FAILED_TEXT_ID = 63354;
constexpr int INCLUDE_STATUS_ROWS_TEXT_ID = 63416;
constexpr int OGRAPH_FILTER_TEXT_ID = 63264;
constexpr int IOF_XML_FILTER_TEXT_ID = 63269;
constexpr int SORT_BY_RESULT = 3;

std::string Delimiter(int choice)
{
    // Only choice 1 gives a comma; other values fall back to the semicolon.
    return choice == 1 ? "," : ";";
}

void ShowSaveFailed(const std::string &path, QWidget *owner)
{
    ShowMessageBox(LoadLanguageString(SAVE_FAILED_TEXT_ID) + "\n" + ToCp1252(PathToQString(path)),
                   MB_OK | MB_ICONERROR, {}, owner);
}

// A written list is recorded for the preview and printed when asked; one that could not be written
// is named in a message and neither.
void AfterListFile(bool written, const std::string &path, std::string *recordedPath, bool print,
                   QWidget *owner)
{
    if (!written) {
        ShowSaveFailed(path, owner);
        return;
    }
    // A null pointer means the list has no place in the preview, as with CSV files.
    if (recordedPath != nullptr)
        *recordedPath = path;
    if (print)
        ShellPrint(path);
}

// The path the user chose, with the extension in place of its own; nothing when cancelled.
std::optional<std::string> ChooseSavePath(int filterTextId, const std::string &extension, QWidget *owner)
{
    FileDialogRequest request;
    // Asks for a file to save, not to open, so a new name is accepted.
    request.open = false;
    request.filter = LoadLanguageString(filterTextId);
    request.owner = owner;
    const std::optional<std::string> chosen = ShowFileDialog(request);
    if (!chosen)
        return std::nullopt;
    return CResultsDlgSettings::WithExtension(*chosen, extension);
}

// A list can only be written into an existing folder; a missing one is known before the grid and
// the register are read.
bool FolderExists(const std::string &path)
{
    // The part before the last slash is checked: \"out/list.txt\" looks for \"out\", while a bare
    // \"list.txt\" looks for the current folder. An empty path is refused.
    const std::size_t slash = path.rfind('/');
    return !path.empty() &&
           QFileInfo(PathToQString(slash == std::string::npos ? "." : path.substr(0, slash))).isDir();
}

bool WriteListFile(const std::string &path, const std::ostringstream &text)
{
    // The whole text is ready before the file is touched, so formatting never leaves a
    // half-written list.
    return ReplaceFileContents(path, text.str());
}

} // namespace

// Collects what the writers need at the time of the call. The options come from the frame's
// members, so these must be set beforehand, and without a grid no rows are read.
CResultsInput CMainFrame::ResultsInput(bool withRegisterClubs)
{
    CResultsInput input;
    input.options = {m_courseLinks != 0, m_clubInResults != 0, m_longClubNames != 0};
    if (m_mainGrid) {
        // Persons are looked up by row key through the frame, so the input sees the punches and
        // data held for the competitors.
        input.ReadGrid(
            *m_mainGrid,
            [this](const std::string &key) -> const CPerson * { return FindCompetitorPerson(key); },
            m_preEnteredTree.get());
    }
    // The clubs need a read of the register, so callers that do not use them, such as the split
    // times, pass false.
    if (withRegisterClubs)
        input.LoadRegisterClubs();
    return input;
}

bool CMainFrame::WriteResultsList(const std::string &path, const std::string &caption, int fileType,
                                  bool firstNameFirst)
{
    if (!FolderExists(path))
        return false;
    // The input must outlive the writer built from it below, so it is held in a local.
    const CResultsInput input = ResultsInput(true);
    std::ostringstream text;
    // File type 1 gives HTML and other values plain text; MakeResults sends CSV to WriteResultsCsv
    // instead.
    CResultsListWriter(input, firstNameFirst)
        .Write(text, caption, fileType == 1 ? ReportFormat::Html : ReportFormat::Text);
    return WriteListFile(path, text);
}

bool CMainFrame::WriteResultsCsv(const std::string &path, const std::string &caption,
                                 const std::string &delimiter, bool firstNameFirst)
{
    if (!FolderExists(path))
        return false;
    const CResultsInput input = ResultsInput(true);
    std::ostringstream text;
    CResultsCsvWriter(input, firstNameFirst).Write(text, caption, delimiter);
    return WriteListFile(path, text);
}

bool CMainFrame::WriteMagazineResults(const std::string &path, const std::string &caption,
                                      bool firstNameFirst, bool includeStatusRows, int rowCount)
{
    if (!FolderExists(path))
        return false;
    const CResultsInput input = ResultsInput(true);
    std::ostringstream text;
    CMagazineResultsWriter(input, firstNameFirst, includeStatusRows, rowCount).Write(text, caption);
    return WriteListFile(path, text);
}

bool CMainFrame::WriteSplitTimes(const std::string &path, const std::string &caption, int fileType,
                                 const std::string &delimiter, bool firstNameFirst)
{
    WaitCursor waitCursor;
    if (!FolderExists(path))
        return false;
    // The table is indexed by file type: 0 is text, 1 HTML and 2 CSV. The range check below keeps
    // other values, such as 3 or -1, from reading outside it and gives text.
    static constexpr ReportFormat kFormats[] = {ReportFormat::Text, ReportFormat::Html, ReportFormat::Csv};
    const ReportFormat format = fileType >= 0 && fileType <= 2 ? kFormats[fileType] : ReportFormat::Text;
    const CResultsInput input = ResultsInput(false);
    std::ostringstream text;
    CSplitTimesWriter(input, firstNameFirst).Write(text, caption, format, delimiter);
    return WriteListFile(path, text);
}

void CMainFrame::OnMakeResults()
{
    CTuloksetDlg dialog(&m_settings, m_programFolder, this);
    if (dialog.DoModal() == IDOK)
        MakeResults(dialog.Values(), dialog.IsPrintRequested());
    // Runs after a cancel as well, so the button follows the recorded paths in either case.
    UpdatePreviewButton();
}

void CMainFrame::MakeResults(const CResultsDlgSettings &choices, bool printRequested)
{
    WaitCursor waitCursor;
    // These members are set before a list is written because ResultsInput reads them; set later,
    // the lists would follow the previous choices.
    m_courseLinks = choices.linksBeginningOfCourses;
    m_clubInResults = choices.clubInResults;
    m_longClubNames = choices.longClubNames;
    const bool firstNameFirst = choices.firstnameBeforeLastname != 0;
    // Normal lists and split times are printed only as text files. The magazine branch has no file
    // type and follows the print request directly.
    const bool printText = printRequested && choices.fileType == 0;
    const std::string &resultFile = choices.resultFile;
    // Magazine results take the place of the normal results when both are chosen, while split
    // times are written in addition to either.
    if (choices.magazineResults != 0) {
        // The question comes before the writing because the answer decides which rows the writer
        // includes.
        const bool includeStatusRows = ShowMessageBox(LoadLanguageString(INCLUDE_STATUS_ROWS_TEXT_ID),
                                                      MB_YESNO | MB_ICONQUESTION, {}, this) == IDYES;
        const bool written = WriteMagazineResults(resultFile, choices.resultCaption, firstNameFirst,
                                                  includeStatusRows, choices.newspaperResultsAmount);
        AfterListFile(written, resultFile, &m_resultsTextPath, printRequested, this);
    } else if (choices.normalResults != 0 && choices.fileType == 2) {
        const bool written = WriteResultsCsv(resultFile, choices.resultCaption,
                                             Delimiter(choices.csvDelimiter), firstNameFirst);
        // A CSV file is neither recorded for the preview nor printed; only a failure is reported.
        AfterListFile(written, resultFile, nullptr, false, this);
    } else if (choices.normalResults != 0) {
        const bool written =
            WriteResultsList(resultFile, choices.resultCaption, choices.fileType, firstNameFirst);
        // Text and HTML lists have separate paths, so writing one keeps the other available for
        // preview.
        AfterListFile(written, resultFile, choices.fileType == 0 ? &m_resultsTextPath : &m_resultsHtmlPath,
                      printText, this);
    }
    if (choices.splittimeResults != 0) {
        const std::string &splitFile = choices.splittimeFile;
        // The chosen delimiter counts only for CSV; the other formats get the semicolon as a fixed
        // value.
        const std::string delimiter = choices.fileType == 2 ? Delimiter(choices.csvDelimiter) : ";";
        // File type 0 records the text path and 1 the HTML path; for others the null pointer keeps
        // the file out of the preview.
        std::string *recordedPath = choices.fileType == 0   ? &m_splitTimesTextPath
                                    : choices.fileType == 1 ? &m_splitTimesHtmlPath
                                                            : nullptr;
        const bool written =
            WriteSplitTimes(splitFile, choices.splittimeCaption, choices.fileType, delimiter, firstNameFirst);
        AfterListFile(written, splitFile, recordedPath, printText, this);
    }
}

void CMainFrame::OnPreviewResults()
{
    // The paths go in with the results before the split times, and HTML before text within each.
    CEsikatseluDlg dialog({m_resultsHtmlPath, m_resultsTextPath, m_splitTimesHtmlPath, m_splitTimesTextPath},
                          this);
    if (dialog.DoModal() != IDOK)
        return;
    // Each tick is paired with the path it stands for, and the order here is the order of opening.
    // The pairs hold pointers to the frame's own strings, so nothing is copied.
    const std::pair<int, const std::string *> choices[] = {{dialog.m_resultsHtml, &m_resultsHtmlPath},
                                                           {dialog.m_splitTimesHtml, &m_splitTimesHtmlPath},
                                                           {dialog.m_resultsText, &m_resultsTextPath},
                                                           {dialog.m_splitTimesText, &m_splitTimesTextPath}};
    for (const auto &[ticked, path] : choices)
        if (ticked != 0)
            ShellOpen(*path);
}

void CMainFrame::ExportIofXml()
{
    // A cancelled dialog gives no path, and nothing is written.
    if (const std::optional<std::string> path = ChooseSavePath(IOF_XML_FILTER_TEXT_ID, ".xml", this))
        WriteIofXml(*path);
}

bool CMainFrame::WriteIofXml(const std::string &path)
{
    // The exporter works on the live grid and looks persons up by key through the frame, so it is
    // built and used within this call.
    CExport exporter(
        m_mainGrid, [this](const std::string &key) { return FindCompetitorPerson(key); },
        m_preEnteredTree.get(), CExport::Texts::Current());
    if (ReplaceFileContents(path, exporter.ResultListDocument()))
        return true;
    // The failure is shown here, so a caller need not report the false result again.
    ShowSaveFailed(path, this);
    return false;
}

void CMainFrame::WriteOGraphAppletFile()
{
    if (const std::optional<std::string> path = ChooseSavePath(OGRAPH_FILTER_TEXT_ID, ".txt", this))
        WriteOGraphAppletFile(*path);
}

bool CMainFrame::WriteOGraphAppletFile(const std::string &path)
{
    // Without a grid there is nothing to format, and the result is false with no message.
    if (m_mainGrid == nullptr)
        return false;
    // Sorts the frame's own grid, not a copy, so the courses stay in this order after the export.
    // It has to come before Format, which reads the same grid.
    m_mainGrid->SortEveryCourse(SORT_BY_RESULT);
    const std::string file = COGraphAppletWriter::Format(
        *m_mainGrid, [this](const std::string &key) { return FindCompetitorPerson(key); });
    if (ReplaceFileContents(path, file))
        return true;
    ShowSaveFailed(path, this);
    return false;
}
