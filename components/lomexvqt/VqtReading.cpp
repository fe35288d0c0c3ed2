/*
 * Runs the serial dialogue with the connected unit and passes its results to the host. StartComm
 * opens the port and starts the dialogue that fits Unit; after that, control comes back through
 * the port's notification, which goes to the receiver, and through the timers, which go to
 * OnTimer. Both paths share m_state, which holds the expected frame length, the input buffer and
 * the pending time request. Unit and modus have to be settled before StartComm, since SetUnit does
 * nothing while the port is open. Host calls and property storage go through a short-lived
 * VqtDispatcher.
 */
#include "components/lomexvqt/VqtReading.h"

#include "components/lomexvqt/QtTimerSource.h"
#include "components/lomexvqt/VqtDates.h"
#include "components/lomexvqt/VqtDispatcher.h"
#include "components/lomexvqt/VqtIds.h"
#include "components/lomexvqt/VqtLines.h"
#include "components/lomexvqt/VqtReceiver.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "platform/automation/AutomationError.h"
#include "platform/automation/ControlSite.h"
#include "platform/automation/EventSink.h"

#include <filesystem>

namespace {

constexpr int InBufferSize = 1024;
// Both periods are compared with the count of RTTimer ticks, which come once a minute.
constexpr std::int16_t Znk2Period = 12;
constexpr std::int16_t RecorderPeriod = 4;
constexpr int PollTenth = 100;

struct UnitSettings
{
    std::int16_t unit;
    const char *settings;
    const char *failureText;
};

constexpr UnitSettings SettingsOfUnits[] = {
    {ZNK2, "4800,n,8,1", "SetUnit.Settings 4800 error"},
    {READUNIT, "9600,n,8,2", "SetUnit.Settings 9600 error"},
    {ZNK2LOW, "1200,n,8,1", "SetUnit.Settings 1200 error"},
    {BKX, "9600,n,8,1", "SetUnit.Settings 9600,n,8,1 error"},
};

bool IsZnk2(std::int16_t unit)
{
    return unit == ZNK2 || unit == ZNK2LOW;
}

// The recorder's clock command: "/SC" and the six bytes of the computer's date and time.
std::string SetClockCommand(const QDateTime &now)
{
    // The year is sent without its century: 2024 becomes 24 and 1999 becomes 99. The values go out
    // as raw bytes, not digits, so the text may contain zero bytes, for instance at midnight, and
    // its length must not be taken from a terminator.
    const int year = now.date().year();
    std::string command = "/SC";
    for (int value : {year >= 2000 ? year - 2000 : year - 1900, now.date().month(), now.date().day(),
                      now.time().hour(), now.time().minute(), now.time().second()})
        command += static_cast<char>(value);
    return command;
}

} // namespace

VqtReading::VqtReading(SerialPort::PortResolver resolver, std::unique_ptr<VqtTimerSource> timers)
    : m_port(std::move(resolver)), m_timers(timers ? std::move(timers) : std::make_unique<QtTimerSource>()),
      m_receiver(std::make_unique<VqtReceiver>(*this))
{
    m_properties.ZNK2Start = VqtDates::FromAutomationDate(0);
    m_port.SetOnComm([this] { m_receiver->OnComm(); });
    m_timers->SetHandler([this](VqtTimerSource::Timer timer) { OnTimer(timer); });
    // The stored Unit and modus are still 0 here: SetUnit finds no matching row and sets just the
    // input buffer size, and SetModus then chooses BadgeNumberFrame.
    SetUnit();
    SetModus();
    m_face.SetText1(std::string("Version ") + LOMEXVQT_VERSION_TEXT);
}

VqtReading::~VqtReading()
{
    StopComm();
}

Variant VqtReading::Invoke(DispId id, InvokeKind kind, Arguments &arguments)
{
    return VqtDispatcher(*this).Invoke(id, kind, arguments);
}

void VqtReading::InitProperties()
{
    VqtDispatcher(*this).InitProperties();
}

void VqtReading::ReadProperties(const PropertyBag &bag)
{
    VqtDispatcher(*this).ReadProperties(bag);
}

