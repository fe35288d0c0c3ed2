/*
 * Drives a punch station through a hosted automation component and turns each card read into a
 * ReadoutRecord posted to the owner. An owner and a port must be set before the station is opened;
 * opening initializes the component, opens the port and asks for the time. After that the
 * component's replies come back as posted messages, and each reply code picks the next step: a
 * clock check, a beep, a card read or the collecting of a finished card. m_reading ties the code
 * of an inserted card to the completion code that follows it.
 */
#include "competition/KordaneHandler.h"

#include "competition/KordaneIds.h"
#include "competition/PortFailureText.h"
#include "competition/TimeTexts.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Prompts.h"
#include "platform/Sleep.h"
#include "platform/WindowMessage.h"
#include "platform/automation/AutomationError.h"
#include "texts/LanguageString.h"
#include "texts/TextFields.h"

#include <QDateTime>

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace {

constexpr int kBaudRate = 38400;
constexpr int kSprintOff = 0;
constexpr int kAllBlocks = 8;
constexpr unsigned kInitializeWaitMs = 500;
constexpr long long kClockToleranceMs = 500;
constexpr const char *kRefused = "NAK!";
constexpr const char *kSetUpFailed = "099";

// The clock of a time text; invalid when the text is no clock time.
QTime ClockOf(const std::string &timeText)
{
    // The parse result needs no check: value starts out invalid and stays so unless a time is
    // filled in.
    QDateTime value;
    ParseClockTime(timeText, value);
    return value.isValid() ? value.time() : QTime();
}

// -1 is below every real hour. With no readable start time nothing is below the start hour, so
// FixTime changes nothing.
int HourOf(const QTime &clock)
{
    return clock.isValid() ? clock.hour() : -1;
}

// "hh:mm:ss,000" of the clock, on a 12-hour dial when asked.
std::string ReadTimeText(const QTime &now, bool twelveHour)
{
    int hour = now.hour();
    // Hours 0 and 12 both show as 12, and 15 shows as 3.
    if (twelveHour)
        hour = hour % 12 == 0 ? 12 : hour % 12;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d,000", hour, now.minute(), now.second());
    return text;
}

bool IsCardInserted(const std::string &code)
{
    return code == "E5" || code == "E6" || code == "E8";
}

bool IsCardComplete(const std::string &code)
{
    return code == "B1" || code == "E1" || code == "EF";
}

} // namespace

CKordaneHandler::CKordaneHandler(QObject *parent) : QObject(parent)
{
    setObjectName(QString::number(KordaneId::HandlerWindow));
    m_control.SetEventHandler([this](DispId id, Arguments &arguments) { OnComponentEvent(id, arguments); });
}

// A failed creation is logged and gives 0; a later call with an owner tries again.
int CKordaneHandler::SetOwner(QObject *owner)
{
    m_owner = owner;
    if (owner && !m_control.IsCreated() && !m_control.CreateControl(KordaneId::ClassId, nullptr))
        std::cerr << "The punch-station component cannot be created: " << m_control.LastError() << '\n';
    return m_control.IsCreated() ? 1 : 0;
}

void CKordaneHandler::SetPortOpen(bool open)
{
    try {
        m_control.SetProperty(KordaneId::PortOpen, Variant(open));
    } catch (const AutomationError &) {
    }
}

void CKordaneHandler::customEvent(QEvent *event)
{
    WindowMessage *message = WindowMessage::From(event);
    if (!message) {
        QObject::customEvent(event);
        return;
    }
    if (message->Message() == WM_STATION_OPEN) {
        OnStationOpen();
    } else if (message->Message() == WM_STATION_RECEIVED) {
        // The payload is taken over from the message, and a message without one is ignored.
        if (const auto code = message->TakePayload<std::string>())
            OnStationReceived(*code);
    }
}

// The argument count is tested before indexing, so an event with too few arguments is dropped.
void CKordaneHandler::OnComponentEvent(DispId id, Arguments &arguments)
{
    if (id == KordaneId::ReceiveComplete && !arguments.empty())
        OnReceiveComplete(arguments[0].ToString());
    else if (id == KordaneId::Error && arguments.size() >= 2)
        OnError(arguments[0].ToString(), arguments[1].ToString());
}

