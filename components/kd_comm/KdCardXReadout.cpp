/*
 * Reads Series-X cards block by block and fills the card properties from them. HandleBlock passes
 * each reply to the handler for its block number; a handler either requests another block, waits
 * for one sent unasked, or reports that the readout is done, upon which EndProcessing decodes the
 * collected data. Blocks 0 and 1 are joined in cardImageX, while the punch blocks from 4 on are
 * decoded as they arrive. The handlers share opCode and cardXPunchCount in the control's state, so
 * block 0 has to come first.
 */
#include "components/kd_comm/KdCardXReadout.h"

#include "components/kd_comm/Conversions.h"
#include "components/kd_comm/KdCard6Readout.h"
#include "components/kd_comm/KdComm.h"
#include "components/kd_comm/KdPunchDecoder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int HeaderLength = 133;
// The image keeps the five frame bytes in front of the data, so byte n of the card is at index n +
// 5.
constexpr int ImageOffset = 5;
constexpr int TextStart = 32;
constexpr int RecordsPerBlock = 32;
constexpr int MostPunches = 192;
constexpr std::uint8_t AutoSendRead = 11;
constexpr int LastBlock = 7;

std::string LastTwoDigits(int value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", (value + 100) % 100);
    return text;
}

struct SeriesLayout
{
    // The area filled with this many records ends exactly at the end of block 1: for series 6, 56
    // + 25 * 8 = 256, and for series 4, 176 + 20 * 4 = 256.
    int mostPunches;
    // Offset of the first punch in the card data; -1 means EndProcessing decodes no punches.
    int punchArea;
    int endTextLength;
};

SeriesLayout LayoutOf(int series)
{
    switch (series) {
    case Series2:
        return {30, 136, 104};
    case Series1:
        return {50, 56, 24};
    case Series6:
        return {25, 56, 24};
    case Series4:
        return {20, 176, 128};
    case Series15:
        return {MostPunches, -1, 128};
    default:
        return {MostPunches, -1, 24};
    }
}

} // namespace

int KdCardXReadout::Series() const
{
    // Text without a leading number gives 0, for which LayoutOf returns its default.
    return std::atoi(m_control.m_properties.KdC_SeriesCardX.c_str());
}

bool KdCardXReadout::ReadsPunches() const
{
    // Turns false once a handler sets opCode to 0, which is how a handler marks the next block as
    // the last one needed.
    return m_control.m_state.opCode == 8 || m_control.m_state.opCode == 9;
}

void KdCardXReadout::HandleBlock()
{
    const ByteArray &frame = m_control.m_state.rxFrame;
    const int blockNumber = frame[4];
    // midBytes counts from 1, so position 6 is the byte right after the block number.
    const ByteArray blockData = KdConversions::midBytes(frame, 6);
    bool done = false;
    if (blockNumber == 0)
        done = HandleBlock0(blockData);
    else if (blockNumber == 1)
        done = HandleBlock1(blockData);
    else if (blockNumber >= 4 && blockNumber <= LastBlock)
        done = HandlePunchBlock(blockNumber, blockData);
    if (done)
        EndProcessing();
}

