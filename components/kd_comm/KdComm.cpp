/*
 * Turns host calls into framed commands for a punch station on a serial port and keeps the state
 * that the reply handling works with. Most station methods build a short byte command and pass it
 * to Command, which frames it, keeps it in m_state.lastFrame and has SendArray write it to the
 * port. Answers arrive later through the port callback, which hands them to m_receiver, so a
 * method that sends returns without waiting for the result. Queued card writes go out through
 * sendNextCommand instead, which bypasses Command. Initialize probes the station and closes the
 * port again, so PutPortOpen has to open it before commands are sent.
 */
#include "components/kd_comm/KdComm.h"

#include "components/kd_comm/Conversions.h"
#include "components/kd_comm/FrameFormat.h"
#include "components/kd_comm/KdCardWriter.h"
#include "components/kd_comm/KdCommDispatcher.h"
#include "components/kd_comm/KdCommTestButtons.h"
#include "components/kd_comm/KdReceiver.h"
#include "components/kd_comm/KdStationTime.h"
#include "platform/Clock.h"
#include "platform/Sleep.h"
#include "platform/automation/AutomationError.h"
#include "platform/automation/ControlSite.h"
#include "platform/automation/EventSink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int BaudTable[] = {4800, 38400};
// Limit for one probe; ProbeStation can use it twice, so a silent port costs about 400 ms.
constexpr std::int64_t ProbeWaitMilliseconds = 200;
constexpr unsigned PortOpenSettleMilliseconds = 100;
// The mode letters are both sent as command data and compared with m_state.stationMode.
constexpr std::uint8_t ModeDirect = 'M';
constexpr std::uint8_t ModeRemote = 'S';
// Both bits belong to the xTest argument of Initialize: 65 (0x41) sets both, which is what
// FrameTracing needs to log frames.
constexpr int TraceBit = 0x01;
constexpr int RawFrameBit = 0x40;

using KdConversions::TextOf;

// Accepts digits 0 to 7 in strictly rising order, so no block can appear twice: "0467" passes,
// "446" fails at the second 4 and "640" at the 4. An empty text passes and means no blocks.
bool IsAscendingBlockList(const std::string &blocks)
{
    // A space sorts below '0', so the first digit has nothing to beat.
    char previous = ' ';
    for (char block : blocks) {
        if (block < '0' || block > '7' || block <= previous)
            return false;
        previous = block;
    }
    return true;
}

// A command given as a number (a code literal such as &HF7) is that one-byte code.
ByteArray CommandBytes(const Variant &vCode)
{
    // Only the listed number types become a single byte; other values, among them the byte arrays
    // built by this class, go to toBytes and may carry data after the code.
    switch (vCode.GetType()) {
    case Variant::Type::Integer:
    case Variant::Type::Long:
    case Variant::Type::Currency:
    case Variant::Type::Double:
        return ByteArray{vCode.ToByte()};
    default:
        return KdConversions::toBytes(vCode);
    }
}

// atoi stops at the first comma, so "38400,n,8,1" gives 38400.
int BaudRateOf(const std::string &settings)
{
    return std::atoi(settings.c_str());
}

// A card read's argument: one of the named block selections, or a plain block number.
struct BlockSelection
{
    int argument;
    std::uint8_t opCode;
    std::uint8_t block;
};

// Returns the operation code and the block to request. Named selections are tried first and may
// lie outside the byte range: CardX_AutoSend_Blocks gives operation 11 with block 8. A plain
// number gets operation 0, so 3 gives {0, 3}, and 256 fails with Overflow instead of wrapping to
// block 0.
std::pair<std::uint8_t, std::uint8_t> SelectBlocks(int argument, std::initializer_list<BlockSelection> named)
{
    for (const BlockSelection &selection : named)
        if (selection.argument == argument)
            return {selection.opCode, selection.block};
    if (argument < 0 || argument > 255)
        throw AutomationError(AutomationError::Overflow, "Overflow");
    return {0, static_cast<std::uint8_t>(argument)};
}

} // namespace

// The receiver is built before m_readoutGuard, which is declared after it, so the KdReceiver
// constructor must not use the guard. The callbacks are installed in the body, when all members
// exist.
KdComm::KdComm(SerialPort::PortResolver resolver)
    : m_port(std::move(resolver)), m_receiver(std::make_unique<KdReceiver>(*this))
{
    onCreate();
}

// Defined here because the header only declares KdReceiver, and the unique_ptr needs the complete
// type to delete it.
KdComm::~KdComm() = default;

