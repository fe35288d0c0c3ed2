/*
 * Assembles serial bytes into frames, checks them and completes the running command. Receive feeds
 * ProcessByte, where Classify separates control characters from content and Store collects the
 * content. A finished frame goes through AcceptFrame to the reply dispatch, and CompletionStep
 * then sends the next queued command or reports completion. All progress lives in the shared
 * KdCommState, so a frame may arrive spread over several receive events.
 */
#include "components/kd_comm/KdReceiver.h"

#include "components/kd_comm/Conversions.h"
#include "components/kd_comm/FrameFormat.h"
#include "components/kd_comm/KdComm.h"
#include "components/kd_comm/KdReplyDispatch.h"
#include "components/kd_comm/KdStationTime.h"
#include "platform/Clock.h"

#include <cstdio>

namespace {

std::string HexText(std::uint8_t byte)
{
    char text[4];
    std::snprintf(text, sizeof text, "%X", byte);
    return text;
}

bool IsCardReply(std::uint8_t code)
{
    return code == 0xE1 || code == 'a' || code == 0xEF || code == 0xB1 || code == '1';
}

const char *BoolText(bool value)
{
    return value ? "True" : "False";
}

} // namespace

void KdReceiver::onCommEvent()
{
    SerialPort &port = m_control.m_port;
    if (port.CommEvent() != SerialPort::comEvReceive)
        return;
    Receive(port.Input().ToBytes());
}

void KdReceiver::Receive(const ByteArray &received)
{
    KdCommState &state = m_control.m_state;
    state.inBuffer.insert(state.inBuffer.end(), received.begin(), received.end());
    while (!state.inBuffer.empty()) {
        ByteArray chunk;
        // Taking the bytes out first means that an append to inBuffer during processing can't
        // invalidate the loop over the chunk.
        chunk.swap(state.inBuffer);
        for (std::uint8_t byte : chunk)
            ProcessByte(byte);
    }
}

void KdReceiver::ProcessByte(std::uint8_t byte)
{
    KdCommState &state = m_control.m_state;
    state.rxHexText += HexText(byte) + " ";
    // Only the newest part of the text is kept, which bounds it when no frame ever ends.
    if (state.rxHexText.size() > LongestHexText)
        state.rxHexText.erase(0, state.rxHexText.size() - LongestHexText);
    bool content = false;
    // The byte after a DLE is content whatever its value, so DLE ETX stores an ETX instead of
    // ending the frame.
    if (state.dlePending) {
        state.dlePending = false;
        content = true;
    } else {
        content = Classify(byte);
    }
    state.storeByte = content;
    if (content)
        Store(byte);
    // An expectedLength of 0 means that no length is known, and ETX alone ends the frame.
    const bool complete = state.inFrame && state.frameEnd &&
                          !(state.expectedLength != 0 && state.RxCount() < state.expectedLength);
    if (complete && !AcceptFrame())
        return;
    CompletionStep();
}

// Returns true for bytes that belong to the content. Extended frames are not escaped, so control
// values inside them have to be told apart by position and length.
bool KdReceiver::Classify(std::uint8_t byte)
{
    KdCommState &state = m_control.m_state;
    const int count = state.RxCount();
    switch (byte) {
    case FrameFormat::STX:
        if (state.inFrame)
            return true;
        StartFrame();
        return false;
    case FrameFormat::ETX:
        // With a length byte of 3 the frame needs 7 bytes, so an ETX value at count 5 is data. The
        // second condition covers the length byte itself, which may equal ETX before any length is
        // known.
        if ((state.expectedLength != 0 && (count < state.expectedLength || count <= 2)) ||
            (state.isExtendedReply && count <= 1))
            return true;
        state.frameEnd = true;
        return false;
    case FrameFormat::DLE:
        if (state.isExtendedReply)
            return true;
        state.dlePending = true;
        return false;
    case FrameFormat::NAK:
        if (state.isExtendedReply && state.inFrame)
            return true;
        HandleNak();
        return false;
    default:
        return true;
    }
}

