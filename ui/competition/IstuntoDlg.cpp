/*
 * Learns the recorder's stored sessions through a chain of window messages and offers them as
 * radio choices. StartQuery posts the first message, whose handler has the host spool the status;
 * the header handler turns the status line into message ranges, and the line handler reads one
 * session's date and asks for the next. Answers are read from the session log, which is recreated
 * before each request, so an answer must be read before the next one is asked for. ReleaseQuery
 * ends the exchange on failure, on an empty recorder, on completion and on OK or Cancel.
 */
#include "ui/competition/IstuntoDlg.h"

#include "competition/CardParser.h"
#include "competition/RecorderTextIds.h"
#include "competition/SessionLogReader.h"
#include "platform/Messages.h"
#include "platform/Prompts.h"
#include "texts/LanguageString.h"
#include "texts/TextFields.h"
#include "ui/competition/RecorderSessionsHost.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kTimerMilliseconds = 500;
constexpr int kBarSteps = 10;
// The status line holds the eight session starts in fields 6 to 13, newest session first.
constexpr int kFirstStartField = 6;

// The session date of a stored record: field 6 up to its first blank, without its opening quote.
std::string RecordDate(std::string line)
{
    // A field of "12.05. 10:31 with its opening quote becomes 12.05. here; without a blank, find
    // gives npos and the whole field is kept.
    std::string date = GetField(line, 6, true, ',');
    date = date.substr(0, date.find(' '));
    if (!date.empty() && date.front() == '"')
        date.erase(0, 1);
    return date;
}

} // namespace

CIstuntoDlg::CIstuntoDlg(CRecorderSessionsHost &host, QWidget *parent)
    : CNewDialog(kDialogId, parent), m_host(host)
{
    auto *layout = new QVBoxLayout(this);
    auto *group = AddControl<QGroupBox>(kGroupId);
    auto *groupLayout = new QVBoxLayout(group);
    m_radios = new QButtonGroup(this);
    // The button ids are the choice numbers, 0 for all records and session + 1 for a session, so
    // OnOK can take checkedId as the choice.
    m_radios->addButton(AddControl<QRadioButton>(kAllRadioId, group), 0);
    for (int session = 0; session < kSessionCount; ++session)
        m_radios->addButton(AddControl<QRadioButton>(kSessionRadioIds[session], group), session + 1);
    for (QAbstractButton *radio : m_radios->buttons())
        groupLayout->addWidget(radio);
    layout->addWidget(group);
    m_progressBar = AddControl<QProgressBar>(kProgressBarId);
    m_progressBar->setTextVisible(false);
    layout->addWidget(m_progressBar);
    auto *buttons = new QHBoxLayout;
    for (const int id : {IDOK, kRefreshId, IDCANCEL})
        buttons->addWidget(AddControl<QPushButton>(id));
    layout->addLayout(buttons);
    connect(Control<QPushButton>(kRefreshId), &QPushButton::clicked, this, [this] { OnRefresh(); });
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
    ResetTexts();
}

bool CIstuntoDlg::IsTimerRunning() const
{
    return m_timer->isActive();
}

void CIstuntoDlg::OnInitDialog()
{
    m_progressBar->setRange(0, kBarSteps);
    m_progressBar->setValue(0);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    ResetTexts();
    // Sessions learned in an earlier run are kept; only an empty list is set up.
    if (m_sessions.empty())
        InitSessions();
    ShowChoice();
    // Known sessions are just labelled again, without asking the recorder. Refresh is the way to a
    // new query.
    if (m_sessionsKnown) {
        LabelWithResourceTexts();
        return;
    }
    BeginWait();
    m_host.SetSessionQuery(this, true, false);
    StartQuery();
}

void CIstuntoDlg::InitSessions()
{
    m_sessions.assign(kSessionCount, Session{});
    // The label methods reach the radio buttons through these ids, so they are set before any
    // range is known.
    for (int session = 0; session < kSessionCount; ++session)
        m_sessions[session].radioId = kSessionRadioIds[session];
}

void CIstuntoDlg::StartQuery()
{
    m_timer->start(kTimerMilliseconds);
    // The 0 and 1 arrive in OnSessionQuery as the first and last wanted message numbers.
    PostMessage(this, WM_SESSION_QUERY, 0, 1);
}