// The callbacks capture this, so the control has to stay at one address while the port and face
// can call them. The settings given here hold until Initialize replaces them.
void KdComm::onCreate()
{
    m_state.sid2Default = std::string(2, '\0');
    m_state.card5Prefix = ByteArray{0, 0, 0};
    // The environment can switch raw frame mode on before the host calls anything; Initialize can
    // add it but does not take it away.
    m_state.rawFrameMode = qEnvironmentVariable("KdCom").contains("AESonly");
    m_state.EmptyQueue();
    m_port.SetSettings("4800,n,8,1");
    m_port.SetInputMode(SerialPort::InputModeKind::Binary);
    m_port.SetRThreshold(1);
    m_port.SetOnComm([this] { m_receiver->onCommEvent(); });
    m_face.SetActions({[this] { KdCommTestButtons(*this).Connect(); },
                       [this](int button) { KdCommTestButtons(*this).Run(button); }});
}

Variant KdComm::Invoke(DispId id, InvokeKind kind, Arguments &arguments)
{
    return KdCommDispatcher(*this).Invoke(id, kind, arguments);
}

void KdComm::InitProperties()
{
    m_properties = KdCommProperties{};
    m_properties.Version = KDCOMM_VERSION_TEXT;
    m_properties.ToolTip = std::string("Version:") + KDCOMM_VERSION_TEXT;
}

void KdComm::ReadProperties(const PropertyBag &bag)
{
    KdCommDispatcher(*this).ReadProperties(bag);
}

void KdComm::WriteProperties(PropertyBag &bag) const
{
    // The dispatcher works on a non-const control for both directions, hence the cast; saving must
    // still leave the control unchanged.
    KdCommDispatcher(const_cast<KdComm &>(*this)).WriteProperties(bag);
}

// Sets up port, speed, sprint mode and auto-send blocks and probes the station. A bad argument
// does not stop the run: a default replaces it and a note is added to problems, and the usable
// settings stay in force even when the result is 0. Later notes are put in front of earlier ones,
// so the text starts with the last problem found. Returns -1 (True) without problems, otherwise 0
// after one Error event carrying all the notes.
Variant KdComm::Initialize(const Variant &xCommPort, const Variant &xBaudrate, const Variant &xSprint,
                           const std::string &xAutoSendBlocks, int xTest)
{
    std::string problems;
    const std::string ansiHigh = {'\x80', '\x81', '\x82', '\x83', '\x84', '\x85', '\x86', '\x87',
                                  '\x88', '\x89', '\x8A', '\x8B', '\x8C', '\x8D', '\x8E', '\x8F'};
    // Sends the sixteen characters 80 to 8F through the text conversion; any change in the hex
    // text shows that the code page alters high bytes.
    m_state.codePageDiffers =
        KdConversions::ViewHex(Variant(ansiHigh)) != "80-81-82-83-84-85-86-87-88-89-8A-8B-8C-8D-8E-8F";
    m_state.traceOn = (xTest & TraceBit) != 0;
    if (!m_state.rawFrameMode)
        m_state.rawFrameMode = (xTest & RawFrameBit) != 0;
    if (m_state.traceOn) {
        const QDateTime now = LocalNow();
        Trace(KdConversions::ShortDateText(now.date()) + " " + KdConversions::LongTimeText(now.time()) +
              ",Testausgabe" + (m_state.rawFrameMode ? ", AESonly" : ""));
    }
    m_face.ShowIndicator(KdCommFace::PortClosed);

    // The port must be closed before its number and settings change; a failure to close is not
    // reported and the setup goes on.
    try {
        if (m_port.PortOpen())
            m_port.SetPortOpen(false);
    } catch (const AutomationError &) {
    }
    try {
        m_port.SetCommPort(xCommPort.ToInteger());
    } catch (const AutomationError &) {
        problems = "Port??" + TextOf(xCommPort);
        m_port.SetCommPort(1);
    }
    std::string baudText = std::to_string(BaudTable[0]);
    bool baudFound = false;
    try {
        const std::int32_t baud = xBaudrate.ToLong();
        baudFound = baud == BaudTable[0] || baud == BaudTable[1];
    } catch (const AutomationError &) {
    }
    if (baudFound)
        baudText = TextOf(xBaudrate);
    else
        problems = "Baud??" + TextOf(xBaudrate) + " " + problems;
    try {
        m_port.SetSettings(baudText + ",n,8,1");
    } catch (const AutomationError &) {
        problems = "Settings??" + TextOf(xBaudrate) + " " + problems;
    }
    bool opened = false;
    try {
        m_face.ShowIndicator(KdCommFace::PortIdle);
        m_port.SetPortOpen(true);
        opened = true;
    } catch (const AutomationError &) {
        problems = "StationNotReady " + problems;
        m_face.ShowIndicator(KdCommFace::PortClosed);
    }
    // The port is open only for the probe. The operation code used by the probe is cleared
    // afterwards, and a stationMode still at 0 means that neither probe was answered.
    if (opened) {
        ProbeStation(problems);
        m_port.SetPortOpen(false);
        m_face.ShowIndicator(KdCommFace::PortClosed);
        m_state.opCode = 0;
        if (m_state.stationMode == 0)
            problems = "StationNotReady " + problems;
    }

    // Keeps -1 if the argument does not convert, leaving the decision to the range test below.
    int sprint = -1;
    try {
        sprint = xSprint.ToLong();
    } catch (const AutomationError &) {
    }
    if (sprint < ms_no || sprint > ms_256) {
        problems = "Sprint??" + TextOf(xSprint) + " " + problems;
        m_state.sprintMode = 0;
    } else {
        m_state.sprintMode = static_cast<std::uint8_t>(sprint);
    }
    if (IsAscendingBlockList(xAutoSendBlocks)) {
        m_state.autoSendBlocks = xAutoSendBlocks;
    } else {
        problems = "AutoSendBlocks??" + xAutoSendBlocks + " " + problems;
        m_state.autoSendBlocks.clear();
    }
    if (problems.empty())
        return Variant(std::int32_t{-1});
    // A failed setup also drops any queued commands before the host hears of it.
    m_state.bNur1malWrite = false;
    m_state.EmptyQueue();
    RaiseError(KdCommError::InitializeProblems, problems);
    return Variant(std::int32_t{0});
}