void VqtReading::WriteProperties(PropertyBag &bag) const
{
    // The dispatcher holds a non-const reference to the control, but its WriteProperties is itself
    // const.
    VqtDispatcher(const_cast<VqtReading &>(*this)).WriteProperties(bag);
}

// Catches AutomationError alone; other exceptions pass through. Callers that ignore the result
// carry on with their next step after a failure.
bool VqtReading::PortStep(const std::function<void()> &step, const std::string &failureText)
{
    try {
        step();
        return true;
    } catch (const AutomationError &error) {
        RaiseError(error.Number(), failureText);
        return false;
    }
}

void VqtReading::SendRecorded(const std::string &text, const std::string &failureText)
{
    PortStep([&] { SendCommand(text); }, failureText);
}

void VqtReading::SetUnit()
{
    // An open port keeps its line settings and frame length; a new Unit takes effect here when
    // SetUnit runs with the port closed.
    if (m_port.PortOpen())
        return;
    for (const UnitSettings &unit : SettingsOfUnits) {
        if (unit.unit != m_properties.Unit)
            continue;
        PortStep([&] { m_port.SetSettings(unit.settings); }, unit.failureText);
        // The ZNK2 units leave the frame length as it was.
        if (unit.unit == READUNIT)
            m_state.iFrameLen = m_properties.modus == ALLDATA ? VqtState::ReadingUnitFrame : VqtState::BadgeNumberFrame;
        else if (unit.unit == BKX)
            m_state.iFrameLen = VqtState::RecorderMessage;
    }
    PortStep([&] { m_port.SetInBufferSize(InBufferSize); }, "SetUnit.InbufferSize error");
}

void VqtReading::SetModus()
{
    if (m_properties.modus == ALLDATA) {
        m_state.iFrameLen = m_properties.Unit == BKX ? VqtState::RecorderMessage : VqtState::ReadingUnitFrame;
        return;
    }
    // A modus other than ALLDATA is served by the reading unit, so a ZNK2 unit or recorder is
    // replaced: Unit 4 becomes 2, and SetUnit applies "9600,n,8,2" if the port is closed.
    if (IsZnk2(m_properties.Unit) || m_properties.Unit == BKX) {
        m_properties.Unit = READUNIT;
        SetUnit();
    }
    // Set here as well because SetUnit returns early on an open port and skips units outside its
    // table.
    m_state.iFrameLen = VqtState::BadgeNumberFrame;
}

// Returns 1 once the port is open and 0 if opening fails. Failures of the earlier steps are
// recorded but do not end the start.
std::int16_t VqtReading::StartComm()
{
    m_state.lLastBadgeNo = 0;
    m_state.bInFrame = false;
    m_face.SetText1("Waiting");
    m_face.SetText2("");
    PortStep(
        [&] {
            m_port.SetRThreshold(1);
            if (m_properties.Unit == READUNIT)
                m_port.SetInputLen(2);
        },
        "StartComm.RThreshold error ");
    PortStep([&] { m_port.SetCommPort(m_properties.ComPrt); },
             "StartComm.CommPort error COM" + std::to_string(m_properties.ComPrt));
    if (!PortStep([&] { m_port.SetPortOpen(true); }, "COM" + std::to_string(m_port.CommPort()) + " not ready"))
        return 0;
    // Counted on opening and again in StopComm on closing, so a number saved earlier no longer
    // matches after either.
    ++m_state.portSession;
    m_state.szBuffer.Clear();
    m_state.bBlink = false;
    if (IsZnk2(m_properties.Unit))
        StartZnk2Dialogue();
    else if (m_properties.Unit == BKX)
        StartRecorderDialogue();
    else if (m_properties.Unit == READUNIT)
        StopTimers();
    return 1;
}

