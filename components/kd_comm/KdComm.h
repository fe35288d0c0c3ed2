#pragma once

#include "components/kd_comm/KdCommFace.h"
#include "components/kd_comm/KdCommIds.h"
#include "components/kd_comm/KdCommProperties.h"
#include "components/kd_comm/KdCommState.h"
#include "components/kd_comm/KdReadoutGuard.h"
#include "components/kd_comm/KdTraceLog.h"
#include "platform/SerialPort.h"
#include "platform/automation/AutomationControl.h"

#include <functional>
#include <memory>
#include <string>

class ControlSite;
class KdReceiver;
class EventSink;

// The punch-station control: speaks the Kordane stations' serial protocol over its serial port,
// fills its properties from the station's replies and raises ReceiveComplete and Error to the host.
// Everything runs on the thread that owns the control; replies are handled in the port's receive
// event and in the waits of Initialize.
class KdComm : public AutomationControl
{
public:
    // Port numbers are resolved by the serial layer unless a resolver is given.
    explicit KdComm(SerialPort::PortResolver resolver = {});
    ~KdComm() override;

    Variant Invoke(DispId id, InvokeKind kind, Arguments &arguments) override;
    void SetClientSite(ControlSite *site) override { m_site = site; }
    void Advise(EventSink *sink) override { m_sink = sink; }
    void InitProperties() override;
    void ReadProperties(const PropertyBag &bag) override;
    void WriteProperties(PropertyBag &bag) const override;
    QWidget *CreateFace(QWidget *parent) override { return m_face.CreateWidget(parent); }

    Variant Initialize(const Variant &xCommPort, const Variant &xBaudrate, const Variant &xSprint,
                       const std::string &xAutoSendBlocks, int xTest = set_no);

    Variant Command(const Variant &vCode, int xType = KD_Standard);
    void SendArray();
    void makeCommandArray(int Index, std::uint8_t byKZ, std::uint8_t byAdr1, std::uint8_t byAdr2,
                          const Variant &byAdr3 = Variant::Missing(), const Variant &vZK = Variant::Missing());
    ByteArray makeSendArray(const Variant &vZK);

    Variant GetKdS_LastAdr_NewBoard();
    Variant GetKdS_BackUp_NewBoard(std::int32_t lAdr, std::uint8_t byLength);
    Variant SetKdS_ExtendedProtocol_NewBoard(int bySet);
    Variant SetKdS_Baudrate(int bySet);
    Variant GetKdS_CPC();
    Variant GetMode();
    Variant SetModeDirect();
    Variant SetModeRemote();
    Variant GetTime();
    Variant SetTime();
    Variant SetPcTimeWithStation();
    Variant SetKdS_OFF();
    void Read_KdC_CardX(int iBlocks);
    void Read_KdC_5();
    void Read_KdC_6(int iBlocks);
    void Clear_CardData();
    Variant BeepIfCardReady();
    Variant BeepIfStationReady(const Variant &xCount);
    Variant GetKdS_No_NewBoard();
    Variant GetKdS_sdata_NewBoard();
    Variant SetDefinedTime(const Variant &xYear, const Variant &xMonth, const Variant &xDay, const Variant &xHour,
                           const Variant &xMinute, const Variant &xSecond);
    Variant Clear_KdCard_NewBoard();

    // Card writing: True when the writes were queued and the first was sent, else the Long 0.
    Variant
    Write_Kd6(const Variant &xStartNo = Variant::Missing(), const Variant &xClass = Variant::Missing(),
              const Variant &xSurName = Variant::Missing(), const Variant &xFirstName = Variant::Missing(),
              const Variant &xCountry = Variant::Missing(), const Variant &xClub = Variant::Missing(),
              const Variant &xUserID = Variant::Missing(), const Variant &xMobilePhoneNo = Variant::Missing(),
              const Variant &xEmail = Variant::Missing(), const Variant &xZip = Variant::Missing(),
              const Variant &xCity = Variant::Missing(), const Variant &xStreet = Variant::Missing(),
              const Variant &xSex = Variant::Missing(), const Variant &xDayOfBirth = Variant::Missing());
    Variant
    Write_KdCardX(const Variant &xSurName = Variant::Missing(),
                  const Variant &xFirstName = Variant::Missing(),
                  const Variant &xCountry = Variant::Missing(), const Variant &xClub = Variant::Missing(),
                  const Variant &xMobilePhoneNo = Variant::Missing(),
                  const Variant &xEmail = Variant::Missing(), const Variant &xZip = Variant::Missing(),
                  const Variant &xCity = Variant::Missing(), const Variant &xStreet = Variant::Missing(),
                  const Variant &xSex = Variant::Missing(), const Variant &xYearOfBirth = Variant::Missing());
    // IndexYear outside 1-4 fails with Subscript out of range; nothing is sent.
    Variant Write_KdCardX_Bonus(std::uint8_t IndexYear, std::int32_t lCourseVal,
                                std::int32_t lPerformanceVal);

    std::string zeit(const std::string &sSecTime, int iDec = 0) const;
    std::string GetTimeKD(std::int32_t l_TimeKD) const;
    std::int32_t AddTimeKd(std::int32_t lVal1, std::int32_t lVal2);
    std::int32_t DifTimeKd(std::int32_t lVal1, std::int32_t lVal2);
    ByteArray NumToBin(const Variant &vNumber, std::uint8_t xLen);

    void PutPortOpen(bool open);

    const KdCommProperties &Properties() const { return m_properties; }
    const KdCommState &State() const { return m_state; }
    const KdCommFace &Face() const { return m_face; }
    const KdTraceLog &TraceLog() const { return m_traceLog; }
    SerialPort &Port() { return m_port; }

private:
    friend class KdCommDispatcher;
    friend class KdReceiver;
    friend class KdReplyDispatch;
    friend class KdPunchDecoder;
    friend class KdStationReplies;
    friend class KdCard5Readout;
    friend class KdCard6Readout;
    friend class KdCardXReadout;
    friend class KdReadoutGuard;
    friend class KdCommTestButtons;
    friend class KdCardWriter;

    void onCreate();
    void ProbeStation(std::string &problems);
    bool WaitForMode();
    void resetAfterFrame();
    void clearReceive();
    void resetCommandQueue(std::uint8_t code);
    // A command other than a card write ends the card write run in progress.
    void EndCardWriteRunFor(const ByteArray &command);
    // Ends the card write run in progress and drops the writes it has not sent.
    void DropCardWriteRun();
    void sendNextCommand();
    void clearCardProps();
    void clearStationInfo();
    // The extended codes are used: the station answered the extended probe and the host wants them.
    bool IsExtended() const;
    void SendStationCommand(std::uint8_t extendedCode, std::uint8_t legacyCode, const ByteArray &data = {});
    void StartCardRead(std::uint8_t opCode, const ByteArray &command);
    void RaiseError(const std::string &number, const std::string &description);
    void RaiseReceiveComplete(std::uint8_t replyCode);
    void NotifyChanged(DispId id, const std::string &name);
    bool FrameTracing() const { return m_state.traceOn && m_state.rawFrameMode; }
    void Trace(const std::string &line) const;
    std::string QueueText() const;

    KdCommState m_state;
    KdCommProperties m_properties;
    KdCommFace m_face;
    KdTraceLog m_traceLog;
    SerialPort m_port;
    std::unique_ptr<KdReceiver> m_receiver;
    KdReadoutGuard m_readoutGuard{*this};
    ControlSite *m_site = nullptr;
    EventSink *m_sink = nullptr;
};