void CKordaneHandler::OnStationOpen()
{
    if (!m_owner || m_port == -1 || !m_control.IsCreated()) {
        PostError(LoadLanguageString(KordaneText::OpenFailed));
        return;
    }
    // Set before the station is opened, because the component can raise its error event during
    // those calls, and OnError then only notes the failure in m_setUpFailed.
    m_opening = true;
    m_setUpFailed = false;
    const bool portOpened = OpenStation();
    m_opening = false;
    if (m_setUpFailed && portOpened)
        ShowMessageBox(LoadLanguageString(KordaneText::OpenFailed));
}

// A port that cannot be opened is told by name; the failed set-up it also caused says no more.
bool CKordaneHandler::OpenStation()
{
    try {
        Call(KordaneId::Initialize, {Variant(static_cast<std::int32_t>(m_port)), Variant(kBaudRate),
                                     Variant(kSprintOff), Variant(""), Variant(0)});
        // Blocks the calling thread for half a second before the port is opened. The wait is
        // skipped when Initialize throws, and opening the port is tried even then.
        Sleep(kInitializeWaitMs);
    } catch (const AutomationError &) {
    }
    try {
        m_control.SetProperty(KordaneId::PortOpen, Variant(true));
    } catch (const AutomationError &) {
        PostError(PortFailureText(LoadLanguageString(KordaneText::DeviceName), m_port));
        return false;
    }
    // A failure here leaves m_connected as it was but still returns true: the result speaks of the
    // port alone.
    try {
        Call(KordaneId::SetModeDirect);
        Call(KordaneId::GetTime);
        m_connected = true;
    } catch (const AutomationError &) {
    }
    return true;
}

void CKordaneHandler::OnReceiveComplete(const std::string &command)
{
    // Posted rather than handled at once, so that the component's event call returns before the
    // handler calls back into the component.
    PostMessage(this, WM_STATION_RECEIVED, std::make_unique<std::string>(command));
}

void CKordaneHandler::OnStationReceived(const std::string &code)
{
    try {
        if (code == "F7") {
            CheckClock();
        } else if (code == "F6") {
            Call(KordaneId::BeepIfStationReady, {Variant(1)});
        } else if (IsCardInserted(code)) {
            // Set before the read is started, since completion codes count only while it is true.
            // E5 reads without an argument; E6 and E8 pass the block selection 8.
            m_reading = true;
            if (code == "E5")
                Call(KordaneId::Read_KdC_5);
            else
                Call(code == "E6" ? KordaneId::Read_KdC_6 : KordaneId::Read_KdC_CardX, {Variant(kAllBlocks)});
        } else if (IsCardComplete(code) && m_reading) {
            // E5 followed by E1 collects the card once. A repeated E1 is ignored, because
            // CollectCard clears m_reading.
            CollectCard(code);
        }
    } catch (const AutomationError &error) {
        std::cerr << "Punch station, reply " << code << ": " << error.what() << '\n';
    }
}

void CKordaneHandler::CheckClock()
{
    const long long station = ClockTextToMilliseconds(Text(KordaneId::KdS_Time));
    const long long pc = ClockTextToMilliseconds(Text(KordaneId::PC_Time));
    // A difference of exactly 500 ms is accepted, 501 ms sets the station's clock. Dates are
    // compared as text, so any difference between them also sets it.
    if (Text(KordaneId::KdS_Date) != Text(KordaneId::PC_Date) || std::llabs(station - pc) > kClockToleranceMs)
        Call(KordaneId::SetTime);
    else
        Call(KordaneId::BeepIfStationReady, {Variant(1)});
}

