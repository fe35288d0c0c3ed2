/*
 * Turns port notifications into decoded frames, with the receive buffer and frame fields in the
 * control's state shared by all paths. OnComm sorts the event, Receive appends the characters, and
 * UnitPath picks the path by the Unit property. The reading unit's path collects one fixed-length
 * frame after a start mark, the recorder's scans a stream for marked and checksummed frames, and
 * the ZNK2 path is a dialogue of record, acknowledgement and poll. Host code may run in between,
 * so the port session is compared before a path goes on.
 */
#include "components/lomexvqt/VqtReceiver.h"

#include "components/lomexvqt/VqtDecoder.h"
#include "components/lomexvqt/VqtIds.h"
#include "components/lomexvqt/VqtLines.h"
#include "components/lomexvqt/VqtReading.h"
#include "platform/Clock.h"
#include "platform/automation/AutomationError.h"

#include <QCoreApplication>

#include <cstring>

namespace {

constexpr char StartMarkByte = 0x20;
constexpr char RecorderMark = '\xFF';
constexpr std::size_t RecorderMarkLength = 4;
// A 1-based position, as Byte takes it: four mark bytes, one byte passed over, then the kind.
constexpr std::size_t KindPosition = 6;
// ZNK2 records are identified by the size of the whole buffer together with its first letter, so H
// is valid with 24 bytes as well as with 4.
constexpr std::size_t Znk2ShortRecord = 24;
constexpr std::size_t Znk2PunchRecord = 462;
constexpr std::size_t Znk2HRecord = 4;
constexpr const char *Znk2ShortLetters = "ABCDFGHIJ";
constexpr int InvalidRequestCode = AutomationError::InvalidPropertyValue;

// The four bytes of a message number, least significant first.
std::string NumberBytes(std::int32_t number)
{
    // 258 gives the bytes 02 01 00 00; the unsigned cast keeps the shifts free of sign bits.
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((static_cast<std::uint32_t>(number) >> shift) & 0xFF);
    return bytes;
}

std::size_t RecorderFrameLength(std::uint8_t kind)
{
    if (kind == 'S')
        return VqtState::RecorderStatus;
    if (kind == 'M')
        return VqtState::RecorderMessage;
    return 0;
}

} // namespace

void VqtReceiver::OnComm()
{
    SerialPort &port = m_control.m_port;
    if (!port.PortOpen())
        return;
    VqtFace &face = m_control.m_face;
    const int event = port.CommEvent();
    switch (event) {
    case SerialPort::comEvReceive:
    case SerialPort::comEvDSR:
    case SerialPort::comEvCD:
    case SerialPort::comEvRing:
    case SerialPort::comEvEOF:
        Receive(Input());
        return;
    case SerialPort::comEventBreak:
        face.SetText1("EventBreak");
        return;
    case SerialPort::comEventRxOver:
        face.SetText1("OverFlow");
        return;
    case SerialPort::comEventFrame:
        face.SetText1("Event: " + std::to_string(event));
        DropInput();
        m_control.StopComm();
        m_control.StartComm();
        return;
    default:
        face.SetText1("Event: " + std::to_string(event));
        DropInput();
        // With the buffer just emptied, the reading unit's and the recorder's paths return at
        // once, but the ZNK2 path arms its answer timeout again.
        UnitPath();
        return;
    }
}

void VqtReceiver::Receive(const std::string &characters)
{
    m_control.m_state.szBuffer.Append(characters);
    UnitPath();
}

std::string VqtReceiver::Input()
{
    try {
        return m_control.m_port.Input().ToString();
    } catch (const AutomationError &error) {
        m_control.RaiseError(error.Number(), "OnCommEvent.Input error");
        return {};
    }
}

void VqtReceiver::DropInput(const char *failureText)
{
    // Both stores are emptied, since characters left in the port would otherwise be appended to
    // the cleared buffer by the next read.
    m_control.m_state.szBuffer.Clear();
    m_control.PortStep([&] { m_control.m_port.SetInBufferCount(0); }, failureText);
}

void VqtReceiver::UnitPath()
{
    switch (m_control.m_properties.Unit) {
    case READUNIT:
        ReadingUnitPath();
        break;
    case BKX:
        RecorderPath();
        break;
    case ZNK2:
    case ZNK2LOW:
        Znk2Path();
        break;
    default:
        break;
    }
}

