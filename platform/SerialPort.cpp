/*
 * Wraps QSerialPort behind the properties and error numbers of a communications control. Qt's
 * readyRead signal leads to OnReadyRead, which moves bytes into m_inBuffer and runs the OnComm
 * handler; the handler usually calls back into Input, which takes bytes out again. Because a
 * handler may also close the port or let further signals in, the receiving loops test PortOpen
 * again after each run and m_inHandler keeps them from nesting. Settings are checked when set and
 * applied whenever the port is open.
 */
#include "platform/SerialPort.h"

#include "platform/SerialDevices.h"
#include "platform/automation/AutomationError.h"

#include <QSerialPort>
#include <QString>
#include <QStringList>

namespace {

constexpr int HighestPortNumber = 255;
constexpr int LargestBuffer = 32767;

struct LineSettings
{
    qint32 baudRate;
    QSerialPort::Parity parity;
    QSerialPort::DataBits dataBits;
    QSerialPort::StopBits stopBits;
};

// Marked noreturn so that the parsing functions below can end with this call instead of a return
// value.
[[noreturn]] void ThrowInvalidValue()
{
    throw AutomationError(AutomationError::InvalidPropertyValue, "Invalid property value");
}

QSerialPort::Parity ParityOf(const QString &letter)
{
    const QString lower = letter.toLower();
    if (lower == "n")
        return QSerialPort::NoParity;
    if (lower == "e")
        return QSerialPort::EvenParity;
    if (lower == "o")
        return QSerialPort::OddParity;
    if (lower == "m")
        return QSerialPort::MarkParity;
    if (lower == "s")
        return QSerialPort::SpaceParity;
    ThrowInvalidValue();
}

QSerialPort::DataBits DataBitsOf(const QString &text)
{
    bool ok = false;
    const int bits = text.toInt(&ok);
    if (!ok || bits < 5 || bits > 8)
        ThrowInvalidValue();
    // The cast holds because Qt's enumerators for 5 to 8 data bits have those same values.
    return static_cast<QSerialPort::DataBits>(bits);
}

QSerialPort::StopBits StopBitsOf(const QString &text)
{
    if (text == "1")
        return QSerialPort::OneStop;
    if (text == "1.5")
        return QSerialPort::OneAndHalfStop;
    if (text == "2")
        return QSerialPort::TwoStop;
    ThrowInvalidValue();
}

// Needs exactly four fields; spaces around them and the case of the parity letter do not matter.
// "9600, E, 7, 2" gives 9600 baud, even parity, 7 data bits and 2 stop bits, while "9600,n,8"
// throws.
LineSettings ParseSettings(const std::string &settings)
{
    const QStringList fields = QString::fromStdString(settings).split(',');
    if (fields.size() != 4)
        ThrowInvalidValue();
    bool ok = false;
    const qint32 baudRate = fields[0].trimmed().toInt(&ok);
    if (!ok || baudRate <= 0)
        ThrowInvalidValue();
    return {baudRate, ParityOf(fields[1].trimmed()), DataBitsOf(fields[2].trimmed()),
            StopBitsOf(fields[3].trimmed())};
}

void RequireCount(int count)
{
    if (count < 0 || count > LargestBuffer)
        ThrowInvalidValue();
}

} // namespace

SerialPort::SerialPort(PortResolver resolver, QObject *parent)
    : QObject(parent), m_resolver(std::move(resolver)), m_port(std::make_unique<QSerialPort>())
{
    if (!m_resolver)
        m_resolver = [](int portNumber) { return SerialDevices::DevicePath(portNumber); };
    connect(m_port.get(), &QSerialPort::readyRead, this, &SerialPort::OnReadyRead);
    connect(m_port.get(), &QSerialPort::errorOccurred, this, &SerialPort::OnError);
}

SerialPort::~SerialPort()
{
    if (m_port->isOpen())
        m_port->close();
}

