/*
 * Runs the main window from start-up to close. The constructor builds menus, toolbar, status panes
 * and view. InitProgramFolder must come before LoadLanguageStrings and InitFromSettings, which
 * build their paths from it; InitFromSettings also opens the logs and a command-line file and
 * starts the device reader. Commands meet in OnCommandRange and window messages in
 * OnWindowMessage, and both let the card intake go first. Unsaved work is found by comparing the
 * workspace's text with the text last saved. OnClose asks about it and then takes down readers,
 * windows and person cache.
 */
#include "app/MainFrame.h"

#include "app/KelvoraLiteView.h"
#include "app/VqtReading.h"
#include "competition/BPreinputTree.h"
#include "competition/KordaneHandler.h"
#include "competition/MainGrid.h"
#include "competition/WorkspaceSnapshot.h"
#include "competition/WorkspaceWriter.h"
#include "kit/CommandUpdate.h"
#include "kit/LanguageTexts.h"
#include "kit/MenuBuilder.h"
#include "kit/supergrid/SuperGridView.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Messages.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"
#include "platform/Sleep.h"
#include "platform/TextConversion.h"
#include "platform/WaitCursor.h"
#include "platform/WindowMessage.h"
#include "resources/CommandIds.h"
#include "resources/FrameTextIds.h"
#include "resources/MainMenu.h"
#include "resources/ProgramIcons.h"
#include "texts/LanguageContext.h"
#include "texts/LanguageFileParsing.h"
#include "texts/LanguageString.h"
#include "ui/AboutDlg.h"
#include "ui/ProgressDlg.h"
#include "ui/SettingsDlg.h"
#include "ui/competition/IstuntoDlg.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>

namespace {

const char *const SETTINGS_SECTION = "Settings";
const char *const RESULTS_TEMP_SECTION = "ResultsDlgSettings_temp";
constexpr int MINUTE_MS = 60000;
// Place of the recent-files submenu within the first top menu, counted from 0; it has to follow
// the layout of MainMenu.
constexpr int RECENT_FILES_POSITION = 2;
const char *const MAKER_WEB_PAGE = "https://www.kelvora.fi";

// Status panes right of the message pane, with the width of their built-in texts in characters.
const std::pair<int, std::size_t> STATUS_PANES[] = {
    {text_id::DevicePane, 35}, {text_id::LastCardPane, 25}, {text_id::TimePane, 35}, {text_id::CountPane, 25}};

const int RECORDER_COMMANDS[] = {command::DownloadRecorderSessions, command::SetRecorderClock, command::ClearRecorder};
const int GRID_COMMANDS[] = {command::MakeResults, command::CourseOrder, command::SortCompetitors};
// These start out grey because the grid is empty. The three that are also in GRID_COMMANDS come
// back through OnUpdateCommandRange as soon as the grid has a row.
const int BUTTONS_DISABLED_AT_START[] = {command::SaveWorkspace, command::MakeResults, command::CourseOrder,
                                        command::SortCompetitors};

// Menu commands that are not on the toolbar but have a picture.
const int MENU_ONLY_ICONS[] = {command::Help, command::About, command::Exit};

// Device setting → language text of its name in the device pane.
const std::pair<int, int> DEVICE_NAMES[] = {
    {2, text_id::DeviceT38}, {4, text_id::DeviceBkx}, {10, text_id::DeviceKordane}};

// Takes arrays of exactly three ids, so adding a command to either list means changing this
// parameter too, or the call no longer compiles.
bool Contains(const int (&commands)[3], int commandId)
{
    return std::find(std::begin(commands), std::end(commands), commandId) != std::end(commands);
}

// "<program folder>/logfiles/<prefix>_%04d%02d%02d_%02d%02d%02d.<ending>" of the time.
std::string LogFilePath(const std::string &programFolder, const char *prefix, const char *ending, const QDateTime &time)
{
    // The longest name made here, "preinput_20250102_030405.log", has 28 characters and fits
    // easily; snprintf would cut a longer one instead of overrunning.
    char name[64];
    std::snprintf(name, sizeof name, "%s_%04d%02d%02d_%02d%02d%02d.%s", prefix, time.date().year(),
                  time.date().month(), time.date().day(), time.time().hour(), time.time().minute(),
                  time.time().second(), ending);
    return programFolder + "/logfiles/" + name;
}

// Calls back when the mouse leaves the watched widget.
class LeaveWatcher : public QObject
{
public:
    // The watched widget becomes the parent and deletes the watcher with itself, so the caller
    // need not keep the pointer.
    LeaveWatcher(QWidget *watched, std::function<void()> onLeave) : QObject(watched), m_onLeave(std::move(onLeave))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Leave)
            m_onLeave();
        // False passes the event on, so the widget still handles its own leaving.
        return false;
    }

private:
    std::function<void()> m_onLeave;
};

