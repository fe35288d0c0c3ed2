#pragma once

#include "competition/LogReplayHost.h"
#include "competition/RetiredWorkspace.h"
#include "competition/WorkspaceAutoSaver.h"

#include <QElapsedTimer>

#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CMainFrame;

// The main window's files: opening a workspace, log, IOF XML or station CSV file by its ending,
// Save, Save As, the automatic save and the new workspace. It files into the frame's store and
// tables; a file that cannot be read, or is of no known type, leaves the workspace as it was.
class CWorkspaceFiles : public CLogReplayHost
{
public:
    explicit CWorkspaceFiles(CMainFrame &frame);

    void OpenFile(const std::string &path);
    void ReadWorkspace(std::istream &stream);
    void OpenXmlWorkspace(const std::string &path);
    void ImportStationCsv(const std::string &path);
    void ReplayReadingLog(std::istream &stream, const std::vector<std::string> &cards);
    void SaveWorkspace();
    // False when the user cancelled or the file could not be written.
    bool SaveWorkspaceAs();
    // Starts a save of a snapshot on the worker and returns; while a file is being opened the save
    // waits for its end.
    void AutoSaveWorkspace();
    void OnNewWorkspace();
    void WaitForAutoSaves();
    // The first failed automatic save is shown once and stays named in the message pane until a
    // save works again.
    void OnAutoSaveDone(const std::string &path, bool saved);
    // The message pane's text while automatic saves fail, else "".
    const std::string &AutoSaveFailure() const { return m_autoSaveFailure; }

    // The chosen save path with its extension, if any, replaced by ".dat".
    static std::string DatPath(const std::string &chosen);
    // ".dat", ".log", ".xml" or ".csv" in lower case, "" for any other ending.
    static std::string KindOf(const std::string &path);

    // Advances the shared progress dialog one step (its step is 1); the dialog is moved, and the
    // pending events handled, at most every few hundredths of a second.
    void StepProgress() override;

    // True while a file is read: the competitor count pane is then written when the progress
    // moves, with the readers' pane texts.
    bool DeferCompetitorCount();

    // The store and tables the readers fill.
    CMainGrid &Grid() override;
    std::map<int, std::string> &CardStartTimes() override;
    CBPreinputTree &PreEnteredPersons() override;
    CompetitorPersonMap &CompetitorPersons() override;
    void MarkCardInUse(const std::string &card) override;
    CBPersonTree *PersonCacheTree(const std::string &name) override;
    void ResolveCompetitor(const std::string &name, const std::string &club, const std::string &card,
                           bool loanCard, const std::vector<CPunchInfo> &punches, CPerson &person,
                           std::vector<CPerson> &persons, CBPersonTree *tree) override;
    void LoadRegisterPersons(CBPersonTree &tree) override;
    void LoadRegisterPersonsNamed(const std::vector<std::string> &names, CBPersonTree &tree) override;
    void SetProgressRange(int upper) override;
    void SetPaneText(int paneId, const std::string &text) override;
    bool AskPreEntryLog() override;
    int QueryPersonsByCards(const std::vector<std::string> &cards, std::vector<CPerson> &owners) override;
    void ClearWorkspace() override;
    void AddPreEnteredFinisher(CBEnnakkoonSyotettyjenSolmu &node, const std::vector<CPunchInfo> &punches,
                               const std::string &line, const std::string &card, const std::string &courseKey,
                               int readingTime, int finishTime, const std::string &readingClock,
                               const std::string &key, const std::vector<CPerson> &persons,
                               int offset) override;
    void PostLowBatteryCodes(const std::string &codes) override;

private:
    // Clears the workspace as the kind wants, reads the file and ends the reading.
    void Load(const std::string &path, const std::string &kind);
    void ReadFile(const std::string &path, const std::string &kind);
    void ClearRowsAndStartTimes();
    void ShowLoadingProgress(int lineCount);
    void FreeRetiredBetweenPumps();
    // Moves the progress by the steps taken since it last moved, handling the pending events.
    void MoveProgress();
    // At the end of a read: frees what is left of the replaced workspace and shows the last steps.
    void EndProgressSteps();
    bool CanRead(const std::string &path) const;
    WorkspaceSaveJob Job(const std::string &path);
    // Writes synchronously and gives the text written; a failure is reported and leaves the
    // workspace unsaved.
    std::optional<std::string> Save(const std::string &path);
    void Saved(const std::string &path, std::string writtenText);
    bool AskToSaveBeforeNew();
    // While a file is read, the status panes take the readers' last texts when the progress moves.
    void ShowPendingPaneTexts();
    void ClearAutoSaveFailure();

    CMainFrame &m_frame;
    CWorkspaceAutoSaver m_autoSaver;
    std::string m_autoSaveFailure;
    bool m_opening = false;
    bool m_autoSaveWaiting = false;
    QElapsedTimer m_sinceProgressMoved;
    int m_pendingProgressSteps = 0;
    // The rows and persons of the workspace being replaced, freed once the progress shows.
    CRetiredWorkspace m_retired;
    bool m_deferPaneTexts = false;
    std::map<int, std::string> m_pendingPaneTexts;
    bool m_competitorCountPending = false;
};
