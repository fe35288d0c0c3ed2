/*
 * Runs the card readers of the frame: it hosts the tag-reader control and the station handler,
 * starts, stops and resumes them, and downloads stored records from a recorder. A download asks
 * for a session range, recreates the session log, spools the records and, once the last wanted
 * number arrives, reads the wanted lines back from the log into m_batchLines. m_tagReaderStarted
 * is 1 while the control counts as running, and the resume and stop paths depend on it. Control
 * failures arrive as AutomationError and are caught here, so callers see only a return value or a
 * log line.
 */
#include "app/MainFrame.h"
#include "app/VqtReading.h"
#include "app/VqtReadingIds.h"
#include "competition/CardParser.h"
#include "competition/KordaneHandler.h"
#include "competition/MainGrid.h"
#include "competition/PortFailureText.h"
#include "competition/RecorderTextIds.h"
#include "competition/SessionLogReader.h"
#include "kit/ControlRegistry.h"
#include "platform/Messages.h"
#include "platform/Prompts.h"
#include "platform/Sleep.h"
#include "platform/WaitCursor.h"
#include "platform/WindowMessage.h"
#include "platform/automation/AutomationError.h"
#include "resources/CommandIds.h"
#include "texts/LanguageString.h"
#include "ui/ProgressDlg.h"
#include "ui/competition/IstuntoDlg.h"

#include <QDialog>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

constexpr unsigned kReaderWaitMs = 300;
constexpr int kTagReaderDevice = 2;
constexpr int kRecorderDevice = 4;
constexpr int kStationDevice = 10;

} // namespace

// ---- Reader hosting ----

void CMainFrame::CreateStationHandler()
{
    m_stationHandler = new CKordaneHandler(this);
    // The port is set only when the handler accepted the frame as its owner.
    if (m_stationHandler->SetOwner(this))
        m_stationHandler->SetPort(m_comport);
}

void CMainFrame::CreateTagControl()
{
    auto control = std::make_unique<CVqtReading>();
    // The control is created in a local pointer first, so a failed creation leaves m_tagControl
    // untouched.
    if (!control->Create(this)) {
        std::cerr << "The tag-reader component cannot be created: " << control->LastError() << '\n';
        return;
    }
    AttachTagControl(std::move(control));
}

void CMainFrame::AttachTagControl(std::unique_ptr<CVqtReading> control)
{
    m_tagControl = std::move(control);
    m_tagControl->SetEventHandler([this](DispId id, Arguments &arguments) {
        // Only the badge event is passed on; the argument check keeps arguments[0] from being read
        // in an empty list.
        if (id == VqtReadingId::GetNextBadge && !arguments.empty())
            m_cardIntake.OnGetNextBadge(arguments[0].ToString());
    });
}

void CMainFrame::OpenStation()
{
    // The port number is handed over again because m_comport may differ from the one given at
    // creation. The opening itself is posted, so it does not run inside this call.
    m_stationHandler->SetPort(m_comport);
    PostMessage(m_stationHandler, WM_STATION_OPEN);
}

void CMainFrame::CloseStationPort()
{
    if (m_stationHandler && m_stationHandler->IsConnected())
        m_stationHandler->SetPortOpen(false);
}

void CMainFrame::OnStartTagReader()
{
    if (!m_tagControl)
        return;
    try {
        m_tagControl->SetUnit(static_cast<std::int16_t>(m_device));
        m_tagControl->SetComPrt(static_cast<std::int16_t>(m_comport));
        // Unit and port are set even on a running reader, but it is not started twice; this return
        // also skips the wait and the report.
        if (m_tagReaderStarted != 0)
            return;
        m_tagReaderStarted = m_tagControl->StartComm();
    } catch (const AutomationError &error) {
        std::cerr << "Tag reader: " << error.what() << '\n';
        m_tagReaderStarted = 0;
    }
    Sleep(kReaderWaitMs);
    ReportTagReaderStart();
}

void CMainFrame::OnResumeReader()
{
    // OnPreEnteredWindow pauses the reader with CallStopComm, which leaves m_tagReaderStarted at
    // 1, and that is the mark for restarting here. StopTagReader sets it to 0, so a reader stopped
    // that way stays stopped.
    if (m_device == kTagReaderDevice && m_tagReaderStarted == 1 && m_tagControl) {
        m_tagReaderStarted = CallStartComm();
        Sleep(kReaderWaitMs);
        ReportTagReaderStart();
    } else if (m_device == kStationDevice && m_stationHandler) {
        PostMessage(m_stationHandler, WM_STATION_OPEN);
    }
}