void SerialPort::SetCommPort(int portNumber)
{
    if (PortOpen())
        throw AutomationError(ErrorPortAlreadyOpen, "Port already open");
    if (portNumber < 1 || portNumber > HighestPortNumber)
        throw AutomationError(ErrorInvalidPortNumber, "Invalid port number");
    m_commPort = portNumber;
}

void SerialPort::SetSettings(const std::string &settings)
{
    // Parsed only for its exception: a bad text throws before the stored settings change.
    ParseSettings(settings);
    m_settings = settings;
    if (PortOpen())
        ApplySettings();
}

bool SerialPort::PortOpen() const
{
    return m_port->isOpen();
}

// Opening an open port throws, closing a closed one does nothing. Closing leaves unread bytes in
// m_inBuffer, where InBufferCount still counts them, until the next successful opening clears
// them.
void SerialPort::SetPortOpen(bool open)
{
    if (open == PortOpen()) {
        if (open)
            throw AutomationError(ErrorPortAlreadyOpen, "Port already open");
        return;
    }
    if (!open) {
        m_port->close();
        m_devicePath.clear();
        return;
    }
    const std::string device = m_resolver(m_commPort);
    if (device.empty())
        throw AutomationError(ErrorInvalidPortNumber, "Invalid port number");
    m_port->setPortName(QString::fromStdString(device));
    if (!m_port->open(QIODevice::ReadWrite)) {
        // The error is read before clearError resets it.
        const auto failure = m_port->error();
        m_port->clearError();
        if (failure == QSerialPort::DeviceNotFoundError)
            throw AutomationError(ErrorInvalidPortNumber, "Invalid port number");
        if (failure == QSerialPort::PermissionError)
            throw AutomationError(ErrorPortAlreadyOpen, "Port already open");
        throw AutomationError(ErrorHardwareNotAvailable, "The hardware is not available");
    }
    m_devicePath = device;
    m_inBuffer.clear();
    ApplySettings();
}

void SerialPort::ApplySettings()
{
    const LineSettings line = ParseSettings(m_settings);
    m_port->setBaudRate(line.baudRate);
    m_port->setParity(line.parity);
    m_port->setDataBits(line.dataBits);
    m_port->setStopBits(line.stopBits);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
}

void SerialPort::SetInputLen(int count)
{
    RequireCount(count);
    m_inputLen = count;
}

void SerialPort::SetRThreshold(int count)
{
    RequireCount(count);
    m_rThreshold = count;
}

void SerialPort::SetInBufferSize(int size)
{
    // The size stays fixed while open, so the buffer never holds more than the limit PullReceived
    // works with.
    if (PortOpen())
        throw AutomationError(ErrorOperationWhileOpen, "Operation not valid while the port is opened");
    if (size < 1 || size > LargestBuffer)
        ThrowInvalidValue();
    m_inBufferSize = size;
}

int SerialPort::InBufferCount()
{
    // Bytes still held by QSerialPort are fetched first, so the count includes them as far as the
    // buffer has room.
    PullReceived();
    return static_cast<int>(m_inBuffer.size());
}

void SerialPort::SetInBufferCount(int count)
{
    if (count != 0)
        ThrowInvalidValue();
    PullReceived();
    // Dropped bytes count as taken, so RaiseWhileWaiting sees a handler that clears the buffer as
    // making progress.
    m_takenCount += m_inBuffer.size();
    m_inBuffer.clear();
}

int SerialPort::OutBufferCount() const
{
    return PortOpen() ? static_cast<int>(m_port->bytesToWrite()) : 0;
}

void SerialPort::SetOutBufferCount(int count)
{
    if (count != 0)
        ThrowInvalidValue();
    if (PortOpen())
        m_port->clear(QSerialPort::Output);
}