// Asks the first "?" at once. CheckTimer then repeats it after 5 seconds unless the timer is
// stopped or restarted before.
void VqtReading::StartZnk2Dialogue()
{
    PortStep([&] { m_port.SetOutBufferCount(0); }, "StartComm.OutBufferCount error");
    SendRecorded("?\r", "StartComm.Output errror");
    m_state.bTimeRequest = false;
    m_timers->Start(VqtTimerSource::CheckTimer, PollInterval);
    m_timers->Start(VqtTimerSource::RTTimer, MinuteInterval);
    m_state.iMinute = 0;
    m_state.iPeriod = Znk2Period;
}

void VqtReading::StartRecorderDialogue()
{
    m_timers->Start(VqtTimerSource::RTTimer, MinuteInterval);
    m_state.iPeriod = RecorderPeriod;
    m_state.iMinute = 0;
    // The dialogue ends by asking for the status, so the frame length has to be that of a status
    // before the answer arrives.
    m_state.iFrameLen = VqtState::RecorderStatus;
    m_state.bBusy = false;
    // Errors of these sends are ignored without a record.
    const auto send = [this](const std::string &command) {
        try {
            SendCommand(command);
        } catch (const AutomationError &) {
        }
    };
    if (m_properties.iSetClock == 1) {
        send(SetClockCommand(LocalNow()));
        // The request is used up even if the send failed, because send swallows the error.
        m_properties.iSetClock = 0;
    }
    // Answering no leaves iClearMem at 1, so the question comes again at the next start.
    if (m_properties.iClearMem == 1 &&
        ShowMessageBox("Are you sure you want to clear all BKX contents ?", MB_YESNO, "Clear BKX") == IDYES) {
        send("/CL");
        m_properties.iClearMem = 0;
    }
    send("/ST");
}

void VqtReading::StopTimers()
{
    m_timers->Stop(VqtTimerSource::CheckTimer);
    m_timers->Stop(VqtTimerSource::RTTimer);
    m_timers->Stop(VqtTimerSource::PollTimer);
}

void VqtReading::StopComm()
{
    // Stopped first so that no timer sends to a port being closed.
    StopTimers();
    PortStep([&] { m_port.SetRThreshold(0); }, "StopComm.Output error");
    // With the port already closed, the face text, buffer and session count stay as they are,
    // which makes repeated calls harmless to them.
    if (!m_port.PortOpen())
        return;
    PortStep([&] { m_port.SetPortOpen(false); }, "StopComm.Output error");
    ++m_state.portSession;
    m_state.szBuffer.Clear();
    m_face.SetText1("Disconnected");
}

void VqtReading::SendCommand(const std::string &text)
{
    m_port.Output(Variant(text));
}

void VqtReading::StartPoll(std::int16_t tenths)
{
    // The argument is in tenths of a second: 5 gives 500 milliseconds.
    m_timers->Start(VqtTimerSource::PollTimer, tenths * PollTenth);
}

void VqtReading::OnTimer(VqtTimerSource::Timer timer)
{
    switch (timer) {
    case VqtTimerSource::CheckTimer:
        CheckTimer_Timer();
        break;
    case VqtTimerSource::PollTimer:
        PollTimer_Timer();
        break;
    case VqtTimerSource::RTTimer:
        RTTimer_Timer();
        break;
    }
}

void VqtReading::CheckTimer_Timer()
{
    m_face.SetText1(m_state.bBlink ? "Timeout" : "   Timeout");
    m_state.bBlink = !m_state.bBlink;
    // Part of an answer may be left from the query that timed out; it must not be joined to the
    // next one.
    m_state.szBuffer.Clear();
    SendRecorded("?\r", "CheckTimer_Timer.Output error");
    m_timers->Start(VqtTimerSource::CheckTimer, PollInterval);
}

void VqtReading::PollTimer_Timer()
{
    // Makes the poll a single shot; StartPoll has to arm it again.
    m_timers->Stop(VqtTimerSource::PollTimer);
    if (!m_port.PortOpen())
        return;
    m_state.szBuffer.Clear();
    PortStep([&] { m_port.SetInBufferCount(0); }, "OnCommEvent.Output 2 error");
    // A pending time request replaces one "?" query with "T"; clearing the flag returns the next
    // poll to "?".
    SendRecorded(m_state.bTimeRequest ? "T\r" : "?\r", "OnCommEvent.Output 2 error");
    m_state.bTimeRequest = false;
    m_face.SetText1(m_state.bBlink ? "???" : "   ???");
    m_state.bBlink = !m_state.bBlink;
    m_timers->Start(VqtTimerSource::CheckTimer, PollInterval);
}