std::string LastComponent(const std::string &path)
{
    // "/data/may.dat" gives "may.dat"; a path without a slash is returned whole.
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

CMainFrame::CMainFrame()
{
    // Set before OnCreate, so that menu and toolbar building already has a source for its texts.
    LanguageTexts::SetSource([](int textId) { return LoadLanguageString(textId); });
    setWindowIcon(ProgramIcon());
    resize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
    OnCreate();
    // From here on other code can reach the frame through the two hosts. They are set after
    // OnCreate, when view, grid and status panes exist.
    CCompetitionHost::Set(this);
    CRegisterCheckHost::Set(this);
    m_preEnteredTree = std::make_unique<CBPreinputTree>();
}

CMainFrame::~CMainFrame()
{
    DestroyPreEntryWindow();
    // The hosts hold this frame's address, and the language context holds the addresses of its
    // table and settings. All three are cleared here, before the members go, so that nothing looks
    // up a text or a frame that is gone.
    CCompetitionHost::Set(nullptr);
    CRegisterCheckHost::Set(nullptr);
    CLanguageContext::Detach();
}

// ---- Start-up ----

void CMainFrame::OnCreate()
{
    // Menu items and toolbar buttons share the actions of Commands(), so one dispatcher and one
    // update handler serve both.
    Commands().SetDispatcher([this](int commandId) { OnCommandRange(commandId); });
    Commands().SetUpdateHandler([this](CommandUpdate &update) { OnUpdateCommandRange(update); });
    MenuBuilder::BuildMenuBar(menuBar(), MainMenu(), Commands());
    for (const int commandId : MENU_ONLY_ICONS)
        Commands().Action(commandId)->setIcon(CommandIcon(commandId));
    CreateToolbar();
    CreateStatusPanes();
    // The view belongs to the frame as its Qt parent; m_mainGrid only points into it and lives no
    // longer than the view.
    m_view = new CKelvoraLiteView(this);
    m_mainGrid = &m_view->Grid();
    setCentralWidget(m_view);
    // Created but not started. It stays idle until ApplyAutoSaveTimer has the settings.
    m_autoSaveTimer = new QTimer(this);
    connect(m_autoSaveTimer, &QTimer::timeout, this, [this] { OnTimer(AUTOSAVE_TIMER); });
}

void CMainFrame::CreateToolbar()
{
    m_toolbar = addToolBar(QString());
    m_toolbar->setObjectName(QString::number(TOOLBAR_ID));
    m_toolbar->setIconSize(QSize(24, 24));
    MenuBuilder::BuildToolBar(m_toolbar, MainToolbar(), Commands(), CommandIcon);
    for (QAction *action : m_toolbar->actions()) {
        // An action without the property, such as a separator, reads as 0 and gets no hover text.
        const int commandId = action->property("commandId").toInt();
        if (commandId != 0)
            connect(action, &QAction::hovered, this, [this, commandId] { OnSetMessageString(commandId); });
    }
    // The fly-by text goes when the mouse leaves the toolbar.
    new LeaveWatcher(m_toolbar, [this] { OnSetMessageString(command::IdleMessage); });
    // findChildren also reaches submenus. The recent-files menu is later cleared and refilled but
    // stays the same object, so its new entries report hovering through this same connection.
    for (QMenu *menu : menuBar()->findChildren<QMenu *>()) {
        connect(menu, &QMenu::hovered, this,
                [this](QAction *action) { OnSetMessageString(action->property("commandId").toInt()); });
        connect(menu, &QMenu::aboutToHide, this, [this] { OnSetMessageString(command::IdleMessage); });
    }
}

void CMainFrame::CreateStatusPanes()
{
    std::vector<Indicator> indicators;
    for (const auto &[paneId, characters] : STATUS_PANES) {
        std::string sizingText = LoadLanguageString(paneId);
        // Pads with spaces up to the minimum width and never shortens: a 10-character text in the
        // device pane becomes 35 characters long, while one of 40 stays 40.
        sizingText.resize(std::max(sizingText.size(), characters), ' ');
        indicators.push_back({paneId, sizingText});
    }
    CreateStatusBar(indicators);
}

void CMainFrame::InitProgramFolder()
{
    InitProgramFolder(QStringToPath(QCoreApplication::applicationFilePath()));
}

void CMainFrame::InitProgramFolder(const std::string &modulePath)
{
    // "/opt/kelvora/program" gives "/opt/kelvora", without a closing slash; the paths built on the
    // folder add their own.
    const std::size_t slash = modulePath.rfind('/');
    m_programFolder = slash == std::string::npos ? modulePath : modulePath.substr(0, slash);
}

std::string CMainFrame::GetProgramFolder() const
{
    return m_programFolder;
}

bool CMainFrame::LoadLanguageStrings()
{
    // The context reads the language from m_settings anew at each lookup. Attaching before
    // InitFromSettings has named the settings file therefore works: later lookups see the language
    // of that file with no second Attach.
    CLanguageContext::Attach(m_languageTable, m_settings);
    const std::string path = m_programFolder + "/languagestrings.xml";
    CLanguageFileParsing parser;
    if (FileExists(path))
        parser.ParseLanguageStrings(path, m_languageTable);
    ApplyQtTranslations();
    return parser.IsOk();
}

void CMainFrame::InitFromSettings()
{
    // Everything below that reads or writes a setting depends on this path, so it comes first.
    m_settings.SetPathName(m_programFolder + "/KELVORALITE.INI");
    // The language of Qt's own buttons and file dialogs is known only now that the settings are.
    ApplyQtTranslations();
    m_recentFiles.Load();
    m_progressDialog.reset();
    SetWindowText(LoadLanguageString(text_id::ProgramTitle));
    // Puts the middle of the window on the middle of the usable screen. With 1920 by 1080 free
    // from the corner and a window of 800 by 600, (959, 539) minus (399, 299) places it at (560,
    // 240).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    for (const auto &[paneId, characters] : STATUS_PANES)
        SetPaneText(paneId, LoadLanguageString(paneId));
    OnSetMessageString(command::IdleMessage);

    m_comport = m_settings.GetInt(SETTINGS_SECTION, "Comport", 1);
    m_device = m_settings.GetInt(SETTINGS_SECTION, "Device", 2);
    CreateStationHandler();
    CreateTagControl();
    // The logs opened further down and the temporary workspace lie in this folder, so it has to
    // exist before OpenLogs.
    MakeFolderPath(m_programFolder + "/logfiles");
    ShowDevice(m_device);
    // Writing back what was just read puts the defaults, port 1 and device 2, into a settings file
    // that had neither key.
    m_settings.WriteInt(SETTINGS_SECTION, "Comport", m_comport);
    m_settings.WriteInt(SETTINGS_SECTION, "Device", m_device);

    UpdatePreviewButton();
    for (const int commandId : BUTTONS_DISABLED_AT_START)
        EnableToolbarButton(commandId, false);
    // Must run before ApplyAutoSaveTimer and the title below, which both depend on the values it
    // reads.
    ReadSettings();
    OpenLogs();
    // A log that cannot be opened brings a warning, and start-up goes on without it.
    if (!m_readingLog.IsOpen() || !m_preEntryLog.IsOpen())
        ShowMessageBox(LoadLanguageString(text_id::LogsNotWritable) + "\n" + m_programFolder + "/logfiles",
                       MB_OK | MB_ICONWARNING, {}, this);
    ApplyAutoSaveTimer();
    // With either kind of automatic saving on, the title names the temporary workspace file that
    // OpenLogs has just chosen.
    if (m_autoSaving || m_saveAfterEachCard)
        SetTitleFile(m_temporaryWorkspacePath);
    PersonCache::Publish(&m_personCache);
    // Sent, not posted: the file is opened before the next line starts the device, so cards read
    // from then on meet the opened workspace.
    if (!m_commandLineFile.empty())
        SendMessage(this, WM_OPEN_FILE, &m_commandLineFile);
    StartDeviceReader();
}

// The device pane and the commands that follow the device: 4 the recorder, 2 and 10 the readers.
void CMainFrame::ShowDevice(int device)
{
    // A device number outside the table leaves the pane's text as it was.
    for (const auto &[deviceNumber, nameTextId] : DEVICE_NAMES)
        if (device == deviceNumber)
            SetPaneText(text_id::DevicePane,
                        LoadLanguageString(text_id::DevicePrefix) + LoadLanguageString(nameTextId));
    // Device 10 has no branch here. Its callers, StartDeviceReader and OnSettings, set the same
    // buttons themselves before they open the station.
    if (device == 4) {
        EnableToolbarButton(command::PreEnteredWindow, false);
        EnableRecorderButtons(true);
    } else if (device == 2) {
        EnableToolbarButton(command::PreEnteredWindow, true);
        EnableRecorderButtons(false);
    }
}

void CMainFrame::ReadSettings()
{
    // Missing keys read as 0, which means off, except for sorting after each card, which is on by
    // default.
    m_autoSaving = m_settings.GetInt(SETTINGS_SECTION, "AutoSaving", 0);
    m_saveAfterEachCard = m_settings.GetInt(SETTINGS_SECTION, "SaveAfterEachCard", 0);
    m_savingInterval = m_settings.GetInt(SETTINGS_SECTION, "SavingInterval", 0);
    m_sortAfterEachCard = m_settings.GetInt(SETTINGS_SECTION, "SortAfterEachCard", 1);
    m_handlePunchesAfterEvent = m_settings.GetInt(SETTINGS_SECTION, "HandlePunchesAfterEvent", 0);
    m_printSplitsReportAutomatically = m_settings.GetInt(SETTINGS_SECTION, "PrintSplitsReportAutomatically", 0);
}

void CMainFrame::OpenLogs()
{
    // One time serves all three names, so the two logs and the temporary workspace of a run carry
    // the same stamp and can be matched.
    const QDateTime now = LocalNow();
    m_readingLogPath = LogFilePath(m_programFolder, "T38", "log", now);
    m_preEntryLogPath = LogFilePath(m_programFolder, "preinput", "log", now);
    m_readingLog.Open(m_readingLogPath);
    m_preEntryLog.Open(m_preEntryLogPath);
    for (CLineLog *log : {&m_readingLog, &m_preEntryLog})
        log->SetFailureReport([this](const std::string &path) { ReportLogWriteFailure(path); });
    m_temporaryWorkspacePath = LogFilePath(m_programFolder, "temp", "dat", now);
}

// The path is captured by value because the queued call runs after the caller's string may be
// gone. With the frame as context object, Qt drops the call if the frame is destroyed first.
void CMainFrame::ReportLogWriteFailure(const std::string &path)
{
    // Said after the card at hand is filed: a box now would run the event loop in the middle of it.
    QMetaObject::invokeMethod(
        this,
        [this, path] {
            ShowMessageBox(LoadLanguageString(text_id::LogWriteFailed) + "\n" + path, MB_OK | MB_ICONERROR,
                           {}, this);
        },
        Qt::QueuedConnection);
}

// The interval is kept in minutes, so 5 becomes 300000 ms. Starting a timer that already runs
// begins its count afresh, so confirming the settings dialog also puts off the next save.
void CMainFrame::ApplyAutoSaveTimer()
{
    if (!m_autoSaving)
        m_autoSaveTimer->stop();
    else if (m_savingInterval > 0)
        m_autoSaveTimer->start(m_savingInterval * MINUTE_MS);
}

bool CMainFrame::IsAutoSaveTimerRunning() const
{
    return m_autoSaveTimer->isActive();
}

int CMainFrame::AutoSaveTimerInterval() const
{
    return m_autoSaveTimer->interval();
}

void CMainFrame::StartDeviceReader()
{
    // The tag reader is started by a posted message, so it begins after InitFromSettings has
    // returned to the event loop. The station of device 10 is opened at once, and device 4 needs
    // no start here.
    if (m_device == 2) {
        PostMessage(this, WM_START_TAG_READER);
    } else if (m_device == 10) {
        EnableToolbarButton(command::PreEnteredWindow, true);
        EnableRecorderButtons(false);
        OpenStation();
    }
}

void CMainFrame::ActivateFrame(bool showWindow)
{
    // The grid's window is made on the first call only. A second one would also connect the header
    // twice, and each click would sort two times.
    if (!m_view->GridWindow()) {
        RegisterControl(GRID_ID, m_view->CreateGridWindow());
        connect(m_view->GridWindow(), &CSuperGridView::headerItemClicked, this, &CMainFrame::OnHeaderItemClick);
    }
    m_mainGrid = &m_view->Grid();
    if (showWindow)
        show();
}

int CMainFrame::OnHeaderItemClick(int column)
{
    // The first three columns, card, name and club, can be sorted by a click; a click on result or
    // status does nothing.
    if (!m_mainGrid || column < 0 || column > 2)
        return 0;
    m_mainGrid->SortEveryCourse(column);
    return 0;
}

// ---- Language texts ----

void CMainFrame::ApplyLanguageToMenus()
{
    MenuBuilder::ApplyTexts(this);
    // Recent files are paths and not language texts, so their menu is rebuilt from the list
    // instead of being translated.
    RebuildRecentFilesMenu();
    ApplyTooltips();
}

QMenu *CMainFrame::TopMenu(int position) const
{
    return MenuBuilder::PopupAt(menuBar(), position);
}

QMenu *CMainFrame::RecentFilesMenu() const
{
    return MenuBuilder::PopupAt(TopMenu(0), RECENT_FILES_POSITION);
}

void CMainFrame::RebuildRecentFilesMenu()
{
    QMenu *recentFiles = RecentFilesMenu();
    recentFiles->clear();
    for (const auto &[key, path] : m_recentFiles.Entries()) {
        if (path.empty())
            continue;
        // The number after the key's first three characters picks the id: a key ending in "2"
        // gives RecentFilePlaceholder + 2. OnRecentFile and OnSetMessageString subtract the
        // placeholder again to find the entry. A key without digits there would make stoi throw.
        const int commandId = command::RecentFilePlaceholder + std::stoi(key.substr(3));
        // Paths are UTF-8, not texts of the code page.
        MenuBuilder::AddCommand(recentFiles, commandId, "", Commands())->setText(PathToQString(path));
    }
}

void CMainFrame::ApplyTooltips()
{
    for (QAction *action : m_toolbar->actions()) {
        const int commandId = action->property("commandId").toInt();
        if (commandId == 0)
            continue;
        const QString tooltip = ToQString(CommandTooltipText(LoadLanguageString(commandId)));
        action->setToolTip(tooltip);
        // A text that is already set is kept; the tooltip stands in only where the action has
        // none.
        if (action->text().isEmpty())
            action->setText(tooltip);
    }
}

void CMainFrame::ApplyGridHeaderTexts()
{
    if (!m_mainGrid)
        return;
    const int headerTexts[] = {text_id::CardColumn, text_id::NameColumn, text_id::ClubColumn,
                               text_id::ResultColumn, text_id::StatusColumn};
    // The smaller count keeps both sides in range: a grid of three columns gets three headers, and
    // columns beyond the fifth keep their own.
    const int columns = std::min(m_mainGrid->GetColumnCount(), static_cast<int>(std::size(headerTexts)));
    for (int column = 0; column < columns; ++column) {
        const std::string text = LoadLanguageString(headerTexts[column]);
        // A missing translation leaves the header that is already there instead of blanking it.
        if (!text.empty())
            m_mainGrid->SetColumnText(column, text);
    }
}

int CMainFrame::OnSetMessageString(int commandId)
{
    // A failed automatic save takes the place of the idle text, so it comes back each time the
    // mouse leaves a menu or the toolbar, for as long as the failure stands.
    if (commandId == command::IdleMessage && !m_workspaceFiles.AutoSaveFailure().empty()) {
        SetPaneText(ID_MESSAGE_PANE, m_workspaceFiles.AutoSaveFailure());
    } else if (commandId >= command::FirstRecentFile && commandId <= command::LastRecentFile) {
        // The ids of the recent files are other texts' ids too: a recent file's status is its path.
        const std::string path = m_recentFiles.GetEntry(commandId - command::RecentFilePlaceholder);
        SetPaneText(ID_MESSAGE_PANE, ToCp1252(PathToQString(path)));
    } else if (commandId != 0) {
        const std::string text = LoadLanguageString(commandId);
        if (!text.empty())
            SetPaneText(ID_MESSAGE_PANE, CommandStatusText(text));
    }
    // Id 0 changes no text but is remembered like the others. The caller gets the id that was set
    // before this one.
    const int previous = m_lastMessageId;
    m_lastMessageId = commandId;
    return previous;
}

// ---- Frame state ----

CPerson *CMainFrame::FindCompetitorPerson(const std::string &competitorKey)
{
    const auto found = m_competitorPersons.find(competitorKey);
    // Points at the entry in the map itself, so changes made through it are kept; null means the
    // key is unknown.
    return found == m_competitorPersons.end() ? nullptr : &found->second;
}

void CMainFrame::AddToCompetitorCount(int change)
{
    // Changes the number alone, and a negative change lowers it. The pane follows at the next
    // UpdateCompetitorCount.
    m_competitorCount += change;
}

void CMainFrame::UpdateCompetitorCount()
{
    // While the workspace files defer the count, the pane is left alone; the number itself is
    // already right.
    if (!m_workspaceFiles.DeferCompetitorCount())
        ShowCompetitorCount();
}

void CMainFrame::ShowCompetitorCount()
{
    char text[256];
    // A label "Count" and a unit "pcs" with 12 competitors would read "Count: 12 pcs". A text
    // beyond 255 characters is cut.
    std::snprintf(text, sizeof text, "%s: %d %s", LoadLanguageString(text_id::CountLabel).c_str(), m_competitorCount,
                  LoadLanguageString(text_id::CountUnit).c_str());
    SetPaneText(text_id::CountPane, text);
}

void CMainFrame::SetTitleFile(const std::string &path)
{
    SetWindowText(LoadLanguageString(text_id::ProgramTitle) + " - " + ToCp1252(PathToQString(LastComponent(path))));
}

void CMainFrame::EnableRecorderButtons(bool on)
{
    // The flag has to change along with the buttons, because OnUpdateCommandRange sets the same
    // commands from it and would otherwise turn them back.
    m_recorderCommandsEnabled = on ? 1 : 0;
    for (const int commandId : RECORDER_COMMANDS)
        EnableToolbarButton(commandId, on);
}

void CMainFrame::UpdatePreviewButton()
{
    const std::string *const resultPaths[] = {&m_resultsHtmlPath, &m_resultsTextPath, &m_splitTimesHtmlPath,
                                              &m_splitTimesTextPath};
    // One result file of any of the four kinds is enough to allow the preview.
    m_previewEnabled =
        std::any_of(std::begin(resultPaths), std::end(resultPaths), [](const std::string *path) { return !path->empty(); })
            ? 1
            : 0;
    EnableToolbarButton(command::PreviewResults, m_previewEnabled != 0);
}

void CMainFrame::EnableToolbarButton(int commandId, bool enable)
{
    Commands().Enable(commandId, enable);
}

bool CMainFrame::IsToolbarButtonEnabled(int commandId)
{
    return Commands().Action(commandId)->isEnabled();
}

std::string CMainFrame::TakeFreeNumber()
{
    // Hands out the lowest number not yet taken and marks it at once, so two calls cannot return
    // the same one. With 0, 1 and 3 in use it returns "2". The presence of the key counts, not its
    // value, and an empty text means that the range is used up.
    for (int number = 0; number <= LAST_FREE_CARD_NUMBER; ++number) {
        if (m_cardNumbersInUse.contains(number))
            continue;
        m_cardNumbersInUse[number] = true;
        return std::to_string(number);
    }
    return "";
}

void CMainFrame::ShowProgressDialog(int statusTextId)
{
    DeleteProgressDialog();
    auto dialog = std::make_unique<CProgressDlg>(text_id::WaitCaption);
    dialog->ShowCancelButton(false);
    dialog->Create(this);
    dialog->SetStatus(LoadLanguageString(statusTextId));
    dialog->SetRange(0, 100);
    dialog->SetPos(0);
    // The dialog becomes the frame's only when it is fully set up; until then m_progressDialog is
    // null.
    m_progressDialog = std::move(dialog);
}

// A dialog dropped while one of its steps runs the pending events lives on, windowless, until
// that step has returned.
void CMainFrame::DeleteProgressDialog()
{
    if (m_progressDialog && m_progressSteps > 0) {
        m_progressDialog->DestroyWindow();
        // Moving the dialog to the retired list keeps the object alive for the step still running
        // inside it. The reset below then finds an empty pointer.
        m_retiredProgressDialogs.push_back(std::move(m_progressDialog));
    }
    m_progressDialog.reset();
}


void CMainFrame::MarkWorkspaceSaved()
{
    MarkWorkspaceSaved(WorkspaceText());
}

// Takes the text that was really written. If the workspace changed since that text was made, the
// next IsWorkspaceSaved finds the difference.
void CMainFrame::MarkWorkspaceSaved(std::string writtenText)
{
    m_saved = 1;
    m_savedWorkspaceText = std::move(writtenText);
}

bool CMainFrame::IsWorkspaceSaved()
{
    // Changes need not report themselves: the current text is compared with the saved one. Once a
    // difference is found m_saved stays 0, even if the change is undone, until the workspace is
    // marked as saved again. Each check on a saved workspace formats all of it.
    if (m_saved != 0 && WorkspaceText() != m_savedWorkspaceText)
        m_saved = 0;
    return m_saved != 0;
}

std::string CMainFrame::WorkspaceText()
{
    // Uses the grid and the pre-entered tree without a null check, so it must not run after
    // OnClose has dropped the tree.
    return CWorkspaceWriter::FormatWorkspace(WorkspaceSnapshot::Take(
        *m_mainGrid, m_cardStartTimes, *m_preEnteredTree,
        [this](const std::string &key) { return FindCompetitorPerson(key); }));
}

bool CMainFrame::HasWorkspaceContent() const
{
    // Entries waiting in the pre-entered tree count as content even when the grid is empty. Either
    // part may be null and then counts as empty.
    return (m_mainGrid && m_mainGrid->GetRootCount() > 0) || (m_preEnteredTree && m_preEnteredTree->GetCount() > 0);
}

// ---- Commands ----

void CMainFrame::OnCommandRange(int commandId)
{
    // Cards that arrived before a command are filed before it (a new or opened workspace never takes them).
    m_cardIntake.TakeWaitingMessages();
    // Recent files take up a range of ids, so they are sorted out before the switch, which knows
    // single ids.
    if (commandId >= command::FirstRecentFile && commandId <= command::LastRecentFile) {
        OnRecentFile(commandId);
        return;
    }
    switch (commandId) {
    case command::NewWorkspace:
        OnNewWorkspace();
        break;
    case command::OpenFile:
        OpenFile("");
        break;
    case command::SaveWorkspace:
        SaveWorkspace();
        break;
    case command::SaveWorkspaceAs:
        SaveWorkspaceAs();
        break;
    case command::Exit:
    case command::Close:
        OnExit();
        break;
    case command::Settings:
        OnSettings();
        break;
    case command::PersonRegister:
        OnPersonRegister();
        break;
    case command::Help:
        OnHelp();
        break;
    case command::About:
        OnAbout();
        break;
    case command::MakerWebPage:
        OnMakerWebPage();
        break;
    case command::MakeResults:
        OnMakeResults();
        break;
    case command::PreviewResults:
        OnPreviewResults();
        break;
    case command::ExportIofXml:
        ExportIofXml();
        break;
    case command::WriteOGraphAppletFile:
        WriteOGraphAppletFile();
        break;
    case command::DownloadRecorderSessions:
        DownloadRecorderSessions();
        break;
    case command::ClearRecorder:
        ClearRecorder();
        break;
    case command::SetRecorderClock:
        SetRecorderClock();
        break;
    case command::SortCompetitors:
        OnSortCompetitors();
        break;
    case command::CourseOrder:
        OnCourseOrder();
        break;
    case command::SaveEventToStatistics:
        SaveEventToStatistics();
        break;
    case command::Statistics:
        OnStatistics();
        break;
    case command::BackupDatabase:
    case command::RestoreDatabase:
    case command::ValidateAndFixDatabase:
        OnDatabaseCommand(commandId);
        break;
    case command::PreEnteredWindow:
        OnPreEnteredWindow();
        break;
    default:
        break;
    }
}

void CMainFrame::OnUpdateCommandRange(CommandUpdate &update) const
{
    const int commandId = update.Id();
    // Commands that none of these branches names keep the state that EnableToolbarButton gave
    // them.
    if (Contains(RECORDER_COMMANDS, commandId))
        update.Enable(m_recorderCommandsEnabled != 0);
    else if (Contains(GRID_COMMANDS, commandId))
        update.Enable(m_mainGrid && m_mainGrid->GetRootCount() > 0);
    else if (commandId == command::PreviewResults)
        update.Enable(m_previewEnabled != 0);
    else if (commandId == command::PreEnteredWindow)
        update.Enable(m_device == 2 || m_device == 10);
}

void CMainFrame::OnExit()
{
    close();
}

void CMainFrame::OnAbout()
{
    CAboutDlg about(m_programFolder, this);
    about.DoModal();
}

void CMainFrame::OnSettings()
{
    // Remembered because the dialog itself writes the language into the settings; comparing
    // afterwards shows whether the texts must be renewed.
    const std::string language = CLanguageContext::LanguageSetting(m_settings);
    CSettingsDlg dialog(m_settings, m_programFolder, this);
    dialog.m_port = m_comport;
    // Devices 2, 4 and 10 become choices 0, 1 and 2, and the array below turns them back. An
    // unknown device gives -1, which selects nothing and leaves m_device unchanged on OK.
    dialog.m_deviceChoice = m_device == 2 ? 0 : m_device == 4 ? 1 : m_device == 10 ? 2 : -1;
    dialog.m_savingInterval = m_savingInterval;
    dialog.m_autoSaving = m_autoSaving;
    dialog.m_saveAfterEachCard = m_saveAfterEachCard;
    dialog.m_sortAfterEachCard = m_sortAfterEachCard;
    dialog.m_handlePunchesAfterEvent = m_handlePunchesAfterEvent;
    dialog.m_printSplitsReportAutomatically = m_printSplitsReportAutomatically;
    // The dialog worked on copies, so leaving it without OK keeps the frame's port, device and
    // saving options.
    if (dialog.DoModal() != IDOK)
        return;

    m_comport = dialog.m_port;
    const int devices[] = {2, 4, 10};
    if (dialog.m_deviceChoice >= 0 && dialog.m_deviceChoice <= 2)
        m_device = devices[dialog.m_deviceChoice];
    ShowDevice(m_device);
    if (m_device == 4) {
        CloseStationPort();
        StopTagReader();
        DeleteProgressDialog();
        m_lastOnlineCard.clear();
    } else if (m_device == 2) {
        // The old connection is closed even if the device is the same, because the port may have
        // changed; the reader then starts again from a posted message.
        CloseStationPort();
        StopTagReader();
        PostMessage(this, WM_START_TAG_READER);
    } else if (m_device == 10) {
        EnableToolbarButton(command::PreEnteredWindow, true);
        EnableRecorderButtons(false);
        CloseStationPort();
        OpenStation();
    }
    // StoreSettingsFromDialog stands first in the condition so that it runs in any case. Behind
    // the two flags, a failed write in the dialog would skip it and the new options would be lost.
    if (!StoreSettingsFromDialog(dialog) || !dialog.m_languageWritten || !dialog.m_portDeviceWritten)
        ReportSettingsNotSaved();
    // Needs the saving options that StoreSettingsFromDialog has just copied into the frame.
    ApplyAutoSaveTimer();
    if (CLanguageContext::LanguageSetting(m_settings) != language) {
        ApplyQtTranslations();
        ApplyLanguageToMenus();
        ApplyGridHeaderTexts();
        OnSetMessageString(command::IdleMessage);
    }
}

bool CMainFrame::StoreSettingsFromDialog(const CSettingsDlg &dialog)
{
    bool written = m_settings.WriteInt(SETTINGS_SECTION, "Device", m_device);
    // The write stands before "&& written" so that it is carried out even after an earlier one
    // failed; the other order would stop at the first failure.
    written = m_settings.WriteInt(SETTINGS_SECTION, "Comport", m_comport) && written;
    m_autoSaving = dialog.m_autoSaving;
    m_saveAfterEachCard = dialog.m_saveAfterEachCard;
    m_savingInterval = dialog.m_savingInterval;
    m_sortAfterEachCard = dialog.m_sortAfterEachCard;
    m_handlePunchesAfterEvent = dialog.m_handlePunchesAfterEvent;
    m_printSplitsReportAutomatically = dialog.m_printSplitsReportAutomatically;
    const std::pair<const char *, int> values[] = {
        {"AutoSaving", m_autoSaving},
        {"SaveAfterEachCard", m_saveAfterEachCard},
        {"SavingInterval", m_savingInterval},
        {"SortAfterEachCard", m_sortAfterEachCard},
        {"HandlePunchesAfterEvent", m_handlePunchesAfterEvent},
        {"PrintSplitsReportAutomatically", m_printSplitsReportAutomatically}};
    for (const auto &[key, value] : values)
        written = m_settings.WriteInt(SETTINGS_SECTION, key, value) && written;
    return written;
}

void CMainFrame::ReportSettingsNotSaved()
{
    if (m_settingsNotSavedReported)
        return;
    // Set before the box opens, so further failures stay silent for the life of the frame.
    m_settingsNotSavedReported = true;
    ShowMessageBox(LoadLanguageString(text_id::SettingsNotSaved) + "\n" + m_settings.GetPathName(),
                   MB_OK | MB_ICONWARNING, {}, this);
}

// Qt's catalogue of the language, with the program's own Cancel where the language has one (the
// built-in texts are Finnish).
void CMainFrame::ApplyQtTranslations()
{
    const std::string language = CLanguageContext::LanguageSetting(m_settings);
    // TranslatedText gives an empty text where the language has no Cancel of its own, and Qt's
    // catalogue then supplies the word. LoadLanguageString would fall back on the Finnish one.
    const std::string cancel = language == "1" ? LoadLanguageString(text_id::Cancel)
                                               : CLanguageContext::TranslatedText(text_id::Cancel);
    std::vector<QtTranslations::OwnText> ownTexts;
    if (!cancel.empty())
        ownTexts.push_back({"QPlatformTheme", "Cancel", ToQString(cancel)});
    m_qtTranslations.Install(language == "1" ? "fi" : language == "6" ? "fr" : "en", ownTexts);
}

void CMainFrame::OnHelp()
{
    const std::string language = CLanguageContext::LanguageSetting(m_settings);
    // Language "1" opens help/fin, "6" opens help/fra, and any other setting gets the English
    // pages.
    const std::string folder = language == "1" ? "fin" : language == "6" ? "fra" : "eng";
    const std::string path = m_programFolder + "/help/" + folder + "/index.html";
    if (!FileExists(path)) {
        ShowMessageBox(LoadLanguageString(text_id::HelpMissing) + "\n" + path, MB_OK | MB_ICONWARNING, {},
                       this);
        return;
    }
    ShellOpen(path);
}

void CMainFrame::OnMakerWebPage()
{
    ShellOpen(MAKER_WEB_PAGE);
}

void CMainFrame::OnRecentFile(int commandId)
{
    OpenFile(m_recentFiles.GetEntry(commandId - command::RecentFilePlaceholder));
}

// ---- Files ----

void CMainFrame::OpenFile(const std::string &path)
{
    m_workspaceFiles.OpenFile(path);
}

int CMainFrame::OnOpenFileMessage(const std::string &path)
{
    // Opens from a copy, so the path does not depend on the sender's string while the file is
    // being opened.
    OpenFile(std::string(path));
    return 0;
}

// ---- Messages and closing ----

void CMainFrame::OnWindowMessage(WindowMessage &message)
{
    // The card intake sees each message first; those it takes go no further.
    if (m_cardIntake.OnWindowMessage(message))
        return;
    if (message.Message() == WM_START_TAG_READER)
        OnStartTagReader();
    else if (message.Message() == WM_RESUME_READER)
        OnResumeReader();
    else if (message.Message() == WM_OPEN_FILE)
        if (const std::string *path = message.Payload<std::string>())
            message.SetResult(OnOpenFileMessage(*path));
}

void CMainFrame::CloseWithoutQuestions()
{
    // Waiting cards are filed first so that the automatic save below includes them.
    m_cardIntake.TakeWaitingMessages();
    if (HasWorkspaceContent() && !IsWorkspaceSaved())
        AutoSaveWorkspace();
    // Must be set before close(), since OnClose reads it to skip the question about saving.
    m_closingWithoutQuestions = true;
    close();
}

void CMainFrame::OnClose()
{
    // A card filed now can turn a saved workspace into an unsaved one, so this comes before the
    // check.
    m_cardIntake.TakeWaitingMessages();
    if (!m_closingWithoutQuestions && HasWorkspaceContent() && !IsWorkspaceSaved()) {
        const int answer =
            ShowMessageBox(LoadLanguageString(text_id::SaveBeforeClosing), MB_YESNOCANCEL | MB_ICONQUESTION, {}, this);
        // Cancel, or a Yes whose saving did not succeed, returns with nothing taken down yet, and
        // the program goes on as before. No closes without saving.
        if (answer == IDCANCEL || (answer == IDYES && !SaveWorkspaceAs()))
            return;
    }
    // Saves still under way are waited for before anything is taken apart.
    m_workspaceFiles.WaitForAutoSaves();
    StopTagReader();
    DeleteProgressDialog();
    m_settings.DeleteSection(RESULTS_TEMP_SECTION);
    // The pre-entry window goes before the tree is emptied and dropped, so no window is left
    // showing entries that no longer exist.
    DestroyPreEntryWindow();
    if (m_preEnteredTree) {
        m_preEnteredTree->DeleteAll();
        m_preEnteredTree.reset();
    }
    FreePersonCache();
    // The base class closes the window last, when readers, dialogs and cache are already gone.
    CNewFrameWnd::OnClose();
}