bool KdCardXReadout::HandleBlock0(const ByteArray &c)
{
    KdCommState &state = m_control.m_state;
    KdCommProperties &p = m_control.m_properties;
    // Takes bytes 24 to 27; byte 24 is also the series.
    p.KdC_No = KdPunchDecoder::cardNoText(0, KdConversions::midBytes(c, 25, 4));
    p.KdC_SeriesCardX = std::to_string(c[24]);
    const int series = c[24];
    p.KdC_TimeToLive = LastTwoDigits(c[28]) + "." + (c[29] == 0xFF ? std::string("FF") : LastTwoDigits(c[29]));
    state.cardXPunchCount = static_cast<std::uint8_t>(std::min<int>(c[22], MostPunches));
    // Series 6 has punch records of eight bytes instead of four, and its count is halved: 10
    // becomes 5.
    if (series == Series6)
        state.cardXPunchCount /= 2;
    p.KdC_PunchingCounter = std::to_string(state.cardXPunchCount);
    // Must be set before SplitText, which reads the text from this image.
    state.cardImageX = KdConversions::midBytes(state.rxFrame, 1, HeaderLength);
    // Only block 0 is there yet: its text starts at byte 32, which leaves at most 96 bytes.
    // EndProcessing splits again over the longer range.
    state.cardXParts = SplitText(series == Series6 || series == Series1 ? 24 : 96);
    if (state.cardXParts.size() >= 2) {
        p.KdC_FirstName = state.cardXParts[0];
        p.KdC_SurName = state.cardXParts[1];
    }

    KdPunchDecoder decoder(m_control);
    const std::uint8_t sprintMode = state.sprintMode;
    const auto decodeTimedRecord = [&](int n, int offset) {
        const auto at = [&c, offset](int index) { return c[static_cast<std::size_t>(offset + index)]; };
        // The top bit of a record's first byte selects tick sub-seconds over the sprint mode. Byte
        // 1 is then passed twice, as part of the record and as its sub-second.
        const bool tickSubSecond = (at(0) & 0x80) != 0;
        const std::uint8_t subSecond = sprintMode != 0 || tickSubSecond ? at(1) : 0;
        decoder.decodePunch(tickSubSecond ? std::uint8_t{KdPunchDecoder::Ticks} : sprintMode, n, state.replyCode,
                            {0, at(0), at(1), at(2), at(3), subSecond});
    };
    decodeTimedRecord(KdPunchDecoder::FinishRecord, 16);
    decodeTimedRecord(KdPunchDecoder::StartRecord, 12);
    const int count = state.cardXPunchCount;
    if (!(series == Series6 && count > 0)) {
        const ByteArray check{0, c[8], c[9], c[10], c[11]};
        decoder.decodePunch(sprintMode, KdPunchDecoder::CheckRecord, state.replyCode, check);
        decoder.decodePunch(sprintMode, KdPunchDecoder::ClearRecord, state.replyCode, check);
    }

    const int lastPart = static_cast<int>(state.cardXParts.size()) - 1;
    const std::uint8_t op = state.opCode;
    // Whether block 1 is needed follows from what fits into block 0: series 1 has room for (128 -
    // 56) / 4 = 18 punches and series 6 for 9, while the punches of series 2 and 4 lie wholly in
    // block 1. For series 4 and 15, fewer than twelve text parts mean that the text is not yet
    // complete.
    bool go = false;
    if (series == Series4 || series == Series15)
        go = (series == Series4 && count > 0 && ReadsPunches()) || ((op == 3 || op == 9) && lastPart < 11);
    else
        go = (count > 18 || (series == Series6 && count > 9) || (series == Series2 && count > 0)) && ReadsPunches();
    if (go) {
        RequestBlock(1);
        // Series 15 with punches keeps opCode, because HandleBlock1 needs it to decide on block 4.
        if (!(series == Series15 && count > 0))
            state.opCode = 0;
        return false;
    }
    if (series == Series15 && count > 0 && ReadsPunches()) {
        RequestBlock(4);
        return false;
    }
    // An auto-sent readout stays open here, since further blocks can arrive without a request.
    return op != AutoSendRead && state.autoSendBlocks.empty();
}

bool KdCardXReadout::HandleBlock1(const ByteArray &blockData)
{
    KdCommState &state = m_control.m_state;
    // Block 1 follows the header of block 0; a repeated block 1 replaces the earlier one.
    state.cardImageX.resize(std::min<std::size_t>(state.cardImageX.size(), HeaderLength));
    // Joining right behind the 133 header bytes keeps the offsets continuous, so byte 176 of the
    // card is at index 181.
    state.cardImageX = KdConversions::joinBytes(state.cardImageX, blockData);
    if (state.rawFrameMode)
        m_control.m_properties.AES_Input = state.cardImageX;
    const bool punchesFollow = Series() == Series15 && state.cardXPunchCount > 0;
    if (punchesFollow && ReadsPunches()) {
        RequestBlock(4);
        return false;
    }
    // An auto-sent card of series 15 ends with its last punch block.
    if (punchesFollow && state.opCode == AutoSendRead)
        return false;
    state.opCode = 0;
    return true;
}

bool KdCardXReadout::HandlePunchBlock(int blockNumber, const ByteArray &blockData)
{
    KdCommState &state = m_control.m_state;
    KdCard6Readout(m_control).decodeCard6Block(blockData, blockNumber - 4);
    const int series = Series();
    // Block 4 covers punches 1 to 32, block 5 up to 64. With 40 punches, 40 <= 32 fails at block 4
    // and 40 <= 64 holds at block 5.
    const bool lastNeeded = state.cardXPunchCount <= (blockNumber - 3) * RecordsPerBlock;
    // Auto-sent blocks come unasked, so this branch only waits and requests nothing.
    if (series == Series15 && state.opCode == AutoSendRead) {
        if (!lastNeeded && blockNumber < 7)
            return false;
        state.opCode = 0;
        return true;
    }
    if (blockNumber >= 7)
        return series == Series15;
    if (series != Series15 || lastNeeded || !ReadsPunches()) {
        state.opCode = 0;
        return true;
    }
    RequestBlock(static_cast<std::uint8_t>(blockNumber + 1));
    return false;
}

