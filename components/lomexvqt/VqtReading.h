#pragma once

#include "components/lomexvqt/VqtErrorRecord.h"
#include "components/lomexvqt/VqtFace.h"
#include "components/lomexvqt/VqtLog.h"
#include "components/lomexvqt/VqtProperties.h"
#include "components/lomexvqt/VqtRecords.h"
#include "components/lomexvqt/VqtState.h"
#include "components/lomexvqt/VqtTimerSource.h"
#include "platform/SerialPort.h"
#include "platform/automation/AutomationControl.h"

#include <functional>
#include <memory>
#include <string>

class ControlSite;
class EventSink;
class VqtReceiver;

// The tag-reader control: speaks the serial protocols of the Lomex reading unit, the BKX recorder
// and the ZNK2 units over its serial port (VqtComm), hands each badge to the host as a card line
// through GetNextBadge and writes it to its log. Everything runs on the thread that owns the
// control, inside the port's receive notification and the timers; errors of those paths are
// recorded in the control's own error record and never reach the host.
class VqtReading : public AutomationControl
{
public:
    static constexpr int PollInterval = 5000;
    static constexpr int MinuteInterval = 60000;

    // Port numbers are resolved by the serial layer unless a resolver is given; the timers run on
    // the event loop unless a source is given.
    explicit VqtReading(SerialPort::PortResolver resolver = {}, std::unique_ptr<VqtTimerSource> timers = {});
    // Terminate: StopComm.
    ~VqtReading() override;

    Variant Invoke(DispId id, InvokeKind kind, Arguments &arguments) override;
    void SetClientSite(ControlSite *site) override { m_site = site; }
    void Advise(EventSink *sink) override { m_sink = sink; }
    void InitProperties() override;
    void ReadProperties(const PropertyBag &bag) override;
    void WriteProperties(PropertyBag &bag) const override;
    QWidget *CreateFace(QWidget *parent) override { return m_face.CreateWidget(parent); }

    void SetUnit();
    void SetModus();
    std::int16_t StartComm();
    void StopComm();
    // Sends the text as it is; a failure goes to the caller.
    void SendCommand(const std::string &text);
    void StartPoll(std::int16_t tenths);

    void Spool(std::int32_t iMessageNumber);
    void GetMessage(std::int32_t iMessageNumber);
    void ClearMem();
    void SetClock();
    void GetStatusFromBKX();
    void BKXNewSession();

    void RaiseError(int code, const std::string &text);
    void WriteLog(const std::string &text);
    void ClearBadge();
    void ClearStatus();
    std::string BadgeLine() const;
    std::string StatusLine() const;
    void RaiseGetNextBadge(const std::string &line);
    void RaiseGetNextBadgeNo(std::int32_t badgeNumber);

    // The LogFile of a new control: the current folder, "VQREAD", the port's number and ".LOG".
    std::string DefaultLogFile() const;

    const VqtProperties &Properties() const { return m_properties; }
    VqtState &State() { return m_state; }
    const tBadge &Badge() const { return m_badge; }
    const tStatus &Status() const { return m_status; }
    const VqtFace &Face() const { return m_face; }
    const VqtErrorRecord &Errors() const { return m_errors; }
    SerialPort &Port() { return m_port; }

private:
    friend class VqtDispatcher;
    friend class VqtReceiver;
    friend class VqtDecoder;

    void OnTimer(VqtTimerSource::Timer timer);
    void CheckTimer_Timer();
    void PollTimer_Timer();
    void RTTimer_Timer();
    void StartZnk2Dialogue();
    void StartRecorderDialogue();
    void StopTimers();
    // Runs one port step; a failure is recorded with the port's error number and the text.
    bool PortStep(const std::function<void()> &step, const std::string &failureText);
    void SendRecorded(const std::string &text, const std::string &failureText);
    void NotifyChanged(DispId id, const char *name);
    bool UserMode() const;

    VqtProperties m_properties;
    VqtState m_state;
    tBadge m_badge;
    tStatus m_status;
    VqtFace m_face;
    VqtErrorRecord m_errors;
    VqtLog m_log{m_errors};
    SerialPort m_port;
    std::unique_ptr<VqtTimerSource> m_timers;
    std::unique_ptr<VqtReceiver> m_receiver;
    ControlSite *m_site = nullptr;
    EventSink *m_sink = nullptr;
};