void VqtReceiver::ReadingUnitPath()
{
    VqtState &state = m_control.m_state;
    SerialPort &port = m_control.m_port;
    const std::string_view buffer = state.szBuffer.View();
    if (buffer.size() <= 1)
        return;
    // The pair of marks is looked for at the end of the buffer only, that is, among the newest
    // characters. It stays as the first two characters of the frame and iFrameLen counts it: with
    // a length of 217, another 215 characters complete the frame.
    if (buffer[buffer.size() - 1] == StartMarkByte && buffer[buffer.size() - 2] == StartMarkByte) {
        state.bInFrame = true;
        state.szBuffer.KeepLast(2);
    } else if (!state.bInFrame) {
        DropInput();
    }
    if (!state.bInFrame || state.szBuffer.Size() < static_cast<std::size_t>(state.iFrameLen))
        return;
    m_control.PortStep(
        [&] {
            // A threshold of 0 stops receive notifications, so nothing new is appended while this
            // frame is decoded.
            port.SetInBufferCount(0);
            port.SetRThreshold(0);
        },
        "OnCommEvent.RThreshold error");
    const std::string frame(state.szBuffer.View());
    state.szBuffer.Clear();
    VqtDecoder(m_control).DecodeBadge(frame);
    m_control.m_face.SetText1(std::to_string(state.lLastBadgeNo));
    m_control.m_face.SetText2(VqtLines::DateTimeTextWithMilliseconds(LocalNow()));
    state.bBlink = true;
    state.bInFrame = false;
    m_control.PortStep(
        [&] {
            // What came in during decoding is discarded, then reads of two characters are set
            // before the threshold of 1 turns notifications on again, ready to spot the next pair.
            port.SetInBufferCount(0);
            port.SetInputLen(2);
            port.SetRThreshold(1);
        },
        "OnCommEvent.RThreshold 1 error");
}

// Frames are checked and decoded while a status frame's length waits; each pass yields to the host,
// and a request queued meanwhile leaves after the loop, the first that applies.
void VqtReceiver::RecorderPath()
{
    VqtState &state = m_control.m_state;
    if (state.szBuffer.Size() <= 3)
        return;
    // Taken before the loop, so that a port closed and reopened by host code during a yield is
    // noticed even though it is open again.
    const unsigned session = state.portSession;
    // 59 is the shorter of the two frame lengths. A message needs 234, and while it is still
    // incomplete FrameAtFront ends the loop without dropping it.
    while (state.szBuffer.Size() >= static_cast<std::size_t>(VqtState::RecorderStatus) && FrameAtFront()) {
        TakeRecorderFrame();
        if (!Yield(session))
            return;
    }
    SendQueuedRequest();
}

bool VqtReceiver::FrameAtFront()
{
    VqtState &state = m_control.m_state;
    VqtReceiveBuffer &buffer = state.szBuffer;
    while (!buffer.Empty()) {
        const std::string_view text = buffer.View();
        const std::size_t mark = text.find(RecorderMark);
        if (mark == std::string_view::npos) {
            buffer.Clear();
            return false;
        }
        buffer.Consume(mark);
        const std::string_view front = buffer.View();
        std::size_t run = 0;
        while (run < RecorderMarkLength && run < front.size() && front[run] == RecorderMark)
            ++run;
        if (run < RecorderMarkLength) {
            // Marks reaching the end of the buffer may be the start of a full mark whose rest has
            // not arrived, so they are kept; followed by another byte they are too few and go.
            if (run == front.size())
                return false;
            buffer.Consume(run);
            continue;
        }
        if (front.size() < KindPosition)
            return false;
        const std::size_t length = RecorderFrameLength(buffer.Byte(KindPosition));
        if (length == 0) {
            // With five FF bytes in a row, for example, the kind is looked for one byte too early;
            // dropping a single byte lines the mark up again.
            buffer.Consume(1);
            continue;
        }
        // iFrameLen is how the length reaches TakeRecorderFrame. Both fields are set even when the
        // rest of the frame is still to come.
        state.bInFrame = true;
        state.iFrameLen = static_cast<std::int16_t>(length);
        return front.size() >= length;
    }
    return false;
}

void VqtReceiver::TakeRecorderFrame()
{
    VqtState &state = m_control.m_state;
    const std::size_t length = static_cast<std::size_t>(state.iFrameLen);
    VqtDecoder decoder(m_control);
    state.bBusy = true;
    if (VqtDecoder::ChecksumOk(state.szBuffer.View(), length, length - 1)) {
        const std::string frame(state.szBuffer.View().substr(0, length));
        state.szBuffer.Consume(length);
        if (length == VqtState::RecorderMessage) {
            decoder.DecodeBadge(frame);
            m_control.m_face.SetText1(std::to_string(state.lLastBadgeNo));
        } else {
            decoder.Interpretbuff(frame);
            m_control.m_face.SetText1("Status");
        }
        m_control.m_face.SetText2(VqtLines::DateTimeTextWithMilliseconds(LocalNow()));
        state.bBlink = true;
    } else {
        // Only one byte goes after a bad checksum: the mark may have been chance data, and a good
        // frame can begin within the length assumed for it.
        state.szBuffer.Consume(1);
    }
    state.bInFrame = false;
    state.bBusy = false;
}