void VqtReading::RTTimer_Timer()
{
    // The count is tested before it is raised, so the action falls on the tick after the period is
    // reached: with 4, ticks one to four count up and the fifth acts, which is every five minutes.
    if (m_state.iMinute == m_state.iPeriod) {
        // A ZNK2 unit is not sent anything here; PollTimer_Timer sends the request in its turn. A
        // busy recorder also just gets the flag, which keeps "/ST" and the status frame length out
        // of a running exchange.
        if (m_properties.Unit != BKX || m_state.bBusy) {
            m_state.bTimeRequest = true;
        } else {
            m_state.iFrameLen = VqtState::RecorderStatus;
            SendRecorded("/ST", "RTTimer_Timer.Output error");
        }
        m_state.iMinute = 0;
    } else {
        ++m_state.iMinute;
    }
    m_timers->Start(VqtTimerSource::RTTimer, MinuteInterval);
}

void VqtReading::Spool(std::int32_t iMessageNumber)
{
    // Just stores the number; nothing is sent from here.
    m_properties.iSpool = iMessageNumber;
}

void VqtReading::GetMessage(std::int32_t iMessageNumber)
{
    m_properties.iGetMessage = iMessageNumber;
}

void VqtReading::ClearMem()
{
    // Sends nothing itself: StartRecorderDialogue acts on the flag, after asking the user.
    // SetClock works the same way, without the question.
    m_properties.iClearMem = 1;
}

void VqtReading::SetClock()
{
    m_properties.iSetClock = 1;
}

void VqtReading::GetStatusFromBKX()
{
    if (m_properties.Unit != BKX)
        return;
    m_state.iFrameLen = VqtState::RecorderStatus;
    // Unlike the timer paths, a failed send is not recorded here but goes to the caller, as in
    // BKXNewSession.
    SendCommand("/ST");
}

void VqtReading::BKXNewSession()
{
    if (m_properties.Unit == BKX)
        SendCommand("/NS");
}

void VqtReading::RaiseError(int code, const std::string &text)
{
    m_errors.Raise(code, text);
}

void VqtReading::WriteLog(const std::string &text)
{
    m_log.WriteLog(m_properties.LogFile, text);
}

void VqtReading::ClearBadge()
{
    VqtLines::ClearBadge(m_badge);
}

void VqtReading::ClearStatus()
{
    VqtLines::ClearStatus(m_status);
}

std::string VqtReading::BadgeLine() const
{
    return VqtLines::BadgeLine(m_badge, m_properties.Unit);
}

std::string VqtReading::StatusLine() const
{
    return VqtLines::StatusLine(m_status);
}

void VqtReading::RaiseGetNextBadge(const std::string &line)
{
    if (!m_sink)
        return;
    Arguments arguments{Variant(line)};
    m_sink->OnEvent(VqtId::GetNextBadge, arguments);
}

void VqtReading::RaiseGetNextBadgeNo(std::int32_t badgeNumber)
{
    if (!m_sink)
        return;
    Arguments arguments{Variant(badgeNumber)};
    m_sink->OnEvent(VqtId::GetNextBadgeNo, arguments);
}

std::string VqtReading::DefaultLogFile() const
{
    std::error_code error;
    // This overload reports failure through error instead of throwing. The folder is then empty
    // and the result is a bare name such as "VQREAD1.LOG" for port 1.
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return (folder / ("VQREAD" + std::to_string(m_port.CommPort()) + ".LOG")).string();
}

void VqtReading::NotifyChanged(DispId id, const char *name)
{
    if (m_site)
        m_site->OnPropertyChanged(id, name);
}

bool VqtReading::UserMode() const
{
    // Without a site there is no design mode to ask about, so the control counts as running.
    return m_site == nullptr || m_site->AmbientUserMode();
}