// Tries the extended form of the set-mode command first and the older code 0x70 second. An answer
// to the first sets stationExtended and protocolLevel 2, which later decide the codes and timing
// used; an answer to the second shows only in stationMode.
void KdComm::ProbeStation(std::string &problems)
{
    // Has to be 0 before sending, since WaitForMode takes any other value as the answer.
    m_state.stationMode = 0;
    m_state.stationExtended = false;
    m_state.protocolLevel = 1;
    m_state.opCode = 1;
    try {
        Command(Variant(ByteArray{0xF0, ModeDirect}));
        const bool answered = WaitForMode();
        // Clears the NAK count and expected length left by the first probe, so that the second
        // starts fresh.
        resetAfterFrame();
        if (answered) {
            m_state.stationExtended = true;
            m_state.protocolLevel = 2;
            return;
        }
        Command(Variant(ByteArray{0x70, ModeDirect}));
        WaitForMode();
    } catch (const AutomationError &error) {
        problems = std::string(error.what()) + " " + problems;
    }
}

// Waits until reply handling sets stationMode or the time limit passes. The replies are handled on
// this same thread, so the loop must run the event loop; a plain sleep would keep the answer from
// being seen. AllEvents lets user input through too, so other calls can reach the control during
// the wait.
bool KdComm::WaitForMode()
{
    QElapsedTimer waited;
    waited.start();
    while (m_state.stationMode == 0 && waited.elapsed() < ProbeWaitMilliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return m_state.stationMode != 0;
}

// Sends a new command and makes it the current one. With the type Character the bytes go out
// unframed and expectedLength keeps its old value; otherwise makeSendArray adds the frame and sets
// that length. The operation code is not touched, so callers that need one set it beforehand.
Variant KdComm::Command(const Variant &vCode, int xType)
{
    const ByteArray bytes = CommandBytes(vCode);
    // Comes first because a command that is not a card write must end a running write sequence
    // before its own frame replaces lastFrame.
    EndCardWriteRunFor(bytes);
    if (m_state.bNur1malWrite)
        m_state.EmptyQueue();
    m_state.lastFrame = xType == Character ? bytes : makeSendArray(Variant(bytes));
    const ByteArray &frame = m_state.lastFrame;
    // In the built frame the command code is at index 2 and the requested block at index 4. The
    // flag is set for a read with code E1 or 61 and block 8, and cleared for other commands; a
    // block 8 request with code EF does not set it. StartCardRead passes it to the guard.
    m_state.read8Blocks = frame.size() > 5 && (frame[2] == 0xE1 || frame[2] == 0x61) && frame[4] == 8;
    m_state.cmdPending = true;
    m_state.nakExhausted = false;
    SendArray();
    return {};
}

// Writes lastFrame as it stands, so another call repeats the same frame. Once nakExhausted is set
// nothing is sent until Command or resetAfterFrame clears it.
void KdComm::SendArray()
{
    if (m_state.nakExhausted)
        return;
    // With the port closed the queue and the write run are dropped as well, since their remaining
    // commands could not be sent; the host gets an Error event, not an exception.
    if (!m_port.PortOpen()) {
        m_state.bNur1malWrite = false;
        m_state.EmptyQueue();
        m_state.EndCardWriteRun();
        RaiseError(KdCommError::PortNotOpen, "PortNotOpen");
        return;
    }
    if (FrameTracing())
        Trace(KdTraceLog::SecondsText() + ", Send:" + QueueText() + ".Command " +
              KdConversions::ViewHex(Variant(m_state.lastFrame)));
    m_port.Output(Variant(m_state.lastFrame));
}

// Frames a byte array or a single Byte; a value of another type is framed as the one byte 00.
// Calling this also changes state: expectedLength becomes the size of the command without its
// frame, so F0 4D sets it to 2.
ByteArray KdComm::makeSendArray(const Variant &vZK)
{
    ByteArray command;
    if (vZK.GetType() == Variant::Type::Bytes)
        command = vZK.BytesValue();
    else if (vZK.GetType() == Variant::Type::Byte)
        command = vZK.ToBytes();
    else
        command = ByteArray{0x00};
    ByteArray frame = FrameFormat::makeSendArray(command);
    m_state.expectedLength = static_cast<std::uint8_t>(command.size());
    return frame;
}

// Stores one unframed command at a queue index. The queue is cut or grown to end at that index, so
// filling has to go upwards: storing at 2 after 5 discards entries 3 to 5. Sending runs the other
// way, from the highest index down.
void KdComm::makeCommandArray(int Index, std::uint8_t byKZ, std::uint8_t byAdr1, std::uint8_t byAdr2,
                              const Variant &byAdr3, const Variant &vZK)
{
    if (Index < 0)
        throw AutomationError(AutomationError::SubscriptOutOfRange, "Subscript out of range");
    const ByteArray data = KdConversions::toBytes(vZK);
    // These two codes take a two-byte address; the others get a third address byte, 0 if none was
    // given. The data therefore starts at offset 3 for E2 and 62 and at offset 4 otherwise.
    const bool lineWrite = byKZ == 0xE2 || byKZ == 0x62;
    m_state.cmdQueue.resize(static_cast<std::size_t>(Index) + 1);
    ByteArray slot{byKZ, byAdr1, byAdr2};
    if (!lineWrite)
        slot.push_back(byAdr3.IsGiven() ? byAdr3.ToByte() : std::uint8_t{0});
    slot.insert(slot.end(), data.begin(), data.end());
    m_state.cmdQueue[static_cast<std::size_t>(Index)] = slot;
}

// Moves the queue on by one: the last entry is removed and the one below it is framed and sent. It
// does not go through Command, so the card write run stays in progress and cmdPending and
// read8Blocks keep their values.
void KdComm::sendNextCommand()
{
    const int top = m_state.QueueTop();
    if (top > 255)
        throw AutomationError(AutomationError::Overflow, "Overflow");
    if (top <= 1)
        return;
    m_state.cmdQueue.pop_back();
    m_state.lastFrame = makeSendArray(Variant(m_state.cmdQueue.back()));
    SendArray();
}

// Abandons queued work together with the write run; the code serves only the trace line.
void KdComm::resetCommandQueue(std::uint8_t code)
{
    if (FrameTracing()) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%X", code);
        Trace(KdTraceLog::SecondsText() + ", ResetCommand:" + QueueText() + ".Command " + hex);
    }
    m_state.bNur1malWrite = false;
    m_state.EmptyQueue();
    m_state.EndCardWriteRun();
}

