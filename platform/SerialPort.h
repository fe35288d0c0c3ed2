#pragma once

#include "platform/automation/Variant.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>
#include <string>

class QSerialPort;

// The serial port of the reader components, with the members and numbers of the communications
// control they were written for, over QSerialPort. A port number is resolved to a device path when
// the port opens; the device is held exclusively while open. Received bytes are kept in an input
// buffer of InBufferSize bytes; the OnComm handler runs with CommEvent 2 when RThreshold > 0 and at
// least RThreshold bytes wait, again after each run that took input while RThreshold bytes still
// wait, and with CommEvent 1008 when the buffer overflowed.
// A device that stops reading (removed) closes the port. Failures are thrown as AutomationError with
// the control's numbers.
class SerialPort : public QObject
{
    Q_OBJECT

public:
    enum CommEventCode {
        comEvReceive = 2,
        comEvDSR = 4,
        comEvCD = 5,
        comEvRing = 6,
        comEvEOF = 7,
        comEventBreak = 1001,
        comEventFrame = 1004,
        comEventRxOver = 1008,
    };
    enum class InputModeKind { Text = 0, Binary = 1 };

    static constexpr int ErrorOperationWhileOpen = 8000;
    static constexpr int ErrorInvalidPortNumber = 8002;
    static constexpr int ErrorPortAlreadyOpen = 8005;
    static constexpr int ErrorHardwareNotAvailable = 8010;
    static constexpr int ErrorPortNotOpen = 8018;

    using PortResolver = std::function<std::string(int portNumber)>;

    // Without a resolver, port numbers are resolved by SerialDevices.
    explicit SerialPort(PortResolver resolver = {}, QObject *parent = nullptr);
    ~SerialPort() override;

    int CommPort() const { return m_commPort; }
    void SetCommPort(int portNumber);
    // "baud,parity,data bits,stop bits", for example "38400,n,8,1".
    const std::string &Settings() const { return m_settings; }
    void SetSettings(const std::string &settings);
    bool PortOpen() const;
    void SetPortOpen(bool open);

    // The most bytes one read of Input takes; 0 takes all.
    int InputLen() const { return m_inputLen; }
    void SetInputLen(int count);
    int RThreshold() const { return m_rThreshold; }
    void SetRThreshold(int count);
    int InBufferSize() const { return m_inBufferSize; }
    void SetInBufferSize(int size);
    // Setting 0 drops the unread input.
    int InBufferCount();
    void SetInBufferCount(int count);
    // Setting 0 drops the output not yet sent.
    int OutBufferCount() const;
    void SetOutBufferCount(int count);
    InputModeKind InputMode() const { return m_inputMode; }
    void SetInputMode(InputModeKind mode) { m_inputMode = mode; }

    // Takes up to InputLen waiting bytes: a text in text mode, a byte array in binary mode.
    Variant Input();
    // Sends a text or a byte array (a single Byte too).
    void Output(const Variant &data);
    int CommEvent() const { return m_commEvent; }
    void SetOnComm(std::function<void()> handler) { m_onComm = std::move(handler); }
    // Runs the OnComm handler with the given CommEvent, as the line would raise it. Qt reports no
    // line-signal, break or framing events, so tests raise them here.
    void InjectCommEvent(int code) { RaiseCommEvent(code); }

    // The device the port opened, "" while closed.
    const std::string &DevicePath() const { return m_devicePath; }

private:
    void OnReadyRead();
    void OnError(int error);
    void PullReceived();
    void ReceiveWaiting();
    void RaiseWhileWaiting();
    void RaiseCommEvent(int code);
    void ApplySettings();
    void RequireOpen() const;

    PortResolver m_resolver;
    std::unique_ptr<QSerialPort> m_port;
    int m_commPort = 1;
    std::string m_settings = "9600,n,8,1";
    int m_inputLen = 0;
    int m_rThreshold = 0;
    int m_inBufferSize = 1024;
    InputModeKind m_inputMode = InputModeKind::Text;
    QByteArray m_inBuffer;
    // Bytes taken from the input buffer by reads and drops, so that a handler run that took nothing
    // is not repeated.
    qint64 m_takenCount = 0;
    int m_commEvent = 0;
    std::function<void()> m_onComm;
    bool m_inHandler = false;
    bool m_receivedInHandler = false;
    std::string m_devicePath;
};