void CIstuntoDlg::OnWindowMessage(WindowMessage &message)
{
    switch (message.Message()) {
    case WM_SESSION_QUERY:
        OnSessionQuery(static_cast<int>(message.WParam()), static_cast<int>(message.LParam()));
        break;
    case WM_SESSION_HEADER:
        OnSessionHeader();
        break;
    case WM_SESSION_LINE:
        OnSessionLine();
        break;
    default:
        break;
    }
}

void CIstuntoDlg::OnSessionQuery(int first, int last)
{
    if (!m_host.StartRecorder()) {
        // Released before the message box opens, so that the timer and the wait cursor do not run
        // on behind it.
        ReleaseQuery();
        ShowMessageBox(LoadLanguageString(RecorderText::NoConnection), MB_OK, {}, this);
        EndDialog(IDCANCEL);
        return;
    }
    m_host.RecreateSessionLog();
    m_host.SetWantedMessages(first, last);
    m_host.SpoolRecorder(first);
}

void CIstuntoDlg::OnSessionHeader()
{
    CSessionLogReader log(m_host.SessionLogPath());
    std::string line;
    int current = 0;
    std::array<int, kSessionCount> starts{};
    if (log.ReadLine(line) && CCardParser::RecordType(line) == 'S') {
        line += ",";
        // Message numbers are never negative; a negative counter is taken as none.
        current = std::max(0, GetFieldInt(line, 4, true, ','));
        for (int session = 0; session < kSessionCount; ++session)
            starts[session] = std::max(0, GetFieldInt(line, kFirstStartField + session, true, ','));
    }
    // A log without a status line leaves all the numbers at zero too, and is reported in the same
    // way as an empty recorder.
    if (current == 0 && std::all_of(starts.begin(), starts.end(), [](int start) { return start == 0; })) {
        m_sessionsKnown = false;
        ReleaseQuery();
        ShowMessageBox(LoadLanguageString(RecorderText::RecorderEmpty), MB_OK,
                       LoadLanguageString(RecorderText::EmptyCaption), this);
        EndDialog(IDCANCEL);
        return;
    }
    if (m_sessions.empty())
        InitSessions();
    // The ranges are cut backwards from the newest message. With current 120 and starts 100 and
    // 60, session 0 gets messages 100 to 120, 21 records, and session 1 gets 60 to 99, 40 records.
    // A start of 0 means no session and leaves next unchanged.
    int next = current;
    for (int session = 0; session < kSessionCount; ++session) {
        if (next == 0 || starts[session] == 0)
            continue;
        Session &entry = m_sessions[session];
        entry.firstMessage = starts[session];
        entry.lastMessage = session == 0 ? next : next - 1;
        entry.recordCount = session == 0 ? next - starts[session] + 1 : next - starts[session];
        next = starts[session];
    }
    m_currentSession = 0;
    // The flags were true, false while the status line was awaited; they are swapped for the
    // sessions' first records.
    m_host.SetSessionQuery(this, false, true);
    AskCurrentSession();
}

void CIstuntoDlg::AskCurrentSession()
{
    const Session &entry = m_sessions[m_currentSession];
    m_host.RecreateSessionLog();
    // The wanted range spans the whole session, but only its first message is asked for, as the
    // date is all that is missing.
    m_host.SetWantedMessages(entry.firstMessage, entry.lastMessage);
    m_host.AskRecorderMessage(entry.firstMessage);
}

void CIstuntoDlg::OnSessionLine()
{
    // After a release or a refresh m_currentSession is -1, so a line that arrives late is dropped
    // here.
    if (m_sessions.empty() || m_currentSession < 0 || m_currentSession >= kSessionCount)
        return;
    ReadSessionDate();
    ++m_currentSession;
    // The first session without records ends the walk, so a recorder with three sessions is asked
    // three times, not eight.
    if (m_currentSession >= kSessionCount || m_sessions[m_currentSession].recordCount <= 0) {
        FinishQuery();
        return;
    }
    AskCurrentSession();
}

void CIstuntoDlg::ReadSessionDate()
{
    Session &entry = m_sessions[m_currentSession];
    CSessionLogReader log(m_host.SessionLogPath());
    std::string line;
    // The message number must match as well as the record type. Without a match the date stays as
    // it was.
    while (log.ReadLine(line))
        if (CCardParser::RecordType(line) == 'M' &&
            CSessionLogReader::MessageNumber(line) == entry.firstMessage)
            entry.date = RecordDate(line);
    // Labelling after each answer lets the dates appear one by one while the query runs.
    LabelWithRunningIndex();
}