std::vector<std::string> KdCardXReadout::SplitText(int length) const
{
    const KdCommState &state = m_control.m_state;
    // The added 1 turns the offset into a position counted from 1.
    std::string text = KdConversions::bytesToText(state.cardImageX, ImageOffset + TextStart + 1, length);
    if (!state.codePageDiffers)
        text = KdConversions::reConvertPrint(text);
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t separator = text.find(';'); separator != std::string::npos; separator = text.find(';', start)) {
        parts.push_back(text.substr(start, separator - start));
        start = separator + 1;
    }
    // The rest after the last ';' is also a part, so the result is never empty and a text without
    // ';' gives one part. "Anna;Berg;" gives three, and empty fields keep their place.
    parts.push_back(text.substr(start));
    return parts;
}

void KdCardXReadout::EndProcessing()
{
    KdCommState &state = m_control.m_state;
    KdCommProperties &p = m_control.m_properties;
    state.Complete = true;
    const int series = Series();
    const SeriesLayout layout = LayoutOf(series);
    state.cardXParts = SplitText(layout.endTextLength);
    const std::vector<std::string> &parts = state.cardXParts;
    const int lastPart = static_cast<int>(parts.size()) - 1;
    if (lastPart >= 1) {
        p.KdC_FirstName = parts[0];
        p.KdC_SurName = parts[1];
    }
    state.cardXPunchCount = static_cast<std::uint8_t>(std::min<int>(state.cardXPunchCount, layout.mostPunches));
    if (series == Series4 || series == Series15) {
        std::string *fields[] = {&p.KdC_Sex,         &p.KdC_DayOfBirth, &p.KdC_Club,   &p.KdC_Email,
                                 &p.KdC_PhoneMobile, &p.KdC_City,       &p.KdC_Street, &p.KdC_Zip};
        // The order of fields matches the one in which KdCardWriter::CardXText writes them,
        // shifted by the two names.
        for (int part = 2; part <= 9 && part <= lastPart; ++part)
            *fields[part - 2] = parts[static_cast<std::size_t>(part)];
        // Twelve parts exist only if the country was closed by its own ';'; otherwise it could be
        // cut short or run into padding.
        if (lastPart >= 11) {
            p.KdC_Country = parts[10];
            p.KdC_SID2byte = parts[11].substr(0, 2) + std::string(2, '\0');
        } else {
            p.KdC_SID2byte = state.sid2Default;
        }
    }
    if (series == Series4) {
        const ByteArray &image = state.cardImageX;
        for (std::size_t value = 1; value <= 4; ++value) {
            const int course = ImageOffset + 160 + 4 * static_cast<int>(value - 1);
            // If block 1 was not read, the image ends before these values and the properties keep
            // what they had.
            if (course + 4 > static_cast<int>(image.size()))
                continue;
            p.KdC_CourseValue[value] = KdConversions::wordText(KdConversions::midBytes(image, course + 1, 2));
            p.KdC_PerformanceValue[value] = KdConversions::wordText(KdConversions::midBytes(image, course + 3, 2));
        }
    }
    p.KdC_PunchingCounter = std::to_string(state.cardXPunchCount);
    if (layout.punchArea >= 0)
        DecodePunches(series, layout.punchArea);
}

void KdCardXReadout::DecodePunches(int series, int area)
{
    KdCommState &state = m_control.m_state;
    const ByteArray &image = state.cardImageX;
    KdPunchDecoder decoder(m_control);
    const bool dated = series == Series6;
    const int recordLength = dated ? 8 : 4;
    for (int n = 1; n <= state.cardXPunchCount; ++n) {
        const int start = ImageOffset + area + recordLength * (n - 1);
        // Stops at the end of the image. With block 0 alone, series 1 decodes 18 records: the 19th
        // would start at 5 + 56 + 72 = 133, the image's length.
        if (start + recordLength > static_cast<int>(image.size()))
            break;
        const ByteArray record = KdConversions::midBytes(image, start + 1, recordLength);
        if (dated)
            decoder.decodePunch(KdPunchDecoder::NoSubSeconds, KdPunchDecoder::DatedPunchBase + n, state.replyCode,
                                record);
        else
            decoder.decodePunch(state.sprintMode, n, state.replyCode, KdConversions::joinBytes({0}, record));
    }
}

void KdCardXReadout::RequestBlock(std::uint8_t blockNumber)
{
    // Callers return false after this, which holds back EndProcessing until the requested block
    // has come in.
    m_control.Command(Variant(ByteArray{0xEF, blockNumber}));
}
