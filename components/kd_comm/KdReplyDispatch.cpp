/*
 * Dispatch takes an accepted frame through a fixed order: codes for an inserted card first reset
 * the command queue, the card properties and the readout guard, then the station number or mode is
 * taken over, codes below 0x30 are rejected, and HandleReply branches on the code. The frame, its
 * code, the running opCode and the Complete flag sit in the control's shared state, so the
 * handlers need hardly any arguments. HandleReply presets Complete to true, and handlers clear it
 * while the operation still has steps to come. Card images and station data go to short-lived
 * helper objects built on the same control.
 */
#include "components/kd_comm/KdReplyDispatch.h"

#include "components/kd_comm/Conversions.h"
#include "components/kd_comm/KdCard5Readout.h"
#include "components/kd_comm/KdCard6Readout.h"
#include "components/kd_comm/KdCardXReadout.h"
#include "components/kd_comm/KdComm.h"
#include "components/kd_comm/KdPunchDecoder.h"
#include "components/kd_comm/KdStationReplies.h"

#include <cstdio>

namespace {

constexpr std::uint8_t LowestValidCode = 0x30;
constexpr int CardImageLength = 129;
constexpr std::uint8_t ClearingCard = 10;
constexpr int LegacySystemDataLength = 17;

} // namespace

// Positions count from zero and must not be negative. A position past the end reads as 0, so a
// short frame gives zero bytes rather than an access outside the array.
std::uint8_t KdReplyDispatch::At(int position) const
{
    const ByteArray &frame = m_control.m_state.rxFrame;
    return position < static_cast<int>(frame.size()) ? frame[static_cast<std::size_t>(position)] : 0;
}

bool KdReplyDispatch::Dispatch()
{
    KdCommState &state = m_control.m_state;
    const std::uint8_t code = state.replyCode;
    // The old queue and card data must go before the frame is evaluated, because
    // HandleCardInserted later fills the emptied properties. A frame too short for a card number
    // therefore leaves them cleared.
    if (code == 0xE5 || code == 0xE6 || code == 0xE8) {
        m_control.resetCommandQueue(code);
        m_control.clearCardProps();
        m_control.m_readoutGuard.Stop();
    }
    // Comes before the range check, so a code that is then rejected still updates KdS_No through
    // the default branch.
    SetStationNumberAndMode();
    if (code < LowestValidCode) {
        RejectInvalidCode();
        return false;
    }
    m_control.resetAfterFrame();
    HandleReply();
    return true;
}

void KdReplyDispatch::SetStationNumberAndMode()
{
    KdCommState &state = m_control.m_state;
    KdCommProperties &p = m_control.m_properties;
    // 0xF0 and 0xF1 hold the mode two bytes further on than 0x70 and 0x71. These branches return
    // without touching KdS_No, which keeps its earlier value, while 'F', 'S' and 'T' empty it.
    switch (state.replyCode) {
    case 0x70:
    case 0x71:
        if (state.RxCount() > 2)
            p.KdS_Mode = std::string(1, static_cast<char>(At(2)));
        return;
    case 0xF0:
    case 0xF1:
        if (state.RxCount() > 4)
            p.KdS_Mode = std::string(1, static_cast<char>(At(4)));
        return;
    case 'F':
    case 'S':
    case 'T':
        p.KdS_No.clear();
        return;
    default:
        p.KdS_No = KdConversions::frameStationNo(state.rxFrame);
    }
}

void KdReplyDispatch::RejectInvalidCode()
{
    KdCommState &state = m_control.m_state;
    // The trace is built before the resets below, so it shows the code, frame and queue depth as
    // they were at the rejection.
    if (m_control.FrameTracing()) {
        char head[48];
        std::snprintf(head, sizeof head, " KZ fls, KZ=%X AnzComm: %d ", state.replyCode, state.QueueTop());
        m_control.Trace(KdTraceLog::SecondsText() + head + KdConversions::ViewHex(Variant(state.rxFrame)));
    }
    m_control.resetAfterFrame();
    m_control.clearReceive();
    state.bNur1malWrite = false;
}

