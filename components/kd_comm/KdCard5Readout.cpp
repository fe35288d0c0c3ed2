/*
 * Decodes the single reply that holds a whole series-5 card into the control's card properties.
 * HandleImage checks that the reply was expected, clears the old card and brings both reply forms
 * to the same offsets. decodeCard5 then reads the number and times, and either the personal texts
 * or, through DecodePunchArea, the punches.
 */
#include "components/kd_comm/KdCard5Readout.h"

#include "components/kd_comm/Conversions.h"
#include "components/kd_comm/KdComm.h"
#include "components/kd_comm/KdPunchDecoder.h"
#include "components/kd_comm/KdStationTime.h"

#include <algorithm>

namespace {

constexpr int ImageOffset = 2;
constexpr int PunchArea = 32;
constexpr int LineLength = 16;
constexpr int MostPunches = 36;
constexpr int FirstUntimedPunch = 31;

} // namespace

void KdCard5Readout::HandleImage()
{
    KdCommState &state = m_control.m_state;
    // A card image is accepted as the answer to a pending command or when auto-send blocks are set
    // up; otherwise the queue is reset and an error raised, with the old card properties left in
    // place.
    if (state.autoSendBlocks.empty() && !state.cmdPending) {
        m_control.resetCommandQueue(state.replyCode);
        m_control.RaiseError(KdCommError::NoAutoSend, "NoAutoSend");
        return;
    }
    m_control.clearCardProps();
    // The extended reply has two more bytes in front. Dropping them puts card byte 0 at index 2 in
    // both forms, as decodeCard5 expects.
    const ByteArray image = state.replyCode == 0xB1 ? KdConversions::midBytes(state.rxFrame, 3) : state.rxFrame;
    decodeCard5(state.replyCode, image);
}

void KdCard5Readout::decodeCard5(std::uint8_t replyCode, const ByteArray &image)
{
    // The highest card byte read is 127, at index 129, so 130 bytes are needed; a shorter image
    // decodes nothing.
    if (image.size() < 128 + ImageOffset)
        return;
    KdCommProperties &p = m_control.m_properties;
    const std::uint8_t sprintMode = m_control.m_state.sprintMode;
    const auto c = [&image](int offset) { return image[static_cast<std::size_t>(offset + ImageOffset)]; };
    const auto text = [&image](int offset, int length) {
        // The extra 1 turns the index into the 1-based start of bytesToText.
        return KdConversions::bytesToText(image, offset + ImageOffset + 1, length);
    };
    KdPunchDecoder decoder(m_control);
    const std::uint8_t cardNumberSeries = c(6);
    p.KdC_No = KdPunchDecoder::cardNoText(5, {cardNumberSeries, c(4), c(5)});
    p.KdC_StartNo = std::to_string(c(17) * 256 + c(18));
    const bool sprint = sprintMode != 0;
    // Card bytes 25 and 26 have two uses: sub-seconds of start and finish in sprint mode,
    // otherwise the check time decoded further down.
    const std::uint8_t startSubSecond = sprint ? c(25) : 0;
    const std::uint8_t finishSubSecond = sprint ? c(26) : 0;
    decoder.decodePunch(sprintMode, KdPunchDecoder::FinishRecord, replyCode, {0, 0, 0, c(21), c(22), finishSubSecond});
    // The texts of this series lie from byte 44 on, inside the punch area that begins at 32, so it
    // must return before the punches are decoded.
    if (cardNumberSeries == 'R') {
        p.KdC_Class = text(44, 4);
        p.KdC_SurName = text(48, 20);
        p.KdC_FirstName = text(68, 20);
        p.KdC_Country = text(88, 4);
        p.KdC_Club = text(92, 36);
        return;
    }
    if (cardNumberSeries == 'U')
        return;
    decoder.decodePunch(sprintMode, KdPunchDecoder::StartRecord, replyCode, {0, 0, 0, c(19), c(20), startSubSecond});
    if (!sprint)
        decoder.decodePunch(sprintMode, KdPunchDecoder::CheckRecord, replyCode, {0, 0, 0, c(25), c(26)});
    DecodePunchArea(image);
}

void KdCard5Readout::DecodePunchArea(const ByteArray &image)
{
    KdCommProperties &p = m_control.m_properties;
    const auto c = [&image](int offset) { return image[static_cast<std::size_t>(offset + ImageOffset)]; };
    // The card's counter is one ahead of the number of punches: 5 means four punches, 0 is held at
    // none and 40 is cut to 36.
    const int count = std::clamp(c(23) - 1, 0, MostPunches);
    p.KdC_PunchingCounter = std::to_string(count);
    // Stopping at 94 is enough, because the low time byte at 95 is read along with its high byte.
    for (int position = 0; position <= 94; ++position) {
        const std::uint8_t byte = c(PunchArea + position);
        // The first byte of each 16-byte line is the code of a punch without a time, numbers 31 to
        // 36 for the six lines.
        if (position % LineLength == 0) {
            const int untimed = FirstUntimedPunch + position / LineLength;
            if (count >= untimed) {
                p.KdC_PunchingRecords[untimed] = {byte};
                p.KdC_PunchingCodeNumbers[untimed] = byte == 0x00 || byte == 0xFF ? std::string() : std::to_string(byte);
            }
            continue;
        }
        // Takes out the line-leading bytes so that the timed punches run on in groups of three:
        // code, high and low time byte. Position 17 gives group 15, the code of punch 6.
        const int group = position - position / LineLength - 1;
        const auto punch = static_cast<std::size_t>(group / 3 + 1);
        const bool counted = count >= static_cast<int>(punch);
        if (group % 3 == 0) {
            p.KdC_PunchingCodeNumbers[punch] = std::to_string(byte);
            // The assignment starts the record afresh, and the next position appends the two time
            // bytes to it, so the code must come first.
            if (counted)
                p.KdC_PunchingRecords[punch] = {byte};
        } else if (group % 3 == 1) {
            const std::uint8_t low = c(PunchArea + position + 1);
            const int seconds = byte * 256 + low;
            if (counted) {
                p.KdC_PunchingRecords[punch].push_back(byte);
                p.KdC_PunchingRecords[punch].push_back(low);
            }
            p.KdC_PunchingTimes[punch] = KdStationTime::zeit(std::to_string(seconds));
            p.KdC_PunchingTimesKD[punch] = std::to_string(seconds * KdStationTime::TicksPerSecond);
        }
    }
}
