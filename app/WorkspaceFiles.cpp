/*
 * Moves workspaces between files and the main frame. OpenFile checks the path, Load retires the
 * old rows, and ReadFile hands the stream to the reader for its kind, which fills the frame's
 * tables through the host methods at the end. Reading handles pending events as the progress
 * moves, so m_opening holds back automatic saves and m_deferPaneTexts collects status texts until
 * then. Saving formats a snapshot of the same tables, either at once in Save or through
 * m_autoSaver, whose result comes back to the frame as a queued call.
 */
#include "app/WorkspaceFiles.h"

#include "app/GridWindowPause.h"
#include "app/MainFrame.h"
#include "competition/BPreinputTree.h"
#include "competition/CardOwnersQuery.h"
#include "competition/CompetitorResolver.h"
#include "competition/IofXmlParsing.h"
#include "competition/MainGrid.h"
#include "competition/ReadingLogReplay.h"
#include "competition/StationCsvImport.h"
#include "competition/WorkspaceReader.h"
#include "competition/WorkspaceWriter.h"
#include "competition/WorkspaceTextIds.h"
#include "kit/supergrid/SuperGridView.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Prompts.h"
#include "platform/Sleep.h"
#include "platform/TextConversion.h"
#include "platform/WaitCursor.h"
#include "register/DatabaseHandler.h"
#include "resources/CommandIds.h"
#include "resources/FrameTextIds.h"
#include "texts/LanguageString.h"
#include "texts/TextFields.h"
#include "ui/ProgressDlg.h"

#include <QDateTime>
#include <QDir>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

namespace {

constexpr int TAG_READER_DEVICE = 2;
constexpr int REGISTER_ROWS_PER_STEP = 100;
// Shortest time between two moves of the progress dialog, which allows at most 25 moves a second
// however fast lines are read.
constexpr int PROGRESS_MOVE_MS = 40;
const char *const UNUSED = "-1";
const int BUTTONS_OF_A_NEW_WORKSPACE[] = {command::SaveWorkspace, command::MakeResults, command::CourseOrder,
                                          command::SortCompetitors};

// A last line without a line break still counts: "a\nb" and "a\nb\n" both give 2, and an empty
// file gives 0. The stream is left at its end, so callers open the file again to read it.
int CountLines(std::istream &stream)
{
    int lines = 0;
    std::string line;
    while (std::getline(stream, line))
        ++lines;
    return lines;
}

// "%s/logfiles/temp_%04d%02d%02d_%02d%02d%02d.dat" of the program folder and the moment.
std::string TemporaryWorkspacePath(const std::string &programFolder, const QDateTime &now)
{
    char name[64];
    // Zero padding keeps the name at a fixed length and makes names sort by time: 9:05:02 becomes
    // 090502.
    std::snprintf(name, sizeof name, "temp_%04d%02d%02d_%02d%02d%02d.dat", now.date().year(),
                  now.date().month(), now.date().day(), now.time().hour(), now.time().minute(),
                  now.time().second());
    return programFolder + "/logfiles/" + name;
}

} // namespace

CWorkspaceFiles::CWorkspaceFiles(CMainFrame &frame)
    : m_frame(frame), m_autoSaver(WriteWorkspace, [this](const std::string &path, bool saved) {
          // The queued call runs OnAutoSaveDone from the frame's event loop, where it may touch
          // panes and show a message box. Path and result are captured by value because the
          // callback has returned by then.
          QMetaObject::invokeMethod(
              &m_frame, [this, path, saved] { OnAutoSaveDone(path, saved); }, Qt::QueuedConnection);
      })
{
}

// ---- Opening ----

std::string CWorkspaceFiles::KindOf(const std::string &path)
{
    // Without this test the subtraction below would wrap round for a shorter path and substr would
    // throw.
    if (path.size() < 4)
        return "";
    std::string kind = path.substr(path.size() - 4);
    // "RACE.DAT" gives ".dat", while "page.html" gives "html", which is not in the list and so
    // becomes "". The unsigned char parameter keeps bytes above 127 valid for tolower.
    std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return std::tolower(c); });
    const char *const known[] = {".dat", ".log", ".xml", ".csv"};
    return std::find(std::begin(known), std::end(known), kind) != std::end(known) ? kind : "";
}