// The reading unit that does not start is told by its port, so nobody waits for its cards.
void CMainFrame::ReportTagReaderStart()
{
    if (m_tagReaderStarted == 1 || m_device != kTagReaderDevice)
        return;
    ShowMessageBox(PortFailureText(LoadLanguageString(RecorderText::DeviceT38), m_comport),
                   MB_OK | MB_ICONWARNING, {}, this);
}

// Gives 0 when the control throws, so callers need only compare with 1. The control must exist;
// the callers check or ensure that first.
int CMainFrame::CallStartComm()
{
    try {
        return m_tagControl->StartComm();
    } catch (const AutomationError &error) {
        std::cerr << "Tag reader: " << error.what() << '\n';
        return 0;
    }
}

void CMainFrame::CallStopComm()
{
    // A failed stop is only logged, which lets callers go on to their wait and restart.
    try {
        m_tagControl->StopComm();
    } catch (const AutomationError &error) {
        std::cerr << "Tag reader: " << error.what() << '\n';
    }
}

// Restarts the control for the given unit without changing m_device. The stop comes before the
// start so that a running reader takes up the new unit and port, and each is followed by a 300 ms
// wait, so the call blocks for at least 600 ms.
bool CMainFrame::StartTagReaderAs(int unit)
{
    if (!m_tagControl)
        return false;
    try {
        m_tagControl->SetUnit(static_cast<std::int16_t>(unit));
        m_tagControl->SetComPrt(static_cast<std::int16_t>(m_comport));
    } catch (const AutomationError &error) {
        std::cerr << "Tag reader: " << error.what() << '\n';
    }
    CallStopComm();
    Sleep(kReaderWaitMs);
    m_tagReaderStarted = CallStartComm();
    Sleep(kReaderWaitMs);
    return m_tagReaderStarted == 1;
}

// The tag control stops its port before the wait; the port is then free for another user.
void CMainFrame::StopTagReader()
{
    if (m_tagReaderStarted != 1)
        return;
    if (m_tagControl)
        CallStopComm();
    Sleep(kReaderWaitMs);
    m_tagReaderStarted = 0;
}

// ---- Recorder commands ----

void CMainFrame::DownloadRecorderSessions()
{
    const WaitCursor waitCursor;
    m_sessionsWindow = nullptr;
    CIstuntoDlg &dialog = SessionsDialog();
    if (dialog.DoModal() != IDOK) {
        m_sessionsWindow = nullptr;
        EndReading();
        return;
    }
    int first = -1;
    int last = -1;
    ChosenRange(dialog, first, last);
    // ChosenRange leaves both values at -1 when there are no sessions or the chosen one has no
    // records, and that ends here with the message about an empty recorder.
    if (first <= 0 || last < first) {
        ShowMessageBox(LoadLanguageString(RecorderText::RecorderEmpty), MB_OK,
                       LoadLanguageString(RecorderText::EmptyCaption), this);
        return;
    }
    m_mainGrid->ResetEditState();
    // Answering no keeps the present courses and the download goes on; answering yes also drops
    // the start times, which belong to the deleted competitors.
    if (m_mainGrid->GetRootCount() > 0 &&
        ShowMessageBox(LoadLanguageString(RecorderText::ClearCourses), MB_YESNO | MB_ICONQUESTION,
                       LoadLanguageString(RecorderText::ClearCaption), this) == IDYES) {
        m_mainGrid->DeleteAllRows();
        m_competitorCount = 0;
        UpdateCompetitorCount();
        m_cardStartTimes.clear();
    }
    // The range must be set before spooling, since OnRecorderMessage and ReadSessionLog both
    // compare record numbers with it.
    m_recorderFirstWanted = first;
    m_recorderLastWanted = last;
    if (!m_progressDialog)
        ShowDownloadProgress();
    if (!StartTagReaderAs(kRecorderDevice)) {
        ShowMessageBox(LoadLanguageString(RecorderText::NoConnection), MB_OK, {}, this);
        EndReading();
        return;
    }
    // The log is emptied first so that it holds only this download, and the running flag is set
    // before spooling because OnRecorderMessage ignores lines while it is 0.
    RecreateSessionLog();
    m_recorderDownloadRunning = 1;
    SpoolRecorder(first);
}