void KdComm::EndCardWriteRunFor(const ByteArray &command)
{
    // A write code leaves the queue alone, because the caller may just have filled it, and only
    // resets the run state. An empty command counts as something other than a write.
    if (!command.empty() && KdCardWriter::IsWriteCode(command[0]))
        m_state.cardWriteRun = CardWriteRun::None;
    else
        DropCardWriteRun();
}

void KdComm::DropCardWriteRun()
{
    // Without a running sequence the queue is left as it is. Ended, unlike None, records that a
    // run was cut short.
    if (m_state.cardWriteRun != CardWriteRun::Running)
        return;
    m_state.EmptyQueue();
    m_state.cardWriteRun = CardWriteRun::Ended;
}

// Closes the bookkeeping of one exchange but leaves the received bytes in place. In raw frame mode
// it copies them to AES_Input, so it has to run before clearReceive empties rxFrame.
void KdComm::resetAfterFrame()
{
    if (FrameTracing()) {
        char head[64];
        std::snprintf(head, sizeof head, " len:%d %X ", m_state.expectedLength, m_state.replyCode);
        Trace(KdTraceLog::SecondsText() + ", Reset> NAK:" + (m_state.nakExhausted ? "True" : "False") + head +
              KdConversions::ViewHex(Variant(m_state.rxFrame)));
    }
    m_state.nakCount = 0;
    m_state.nakExhausted = false;
    m_state.expectedLength = 0;
    if (m_state.rawFrameMode)
        m_properties.AES_Input = m_state.rxFrame;
}