bool CWorkspaceFiles::CanRead(const std::string &path) const
{
    // A folder opens as a stream on Linux but reads as nothing.
    std::error_code error;
    // The error_code overload does not throw; when the path cannot be examined it gives false, and
    // opening the stream decides.
    return !std::filesystem::is_directory(path, error) && std::ifstream(path, std::ios::binary).is_open();
}

void CWorkspaceFiles::OpenFile(const std::string &path)
{
    std::string chosen = path;
    // An empty path means the user is to choose; cancelling returns before anything has changed.
    if (chosen.empty()) {
        FileDialogRequest request;
        request.open = true;
        request.filter = LoadLanguageString(text_id::OpenFileFilter);
        request.owner = &m_frame;
        const std::optional<std::string> picked = ShowFileDialog(request);
        if (!picked)
            return;
        chosen = *picked;
    }
    const WaitCursor waitCursor;
    const std::string kind = KindOf(chosen);
    // This must come before Load, which clears the rows before it reads.
    if (kind.empty() || !CanRead(chosen))
        return;
    // From here the tables are only partly filled while events are still handled, so
    // AutoSaveWorkspace just notes the request in m_autoSaveWaiting.
    m_opening = true;
    Load(chosen, kind);
    if (!m_frame.m_recentFiles.AddPath(chosen))
        m_frame.ReportSettingsNotSaved();
    m_frame.ApplyLanguageToMenus();
    if (m_frame.m_device == TAG_READER_DEVICE) {
        m_frame.EnableRecorderButtons(false);
        // Posts until the message is accepted, giving up the time slice between attempts.
        while (!PostMessage(&m_frame, WM_START_TAG_READER))
            Sleep(0);
    }
    m_opening = false;
    // One save stands for all requests made during the opening. m_opening must already be false
    // here, or the call would only set the waiting flag again.
    if (m_autoSaveWaiting) {
        m_autoSaveWaiting = false;
        AutoSaveWorkspace();
    }
}

void CWorkspaceFiles::Load(const std::string &path, const std::string &kind)
{
    const CGridWindowPause pause(Grid(),
                                 dynamic_cast<CSuperGridView *>(m_frame.GetDlgItem(CMainFrame::GRID_ID)));
    // A log is replayed with the pre-entered persons kept; the other kinds start with an empty
    // tree.
    if (kind != ".log")
        m_frame.m_preEnteredTree->DeleteAll();
    ClearRowsAndStartTimes();
    // Set after the clearing and reset only after EndProgressSteps, so texts set during the read
    // wait for a progress move.
    m_deferPaneTexts = true;
    ReadFile(path, kind);
    EndProgressSteps();
    m_deferPaneTexts = false;
    // Shows what is left when the last progress move came before the last text, or when there was
    // no dialog to move.
    ShowPendingPaneTexts();
    QDir::setCurrent(PathToQString(m_frame.m_programFolder));
    m_frame.EndReading();
}

void CWorkspaceFiles::ClearRowsAndStartTimes()
{
    Grid().ResetEditState();
    if (Grid().GetRootCount() == 0)
        return;
    // Rows and persons are moved out together instead of destroyed here, which postpones the cost
    // of freeing them until the progress window is up. The exchange leaves the frame with an empty
    // person map.
    m_retired.Retire(Grid().TakeAllRows(), std::exchange(m_frame.m_competitorPersons, {}));
    m_frame.m_competitorCount = 0;
    m_frame.UpdateCompetitorCount();
    m_frame.m_cardStartTimes.clear();
}

void CWorkspaceFiles::ReadFile(const std::string &path, const std::string &kind)
{
    if (kind == ".xml" || kind == ".csv") {
        if (kind == ".xml") {
            // This branch does not pass through ShowLoadingProgress, so the old rows are freed
            // here before the new ones are built.
            m_retired.FreeAll();
            OpenXmlWorkspace(path);
        } else {
            ImportStationCsv(path);
        }
        // With no workspace path, Save asks for a name instead of writing workspace text over the
        // imported file, and automatic saves go to the temporary path.
        m_frame.m_workspacePath.clear();
        m_frame.SetTitleFile(path);
        return;
    }
    int lineCount = 0;
    std::vector<std::string> cards;
    {
        // First pass: the line count becomes the progress range, and for a log the card numbers
        // are gathered too, since the replay wants them before its first line. The block closes
        // this stream before the second pass opens its own.
        std::ifstream counting(path, std::ios::binary);
        if (kind == ".log")
            cards = CReadingLogReplay::CollectCardNumbers(counting, lineCount);
        else
            lineCount = CountLines(counting);
    }
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return;
    ShowLoadingProgress(lineCount);
    if (kind == ".log") {
        ReplayReadingLog(file, cards);
        m_frame.m_workspacePath.clear();
        m_frame.SetTitleFile(m_frame.m_temporaryWorkspacePath);
    } else {
        ReadWorkspace(file);
        m_frame.m_workspacePath = path;
        m_frame.SetTitleFile(path);
    }
}