// Choice 0 is every record up to the newest session's last; 1 … 8 one session's range.
void CMainFrame::ChosenRange(const CIstuntoDlg &dialog, int &first, int &last) const
{
    const std::vector<CIstuntoDlg::Session> &sessions = dialog.Sessions();
    const int choice = dialog.Choice();
    // Without sessions the caller's values stay as they were, which also keeps sessions[0] from
    // being read in an empty list.
    if (sessions.empty())
        return;
    if (choice == 0) {
        first = 1;
        last = sessions[0].lastMessage;
    } else if (choice <= static_cast<int>(sessions.size()) && sessions[choice - 1].recordCount > 0) {
        // Choices count from 1 and the vector from 0: choice 3 reads sessions[2].
        first = sessions[choice - 1].firstMessage;
        last = sessions[choice - 1].lastMessage;
    }
}

// The download's progress window offers Cancel: it ends the download with what the log holds.
void CMainFrame::ShowDownloadProgress()
{
    ShowProgressDialog(RecorderText::Downloading);
    if (auto *cancel =
            qobject_cast<QPushButton *>(FindControl(m_progressDialog->Window(), CProgressDlg::CANCEL_ID))) {
        cancel->setVisible(true);
        // The queued connection runs the handler from the event loop, after the button's own click
        // signal has returned, so ending the download does not happen inside that signal.
        connect(
            cancel, &QPushButton::clicked, this, [this] { OnDownloadCancelled(); }, Qt::QueuedConnection);
    }
}

void CMainFrame::OnDownloadCancelled()
{
    // A queued click can arrive after the download has already ended; it is then ignored.
    if (!m_recorderDownloadRunning)
        return;
    m_recorderDownloadRunning = 0;
    EndReading();
    ReadSessionLog();
}

// Returns true when the line belongs to a query of the sessions dialog and needs no further
// handling. A header request is used up by one line, while line forwarding goes on until
// SetSessionQuery turns it off. A line is consumed even if the window is gone.
bool CMainFrame::TakeSessionQueryLine()
{
    if (m_recorderHeaderRequest) {
        if (m_sessionsWindow)
            PostMessage(m_sessionsWindow.data(), WM_SESSION_HEADER);
        m_recorderHeaderRequest = 0;
        return true;
    }
    if (!m_recorderLineForwarding)
        return false;
    StepProgress();
    if (m_sessionsWindow)
        PostMessage(m_sessionsWindow.data(), WM_SESSION_LINE);
    return true;
}

void CMainFrame::OnRecorderMessage(const std::string &line)
{
    if (!m_recorderDownloadRunning)
        return;
    StepProgress();
    const int number = CSessionLogReader::MessageNumber(line);
    // The step may have handled the download's end already.
    if (!m_recorderDownloadRunning || m_recorderLastWanted == -1 || number < m_recorderLastWanted)
        return;
    // Cleared before the reading ends, so later lines or a late cancel do not end it a second
    // time.
    m_recorderDownloadRunning = 0;
    EndReading();
    ReadSessionLog();
}

// Files the wanted "M" lines of the session log; the reading ends also when the log ends early.
void CMainFrame::ReadSessionLog()
{
    const WaitCursor waitCursor;
    // Emptied before the log is opened, so a log that cannot be opened leaves no lines of an
    // earlier reading behind.
    m_batchLines.clear();
    CSessionLogReader log(SessionLogPath());
    if (!log.IsOpen()) {
        EndReading();
        return;
    }
    ShowProgressDialog(RecorderText::Downloading);
    std::string line;
    while (log.ReadLine(line)) {
        if (CCardParser::RecordType(line) != 'M')
            continue;
        const int number = CSessionLogReader::MessageNumber(line);
        if (number < m_recorderFirstWanted)
            continue;
        StepProgress();
        // With 5 to 8 wanted and records 4, 5, 7 and 9 in the log, 4 is skipped, 5 and 7 are
        // filed, and 9 is not filed but stops the reading. A last number of -1 reads to the end of
        // the log.
        if (number <= m_recorderLastWanted || m_recorderLastWanted == -1)
            m_batchLines.push_back(line);
        if (m_recorderLastWanted != -1 && number >= m_recorderLastWanted)
            break;
    }
    EndReading();
}