// Puts the frame parser back to its state between frames. The NAK count and expectedLength
// survive, as they belong to the command and are reset by resetAfterFrame.
void KdComm::clearReceive()
{
    if (FrameTracing()) {
        char head[64];
        std::snprintf(head, sizeof head, " len:%d CN:%d %X ", m_state.RxCount(), m_state.stationWord,
                      m_state.replyCode);
        Trace(KdTraceLog::SecondsText() + ", Ini0> NAK:" + (m_state.nakExhausted ? "True" : "False") + head +
              KdConversions::ViewHex(Variant(m_state.rxFrame)));
    }
    m_state.rxFrame.clear();
    m_state.dlePending = false;
    m_state.inFrame = false;
    m_state.frameEnd = false;
    m_state.storeByte = false;
    m_state.stationWord = 0;
    m_state.replyCode = 0;
}

std::string KdComm::QueueText() const
{
    char text[16];
    std::snprintf(text, sizeof text, "%4d", m_state.QueueTop());
    return text;
}

void KdComm::Trace(const std::string &line) const
{
    KdTraceLog::AppendFile(m_traceLog.LogFile(), line);
}

// Without an attached sink the event is lost, so the return values of the calling methods are then
// the only sign of failure.
void KdComm::RaiseError(const std::string &number, const std::string &description)
{
    if (!m_sink)
        return;
    Arguments arguments{Variant(number), Variant(description)};
    m_sink->OnEvent(KdCommId::Error, arguments);
}

void KdComm::RaiseReceiveComplete(std::uint8_t replyCode)
{
    if (!m_sink)
        return;
    char code[4];
    // Two digits with a leading zero, so code 5 reaches the host as "05".
    std::snprintf(code, sizeof code, "%02X", replyCode);
    Arguments arguments{Variant(std::string(code))};
    m_sink->OnEvent(KdCommId::ReceiveComplete, arguments);
}

void KdComm::NotifyChanged(DispId id, const std::string &name)
{
    if (m_site)
        m_site->OnPropertyChanged(id, name);
}

// Closing first ends a card write run, so its unsent writes do not go out after the port is opened
// again. Opening blocks the thread for 100 ms to let the port settle, even if the port was already
// open.
void KdComm::PutPortOpen(bool open)
{
    if (!open)
        DropCardWriteRun();
    m_properties.PortOpen = open;
    NotifyChanged(KdCommId::PortOpen, "PortOpen");
    if (open != m_port.PortOpen())
        m_port.SetPortOpen(open);
    m_face.ShowIndicator(KdCommFace::PortClosed);
    if (open) {
        m_face.ShowIndicator(KdCommFace::PortIdle);
        Sleep(PortOpenSettleMilliseconds);
    }
}

bool KdComm::IsExtended() const
{
    return m_state.stationExtended && !m_properties.Use_OldStation_Commands;
}

// Picks one of two codes for the same command and appends the same data to either. In this class
// the pairs differ only in the top bit: F7 and 'w' (77), F6 and 'v' (76).
void KdComm::SendStationCommand(std::uint8_t extendedCode, std::uint8_t legacyCode, const ByteArray &data)
{
    ByteArray command{IsExtended() ? extendedCode : legacyCode};
    command.insert(command.end(), data.begin(), data.end());
    Command(Variant(command));
}

// Common start of the card reads. The operation code is set before the request goes out, and the
// guard starts last because Command has to work out read8Blocks first.
void KdComm::StartCardRead(std::uint8_t opCode, const ByteArray &command)
{
    m_state.EmptyQueue();
    m_state.opCode = opCode;
    Command(Variant(command));
    m_readoutGuard.Start(m_state.read8Blocks);
}

// Leaves KdS_Date, KdS_Time and KdS_TimeKD alone, which SetTime fills.
void KdComm::clearStationInfo()
{
    KdCommProperties &p = m_properties;
    p.KdS_OpMode.clear();
    p.KdS_ActTime.clear();
    p.KdS_BattDate.clear();
    p.KdS_BattValue.clear();
    p.KdS_ID.clear();
    p.KdS_Software.clear();
    p.KdS_AutoSend = false;
    p.KdS_ExtendedProtocol = false;
    p.KdS_OnlyPassword = false;
    p.KdS_ReadOutCard = false;
    p.KdS_BackupFull_NewBoard = false;
    p.KdS_CommProtocolActiv = false;
    p.KdS_Sprint4ms = false;
}