void CWorkspaceFiles::ShowLoadingProgress(int lineCount)
{
    m_frame.ShowProgressDialog(WorkspaceText::LoadingWorkspace);
    SetProgressRange(lineCount);
    m_frame.m_progressDialog->SetPos(0);
    m_pendingProgressSteps = 0;
    // An invalid timer makes the first StepProgress move the dialog at once.
    m_sinceProgressMoved.invalidate();
    FreeRetiredBetweenPumps();
}

// Before the new rows are read, so they reuse the memory; the pending events are handled after
// each quarter, so the progress window paints and the window stays responsive.
void CWorkspaceFiles::FreeRetiredBetweenPumps()
{
    constexpr int QUARTERS = 4;
    // The dialog is tested again in each round because PumpMessages runs other handlers in
    // between.
    for (int quarter = 1; quarter <= QUARTERS && m_retired.Waiting() > 0 && m_frame.m_progressDialog;
         ++quarter) {
        // The shares are 0.25, 0.5, 0.75 and 1. Without the cast, integer division would give 0
        // until the last round.
        m_retired.FreeUpTo(static_cast<double>(quarter) / QUARTERS);
        m_frame.m_progressDialog->PumpMessages();
    }
}

void CWorkspaceFiles::ReadWorkspace(std::istream &stream)
{
    CWorkspaceReader reader(*this);
    reader.Read(stream);
    // Skipped records do not undo the load: the rest stays in the tables and the user is told the
    // number.
    if (reader.SkippedRecords() == 0)
        return;
    // The language text is outside input: its "%d" is replaced, it is never a printf format.
    std::string text = LoadLanguageString(WorkspaceText::RecordsSkipped);
    if (const size_t placeholder = text.find("%d"); placeholder != std::string::npos)
        text.replace(placeholder, 2, std::to_string(reader.SkippedRecords()));
    ShowMessageBox(text, MB_OK | MB_ICONWARNING, {}, &m_frame);
}

void CWorkspaceFiles::OpenXmlWorkspace(const std::string &path)
{
    const WaitCursor waitCursor;
    CIofXmlParsing parser;
    parser.LoadWorkspaceXml(path, *this);
}

void CWorkspaceFiles::ImportStationCsv(const std::string &path)
{
    std::ifstream counting(path, std::ios::binary);
    if (!counting)
        return;
    const int lineCount = CountLines(counting);
    ShowLoadingProgress(lineCount);
    std::ifstream file(path, std::ios::binary);
    // The parsed lines must be in the frame before ProcessBatchLines, which is given only the
    // caption.
    m_frame.m_batchLines = CStationCsvImport(*this).ReadBatchLines(file, LocalNow());
    m_frame.ProcessBatchLines(LoadLanguageString(WorkspaceText::ReadingStationCsv));
}

void CWorkspaceFiles::ReplayReadingLog(std::istream &stream, const std::vector<std::string> &cards)
{
    m_frame.CardIntake().Register().BeginCard();
    CReadingLogReplay(*this).Replay(stream, cards);
}

// ---- Saving ----

WorkspaceSaveJob CWorkspaceFiles::Job(const std::string &path)
{
    // The snapshot is taken on the calling thread, so the worker can write it while the tables go
    // on changing. Save and AutoSaveWorkspace both build theirs here.
    return {path, WorkspaceSnapshot::Take(
                      Grid(), m_frame.m_cardStartTimes, *m_frame.m_preEnteredTree,
                      [this](const std::string &key) { return m_frame.FindCompetitorPerson(key); })};
}