void CMainFrame::ClearRecorder()
{
    if (m_device != kRecorderDevice || !m_tagControl)
        return;
    // Success gives no message here, unlike the clock command, which reports both outcomes.
    if (RunRecorderRequest([this] { m_tagControl->ClearMem(); }))
        return;
    ShowMessageBox(LoadLanguageString(RecorderText::NoConnection), MB_OK, {}, this);
}

void CMainFrame::SetRecorderClock()
{
    if (m_device != kRecorderDevice)
        return;
    // Without a control the request is not run and the answer is the message about no connection.
    const bool started = m_tagControl && RunRecorderRequest([this] { m_tagControl->SetClock(); });
    ShowMessageBox(LoadLanguageString(started ? RecorderText::ClockSet : RecorderText::NoConnection), MB_OK,
                   {}, this);
}

// The recorder takes a clear or clock request at its next start: the reader is started for it and
// stopped again. True when it started.
bool CMainFrame::RunRecorderRequest(const std::function<void()> &request)
{
    try {
        m_tagControl->SetUnit(kRecorderDevice);
        m_tagControl->SetComPrt(static_cast<std::int16_t>(m_comport));
        // The request has to be made while the reader is stopped, because the start below carries
        // it out.
        if (m_tagReaderStarted) {
            m_tagControl->StopComm();
            Sleep(kReaderWaitMs);
        }
        request();
    } catch (const AutomationError &error) {
        std::cerr << "Tag reader: " << error.what() << '\n';
    }
    m_tagReaderStarted = CallStartComm();
    if (m_tagReaderStarted != 1)
        return false;
    Sleep(kReaderWaitMs);
    CallStopComm();
    Sleep(kReaderWaitMs);
    // The reader stays stopped with its flag at 0, so OnResumeReader does not start it again.
    m_tagReaderStarted = 0;
    return true;
}

CIstuntoDlg &CMainFrame::SessionsDialog()
{
    // Made at first use and then kept, so later calls return the same dialog object.
    if (!m_sessionsDialog)
        m_sessionsDialog = std::make_unique<CIstuntoDlg>(*this, this);
    return *m_sessionsDialog;
}

// ---- What the sessions dialog asks of the frame ----

bool CMainFrame::StartRecorder()
{
    return StartTagReaderAs(kRecorderDevice);
}

std::string CMainFrame::SessionLogPath() const
{
    return m_programFolder + "/logfiles/BkxSessions.log";
}

void CMainFrame::RecreateSessionLog()
{
    const std::string path = SessionLogPath();
    std::error_code error;
    // The error code overload does not throw, so a log that does not exist yet is no obstacle.
    std::filesystem::remove(path, error);
    try {
        if (m_tagControl)
            m_tagControl->SetLogFile(path);
    } catch (const AutomationError &failure) {
        std::cerr << "Tag reader: " << failure.what() << '\n';
    }
    // The temporary stream creates an empty file, or empties one that could not be removed, and
    // closes it at once, so ReadSessionLog finds a file even before a record is logged.
    std::ofstream(path, std::ios::binary);
}

// A last number of -1 means no upper limit: OnRecorderMessage then never ends the download by
// number, and ReadSessionLog files everything from the first number on.
void CMainFrame::SetWantedMessages(int first, int last)
{
    m_recorderFirstWanted = first;
    m_recorderLastWanted = last;
}

void CMainFrame::SpoolRecorder(int firstMessage)
{
    if (!m_tagControl)
        return;
    try {
        std::int32_t number = firstMessage;
        m_tagControl->Spool(number);
    } catch (const AutomationError &error) {
        std::cerr << "Tag reader: " << error.what() << '\n';
    }
}

void CMainFrame::AskRecorderMessage(int messageNumber)
{
    if (!m_tagControl)
        return;
    try {
        std::int32_t number = messageNumber;
        m_tagControl->GetMessage(number);
    } catch (const AutomationError &error) {
        std::cerr << "Tag reader: " << error.what() << '\n';
    }
}

// A header request is served before line forwarding when both are set. The flags stay in force
// until they are used up or set again here.
void CMainFrame::SetSessionQuery(QObject *window, bool headerRequest, bool lineForwarding)
{
    m_sessionsWindow = window;
    m_recorderHeaderRequest = headerRequest ? 1 : 0;
    m_recorderLineForwarding = lineForwarding ? 1 : 0;
}

void CMainFrame::ShowIdleStatus()
{
    OnSetMessageString(command::IdleMessage);
}