Variant SerialPort::Input()
{
    RequireOpen();
    PullReceived();
    // An InputLen of 5 with 3 bytes waiting takes 3; it never waits for more.
    const qsizetype count = m_inputLen == 0 ? m_inBuffer.size() : std::min<qsizetype>(m_inputLen, m_inBuffer.size());
    const QByteArray taken = m_inBuffer.left(count);
    m_inBuffer.remove(0, count);
    m_takenCount += count;
    if (m_inputMode == InputModeKind::Binary)
        return ByteArray(taken.begin(), taken.end());
    // The explicit length keeps zero bytes inside the text.
    return std::string(taken.constData(), static_cast<std::size_t>(taken.size()));
}

void SerialPort::Output(const Variant &data)
{
    RequireOpen();
    const ByteArray bytes = data.ToBytes();
    m_port->write(reinterpret_cast<const char *>(bytes.data()), static_cast<qint64>(bytes.size()));
    // Starts sending at once instead of waiting for the event loop.
    m_port->flush();
}

void SerialPort::RequireOpen() const
{
    if (!PortOpen())
        throw AutomationError(ErrorPortNotOpen, "Operation valid only when the port is open");
}

void SerialPort::PullReceived()
{
    if (!PortOpen())
        return;
    // Reads no more than fits: with 1000 of 1024 bytes used, at most 24 are read and the rest
    // stays with QSerialPort.
    const qsizetype room = m_inBufferSize - m_inBuffer.size();
    if (room > 0)
        m_inBuffer.append(m_port->read(room));
}

// A device that fails to read (unplugged, or a pseudo-terminal whose other side closed) reports the
// failure at every turn of the event loop; the port is closed instead.
void SerialPort::OnError(int error)
{
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError)
        return;
    m_port->clearError();
    if (!PortOpen())
        return;
    m_port->close();
    m_devicePath.clear();
}

void SerialPort::OnReadyRead()
{
    // A signal that arrives while a handler runs, for instance from an event loop inside it, is
    // only noted; the outer call then makes another pass. The flag is cleared before each pass so
    // that arrivals during it are not lost.
    if (m_inHandler) {
        m_receivedInHandler = true;
        return;
    }
    do {
        m_receivedInHandler = false;
        ReceiveWaiting();
    } while (m_receivedInHandler && PortOpen());
}

// Takes what the device delivered into the input buffer, letting the handler empty the buffer each
// time it fills; what does not fit while the handler leaves the buffer full is dropped.
void SerialPort::ReceiveWaiting()
{
    while (PortOpen()) {
        PullReceived();
        RaiseWhileWaiting();
        // The handler may have closed the port, so this is tested before the device is asked for
        // more.
        if (!PortOpen() || m_port->bytesAvailable() == 0)
            return;
        // With a buffer of 1024, RThreshold 0 and 1500 bytes arriving at once, 1024 are kept and
        // 476 dropped before the overflow event.
        if (m_inBuffer.size() >= m_inBufferSize) {
            m_port->readAll();
            RaiseCommEvent(comEventRxOver);
            return;
        }
    }
}

// A handler that reads less than all (InputLen) runs again while RThreshold bytes wait, without
// waiting for more input from the device; a run that takes nothing leaves the rest waiting.
void SerialPort::RaiseWhileWaiting()
{
    // With RThreshold 4, 10 bytes waiting and a handler that takes 4 per run, it runs at 10 and at
    // 6 and stops at 2.
    while (PortOpen() && m_rThreshold > 0 && m_inBuffer.size() >= m_rThreshold) {
        const qint64 takenBefore = m_takenCount;
        RaiseCommEvent(comEvReceive);
        // The buffer's size would not show progress, since Input may refill it from the device
        // before taking bytes; the running total does.
        if (m_takenCount == takenBefore)
            return;
        PullReceived();
    }
}

void SerialPort::RaiseCommEvent(int code)
{
    m_commEvent = code;
    if (!m_onComm)
        return;
    // An event raised from within a handler must not clear the flag while the outer handler is
    // still running.
    const bool outer = !m_inHandler;
    m_inHandler = true;
    m_onComm();
    if (outer)
        m_inHandler = false;
}