void KdReplyDispatch::HandleReply()
{
    KdCommState &state = m_control.m_state;
    KdCommProperties &p = m_control.m_properties;
    const int count = state.RxCount();
    const std::uint8_t code = state.replyCode;
    // Preset for the simple replies, which need no more than this. It has to stand before the
    // switch, because the branches and the helpers they call overwrite it.
    state.Complete = true;
    switch (code) {
    case 0x70:
    case 0x71:
        state.stationMode = At(2);
        return;
    case 0xF0:
    case 0xF1:
        state.stationMode = At(4);
        return;
    case 0x76:
    case 0xF6:
    case 0xF9:
        return;
    case 0x77:
        if (count == 8)
            KdStationReplies(m_control).ClockReply();
        return;
    case 0xF7:
        KdStationReplies(m_control).ClockReply();
        return;
    case 'F':
        if (state.secondByte == 'I')
            p.KdC_No = "KdCard5 in";
        else if (state.secondByte == 'O')
            RaiseNoClearCardWhileClearing();
        return;
    case 0xD3:
        HandleTransmittedPunch();
        return;
    case 'S':
    case 'T':
        HandleLegacyPunch();
        return;
    case 'f':
    case 0xE5:
    case 0xE6:
    case 0xE8:
        HandleCardInserted();
        return;
    case 0xE7:
        HandleCardRemoved();
        return;
    case '1':
    case 0xB1:
        // A frame below 129 bytes skips both the guard and the readout. This reply is a single
        // image, so it counts as block 0 and leaves Complete true, unlike the block-wise readouts
        // below.
        if (count >= CardImageLength) {
            m_control.m_readoutGuard.BlockArrived(0);
            KdCard5Readout(m_control).HandleImage();
        }
        return;
    case 0xEF:
        if (count >= CardImageLength) {
            state.Complete = false;
            m_control.m_readoutGuard.BlockArrived(At(4));
            KdCardXReadout(m_control).HandleBlock();
        }
        return;
    case 'a':
    case 0xE1:
        if (count >= CardImageLength) {
            state.Complete = false;
            // The block number is at index 4 in the 0xE1 form and at index 2 in the 'a' form.
            m_control.m_readoutGuard.BlockArrived(At(code == 0xE1 ? 4 : 2));
            KdCard6Readout(m_control).HandleBlock();
        }
        return;
    case 0xE0:
        state.opCode = 0;
        return;
    case 0x7E:
    case 0xFE:
        KdStationReplies(m_control).BaudReply();
        return;
    case 0x81:
        KdStationReplies(m_control).BackupMemory();
        return;
    case 0x83:
        KdStationReplies(m_control).SystemData();
        return;
    case 's':
        if (count == LegacySystemDataLength)
            KdStationReplies(m_control).SystemData();
        return;
    case 0x82:
        // The reply is taken as the answer to a protocol switch only under opCode 13 (on) or 14
        // (off); under another opCode the property stays as it is.
        if (state.opCode == 13 || state.opCode == 14)
            p.KdS_ExtendedProtocol = state.opCode == 13;
        return;
    case 'b':
    case 0xE2:
        HandleWriteAcknowledgement(false);
        return;
    case 0xE4:
    case 'd':
    case 0xEA:
        HandleWriteAcknowledgement(true);
        return;
    case 0xEC:
        m_control.resetCommandQueue(code);
        if (m_control.FrameTracing())
            m_control.Trace(KdTraceLog::SecondsText() +
                            " &HEC, KZ=EC AnzComm: " + std::to_string(state.QueueTop()) + " True");
        return;
    case 0xEB:
        m_control.resetCommandQueue(code);
        return;
    default:
        return;
    }
}

