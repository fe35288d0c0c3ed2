#include "app/MainFrame.h"

#include "app/AboutDlg.h"
#include "app/CommandIds.h"
#include "app/FrameTextIds.h"
#include "app/KelvoraLiteView.h"
#include "app/LanguageContext.h"
#include "app/LanguageString.h"
#include "app/SettingsDlg.h"
#include "app/XmlSaxParsing.h"
#include "competition/MainGrid.h"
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
#include "resources/MainMenu.h"
#include "resources/ProgramIcons.h"
#include "ui/ProgressDlg.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <cstdio>

namespace {

const char *const SETTINGS_SECTION = "Settings";
const char *const RESULTS_TEMP_SECTION = "ResultsDlgSettings_temp";
constexpr int TAG_READER_STOP_WAIT_MS = 300;
constexpr int MINUTE_MS = 60000;
// How often the enabling of the commands is brought up to date, in place of idle-time updates.
constexpr int COMMAND_UPDATE_MS = 250;
const char *const MAKER_WEB_PAGE = "https://www.vornhal.fi/kelvoralite";

// Status panes right of the message pane, with the width of their built-in texts in characters.
const std::pair<int, int> STATUS_PANES[] = {
    {text_id::DevicePane, 35}, {text_id::LastCardPane, 25}, {text_id::TimePane, 35}, {text_id::CountPane, 25}};

// Commands whose enabling the frame decides; every other command stays enabled.
const int RECORDER_COMMANDS[] = {command::DownloadRecorderSessions, command::SetRecorderClock, command::ClearRecorder};
const int GRID_COMMANDS[] = {command::MakeResults, command::CourseOrder, command::SortCompetitors};
const int WORKSPACE_BUTTONS_DISABLED_AT_START[] = {command::SaveWorkspace, command::MakeResults,
                                                   command::CourseOrder, command::SortCompetitors};

// Menu item texts by command id.
const std::pair<int, int> COMMAND_TEXTS[] = {
    {command::NewWorkspace, 63246},      {command::OpenFile, 63240},
    {command::SaveWorkspace, 63241},     {command::SaveWorkspaceAs, 63242},
    {command::SaveEventToStatistics, 63377}, {command::ExportIofXml, 63268},
    {command::WriteOGraphAppletFile, 63244}, {command::Exit, 63245},
    {command::BackupDatabase, 63403},    {command::RestoreDatabase, 63404},
    {command::ValidateAndFixDatabase, 63405}, {command::DownloadRecorderSessions, 63230},
    {command::ClearRecorder, 63232},     {command::SetRecorderClock, 63447},
    {command::MakeResults, 63233},       {command::PreviewResults, 63234},
    {command::SortCompetitors, 63235},   {command::CourseOrder, 63236},
    {command::Settings, 63247},          {command::PersonRegister, 63243},
    {command::Statistics, 63328},        {command::PreEnteredWindow, 63237},
    {command::Help, 63238},              {command::About, 63239}};

QString Text(int textId)
{
    return ToQString(LoadLanguageString(textId));
}

// "%s\logfiles\<prefix>_%04d%02d%02d_%02d%02d%02d.<ending>" of the local time now.
std::string LogFilePath(const std::string &programFolder, const char *prefix, const char *ending,
                        const QDateTime &now)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s_%04d%02d%02d_%02d%02d%02d.%s", prefix, now.date().year(),
                  now.date().month(), now.date().day(), now.time().hour(), now.time().minute(),
                  now.time().second(), ending);
    return programFolder + "/logfiles/" + name;
}