void CKordaneHandler::CollectCard(const std::string &code)
{
    // Cleared first, so that an exception further down cannot leave the card open to a second
    // collecting.
    m_reading = false;
    m_record.Clear();
    m_record.surname = TrimText(Text(KordaneId::KdC_SurName));
    m_record.firstName = TrimText(Text(KordaneId::KdC_FirstName));
    m_record.club = TrimText(Text(KordaneId::KdC_Club));
    m_record.card = Text(KordaneId::KdC_No);
    // The raw start and finish are kept apart from the record, because each FixTime call compares
    // against the unshifted hours.
    const std::string start = Text(KordaneId::KdC_StartTime);
    const std::string finish = Text(KordaneId::KdC_FinishTime);
    m_record.finishCode = Text(KordaneId::KdC_FinishCodeNumber);
    m_record.punchCount = TextToInt(Text(KordaneId::KdC_PunchingCounter));
    m_record.twelveHour = code == "B1";
    // The PC time must be on the card's dial to be shifted alike. With "B1", a start at 10:00:00
    // and a finish at 01:00:00, a reading at 13:05:00 is written as "01:05:00,000", and FixTime
    // makes it 13:05:00 again.
    const std::string readTime = ReadTimeText(LocalNow().time(), m_record.twelveHour);
    m_record.readTime = FixTime(code, start, finish, readTime);
    // The start comes back unchanged, since its hour cannot be below itself.
    m_record.start = FixTime(code, start, finish, start);
    m_record.finish = FixTime(code, start, finish, finish);
    ReadPunches(code, start, finish);
    Call(KordaneId::BeepIfCardReady);
    // The owner gets its own copy, as m_record is cleared for the next card.
    if (m_owner)
        PostMessage(m_owner.data(), WM_STATION_READOUT, std::make_unique<ReadoutRecord>(m_record));
}

// A punch whose properties cannot be read ends the list; the punches read so far are kept.
void CKordaneHandler::ReadPunches(const std::string &code, const std::string &start,
                                  const std::string &finish)
{
    // The component's punch index starts at 1.
    for (int i = 1; i <= m_record.punchCount; ++i) {
        const Arguments index{Variant(static_cast<std::int16_t>(i))};
        // Read directly and not through Text, which would turn a failure into "" and hide the end
        // of the list.
        try {
            const std::string time = m_control.GetProperty(KordaneId::KdC_PunchingTimes, index).ToString();
            const std::string date = m_control.GetProperty(KordaneId::KdC_PunchingDates, index).ToString();
            const std::string punchCode =
                m_control.GetProperty(KordaneId::KdC_PunchingCodeNumbers, index).ToString();
            // Stored only after all three reads have succeeded, so the three lists keep equal
            // lengths. A failure at punch 3 leaves two entries in each and a count of 2.
            m_record.punchTimes.push_back(FixTime(code, start, finish, time));
            m_record.punchDates.push_back(date);
            m_record.punchCodes.push_back(punchCode);
        } catch (const AutomationError &) {
            m_record.punchCount = i - 1;
            return;
        }
    }
}

void CKordaneHandler::OnError(const std::string &number, const std::string &description)
{
    // A refused command is dropped without a word to the owner, whatever its number.
    if (description == kRefused)
        return;
    if (number == kSetUpFailed) {
        if (m_opening)
            m_setUpFailed = true;
        else
            ShowMessageBox(LoadLanguageString(KordaneText::OpenFailed));
        return;
    }
    PostError(LoadLanguageString(KordaneText::ComponentError) + " " + number + ": " + description);
}

// Throws AutomationError on failure, unlike Text, so callers must run inside a try block, as
// OpenStation and OnStationReceived do.
Variant CKordaneHandler::Call(DispId id, Arguments arguments)
{
    return m_control.InvokeHelper(id, InvokeKind::Method, std::move(arguments));
}

std::string CKordaneHandler::Text(DispId id, Arguments indexes)
{
    try {
        return m_control.GetProperty(id, std::move(indexes)).ToString();
    } catch (const AutomationError &) {
        return "";
    }
}

void CKordaneHandler::PostError(const std::string &text)
{
    // m_owner turns null when the owner is destroyed; the text is then dropped.
    if (m_owner)
        PostMessage(m_owner.data(), WM_STATION_ERROR, std::make_unique<std::string>(text));
}

std::string CKordaneHandler::FixTime(const std::string &code, const std::string &start,
                                     const std::string &finish, const std::string &value)
{
    const int startHour = HourOf(ClockOf(start));
    const QTime clock = ClockOf(value);
    // Only hours are compared. The validity test is needed because an unreadable value has hour -1
    // and would pass as an early time.
    if (!(HourOf(ClockOf(finish)) < startHour && HourOf(clock) < startHour) || !clock.isValid())
        return value;
    // With code "E1", a start at 23:10:00 and a finish at 01:20:00, the value 00:45:00 becomes
    // 24:45:00 while 23:50:00 stays. Hours above 23 are intended, so that later times remain
    // larger.
    const int hours = clock.hour() + (code == "B1" ? 12 : 24);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, clock.minute(), clock.second());
    return text;
}