void KdReplyDispatch::HandleCardInserted()
{
    KdCommState &state = m_control.m_state;
    KdCommProperties &p = m_control.m_properties;
    // Eight bytes are needed because the card number fills indexes 4 to 7. midBytes counts from
    // one and At from zero, so midBytes position 5 and At(4) are the same byte.
    if (state.RxCount() < 8)
        return;
    const ByteArray number = KdConversions::midBytes(state.rxFrame, 5, 4);
    switch (state.replyCode) {
    case 0xE5:
        p.KdC_No = KdPunchDecoder::cardNoText(5, number);
        return;
    case 0xE8:
        p.KdC_No = KdPunchDecoder::cardNoText(0, number);
        p.KdC_SeriesCardX = std::to_string(At(4));
        return;
    default:
        p.KdC_No = KdPunchDecoder::cardNoText(6, number);
    }
}

void KdReplyDispatch::HandleCardRemoved()
{
    KdCommProperties &p = m_control.m_properties;
    m_control.m_readoutGuard.Stop();
    p.KdC_SeriesCardX.clear();
    if (m_control.m_state.RxCount() >= 8)
        p.KdC_No = KdPunchDecoder::cardNoText(-1, KdConversions::midBytes(m_control.m_state.rxFrame, 5, 4));
    RaiseNoClearCardWhileClearing();
}

// Silent unless opCode is 10, so a card taken out during other operations raises no error.
void KdReplyDispatch::RaiseNoClearCardWhileClearing()
{
    if (m_control.m_state.opCode == ClearingCard)
        m_control.RaiseError(KdCommError::NoClearCard, "noClearCard");
}

void KdReplyDispatch::HandleTransmittedPunch()
{
    KdCommState &state = m_control.m_state;
    KdCommProperties &p = m_control.m_properties;
    // The last byte used is index 14, the end of both the 13-byte record and the three-byte memory
    // address, hence the minimum of 15.
    if (state.RxCount() < 15)
        return;
    const ByteArray &frame = state.rxFrame;
    p.KdC_No = KdPunchDecoder::cardNoText(-1, KdConversions::midBytes(frame, 6, 3));
    p.KdC_TriggerPunchRecord = KdConversions::midBytes(frame, 3, 13);
    p.KdC_TriggerPunchMem = std::to_string(static_cast<long>(
        KdConversions::BinToNum(Variant(KdConversions::midBytes(frame, 13, 3))).ToDouble()));
    KdPunchDecoder(m_control).decodePunch(state.sprintMode, KdPunchDecoder::TriggerPunch, state.replyCode,
                                          {At(2), At(8), At(3), At(9), At(10), At(11)});
}

void KdReplyDispatch::HandleLegacyPunch()
{
    KdCommState &state = m_control.m_state;
    KdCommProperties &p = m_control.m_properties;
    if (state.RxCount() < 12)
        return;
    // A 'T' reply does not finish the operation and carries no card number here, so the number
    // becomes "0".
    if (state.replyCode == 'T')
        state.Complete = false;
    p.KdC_No = state.replyCode == 'T'
                   ? std::string("0")
                   : KdPunchDecoder::cardNoText(-1, KdConversions::midBytes(state.rxFrame, 4, 3));
    p.KdC_TriggerPunchRecord = KdConversions::midBytes(state.rxFrame, 2, 11);
    p.KdC_TriggerPunchMem.clear();
    KdPunchDecoder(m_control).decodePunch(state.sprintMode, KdPunchDecoder::TriggerPunch, state.replyCode,
                                          {0, At(1), At(2), At(7), At(8), At(9)});
    // SetStationNumberAndMode emptied KdS_No for these replies. It is filled from the trigger
    // punch's code number, so this must stay behind decodePunch.
    p.KdS_No = p.KdC_TriggerPunchCodeNumber;
}

// Completion depends on the commands left in the queue. With one left the reply completes the
// operation; with none left it does so only if emptyQueueCompletes is set; with three left only
// bNur1malWrite can complete it. A card write run that has already ended overrides all of this and
// leaves Complete false.
void KdReplyDispatch::HandleWriteAcknowledgement(bool emptyQueueCompletes)
{
    KdCommState &state = m_control.m_state;
    if (state.cardWriteRun == CardWriteRun::Ended) {
        state.Complete = false;
        return;
    }
    const int top = state.QueueTop();
    state.Complete = top == 1 || (emptyQueueCompletes && top == 0) || state.bNur1malWrite;
}