void KdReceiver::StartFrame()
{
    KdCommState &state = m_control.m_state;
    m_control.m_face.ShowIndicator(KdCommFace::Receiving);
    const QDateTime now = LocalNow();
    state.stxDate = KdConversions::ShortDateText(now.date());
    state.stxTimer = static_cast<float>(KdStationTime::SecondsOfDay(now.time()));
    state.Complete = false;
    m_control.clearReceive();
    state.inFrame = true;
    // A frame start shows that the station answers, so the count of NAKs in a row begins again.
    state.nakCount = 0;
    state.isExtendedReply = false;
}

void KdReceiver::Store(std::uint8_t byte)
{
    KdCommState &state = m_control.m_state;
    const int count = state.RxCount();
    if (count >= LongestFrame) {
        // Longer than any reply: drop it and wait for the next frame start.
        m_control.clearReceive();
        state.expectedLength = 0;
        return;
    }
    if (count == 0) {
        state.replyCode = byte;
        state.isExtendedReply = FrameFormat::isExtendedCode(byte);
    } else if (count == 1) {
        state.stationWord = byte;
        state.secondByte = byte;
        // The length byte leaves out four bytes: the code, itself and the two CRC bytes. From 252
        // on the sum would overflow eight bits, so expectedLength is left alone.
        if (state.isExtendedReply && byte < 252)
            state.expectedLength = static_cast<std::uint8_t>(byte + 4);
    } else if (count == 2 && state.isExtendedReply) {
        // Extended replies replace the one-byte station value with bytes 2 and 3, high byte first:
        // 1, 2 gives 258.
        state.stationWord = byte * 256;
    } else if (count == 3 && state.isExtendedReply) {
        state.stationWord += byte;
    }
    state.rxFrame.push_back(byte);
}

// Repeats the last send after the first and second NAK and gives up at the third. A NAK with no
// command pending, or after giving up, only clears the receive state.
void KdReceiver::HandleNak()
{
    KdCommState &state = m_control.m_state;
    if (m_control.FrameTracing())
        m_control.Trace(KdTraceLog::SecondsText() + ", " + std::to_string(state.nakCount) +
                        ".NAK STX=" + BoolText(state.inFrame) + ", xi:" + FrameTraceTail());
    m_control.clearReceive();
    if (state.nakExhausted || !state.cmdPending)
        return;
    ++state.nakCount;
    if (state.nakCount < 3) {
        m_control.SendArray();
        return;
    }
    state.nakExhausted = true;
    // With opCode 1 the failure stays silent: the queue isn't reset and no error is raised. Code
    // 10 gets its own error. opCode is cleared last because these tests still need it.
    if (state.opCode != 1) {
        m_control.resetCommandQueue(FrameFormat::NAK);
        if (state.opCode == 10)
            m_control.RaiseError(KdCommError::NoClearCard, "noClearCard");
        else
            m_control.RaiseError(KdCommError::Nak, "NAK!");
    }
    state.opCode = 0;
}

std::string KdReceiver::FrameTraceTail() const
{
    const KdCommState &state = m_control.m_state;
    return std::to_string(state.RxCount()) + m_control.QueueText() + ".Command " +
           KdConversions::ViewHex(Variant(state.rxFrame)) +
           " bNur1malWrite/Complete:" + BoolText(state.bNur1malWrite) + BoolText(state.Complete);
}

// Basic replies pass unchecked, as do 0xF0, 0xF1 and 0xF6 with more than one byte. Otherwise the
// CRC covers all but the last two bytes, which hold it high byte first.
bool KdReceiver::CrcPasses() const
{
    const KdCommState &state = m_control.m_state;
    const ByteArray &frame = state.rxFrame;
    const std::size_t count = frame.size();
    if (!state.isExtendedReply)
        return true;
    if ((state.replyCode == 0xF0 || state.replyCode == 0xF1 || state.replyCode == 0xF6) && count > 1)
        return true;
    if (count < 5)
        return false;
    const std::uint16_t crc = FrameFormat::calcCRC(ByteArray(frame.begin(), frame.end() - 2));
    return crc == (frame[count - 2] << 8 | frame[count - 1]);
}