void KdComm::clearCardProps()
{
    KdCommProperties &p = m_properties;
    for (std::string *text : {&p.KdC_No,
                              &p.KdC_SeriesCardX,
                              &p.KdC_SID2byte,
                              &p.KdC_TimeToLive,
                              &p.KdC_Club,
                              &p.KdC_SurName,
                              &p.KdC_FirstName,
                              &p.KdC_Country,
                              &p.KdC_UID,
                              &p.KdC_Zip,
                              &p.KdC_City,
                              &p.KdC_Street,
                              &p.KdC_Phone,
                              &p.KdC_Fax,
                              &p.KdC_PhoneMobile,
                              &p.KdC_Email,
                              &p.KdC_Sex,
                              &p.KdC_DayOfBirth,
                              &p.KdC_StartNo,
                              &p.KdC_Class,
                              &p.KdC_Course,
                              &p.KdC_ClearTime,
                              &p.KdC_CheckTime,
                              &p.KdC_FinishTime,
                              &p.KdC_StartTime,
                              &p.KdC_ClearTimeKD,
                              &p.KdC_CheckTimeKD,
                              &p.KdC_FinishTimeKD,
                              &p.KdC_StartTimeKD,
                              &p.KdC_PunchingCounter,
                              &p.KdC_ClearCodeNumber,
                              &p.KdC_ClearDayOfWeek,
                              &p.KdC_CheckCodeNumber,
                              &p.KdC_CheckDayOfWeek,
                              &p.KdC_StartCodeNumber,
                              &p.KdC_StartDayOfWeek,
                              &p.KdC_FinishCodeNumber,
                              &p.KdC_FinishDayOfWeek})
        text->clear();
    for (ByteArray *record :
         {&p.KdC_StartRecord, &p.KdC_FinishRecord, &p.KdC_CheckRecord, &p.KdC_ClearRecord})
        record->clear();
    // Both loops start at 1, so slot 0 of the arrays is not cleared.
    for (std::size_t index = 1; index < KdCommProperties::PunchSlots; ++index) {
        for (auto *texts : {&p.KdC_PunchingTimes, &p.KdC_PunchingTimesKD, &p.KdC_PunchingCodeNumbers,
                            &p.KdC_PunchingKdS_IDs, &p.KdC_PunchingDates, &p.KdC_PunchingDaysOfWeek,
                            &p.KdC_PunchingWeekCounters})
            (*texts)[index].clear();
        p.KdC_PunchingRecords[index].clear();
    }
    for (std::size_t index = 1; index < KdCommProperties::ValueSlots; ++index) {
        p.KdC_CourseValue[index].clear();
        p.KdC_PerformanceValue[index].clear();
    }
}

// Station commands.

Variant KdComm::GetKdS_LastAdr_NewBoard()
{
    clearStationInfo();
    Command(Variant(ByteArray{0x83, 0x1C, 0x07}));
    return {};
}

// The command has five bytes: the code 81, three address bytes and the length. NumToBin is the
// member function here, so an address that does not convert raises an Error event.
Variant KdComm::GetKdS_BackUp_NewBoard(std::int32_t lAdr, std::uint8_t byLength)
{
    ByteArray command{0x81};
    command = KdConversions::joinBytes(command, NumToBin(Variant(lAdr), 3));
    command.push_back(byLength);
    Command(Variant(command));
    return {};
}

Variant KdComm::SetKdS_ExtendedProtocol_NewBoard(int bySet)
{
    // The frame sent is the same read that GetKdS_CPC uses, so only the operation code carries the
    // wish: 13 for set_yes and 14 for every other value.
    m_state.opCode = bySet == set_yes ? 13 : 14;
    Command(Variant(ByteArray{0x83, 0x74, 0x01}));
    return {};
}

Variant KdComm::SetKdS_Baudrate(int bySet)
{
    // Checked before the cast, which would turn 256 into 0.
    if (bySet < 0 || bySet > 255)
        throw AutomationError(AutomationError::Overflow, "Overflow");
    SendStationCommand(0xFE, 0x7E, {static_cast<std::uint8_t>(bySet)});
    return {};
}

Variant KdComm::GetKdS_CPC()
{
    if (IsExtended())
        Command(Variant(ByteArray{0x83, 0x74, 0x01}));
    else
        Command(Variant(ByteArray{'s', 0xD0}));
    return {};
}

Variant KdComm::GetMode()
{
    SendStationCommand(0xF1, 'q');
    return {};
}

Variant KdComm::SetModeDirect()
{
    SendStationCommand(0xF0, 'p', {ModeDirect});
    return {};
}

Variant KdComm::SetModeRemote()
{
    SendStationCommand(0xF0, 'p', {ModeRemote});
    return {};
}

Variant KdComm::GetTime()
{
    // SetPcTimeWithStation sends the same command with operation 2; the 0 marks a plain time query
    // and clears a 2 left from before.
    m_state.opCode = 0;
    SendStationCommand(0xF7, 'w');
    return {};
}

// The data depends on the port speed, on remote mode and on the protocol in use. The time
// properties are then filled from the PC clock, read after sending, and not from a station reply.
Variant KdComm::SetTime()
{
    const ByteArray data = KdStationTime::makeTimeData(BaudRateOf(m_port.Settings()),
                                                       m_state.stationMode == ModeRemote, IsExtended());
    SendStationCommand(0xF6, 'v', data);
    const QDateTime now = LocalNow();
    m_properties.KdS_Date = KdConversions::ShortDateText(now.date());
    m_properties.KdS_Time = KdConversions::LongTimeText(now.time());
    m_properties.KdS_TimeKD = std::to_string(KdStationTime::TicksOfWeek(now));
    return {};
}

