#pragma once

#include "app/MruHandler.h"
#include "app/WorkspaceFiles.h"
#include "competition/CardIntake.h"
#include "competition/CardIntakeHost.h"
#include "competition/CompetitionHost.h"
#include "competition/Person.h"
#include "kit/NewFrameWnd.h"
#include "preentry/PreEntryLinkHost.h"
#include "platform/Ini.h"
#include "platform/QtTranslations.h"
#include "register/PersonCache.h"
#include "register/RegisterCheckHost.h"
#include "reports/SplitReportRecord.h"
#include "reports/SplitReportWorker.h"
#include "texts/LanguageTable.h"
#include "ui/competition/RecorderSessionsHost.h"
#include "ui/preentry/PreEntryWindowHost.h"

#include <QPointer>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CBPreinputTree;
class CDatabaseMaintenance;
class CEnnakkoonSyotetytDlg;
class CIstuntoDlg;
class CKordaneHandler;
class CVqtReading;
class CKelvoraLiteView;
class CMainGrid;
class CProgressDlg;
class CResultsDlgSettings;
class CResultsInput;
class CSettingsDlg;
class CommandUpdate;
class QMenu;
class QTimer;
class QToolBar;

// The main window. It owns everything that lives as long as the program runs, starts the program
// up from its settings, dispatches every menu and toolbar command and asks to save on closing.
class CMainFrame : public CNewFrameWnd,
                   public CCompetitionHost,
                   public CCardIntakeHost,
                   public CPreEntryLinkHost,
                   public CRecorderSessionsHost,
                   public CPreEntryWindowHost,
                   public CRegisterCheckHost
{
    Q_OBJECT

public:
    static constexpr int DEFAULT_WIDTH = 1024;
    static constexpr int DEFAULT_HEIGHT = 720;
    static constexpr int TOOLBAR_ID = 168;
    static constexpr int GRID_ID = 256;
    static constexpr int AUTOSAVE_TIMER = 1;
    static constexpr int LAST_FREE_CARD_NUMBER = 999;

    CMainFrame();
    ~CMainFrame() override;

    // Start-up, in the order the application calls them.
    void InitProgramFolder();
    // modulePath: the running program's full path; the folder is cut before its last "/".
    void InitProgramFolder(const std::string &modulePath);
    std::string GetProgramFolder() const;
    bool LoadLanguageStrings();
    void InitFromSettings();
    // Creates the grid's window on the first call; shows the frame when asked.
    void ActivateFrame(bool showWindow = true);

    // Language texts put into the frame's menus, grid headers and status bar.
    void ApplyLanguageToMenus();
    void ApplyGridHeaderTexts();
    // Shows the status part of the command's text in the message pane; returns the previous id.
    int OnSetMessageString(int commandId);

    // Says once in a session that the settings file could not be written; the values stay in force.
    void ReportSettingsNotSaved();

    // Frame state shared with the other subsystems.
    CIni &Settings() { return m_settings; }
    CMruHandler &RecentFiles() { return m_recentFiles; }
    CMainGrid *GetMainGrid() const { return m_mainGrid; }
    CPerson *FindCompetitorPerson(const std::string &competitorKey) override;
    void AddToCompetitorCount(int change) override;
    void UpdateCompetitorCount() override;
    void ShowCompetitorCount();
    void EnableToolbarButton(int commandId, bool enable) override;
    bool IsToolbarButtonEnabled(int commandId);
    void SetTitleFile(const std::string &path);
    void EnableRecorderButtons(bool on);
    void UpdatePreviewButton();
    std::string TakeFreeNumber() override;
    void ShowProgressDialog(int statusTextId);
    void DeleteProgressDialog();
    // The workspace as it stands is what the last save wrote.
    void MarkWorkspaceSaved();
    // The same when the save's text is at hand: it is the workspace as it stands.
    void MarkWorkspaceSaved(std::string writtenText);
    // False, and the saved flag cleared, when the competition or the pre-entered persons differ
    // from what the last save wrote.
    bool IsWorkspaceSaved();
    // The grid holds a row or the pre-entered tree a person.
    bool HasWorkspaceContent() const;
    // The end asked for by SIGTERM or SIGINT: the close command without its question, an unsaved
    // workspace written to its automatic save copy first.
    void CloseWithoutQuestions();
    // A log write failed: said once, after the work at hand.
    void ReportLogWriteFailure(const std::string &path);
    bool IsAutoSaveTimerRunning() const;
    int AutoSaveTimerInterval() const;

    // Commands of the menu and the toolbar.
    void OnCommandRange(int commandId);
    void OnUpdateCommandRange(CommandUpdate &update) const;
    void OnExit();
    void OnAbout();
    void OnSettings();
    void OnHelp();
    void OnMakerWebPage();
    void OnRecentFile(int commandId);
    // Statistics: command 30113 stores the competition as an event, 30112 shows the stored events.
    void SaveEventToStatistics();
    void OnStatistics();
    // Database functions 30118-30120: backup, restore, validation; each ends with its message.
    void OnDatabaseCommand(int commandId);
    bool BackupDatabase();
    bool RestoreDatabase();
    bool ValidateAndFixDatabase();
    CDatabaseMaintenance DatabaseMaintenance();
    std::optional<std::string> ChooseBackupFile(bool open);
    QMenu *TopMenu(int position) const;
    QMenu *RecentFilesMenu() const;

    // Result lists, written by the results command. File types: 0 text, 1 HTML, 2 CSV. False when the
    // file could not be written; an existing file then stays as it was.
    bool WriteResultsList(const std::string &path, const std::string &caption, int fileType, bool firstNameFirst);
    bool WriteResultsCsv(const std::string &path, const std::string &caption, const std::string &delimiter,
                         bool firstNameFirst);
    bool WriteMagazineResults(const std::string &path, const std::string &caption, bool firstNameFirst,
                              bool includeStatusRows, int rowCount);
    bool WriteSplitTimes(const std::string &path, const std::string &caption, int fileType,
                         const std::string &delimiter, bool firstNameFirst);

    // Results and exports (MainFrameResults.cpp). The results command writes the lists of the dialog's
    // choices, in order, records the text and HTML files for the preview and prints when asked.
    void OnMakeResults();
    void MakeResults(const CResultsDlgSettings &choices, bool printRequested);
    void OnPreviewResults();
    void ExportIofXml();
    // The whole competition as IOF XML; false, with the message shown, when it could not be written.
    bool WriteIofXml(const std::string &path);
    void WriteOGraphAppletFile();
    // Sorts every course by result and writes the transfer file; false, with the message shown, when
    // it could not be written.
    bool WriteOGraphAppletFile(const std::string &path);

    // Sorts every course by the clicked grid column (0 card, 1 name, 2 club).
    int OnHeaderItemClick(int column);

    // Files.
    void OpenFile(const std::string &path);
    int OnOpenFileMessage(const std::string &path);
    void ReadWorkspace(std::istream &stream);
    void OpenXmlWorkspace(const std::string &path);
    void ImportStationCsv(const std::string &path);
    void ReplayReadingLog(std::istream &stream, const std::vector<std::string> &cards);
    void SaveWorkspace();
    // False when the user cancelled or the file could not be written.
    bool SaveWorkspaceAs();
    void AutoSaveWorkspace() override;
    void OnNewWorkspace();
    // Timer 1 starts the automatic save.
    void OnTimer(int timerId);

    // The end of a reading: the reader stopped, the batch lines filed, the progress dropped.
    void EndReading();
    void ProcessBatchLines(const std::string &statusText);
    void ProcessBatchLine(const std::string &line, std::string &lowBatteryCodes);

    // Frame data, with the subsystems that write and read it.
    std::unique_ptr<CBPreinputTree> m_preEnteredTree; // pre-entered persons by card
    CLanguageTable m_languageTable;                // filled at start-up, read by LoadLanguageString
    int m_recorderFirstWanted = -1;                // recorder download range (tag reader hosting)
    int m_recorderLastWanted = -1;
    int m_comport = 1;                             // [Settings] Comport
    int m_device = 2;                              // [Settings] Device: 2 T38, 4 BKX, 10 Kordane
    int m_tagReaderStarted = 0;                    // 1 while the frame's tag reader runs
    int m_recorderDownloadRunning = 0;             // recorder download state (tag reader hosting)
    int m_recorderHeaderRequest = 0;
    int m_recorderLineForwarding = 0;
    std::unique_ptr<CProgressDlg> m_progressDialog; // the shared progress dialog
    std::string m_resultsHtmlPath;                 // last result files, by the results command
    std::string m_resultsTextPath;
    std::string m_splitTimesHtmlPath;
    std::string m_splitTimesTextPath;
    CIni m_settings;                               // KELVORALITE.INI in the program folder
    CMruHandler m_recentFiles{m_settings};
    std::string m_readingLogPath;
    std::string m_preEntryLogPath;
    std::string m_temporaryWorkspacePath;          // renewed by the new-workspace command
    int m_competitorCount = 0;                     // competitor rows of the grid, pane 63393
    std::map<int, bool> m_cardNumbersInUse;        // by the file readers and TakeFreeNumber
    int m_sortAfterEachCard = 0;                   // [Settings], read by card intake
    int m_handlePunchesAfterEvent = 0;
    int m_saveAfterEachCard = 0;
    std::map<int, std::string> m_cardStartTimes;   // card → start clock text, workspace "L" records
    CEnnakkoonSyotetytDlg *m_preEntryWindow = nullptr; // created once by command 30095
    CompetitorPersonMap m_competitorPersons;           // competitor key → person
    std::vector<std::string> m_batchLines;         // recorder and CSV lines waiting to be filed
    int m_saved = 0;                               // 1 after a save, 0 again after a change
    bool m_closingWithoutQuestions = false;
    std::string m_lastOnlineCard;                  // card intake's last card
    int m_recorderCommandsEnabled = 0;
    int m_previewEnabled = 0;
    int m_courseLinks = 0;                         // row options of the last results run
    int m_clubInResults = 1;
    int m_longClubNames = 0;
    std::string m_programFolder;
    std::string m_workspacePath;
    int m_savingInterval = 0;                      // [Settings], minutes
    int m_autoSaving = 0;
    std::string m_commandLineFile;
    int m_printSplitsReportAutomatically = 0;
    CMainGrid *m_mainGrid = nullptr;               // the view's grid, set when the view is made
    CLineLog m_readingLog;                         // raw card lines
    CLineLog m_preEntryLog;                        // pre-entry lines
    PersonCache m_personCache;                     // register persons by initial letter
    CCardIntake m_cardIntake{*this};               // card lines to competitor rows
    CSplitReportWorker m_splitReports;             // automatic split reports of filed cards
    CWorkspaceFiles m_workspaceFiles{*this};       // opening, saving and the automatic save
    CSplitReportRecord m_splitReportRecord;        // the last collected personal split report

    // Card intake and the person cache.
    CCardIntake &CardIntake() { return m_cardIntake; }
    CSplitReportWorker &SplitReports() { return m_splitReports; }

    // What card intake asks of the frame (MainFrameCardIntake.cpp).
    Options IntakeOptions() const override;
    CMainGrid *Grid() override;
    CBPreinputTree &PreEnteredPersons() override;
    CompetitorPersonMap &CompetitorPersons() override;
    std::map<int, std::string> &CardStartTimes() override;
    std::string &LastOnlineCard() override;
    CLineLog &ReadingLog() override;
    CLineLog &PreEntryLog() override;
    void SetPaneText(int paneId, const std::string &text) override;
    void ShowMessage(const std::string &text) override;
    void StepProgress() override;
    bool PostToWindow(int message, std::unique_ptr<std::string> text) override;
    void SaveWorkspaceNow() override;
    bool AcceptCard(CardAcceptance &acceptance, CardRegister &cardRegister) override;
    bool EditPunches(const CMainGrid::CTreeItem &course, CPerson &person, PunchMarks &marks) override;
    void StartSplitReport(CMainGrid::CTreeItem &row) override;
    std::optional<CPreEnteredClient> PreEntryClient() override;
    bool SaveAfterEachCard() const override;
    void BuildPersonCache();
    void FreePersonCache();

    // The register: command 30088 and the check of a person entered by hand.
    void OnPersonRegister();
    bool EnsurePersonInRegister(const std::string &card, int noCard, int loanCard, int mainUser,
                                const std::string &name, const std::string &club,
                                const std::string &personId) override;

    // Readers: the tag reader (control 5001), the punch-station handler (window 5003) and the
    // recorder's commands (app/MainFrameReaders.cpp).
    void OnStartTagReader();
    void OnResumeReader();
    void DownloadRecorderSessions();
    void ReadSessionLog();
    void ClearRecorder();
    void SetRecorderClock();
    void OnRecorderMessage(const std::string &line) override;
    bool TakeSessionQueryLine() override;
    void OnDownloadCancelled();
    // Hosts a tag-reader control made by other means in place of the component.
    void AttachTagControl(std::unique_ptr<CVqtReading> control);
    CVqtReading *TagControl() const { return m_tagControl.get(); }
    CKordaneHandler *StationHandler() const { return m_stationHandler; }
    CIstuntoDlg &SessionsDialog();
    QObject *SessionsWindow() const { return m_sessionsWindow; }
    bool StartRecorder() override;
    std::string SessionLogPath() const override;
    void RecreateSessionLog() override;
    void SetWantedMessages(int first, int last) override;
    void SpoolRecorder(int firstMessage) override;
    void AskRecorderMessage(int messageNumber) override;
    void SetSessionQuery(QObject *window, bool headerRequest, bool lineForwarding) override;
    void ShowIdleStatus() override;
    // What the grid's commands ask of the frame (MainFrameGrid.cpp).
    void StoreCompetitorPerson(const std::string &key, const CPerson &person) override;
    void ShowPaneText(int paneId, const std::string &text) override;
    CPerson ResolveCompetitor(const std::string &name, const std::string &club, const std::string &card,
                              const std::vector<CPunchInfo> &punches) override;
    PunchesAnswer EditPunches(CMainGrid::CTreeItem *course, const std::string &result, CPerson *person) override;
    bool SortAfterEachCard() override { return m_sortAfterEachCard != 0; }
    bool AskCourse(CourseDetails &details) override;
    bool AskNewCompetitor(NewCompetitorDetails &details) override;
    bool AskCompetitorPerson(CompetitorPersonDetails &details) override;
    std::optional<int> AskSortMode() override;
    void ShowCandidateList(CMainGrid &grid, int listRow, int column, const std::vector<std::string> &names,
                           const GridRect &rect, int horizontalExtent, const std::string &currentText) override;
    void OnSortCompetitors();
    void OnCourseOrder();

    // The pre-entered persons window (app/MainFramePreEntry.cpp): command 30095 hands the reader
    // over and shows it; closing the frame destroys it.
    void OnPreEnteredWindow();
    void DestroyPreEntryWindow();
    CEnnakkoonSyotetytDlg *PreEntryWindow() const { return m_preEntryWindow; }
    CPreEntryLinkHost &LinkHost() override { return *this; }
    const CMainGrid *CourseGrid() override { return m_mainGrid; }
    std::string ProgramFolder() const override { return m_programFolder; }
    QObject *FrameWindow() override { return this; }
    QWidget *FrameWidget() override { return this; }
    std::unique_ptr<HostedControl> CreateTagControl(QWidget *parent) override;

    // Personal split report of a competitor row; false, and nothing filled, for a course row or none.
    bool CollectSplitReport(CMainGrid::CTreeItem *row);
    // Collects the row's report and writes and prints it on this thread.
    bool PrintSplitReport(CMainGrid::CTreeItem *row) override;
    // What the writer of the record's report needs, copied from the frame.
    SplitReportJob SplitReportJobOf(const CSplitReportRecord &record);
    // The competition and the row options as the result lists read them; with clubs, also every
    // club of the register.
    CResultsInput ResultsInput(bool withRegisterClubs);

protected:
    void OnWindowMessage(WindowMessage &message) override;
    void OnClose() override;

private:
    std::string WorkspaceText();
    void OnCreate();
    void CreateToolbar();
    void CreateStatusPanes();
    void RebuildRecentFilesMenu();
    void ApplyTooltips();
    void ShowDevice(int device);
    void ReadSettings();
    void OpenLogs();
    void ApplyAutoSaveTimer();
    void StartDeviceReader();
    void StopTagReader();
    void CreateStationHandler();
    void CreateTagControl();
    void OpenStation();
    void CloseStationPort();
    void ReportTagReaderStart();
    int CallStartComm();
    void CallStopComm();
    // Unit, port, StopComm and the wait, then StartComm and the wait; true when the reader runs.
    bool StartTagReaderAs(int unit);
    bool RunRecorderRequest(const std::function<void()> &request);
    void ChosenRange(const CIstuntoDlg &dialog, int &first, int &last) const;
    void ShowDownloadProgress();
    // False when a value could not be written.
    bool StoreSettingsFromDialog(const CSettingsDlg &dialog);
    // Qt's own texts in the language of the settings.
    void ApplyQtTranslations();
    bool RelinkRegisteredCompetitors();
    void RedrawCourses();

    QtTranslations m_qtTranslations;
    bool m_settingsNotSavedReported = false;
    CKelvoraLiteView *m_view = nullptr;
    QToolBar *m_toolbar = nullptr;
    QTimer *m_autoSaveTimer = nullptr;
    int m_lastMessageId = 0;
    std::string m_savedWorkspaceText;
    std::unique_ptr<CVqtReading> m_tagControl;     // null when the component cannot be made
    CKordaneHandler *m_stationHandler = nullptr;   // child window 5003
    std::unique_ptr<CIstuntoDlg> m_sessionsDialog; // made at the first download, kept for the run
    QPointer<QObject> m_sessionsWindow;            // receives the forwarded recorder lines
    int m_progressSteps = 0;                       // progress steps running the pending events
    std::vector<std::unique_ptr<CProgressDlg>> m_retiredProgressDialogs;
};