std::optional<std::string> CWorkspaceFiles::Save(const std::string &path)
{
    const WaitCursor waitCursor;
    // Lets a running automatic save finish first, so that it cannot write the same file at the
    // same time or put an older snapshot over this one.
    WaitForAutoSaves();
    std::string text = CWorkspaceWriter::FormatWorkspace(Job(path).snapshot);
    // Zero means written. The text is returned so the frame can be given exactly what is in the
    // file.
    if (WriteWorkspaceText(path, text) == 0) {
        ClearAutoSaveFailure();
        return text;
    }
    ShowMessageBox(LoadLanguageString(WorkspaceText::SaveFailed) + "\n" + path, MB_OK | MB_ICONERROR, {},
                   &m_frame);
    return std::nullopt;
}

// Shared end of both save commands, reached only after Save has returned a text.
void CWorkspaceFiles::Saved(const std::string &path, std::string writtenText)
{
    m_frame.MarkWorkspaceSaved(std::move(writtenText));
    if (!m_frame.m_recentFiles.AddPath(path))
        m_frame.ReportSettingsNotSaved();
    m_frame.ApplyLanguageToMenus();
}

void CWorkspaceFiles::SaveWorkspace()
{
    // The path is empty after a new workspace and after opening a log, XML or CSV file.
    if (m_frame.m_workspacePath.empty()) {
        SaveWorkspaceAs();
        return;
    }
    if (std::optional<std::string> written = Save(m_frame.m_workspacePath))
        Saved(m_frame.m_workspacePath, std::move(*written));
}

std::string CWorkspaceFiles::DatPath(const std::string &chosen)
{
    const size_t slash = chosen.rfind('/');
    const size_t dot = chosen.rfind('.');
    // A dot counts only after the last slash. "/x.y/run" has its dot at 2 and its slash at 4, so
    // it becomes "/x.y/run.dat"; "/x/run.xml" becomes "/x/run.dat".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? chosen.substr(0, dot) : chosen) + ".dat";
}

bool CWorkspaceFiles::SaveWorkspaceAs()
{
    FileDialogRequest request;
    request.open = false;
    request.filter = LoadLanguageString(text_id::SaveWorkspaceFilter);
    request.owner = &m_frame;
    const std::optional<std::string> picked = ShowFileDialog(request);
    if (!picked)
        return false;
    const std::string path = DatPath(*picked);
    std::optional<std::string> written = Save(path);
    if (!written)
        return false;
    // Path and title change only after a successful write, so a cancelled or failed Save As keeps
    // the earlier target.
    m_frame.m_workspacePath = path;
    m_frame.SetTitleFile(path);
    Saved(path, std::move(*written));
    return true;
}

void CWorkspaceFiles::AutoSaveWorkspace()
{
    if (m_opening) {
        m_autoSaveWaiting = true;
        return;
    }
    // A workspace without a file of its own is saved under the temporary path, which leaves
    // m_workspacePath empty.
    const std::string &target =
        m_frame.m_workspacePath.empty() ? m_frame.m_temporaryWorkspacePath : m_frame.m_workspacePath;
    m_autoSaver.Start(Job(target));
}

void CWorkspaceFiles::WaitForAutoSaves()
{
    m_autoSaver.WaitUntilIdle();
}

void CWorkspaceFiles::OnAutoSaveDone(const std::string &path, bool saved)
{
    if (saved) {
        ClearAutoSaveFailure();
        return;
    }
    // A non-empty text means the failure has already been reported; further ones stay silent until
    // a save succeeds.
    if (!m_autoSaveFailure.empty())
        return;
    const std::string text = LoadLanguageString(WorkspaceText::AutoSaveFailed);
    // Set before the message box opens, because its event loop can deliver the next failed save,
    // which would otherwise open a second box.
    m_autoSaveFailure = text + " " + path;
    m_frame.SetPaneText(CMainFrame::ID_MESSAGE_PANE, m_autoSaveFailure);
    ShowMessageBox(text + "\n" + path, MB_OK | MB_ICONERROR, {}, &m_frame);
}

void CWorkspaceFiles::ClearAutoSaveFailure()
{
    // The idle message is restored only if a failure was being shown, so ordinary saves leave the
    // pane alone.
    if (m_autoSaveFailure.empty())
        return;
    m_autoSaveFailure.clear();
    m_frame.OnSetMessageString(command::IdleMessage);
}

// ---- New workspace ----