Variant KdComm::SetPcTimeWithStation()
{
    m_state.opCode = 2;
    // The window follows the protocolLevel found by the probe, not IsExtended, so it stays the
    // same when the host asks for the old commands.
    if (m_state.protocolLevel == 2)
        KdStationTime::WaitForSecondFraction(0.97, 0.99);
    else
        KdStationTime::WaitForSecondFraction(0.99, 0.999);
    SendStationCommand(0xF7, 'w');
    return {};
}

Variant KdComm::SetKdS_OFF()
{
    SendStationCommand(0xF8, 'x', {0x60});
    return {};
}

// Operations 3, 8 and 9 start at block 0, and auto-send asks for block 8. A plain number reads
// that one block with operation 0. The code EF is used whatever IsExtended says.
void KdComm::Read_KdC_CardX(int iBlocks)
{
    const auto [opCode, block] = SelectBlocks(iBlocks, {{CardX_BlocksP, 3, 0},
                                                        {CardX_Punch_Blocks, 8, 0},
                                                        {CardX_Punch_BlocksP, 9, 0},
                                                        {CardX_AutoSend_Blocks, 11, 8}});
    StartCardRead(opCode, {0xEF, block});
}

void KdComm::Read_KdC_5()
{
    StartCardRead(5, {IsExtended() ? std::uint8_t{0xB1} : std::uint8_t{'1'}});
}

// Block 8, whether from AutoSend_Blocks or given as a plain number, makes Command set read8Blocks,
// since 'a' is 61.
void KdComm::Read_KdC_6(int iBlocks)
{
    const auto [opCode, block] =
        SelectBlocks(iBlocks, {{Punch_0_blocks, 6, 0}, {Punch_1_blocks, 7, 0}, {AutoSend_Blocks, 12, 8}});
    StartCardRead(opCode, {IsExtended() ? std::uint8_t{0xE1} : std::uint8_t{'a'}, block});
}

void KdComm::Clear_CardData()
{
    clearCardProps();
}

Variant KdComm::BeepIfCardReady()
{
    // Character sends the two bytes as they are, without a frame.
    Command(Variant(ByteArray{0xFF, 0x06}), Character);
    return {};
}

Variant KdComm::BeepIfStationReady(const Variant &xCount)
{
    // Converted before the level test, so an unusable count fails even for a station to which
    // nothing would be sent.
    const std::uint8_t count = xCount.ToByte();
    if (m_state.protocolLevel == 2)
        Command(Variant(ByteArray{0xF9, count}));
    return {};
}

Variant KdComm::GetKdS_No_NewBoard()
{
    Command(Variant(ByteArray{0x83, 0x00, 0x04}));
    return {};
}

Variant KdComm::GetKdS_sdata_NewBoard()
{
    Command(Variant(ByteArray{0x83, 0x00, 0x80}));
    return {};
}

// Sends a date and time chosen by the host after checking all six values. Returns -1 once the
// command is passed on, or 0 with an Error event and no command sent. A failed conversion leaves
// the values after it at 0, and these then appear in the error text.
Variant KdComm::SetDefinedTime(const Variant &xYear, const Variant &xMonth, const Variant &xDay,
                               const Variant &xHour, const Variant &xMinute, const Variant &xSecond)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    QDate date;
    bool valid = true;
    try {
        year = xYear.ToInteger();
        month = xMonth.ToInteger();
        day = xDay.ToInteger();
        hour = xHour.ToInteger();
        minute = xMinute.ToInteger();
        second = xSecond.ToInteger();
        date = KdConversions::DateSerial(year, month, day);
        // Comparing month and day with the resulting date catches days that roll into the next
        // month, such as 30 February. The year is not compared.
        valid = date.isValid() && date.month() == month && date.day() == day && hour >= 0 && hour <= 23 &&
                minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
    } catch (const AutomationError &) {
        valid = false;
    }
    if (!valid) {
        m_state.EmptyQueue();
        m_state.bNur1malWrite = false;
        // The time of day the three numbers make, rolled over as a time value rolls over.
        constexpr int SecondsPerDay = 86400;
        // Adding a day before the second remainder keeps the result positive: 25:00:00 is 90000
        // seconds and shows as 01:00:00, and -1 second shows as 23:59:59.
        const int timeOfDay =
            ((hour * 3600 + minute * 60 + second) % SecondsPerDay + SecondsPerDay) % SecondsPerDay;
        char time[32];
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", timeOfDay / 3600, timeOfDay / 60 % 60,
                      timeOfDay % 60);
        RaiseError(KdCommError::InvalidDefinedTime,
                   "SetDefinedTime " + (date.isValid() ? KdConversions::ShortDateText(date) : std::string()) +
                       " " + time);
        return Variant(std::int32_t{0});
    }
    // The time is sent as seconds within a half day plus a flag for the second half. 15:30:00 is
    // 55800 seconds; less 43200 this leaves 12600, sent as 49 and 56 because 49 * 256 + 56 =
    // 12600.
    int seconds = hour * 3600 + minute * 60 + second;
    int afternoon = 0;
    if (seconds > KdStationTime::HalfDaySeconds) {
        afternoon = 1;
        seconds -= KdStationTime::HalfDaySeconds;
    }
    // The fourth byte holds the weekday in the upper bits and the half-day flag in bit 0, so
    // weekday 3 in the afternoon gives 7. The year is cut to two digits.
    SendStationCommand(0xF6, 'v',
                       {static_cast<std::uint8_t>(date.year() % 100), static_cast<std::uint8_t>(month),
                        static_cast<std::uint8_t>(day),
                        static_cast<std::uint8_t>(KdStationTime::DayOfWeek(date) * 2 + afternoon),
                        static_cast<std::uint8_t>(seconds / 256), static_cast<std::uint8_t>(seconds % 256)});
    return Variant(std::int32_t{-1});
}