bool VqtReceiver::Yield(unsigned session)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return m_control.m_state.portSession == session && m_control.m_port.PortOpen();
}

void VqtReceiver::SendQueuedRequest()
{
    VqtState &state = m_control.m_state;
    VqtProperties &properties = m_control.m_properties;
    // At most one request leaves per pass, in the order time, message, spool; the others stay
    // queued for a later pass.
    if (state.bTimeRequest) {
        state.iFrameLen = VqtState::RecorderStatus;
        m_control.SendRecorded("/ST", "OnCommEvent.Output /ST error");
        state.bTimeRequest = false;
        return;
    }
    if (properties.iGetMessage != 0) {
        const std::int32_t number = properties.iGetMessage;
        // Cleared before use, so a request is tried once and an invalid number is not reported
        // again with each pass.
        properties.iGetMessage = 0;
        if (number < 0)
            m_control.RaiseError(InvalidRequestCode, "GetMessage: invalid message number " + std::to_string(number));
        else
            m_control.SendRecorded("/GB" + NumberBytes(number), "OnCommEvent.Output /GB error");
        return;
    }
    if (properties.iSpool != 0) {
        const std::int32_t number = properties.iSpool;
        properties.iSpool = 0;
        if (number == -1)
            m_control.SendRecorded("/SA", "OnCommEvent.Output /SA error");
        else if (number < -1)
            m_control.RaiseError(InvalidRequestCode, "Spool: invalid message number " + std::to_string(number));
        else
            m_control.SendRecorded("/SB" + NumberBytes(number), "OnCommEvent.Output /SB error");
    }
}

void VqtReceiver::Znk2Path()
{
    VqtState &state = m_control.m_state;
    // The timeout is stopped while the buffer is looked at, and an unfinished record arms it
    // again, so each arrival restarts the full interval.
    m_control.m_timers->Stop(VqtTimerSource::CheckTimer);
    const std::string_view buffer = state.szBuffer.View();
    if (!buffer.empty() && buffer.front() == '-') {
        m_control.SendRecorded("+\r", "OnCommEvent.Output 1 error");
        DropInput("OnCommEvent.RThreshold 1 error");
        m_control.StartPoll(3);
        return;
    }
    const std::size_t length = buffer.size();
    if (length == Znk2ShortRecord) {
        m_control.m_face.SetText1(std::string(1, buffer.front()));
        if (std::strchr(Znk2ShortLetters, buffer.front()) != nullptr)
            TakeZnk2Record("OnCommEvent.Output 3", "OnCommEvent.Output 4");
        else
            ArmAnswerTimeout();
    } else if (length == Znk2PunchRecord && (buffer.front() == 'K' || buffer.front() == 'L')) {
        TakeZnk2Record("OnCommEvent.Output 5", "OnCommEvent.Output 6");
    } else if (length == Znk2HRecord && buffer.front() == 'H') {
        TakeZnk2Record(nullptr, "OnCommEvent.Output 6");
    } else {
        if (length > LongestZnk2Buffer)
            state.szBuffer.Clear();
        ArmAnswerTimeout();
    }
}

// Acknowledges the record, decodes it and polls for the next; a failed acknowledgement is recorded
// only when a failure text is given. A host that closed the port while it took the line gets no poll.
void VqtReceiver::TakeZnk2Record(const char *ackFailure, const char *pollFailure)
{
    VqtState &state = m_control.m_state;
    const unsigned session = state.portSession;
    try {
        m_control.SendCommand("+\r");
    } catch (const AutomationError &error) {
        if (ackFailure)
            m_control.RaiseError(error.Number(), ackFailure);
    }
    const std::string record(state.szBuffer.View());
    state.szBuffer.Clear();
    VqtDecoder(m_control).DecodeBadge(record);
    if (state.portSession != session)
        return;
    m_control.m_face.SetText2(VqtLines::DateTimeTextWithMilliseconds(LocalNow()));
    m_control.SendRecorded("?\r", pollFailure);
    m_control.m_face.SetText1("???");
    ArmAnswerTimeout();
}

void VqtReceiver::ArmAnswerTimeout()
{
    m_control.m_timers->Start(VqtTimerSource::CheckTimer, VqtReading::PollInterval);
}