bool CWorkspaceFiles::AskToSaveBeforeNew()
{
    // True means the workspace may be dropped. Answering no to the second question discards the
    // changes, while a cancelled or failed save gives false and keeps everything.
    if (!m_frame.HasWorkspaceContent())
        return true;
    if (ShowMessageBox(LoadLanguageString(WorkspaceText::NewWorkspaceQuestion), MB_YESNO | MB_ICONQUESTION,
                       {}, &m_frame) != IDYES)
        return false;
    if (m_frame.IsWorkspaceSaved())
        return true;
    if (ShowMessageBox(LoadLanguageString(WorkspaceText::SaveChangesQuestion), MB_YESNO | MB_ICONQUESTION, {},
                       &m_frame) != IDYES)
        return true;
    return SaveWorkspaceAs();
}

void CWorkspaceFiles::OnNewWorkspace()
{
    const WaitCursor waitCursor;
    if (!AskToSaveBeforeNew())
        return;
    Grid().ResetEditState();
    Grid().DeleteAllRows();
    m_frame.m_competitorPersons.clear();
    m_frame.m_competitorCount = 0;
    m_frame.m_cardStartTimes.clear();
    m_frame.m_preEnteredTree->DeleteAll();
    m_frame.m_resultsHtmlPath.clear();
    m_frame.m_resultsTextPath.clear();
    m_frame.m_splitTimesHtmlPath.clear();
    m_frame.m_splitTimesTextPath.clear();
    m_frame.UpdatePreviewButton();
    for (const int commandId : BUTTONS_OF_A_NEW_WORKSPACE)
        m_frame.EnableToolbarButton(commandId, false);
    // A fresh name keeps automatic saves of the new workspace from going to the previous one's
    // temporary file.
    m_frame.m_temporaryWorkspacePath = TemporaryWorkspacePath(m_frame.m_programFolder, LocalNow());
    m_frame.m_workspacePath.clear();
    m_frame.SetTitleFile(m_frame.m_temporaryWorkspacePath);
    m_frame.UpdateCompetitorCount();
}

// ---- What the readers fill ----

CMainGrid &CWorkspaceFiles::Grid()
{
    return *m_frame.m_mainGrid;
}

std::map<int, std::string> &CWorkspaceFiles::CardStartTimes()
{
    return m_frame.m_cardStartTimes;
}

CBPreinputTree &CWorkspaceFiles::PreEnteredPersons()
{
    return *m_frame.m_preEnteredTree;
}

CompetitorPersonMap &CWorkspaceFiles::CompetitorPersons()
{
    return m_frame.m_competitorPersons;
}

void CWorkspaceFiles::MarkCardInUse(const std::string &card)
{
    m_frame.m_cardNumbersInUse[TextToInt(card)] = true;
}

CBPersonTree *CWorkspaceFiles::PersonCacheTree(const std::string &name)
{
    return m_frame.m_personCache.FindTree(name);
}

void CWorkspaceFiles::ResolveCompetitor(const std::string &name, const std::string &club,
                                        const std::string &card, bool loanCard,
                                        const std::vector<CPunchInfo> &punches, CPerson &person,
                                        std::vector<CPerson> &persons, CBPersonTree *tree)
{
    CardRegister &cardRegister = m_frame.CardIntake().Register();
    // With a tree the persons come from it and no database handler is passed; without one the
    // register's handler is used, and checked afterwards.
    CCompetitorResolver::ResolveCompetitor(tree != nullptr ? nullptr : cardRegister.Handler(), name, club,
                                           card, loanCard, punches, person, persons, tree);
    if (tree == nullptr)
        cardRegister.CheckHandler();
}

void CWorkspaceFiles::LoadRegisterPersons(CBPersonTree &tree)
{
    CDatabaseHandler handler;
    // Without a connection the tree stays as the caller passed it.
    if (!handler.IsConnected())
        return;
    handler.EnableProgress(REGISTER_ROWS_PER_STEP);
    handler.SearchPersonsToTree(tree, UNUSED, UNUSED, UNUSED, UNUSED, UNUSED, UNUSED, UNUSED, UNUSED, UNUSED,
                                UNUSED);
}

void CWorkspaceFiles::LoadRegisterPersonsNamed(const std::vector<std::string> &names, CBPersonTree &tree)
{
    CDatabaseHandler handler;
    handler.EnableProgress(REGISTER_ROWS_PER_STEP);
    QueryPersonsByNames(handler, names, tree);
}