Variant KdComm::Clear_KdCard_NewBoard()
{
    m_state.opCode = 10;
    Command(Variant(ByteArray{0xE0}));
    return {};
}

Variant KdComm::Write_Kd6(const Variant &xStartNo, const Variant &xClass, const Variant &xSurName,
                          const Variant &xFirstName, const Variant &xCountry, const Variant &xClub,
                          const Variant &xUserID, const Variant &xMobilePhoneNo, const Variant &xEmail,
                          const Variant &xZip, const Variant &xCity, const Variant &xStreet,
                          const Variant &xSex, const Variant &xDayOfBirth)
{
    // The list is positional, so its order must match what KdCardWriter expects. The writer lives
    // only for this call; the queue and run state it leaves behind are in m_state.
    return KdCardWriter(*this).Write_Kd6({xStartNo, xClass, xSurName, xFirstName, xCountry, xClub, xUserID,
                                          xMobilePhoneNo, xEmail, xZip, xCity, xStreet, xSex, xDayOfBirth});
}

Variant KdComm::Write_KdCardX(const Variant &xSurName, const Variant &xFirstName, const Variant &xCountry,
                              const Variant &xClub, const Variant &xMobilePhoneNo, const Variant &xEmail,
                              const Variant &xZip, const Variant &xCity, const Variant &xStreet,
                              const Variant &xSex, const Variant &xYearOfBirth)
{
    return KdCardWriter(*this).Write_KdCardX({xSurName, xFirstName, xCountry, xClub, xMobilePhoneNo, xEmail,
                                              xZip, xCity, xStreet, xSex, xYearOfBirth});
}

Variant KdComm::Write_KdCardX_Bonus(std::uint8_t IndexYear, std::int32_t lCourseVal,
                                    std::int32_t lPerformanceVal)
{
    return KdCardWriter(*this).Write_KdCardX_Bonus(IndexYear, lCourseVal, lPerformanceVal);
}

// Time and number helpers that report through the Error event.

std::string KdComm::zeit(const std::string &sSecTime, int iDec) const
{
    return KdStationTime::zeit(sSecTime, iDec);
}

std::string KdComm::GetTimeKD(std::int32_t l_TimeKD) const
{
    return KdStationTime::GetTimeKD(l_TimeKD);
}

// Returns 0 when the helper gives no value, and since 0 can also be a real sum, the Error event is
// what tells the two apart.
std::int32_t KdComm::AddTimeKd(std::int32_t lVal1, std::int32_t lVal2)
{
    const auto sum = KdStationTime::AddTimeKd(lVal1, lVal2);
    if (sum)
        return *sum;
    RaiseError(KdCommError::ValueRange, "AddTimeKd value too large");
    return 0;
}

std::int32_t KdComm::DifTimeKd(std::int32_t lVal1, std::int32_t lVal2)
{
    const auto difference = KdStationTime::DifTimeKd(lVal1, lVal2);
    if (difference)
        return *difference;
    RaiseError(KdCommError::ValueRange, "DifTimeKd value too large");
    return 0;
}

// A number that does not fit is reported through the Error event with its text; no exception is
// thrown here for it.
ByteArray KdComm::NumToBin(const Variant &vNumber, std::uint8_t xLen)
{
    ByteArray bytes;
    if (!KdConversions::NumToBin(vNumber, xLen, bytes))
        RaiseError(KdCommError::ValueRange, "NumToBin (Num=" + TextOf(vNumber) + " no Convert to Bin)");
    return bytes;
}