void CIstuntoDlg::FinishQuery()
{
    ShowChoice();
    ReleaseQuery();
    m_host.ShowIdleStatus();
    m_progressBar->setValue(0);
    setEnabled(true);
    m_sessionsKnown = true;
}

void CIstuntoDlg::OnRefresh()
{
    BeginWait();
    m_progressBar->setValue(0);
    ResetTexts();
    ShowChoice();
    m_host.SetSessionQuery(this, true, false);
    // OnSessionHeader builds the list anew when it finds it empty, so no range or date of the
    // earlier query survives.
    m_sessions.clear();
    m_currentSession = -1;
    StartQuery();
}

void CIstuntoDlg::OnTimer()
{
    // Shows activity, not progress: the value climbs to 10 and wraps to 0, one round in 11 ticks
    // or 5.5 seconds.
    m_progressBar->setValue(m_progressBar->value() >= kBarSteps ? 0 : m_progressBar->value() + 1);
}

void CIstuntoDlg::OnOK()
{
    // checkedId is -1 when no button is checked, which becomes 0, all records.
    m_choice = std::max(0, m_radios->checkedId());
    ReleaseQuery();
    CNewDialog::OnOK();
}

void CIstuntoDlg::OnCancel()
{
    ReleaseQuery();
    CNewDialog::OnCancel();
}

void CIstuntoDlg::ReleaseQuery()
{
    m_host.SetSessionQuery(nullptr, false, false);
    m_currentSession = -1;
    m_timer->stop();
    EndWait();
}

void CIstuntoDlg::BeginWait()
{
    // The flag keeps begin and end calls paired: a refresh during a running query does not begin a
    // second wait cursor.
    if (!m_waiting)
        Prompts::Current().BeginWaitCursor();
    m_waiting = true;
}

void CIstuntoDlg::EndWait()
{
    // OK and Cancel come here even when no query has run, and then there is no wait cursor to end.
    if (m_waiting)
        Prompts::Current().EndWaitCursor();
    m_waiting = false;
}

void CIstuntoDlg::ShowChoice()
{
    if (QAbstractButton *radio = m_radios->button(m_choice))
        radio->setChecked(true);
}

std::string CIstuntoDlg::ResourceText(int session) const
{
    return std::to_string(session) + " : ";
}

void CIstuntoDlg::ResetTexts()
{
    SetCaptionFromText(RecorderText::Caption);
    SetDlgItemTextFromText(kAllRadioId, RecorderText::All);
    SetDlgItemTextFromText(kGroupId, RecorderText::Group);
    SetDlgItemTextFromText(IDOK, RecorderText::Download);
    SetDlgItemTextFromText(IDCANCEL, RecorderText::Leave);
    SetDlgItemTextFromText(kRefreshId, RecorderText::Refresh);
    for (int session = 0; session < kSessionCount; ++session)
        SetDlgItemText(kSessionRadioIds[session], ResourceText(session));
}

void CIstuntoDlg::LabelWithResourceTexts()
{
    const std::string count = LoadLanguageString(RecorderText::Count);
    for (int session = 0; session < kSessionCount && session < static_cast<int>(m_sessions.size());
         ++session) {
        const Session &entry = m_sessions[session];
        char label[256];
        // snprintf cuts the text to the buffer, so an overlong date shortens the label instead of
        // overrunning it.
        std::snprintf(label, sizeof label, "%s %s (%d %s.)", ResourceText(session).c_str(),
                      entry.date.c_str(), entry.recordCount, count.c_str());
        SetDlgItemText(entry.radioId, label);
    }
}

void CIstuntoDlg::LabelWithRunningIndex()
{
    const std::string count = LoadLanguageString(RecorderText::Count);
    int index = 0;
    // The entries lie in session order, so the running index is the session number.
    for (const Session &entry : m_sessions) {
        char label[256];
        std::snprintf(label, sizeof label, "%d: %s (%d %s.)", index++, entry.date.c_str(), entry.recordCount,
                      count.c_str());
        SetDlgItemText(entry.radioId, label);
    }
}