void CWorkspaceFiles::StepProgress()
{
    if (!m_frame.m_progressDialog)
        return;
    ++m_pendingProgressSteps;
    // Steps add up between moves. With steps at 0, 10, 20 and 45 ms, the first moves by 1 and
    // starts the timer, the next two only count, and the last moves by 3.
    if (m_sinceProgressMoved.isValid() && m_sinceProgressMoved.elapsed() < PROGRESS_MOVE_MS)
        return;
    MoveProgress();
}

void CWorkspaceFiles::MoveProgress()
{
    // Callers make sure the dialog exists. Pane texts go first, so they are in place when the
    // dialog moves and events are handled.
    ShowPendingPaneTexts();
    m_frame.m_progressDialog->OffsetPos(m_pendingProgressSteps);
    m_pendingProgressSteps = 0;
    // Restarted after the move, so the time the move itself took does not shorten the next
    // interval.
    m_sinceProgressMoved.start();
}

void CWorkspaceFiles::EndProgressSteps()
{
    // Done even without a dialog, as FreeRetiredBetweenPumps frees nothing in that case.
    m_retired.FreeAll();
    if (m_frame.m_progressDialog && m_pendingProgressSteps > 0)
        MoveProgress();
}

void CWorkspaceFiles::SetProgressRange(int upper)
{
    if (!m_frame.m_progressDialog)
        return;
    m_frame.m_progressDialog->SetRange(0, upper);
    m_frame.m_progressDialog->SetStep(1);
}

void CWorkspaceFiles::SetPaneText(int paneId, const std::string &text)
{
    if (m_deferPaneTexts)
        m_pendingPaneTexts[paneId] = text;
    else
        m_frame.SetPaneText(paneId, text);
}

bool CWorkspaceFiles::DeferCompetitorCount()
{
    if (m_deferPaneTexts)
        m_competitorCountPending = true;
    // True tells the caller to leave the pane alone, since ShowPendingPaneTexts will write the
    // count.
    return m_deferPaneTexts;
}

void CWorkspaceFiles::ShowPendingPaneTexts()
{
    for (const auto &[paneId, text] : m_pendingPaneTexts)
        m_frame.SetPaneText(paneId, text);
    m_pendingPaneTexts.clear();
    if (m_competitorCountPending) {
        // Cleared before the call, so a request made during it is not lost.
        m_competitorCountPending = false;
        m_frame.ShowCompetitorCount();
    }
}

bool CWorkspaceFiles::AskPreEntryLog()
{
    // The question halts the read, so the panes are brought up to date before it appears.
    ShowPendingPaneTexts();
    return ShowMessageBox(LoadLanguageString(WorkspaceText::IsPreEntryLog), MB_YESNO | MB_ICONQUESTION, {},
                          &m_frame) == IDYES;
}

int CWorkspaceFiles::QueryPersonsByCards(const std::vector<std::string> &cards, std::vector<CPerson> &owners)
{
    CDatabaseHandler handler;
    handler.EnableProgress(1);
    return QueryCardOwners(handler, cards, owners);
}

void CWorkspaceFiles::ClearWorkspace()
{
    // Unlike Load for a log, this also drops the pre-entered persons.
    m_frame.m_preEnteredTree->DeleteAll();
    ClearRowsAndStartTimes();
}

void CWorkspaceFiles::AddPreEnteredFinisher(CBEnnakkoonSyotettyjenSolmu &node,
                                            const std::vector<CPunchInfo> &punches, const std::string &line,
                                            const std::string &card, const std::string &courseKey,
                                            int readingTime, int finishTime, const std::string &readingClock,
                                            const std::string &key, const std::vector<CPerson> &persons,
                                            int offset)
{
    m_frame.CardIntake().AddPreEnteredFinisher(node, punches, line, card, courseKey, readingTime, finishTime,
                                               readingClock, key, persons, offset);
}

void CWorkspaceFiles::PostLowBatteryCodes(const std::string &codes)
{
    // Each attempt makes its own copy of the text, because the pointer is handed over with the
    // call.
    while (!PostMessage(&m_frame, WM_LOW_BATTERY_CODES, std::make_unique<std::string>(codes)))
        Sleep(0);
}