bool KdReceiver::AcceptFrame()
{
    KdCommState &state = m_control.m_state;
    if (m_control.FrameTracing())
        m_control.Trace(KdTraceLog::SecondsText() + ", Empf.KZ=" + HexText(state.replyCode) +
                        " xi:" + FrameTraceTail());
    state.crcOk = CrcPasses();
    if (!state.crcOk) {
        // The length the dropped frame announced must not govern the next one.
        state.expectedLength = 0;
        // True lets CompletionStep run with Complete still false, so the bad frame is cleared and
        // a queued command can go out.
        return true;
    }
    return KdReplyDispatch(m_control).Dispatch();
}

// Runs after each byte but acts only once a frame has ended.
void KdReceiver::CompletionStep()
{
    KdCommState &state = m_control.m_state;
    if (!(state.inFrame && state.frameEnd))
        return;
    m_control.m_face.SetFrameText(state.rxHexText);
    state.rxHexText.clear();
    // True means the guard has already reset the state and raised the event, so completing here
    // would report the readout twice.
    if (IsCardReply(state.replyCode) && m_control.m_readoutGuard.Settle())
        return;
    if (!state.Complete) {
        m_control.clearReceive();
        // Slot 0 is never sent, so a top index of 1 is the first real command.
        if (state.QueueTop() >= 1)
            m_control.sendNextCommand();
        return;
    }
    // Must come before the resets below, because it shows the reply code and the queue length.
    ShowCompletion();
    m_control.resetCommandQueue(state.replyCode);
    // A follow-up command sent while handling the reply still awaits its answer, so the control
    // stays busy for it.
    state.cmdPending = state.followUpSent;
    state.followUpSent = false;
    // Copied so that the event reports this reply whatever clearReceive does to the state.
    const std::uint8_t replyCode = state.replyCode;
    m_control.clearReceive();
    if (state.opCode != 1)
        m_control.RaiseReceiveComplete(replyCode);
}

void KdReceiver::ShowCompletion()
{
    KdCommState &state = m_control.m_state;
    const KdCommProperties &p = m_control.m_properties;
    KdCommFace &face = m_control.m_face;
    face.ShowIndicator(KdCommFace::PortIdle);
    if (m_control.FrameTracing())
        m_control.Trace(KdTraceLog::SecondsText() + " Complete, KZ=" + HexText(state.replyCode) +
                        " AnzComm: " + std::to_string(state.QueueTop()) +
                        " bNur1malWrite:" + BoolText(state.bNur1malWrite));
    face.SetCompletionText(0, HexText(state.replyCode) + " " + p.KdS_No);
    face.SetCompletionText(1, p.KdC_No);
    switch (state.replyCode) {
    case 0xEF:
    case 0xE1:
    case 0x61:
        face.SetTimeText(1, p.KdC_PhoneMobile);
        break;
    // Series-5 card replies leave the time texts as they are.
    case 0xB1:
    case 0x31:
        break;
    default:
        face.SetTimeText(0, "PC:" + p.PC_DayOfWeek + " " + p.PC_Time + " " + p.PC_Date);
        face.SetTimeText(1, m_control.m_port.Settings() + ", Kd: " + p.KdS_DayOfWeek + " " + p.KdS_Time +
                                " " + p.KdS_Date + "   WeekCounter:" + p.KdS_WeekCounter);
        face.SetTimeText(2, p.KdC_TriggerPunchCodeNumber + " " + p.KdC_TriggerPunchDayOfWeek + " " +
                                p.KdC_TriggerPunchTime + " " + p.KdC_TriggerPunchMem);
        face.SetTimeTextVisible(2, p.KdS_AutoSend);
    }
}