std::string LastComponent(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

CMainFrame::CMainFrame()
{
    setObjectName(QStringLiteral("CMainFrame"));
    setWindowIcon(ProgramIcon());
    resize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
    OnCreate();
    CCompetitionHost::Set(this);
}

CMainFrame::~CMainFrame()
{
    if (CCompetitionHost::Get() == this)
        CCompetitionHost::Set(nullptr);
    CLanguageContext::Detach();
}

// ---- Start-up ----

void CMainFrame::OnCreate()
{
    CreateMenus();
    CreateToolbar();
    CreateStatusBar();
    m_view = new CKelvoraLiteView(this);
    setCentralWidget(m_view);
    m_autoSaveTimer = new QTimer(this);
    auto *commandUpdates = new QTimer(this);
    connect(commandUpdates, &QTimer::timeout, this, &CMainFrame::UpdateCommandStates);
    commandUpdates->start(COMMAND_UPDATE_MS);
}

void CMainFrame::CreateMenus()
{
    std::vector<QMenu *> open;
    for (const MenuEntry &entry : MainMenuEntries()) {
        switch (entry.kind) {
        case MenuEntryKind::PopupBegin: {
            QMenu *menu = open.empty() ? menuBar()->addMenu(QString()) : open.back()->addMenu(QString());
            connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
            open.push_back(menu);
            break;
        }
        case MenuEntryKind::PopupEnd:
            open.pop_back();
            break;
        case MenuEntryKind::Separator:
            open.back()->addSeparator();
            break;
        case MenuEntryKind::Command: {
            QAction *action = open.back()->addAction(CommandIcon(entry.commandId), QString());
            const int commandId = entry.commandId;
            action->setData(commandId);
            connect(action, &QAction::triggered, this, [this, commandId] { OnCommandRange(commandId); });
            connect(action, &QAction::hovered, this, [this, commandId] { OnSetMessageString(commandId); });
            m_menuActions[commandId] = action;
            if (commandId == command::RecentFilePlaceholder)
                m_recentFilesMenu = open.back();
            break;
        }
        }
    }
}

void CMainFrame::CreateToolbar()
{
    m_toolbar = addToolBar(QString());
    m_toolbar->setObjectName(QStringLiteral("168"));
    m_toolbar->setIconSize(QSize(24, 24));
    for (const int commandId : MainToolbarButtons()) {
        if (commandId == 0) {
            m_toolbar->addSeparator();
            continue;
        }
        QAction *action = m_toolbar->addAction(CommandIcon(commandId), QString());
        action->setData(commandId);
        connect(action, &QAction::triggered, this, [this, commandId] { OnCommandRange(commandId); });
        connect(action, &QAction::hovered, this, [this, commandId] { OnSetMessageString(commandId); });
        m_toolbarActions[commandId] = action;
    }
}

void CMainFrame::CreateStatusBar()
{
    m_messagePane = new QLabel(statusBar());
    statusBar()->addWidget(m_messagePane, 1);
    for (const auto &[paneId, characters] : STATUS_PANES) {
        auto *pane = new QLabel(statusBar());
        pane->setObjectName(QString::number(paneId));
        pane->setMinimumWidth(pane->fontMetrics().averageCharWidth() * characters);
        statusBar()->addPermanentWidget(pane);
        m_panes[paneId] = pane;
    }
}

void CMainFrame::InitProgramFolder()
{
    InitProgramFolder(QStringToPath(QCoreApplication::applicationFilePath()));
}

void CMainFrame::InitProgramFolder(const std::string &modulePath)
{
    const std::size_t slash = modulePath.rfind('/');
    m_programFolder = slash == std::string::npos ? modulePath : modulePath.substr(0, slash);
}

std::string CMainFrame::GetProgramFolder() const
{
    return m_programFolder;
}

bool CMainFrame::LoadLanguageStrings()
{
    CLanguageContext::Attach(m_languageTable, [this] { return m_settings.GetString(SETTINGS_SECTION, "Language", "1"); });
    const std::string path = m_programFolder + "/languagestrings.xml";
    CXmlSaxParsing parser;
    if (FileExists(path))
        parser.ParseLanguageStrings(path, m_languageTable);
    return parser.IsOk();
}

void CMainFrame::InitFromSettings()
{
    m_settings.SetPathName(m_programFolder + "/KELVORALITE.INI");
    m_recentFiles.Load();
    m_progressDialog.reset();

    setWindowTitle(Text(text_id::ProgramTitle));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    for (const auto &[paneId, characters] : STATUS_PANES)
        SetPaneText(paneId, LoadLanguageString(paneId));

    m_comport = m_settings.GetInt(SETTINGS_SECTION, "Comport", 1);
    m_device = m_settings.GetInt(SETTINGS_SECTION, "Device", 2);
    MakeFolderPath(m_programFolder + "/logfiles");
    ShowDevice();
    m_settings.WriteInt(SETTINGS_SECTION, "Comport", m_comport);
    m_settings.WriteInt(SETTINGS_SECTION, "Device", m_device);

    UpdatePreviewButton();
    for (const int commandId : WORKSPACE_BUTTONS_DISABLED_AT_START)
        EnableToolbarButton(commandId, false);
    ReadSettings();
    OpenLogs();
    ApplyAutoSaveTimer();
    if (m_autoSaving || m_saveAfterEachCard)
        SetTitleFile(m_temporaryWorkspacePath);

    if (!m_commandLineFile.empty())
        SendMessage(this, WM_OPEN_FILE, &m_commandLineFile);
    StartDeviceReader();
}

void CMainFrame::ShowDevice()
{
    const std::string prefix = LoadLanguageString(text_id::DevicePrefix);
    switch (m_device) {
    case 4:
        SetPaneText(text_id::DevicePane, prefix + LoadLanguageString(text_id::DeviceBkx));
        EnableToolbarButton(command::PreEnteredWindow, false);
        EnableRecorderButtons(true);
        break;
    case 2:
        SetPaneText(text_id::DevicePane, prefix + LoadLanguageString(text_id::DeviceT38));
        EnableToolbarButton(command::PreEnteredWindow, true);
        EnableRecorderButtons(false);
        break;
    case 10:
        SetPaneText(text_id::DevicePane, prefix + LoadLanguageString(text_id::DeviceKordane));
        break;
    default:
        break;
    }
}

void CMainFrame::ReadSettings()
{
    m_autoSaving = m_settings.GetInt(SETTINGS_SECTION, "AutoSaving", 0);
    m_saveAfterEachCard = m_settings.GetInt(SETTINGS_SECTION, "SaveAfterEachCard", 0);
    m_savingInterval = m_settings.GetInt(SETTINGS_SECTION, "SavingInterval", 0);
    m_sortAfterEachCard = m_settings.GetInt(SETTINGS_SECTION, "SortAfterEachCard", 1);
    m_handlePunchesAfterEvent = m_settings.GetInt(SETTINGS_SECTION, "HandlePunchesAfterEvent", 0);
    m_printSplitsReportAutomatically = m_settings.GetInt(SETTINGS_SECTION, "PrintSplitsReportAutomatically", 0);
}

void CMainFrame::OpenLogs()
{
    const QDateTime now = LocalNow();
    m_readingLogPath = LogFilePath(m_programFolder, "T38", "log", now);
    m_preEntryLogPath = LogFilePath(m_programFolder, "preinput", "log", now);
    m_readingLog.open(m_readingLogPath, std::ios::app | std::ios::binary);
    m_preEntryLog.open(m_preEntryLogPath, std::ios::app | std::ios::binary);
    m_temporaryWorkspacePath = LogFilePath(m_programFolder, "temp", "dat", now);
}

void CMainFrame::ApplyAutoSaveTimer()
{
    if (!m_autoSaving) {
        m_autoSaveTimer->stop();
        return;
    }
    if (m_savingInterval > 0)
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
    if (m_device == 2) {
        PostMessage(this, WM_START_TAG_READER);
    } else if (m_device == 10) {
        EnableToolbarButton(command::PreEnteredWindow, true);
        EnableRecorderButtons(false);
    }
}

void CMainFrame::StopTagReader()
{
    if (m_tagReaderStarted != 1)
        return;
    Sleep(TAG_READER_STOP_WAIT_MS);
    m_tagReaderStarted = 0;
}

void CMainFrame::ActivateFrame()
{
    if (m_view->GridWindow() == nullptr) {
        m_view->CreateGridWindow();
        connect(m_view->GridWindow(), &CSuperGridView::headerItemClicked, this, &CMainFrame::OnHeaderItemClick);
    }
    m_mainGrid = &m_view->Grid();
    show();
}

int CMainFrame::OnHeaderItemClick(int column)
{
    if (m_mainGrid == nullptr || column < 0 || column > 2)
        return 0;
    for (int i = 0; i < m_mainGrid->GetRootCount(); ++i) {
        CSuperGridCtrl::CTreeItem *course = m_mainGrid->GetRootItem(i);
        if (!m_mainGrid->ItemHasChildren(course))
            continue;
        m_mainGrid->SortChildren(course, column);
        m_mainGrid->SetRedraw(false);
        m_mainGrid->Collapse(course);
        m_mainGrid->Expand(course);
        m_mainGrid->SetRedraw(true);
    }
    return 0;
}

// ---- Language texts ----

void CMainFrame::ApplyLanguageToMenus()
{
    const int topTexts[] = {text_id::FileMenu, text_id::ToolsMenu, text_id::HelpMenu};
    for (int position = 0; position < 3; ++position)
        TopMenu(position)->setTitle(Text(topTexts[position]));
    m_recentFilesMenu->setTitle(Text(text_id::RecentFilesMenu));
    const auto setPopupTitle = [this](int memberCommand, int textId) {
        for (QMenu *menu : TopMenu(0)->findChildren<QMenu *>())
            if (menu->actions().contains(m_menuActions[memberCommand]))
                menu->setTitle(Text(textId));
    };
    setPopupTitle(command::ExportIofXml, text_id::TransferFileMenu);
    setPopupTitle(command::BackupDatabase, text_id::DatabaseMenu);
    RebuildRecentFilesMenu();
    ApplyCommandTexts();
}

void CMainFrame::RebuildRecentFilesMenu()
{
    for (QAction *action : m_recentFilesMenu->actions()) {
        m_menuActions.erase(action->data().toInt());
        m_recentFilesMenu->removeAction(action);
        action->deleteLater();
    }
    for (const auto &[key, path] : m_recentFiles.Entries()) {
        if (path.empty())
            continue;
        const int commandId = command::RecentFilePlaceholder + std::stoi(key.substr(3));
        QAction *action = m_recentFilesMenu->addAction(PathToQString(path));
        action->setData(commandId);
        connect(action, &QAction::triggered, this, [this, commandId] { OnCommandRange(commandId); });
        m_menuActions[commandId] = action;
    }
}

void CMainFrame::ApplyCommandTexts()
{
    for (const auto &[commandId, textId] : COMMAND_TEXTS)
        if (QAction *action = CommandAction(commandId))
            action->setText(Text(textId));
    for (const auto &[commandId, action] : m_toolbarActions) {
        const std::string commandText = LoadLanguageString(commandId);
        action->setText(ToQString(CommandTooltipText(commandText)));
        action->setToolTip(ToQString(CommandTooltipText(commandText)));
    }
}

int CMainFrame::OnSetMessageString(int commandId)
{
    if (commandId != 0) {
        const std::string text = LoadLanguageString(commandId);
        if (!text.empty())
            m_messagePane->setText(ToQString(CommandStatusText(text)));
    }
    const int previous = m_lastMessageId;
    m_lastMessageId = commandId;
    return previous;
}

// ---- Frame state ----

CPerson *CMainFrame::FindCompetitorPerson(const std::string &competitorKey)
{
    const auto found = m_competitorPersons.find(competitorKey);
    return found == m_competitorPersons.end() ? nullptr : &found->second;
}

void CMainFrame::SetTitleFile(const std::string &path)
{
    setWindowTitle(Text(text_id::ProgramTitle) + " - " + PathToQString(LastComponent(path)));
}

void CMainFrame::SetPaneText(int paneId, const std::string &text)
{
    if (const auto found = m_panes.find(paneId); found != m_panes.end())
        found->second->setText(ToQString(text));
}

std::string CMainFrame::PaneText(int paneId) const
{
    if (paneId == MESSAGE_PANE)
        return ToCp1252(m_messagePane->text());
    const auto found = m_panes.find(paneId);
    return found == m_panes.end() ? std::string() : ToCp1252(found->second->text());
}

void CMainFrame::AddToCompetitorCount(int change)
{
    m_competitorCount += change;
}

void CMainFrame::UpdateCompetitorCount()
{
    char text[256];
    std::snprintf(text, sizeof text, "%s: %d %s", LoadLanguageString(text_id::CountLabel).c_str(), m_competitorCount,
                  LoadLanguageString(text_id::CountUnit).c_str());
    SetPaneText(text_id::CountPane, text);
}

void CMainFrame::EnableRecorderButtons(bool on)
{
    m_recorderCommandsEnabled = on ? 1 : 0;
    for (const int commandId : RECORDER_COMMANDS)
        EnableToolbarButton(commandId, on);
}

void CMainFrame::UpdatePreviewButton()
{
    m_previewEnabled = !m_resultsHtmlPath.empty() || !m_resultsTextPath.empty() || !m_splitTimesHtmlPath.empty() ||
                               !m_splitTimesTextPath.empty()
                           ? 1
                           : 0;
    EnableToolbarButton(command::PreviewResults, m_previewEnabled != 0);
}

void CMainFrame::EnableToolbarButton(int commandId, bool enable)
{
    if (const auto found = m_toolbarActions.find(commandId); found != m_toolbarActions.end())
        found->second->setEnabled(enable);
}

bool CMainFrame::IsToolbarButtonEnabled(int commandId) const
{
    const auto found = m_toolbarActions.find(commandId);
    return found != m_toolbarActions.end() && found->second->isEnabled();
}

std::string CMainFrame::TakeFreeNumber()
{
    for (int number = FIRST_CARD_NUMBER; number <= LAST_FREE_CARD_NUMBER; ++number) {
        if (m_cardNumbersInUse.contains(number))
            continue;
        m_cardNumbersInUse[number] = true;
        return std::to_string(number);
    }
    return "";
}

void CMainFrame::ShowProgressDialog(int statusTextId)
{
    m_progressDialog.reset();
    auto dialog = std::make_unique<CProgressDlg>(text_id::WaitCaption);
    dialog->ShowCancelButton(false);
    dialog->Create(this);
    dialog->SetStatus(LoadLanguageString(statusTextId));
    dialog->SetRange(0, 100);
    dialog->SetPos(0);
    m_progressDialog = std::move(dialog);
}

void CMainFrame::DeleteProgressDialog()
{
    m_progressDialog.reset();
}

void CMainFrame::MarkWorkspaceChanged()
{
    m_saved = 0;
}

void CMainFrame::MarkWorkspaceSaved()
{
    m_saved = 1;
}

bool CMainFrame::HasWorkspaceContent() const
{
    return false;
}

// ---- Commands ----

QAction *CMainFrame::CommandAction(int commandId) const
{
    const auto found = m_menuActions.find(commandId);
    return found == m_menuActions.end() ? nullptr : found->second;
}

QMenu *CMainFrame::TopMenu(int position) const
{
    return menuBar()->actions().at(position)->menu();
}

void CMainFrame::OnCommandRange(int commandId)
{
    if (commandId >= command::FirstRecentFile && commandId <= command::LastRecentFile) {
        OnRecentFile(commandId);
        return;
    }
    switch (commandId) {
    case command::OpenFile:
        OpenFile("");
        break;
    case command::Exit:
    case command::Close:
        OnExit();
        break;
    case command::Settings:
        OnSettings();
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
    default:
        break;
    }
}

bool CMainFrame::OnUpdateCommandRange(int commandId) const
{
    for (const int recorderCommand : RECORDER_COMMANDS)
        if (commandId == recorderCommand)
            return m_recorderCommandsEnabled != 0;
    for (const int gridCommand : GRID_COMMANDS)
        if (commandId == gridCommand)
            return HasWorkspaceContent();
    if (commandId == command::PreviewResults)
        return m_previewEnabled != 0;
    if (commandId == command::PreEnteredWindow)
        return m_device == 2 || m_device == 10;
    return true;
}

void CMainFrame::UpdateCommandStates()
{
    for (const auto &[commandId, action] : m_menuActions)
        action->setEnabled(OnUpdateCommandRange(commandId));
    for (const auto &[commandId, action] : m_toolbarActions)
        action->setEnabled(OnUpdateCommandRange(commandId));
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
    const std::string language = m_settings.GetString(SETTINGS_SECTION, "Language", "1");
    CSettingsDlg dialog(m_settings, m_programFolder, this);
    dialog.m_port = m_comport;
    dialog.m_deviceChoice = m_device == 2 ? 0 : m_device == 4 ? 1 : m_device == 10 ? 2 : -1;
    dialog.m_savingInterval = m_savingInterval;
    dialog.m_autoSaving = m_autoSaving;
    dialog.m_saveAfterEachCard = m_saveAfterEachCard;
    dialog.m_sortAfterEachCard = m_sortAfterEachCard;
    dialog.m_handlePunchesAfterEvent = m_handlePunchesAfterEvent;
    dialog.m_printSplitsReportAutomatically = m_printSplitsReportAutomatically;
    if (dialog.DoModal() != QDialog::Accepted)
        return;

    m_comport = dialog.m_port;
    const int devices[] = {2, 4, 10};
    if (dialog.m_deviceChoice >= 0 && dialog.m_deviceChoice <= 2)
        m_device = devices[dialog.m_deviceChoice];
    const std::string prefix = LoadLanguageString(text_id::DevicePrefix);
    switch (m_device) {
    case 4:
        SetPaneText(text_id::DevicePane, prefix + LoadLanguageString(text_id::DeviceBkx));
        EnableToolbarButton(command::PreEnteredWindow, false);
        EnableRecorderButtons(true);
        StopTagReader();
        DeleteProgressDialog();
        m_lastOnlineCard.clear();
        break;
    case 2:
        SetPaneText(text_id::DevicePane, prefix + LoadLanguageString(text_id::DeviceT38));
        EnableToolbarButton(command::PreEnteredWindow, true);
        EnableRecorderButtons(false);
        StopTagReader();
        PostMessage(this, WM_START_TAG_READER);
        break;
    case 10:
        SetPaneText(text_id::DevicePane, prefix + LoadLanguageString(text_id::DeviceKordane));
        EnableToolbarButton(command::PreEnteredWindow, true);
        EnableRecorderButtons(false);
        break;
    default:
        break;
    }
    m_settings.WriteInt(SETTINGS_SECTION, "Device", m_device);
    m_settings.WriteInt(SETTINGS_SECTION, "Comport", m_comport);

    m_autoSaving = dialog.m_autoSaving;
    m_saveAfterEachCard = dialog.m_saveAfterEachCard;
    m_savingInterval = dialog.m_savingInterval;
    m_sortAfterEachCard = dialog.m_sortAfterEachCard;
    m_handlePunchesAfterEvent = dialog.m_handlePunchesAfterEvent;
    m_printSplitsReportAutomatically = dialog.m_printSplitsReportAutomatically;
    m_settings.WriteInt(SETTINGS_SECTION, "AutoSaving", m_autoSaving);
    m_settings.WriteInt(SETTINGS_SECTION, "SaveAfterEachCard", m_saveAfterEachCard);
    m_settings.WriteInt(SETTINGS_SECTION, "SavingInterval", m_savingInterval);
    m_settings.WriteInt(SETTINGS_SECTION, "SortAfterEachCard", m_sortAfterEachCard);
    m_settings.WriteInt(SETTINGS_SECTION, "HandlePunchesAfterEvent", m_handlePunchesAfterEvent);
    m_settings.WriteInt(SETTINGS_SECTION, "PrintSplitsReportAutomatically", m_printSplitsReportAutomatically);
    ApplyAutoSaveTimer();

    if (m_settings.GetString(SETTINGS_SECTION, "Language", "1") != language) {
        ApplyLanguageToMenus();
        OnSetMessageString(command::IdleMessage);
    }
}

void CMainFrame::OnHelp()
{
    const std::string language = m_settings.GetString(SETTINGS_SECTION, "Language", "1");
    const std::string folder = language == "1" ? "fin" : language == "6" ? "fra" : "eng";
    ShellOpen(m_programFolder + "/help/" + folder + "/index.html");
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
    std::string chosen = path;
    if (chosen.empty()) {
        FileDialogRequest request;
        request.open = true;
        request.filter = LoadLanguageString(text_id::OpenFileFilter);
        request.owner = this;
        const std::optional<std::string> picked = ShowFileDialog(request);
        if (!picked)
            return;
        chosen = *picked;
    }
    const WaitCursor waitCursor;
    // The workspace, log, XML and CSV readers take the file from here.
    if (!std::ifstream(chosen).is_open())
        return;
    QDir::setCurrent(PathToQString(m_programFolder));
    m_recentFiles.AddPath(chosen);
    ApplyLanguageToMenus();
    if (m_device == 2) {
        EnableRecorderButtons(false);
        PostMessage(this, WM_START_TAG_READER);
    }
}

int CMainFrame::OnOpenFileMessage(const std::string &path)
{
    OpenFile(std::string(path));
    return 0;
}

// ---- Messages and closing ----

bool CMainFrame::event(QEvent *event)
{
    WindowMessage *message = WindowMessage::From(event);
    if (!message)
        return QMainWindow::event(event);
    if (message->Message() == WM_OPEN_FILE) {
        if (const std::string *path = message->Payload<std::string>())
            message->SetResult(OnOpenFileMessage(*path));
    }
    return true;
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    if (OnClose())
        event->accept();
    else
        event->ignore();
}

bool CMainFrame::OnClose()
{
    if (m_saved == 0 && HasWorkspaceContent()) {
        const int answer = ShowMessageBox(LoadLanguageString(text_id::SaveBeforeClosing),
                                          MB_YESNOCANCEL | MB_ICONQUESTION, {}, this);
        if (answer == IDCANCEL)
            return false;
    }
    StopTagReader();
    DeleteProgressDialog();
    m_settings.DeleteSection(RESULTS_TEMP_SECTION);
    return true;
}
