/*
 * Decodes series-6 cards, which arrive in numbered blocks, and steers which block is read next.
 * Each reply enters at HandleBlock, where UpdateCompletion decides whether it ends the card before
 * the block is decoded. The decoders fill the control's properties and, while the card is not
 * complete, request the following block, whose reply comes back to HandleBlock. The punch counter
 * and start number stored from block 0 tell the punch decoder how many records to expect.
 */
#include "components/kd_comm/KdCard6Readout.h"

#include "components/kd_comm/Conversions.h"
#include "components/kd_comm/KdComm.h"
#include "components/kd_comm/KdPunchDecoder.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int BlockLength = 128;
constexpr int RecordsPerBlock = 32;
constexpr int MostPunches = 192;

bool ReadsPunches(std::uint8_t opCode)
{
    return opCode == 6 || opCode == 7;
}

} // namespace

int KdCard6Readout::PunchCounter() const
{
    // The counter is kept as text in the properties; an empty text counts as 0.
    return std::atoi(m_control.m_properties.KdC_PunchingCounter.c_str());
}

void KdCard6Readout::HandleBlock()
{
    KdCommState &state = m_control.m_state;
    const bool extended = state.replyCode == 0xE1;
    // The extended form has the block number at index 4 and the data from index 5, the other form
    // at 2 and from 3; midBytes counts from 1, hence 6 and 4.
    const int blockNumber = state.rxFrame[extended ? 4 : 2];
    const ByteArray block = KdConversions::midBytes(state.rxFrame, extended ? 6 : 4, BlockLength);
    if (state.autoSendBlocks.empty() && !state.cmdPending) {
        m_control.resetCommandQueue(state.replyCode);
        m_control.RaiseError(KdCommError::NoAutoSend, "NoAutoSend=" + std::to_string(blockNumber));
        return;
    }
    // Must come before the decoding: it may clear the card properties at the first auto-sent
    // block, and the decoders look at Complete before they request more.
    UpdateCompletion(blockNumber, block);
    switch (blockNumber) {
    case 0:
        DecodeBlock0(block);
        break;
    case 1:
        DecodeBlock1(block);
        break;
    // Punch blocks are not numbered in punch order: block 6 holds punches 1 to 32, block 7 holds
    // 33 to 64, and blocks 2 to 5 hold 65 to 192.
    case 6:
        decodeCard6Block(block, 0);
        break;
    case 7:
        decodeCard6Block(block, 1);
        break;
    case 2:
    case 3:
    case 4:
    case 5:
        decodeCard6Block(block, blockNumber);
        break;
    default:
        break;
    }
}

void KdCard6Readout::UpdateCompletion(int blockNumber, const ByteArray &block)
{
    KdCommState &state = m_control.m_state;
    // A read of all eight blocks ends with block 7, whatever the punch counter says.
    if (state.cmdPending && state.read8Blocks) {
        if (blockNumber == 7) {
            state.Complete = true;
            state.read8Blocks = false;
        }
        return;
    }
    if (!state.cmdPending) {
        // The auto-send list holds block numbers as digit characters. Its first block starts a new
        // card, with the counter at the maximum until block 0 brings the card's own.
        if (blockNumber == state.autoSendBlocks.front() - '0') {
            m_control.clearCardProps();
            m_control.m_properties.KdC_PunchingCounter = std::to_string(MostPunches);
        } else if (blockNumber == state.autoSendBlocks.back() - '0') {
            state.Complete = true;
        }
        return;
    }
    const int counter = PunchCounter();
    const std::uint8_t op = state.opCode;
    // A block is the last one when the counter does not reach past its punches. With 70 punches,
    // block 6 and block 7 go on, and block 2 ends the card because 70 is at most 96.
    const bool lastPunchBlock = (blockNumber == 6 && counter <= 32) || (blockNumber == 2 && counter <= 96) ||
                                (blockNumber == 3 && counter <= 128) || (blockNumber == 4 && counter <= 160) ||
                                blockNumber == 5;
    // Op code 12 goes on until block 7. Op codes 6 and 7 stop at their last punch block, or for a
    // card without punches at block 0 and block 1 respectively; other op codes end with any block.
    const bool continues = (ReadsPunches(op) || op == 12) && (blockNumber != 7 || (counter >= 65 && op != 12)) &&
                           (op == 12 || !lastPunchBlock) && !(blockNumber == 0 && op == 6 && block[18] == 0) &&
                           !(blockNumber == 1 && op == 7 && counter == 0);
    if (!continues)
        state.Complete = true;
}

void KdCard6Readout::DecodeBlock0(const ByteArray &c)
{
    KdCommState &state = m_control.m_state;
    KdCommProperties &p = m_control.m_properties;
    KdPunchDecoder decoder(m_control);
    const std::uint8_t sprintMode = state.sprintMode;
    const bool sprint = sprintMode != 0;
    const auto decodeTimedRecord = [&](int n, int offset) {
        // A set top bit in the first byte means that the second byte is a sub-second in ticks,
        // which then overrides the sprint mode; without it the second byte counts as a sub-second
        // only in sprint mode.
        const bool tickSubSecond = (c[static_cast<std::size_t>(offset)] & 0x80) != 0;
        const std::uint8_t subSecond = sprint || tickSubSecond ? c[static_cast<std::size_t>(offset) + 1] : 0;
        const std::uint8_t mode = tickSubSecond ? std::uint8_t{KdPunchDecoder::Ticks} : sprintMode;
        decoder.decodePunch(mode, n, state.replyCode,
                            {0, c[static_cast<std::size_t>(offset)], c[static_cast<std::size_t>(offset) + 1],
                             c[static_cast<std::size_t>(offset) + 2], c[static_cast<std::size_t>(offset) + 3],
                             subSecond});
    };
    p.KdC_No = KdPunchDecoder::cardNoText(6, KdConversions::midBytes(c, 11, 4));
    decodeTimedRecord(KdPunchDecoder::FinishRecord, 20);
    decodeTimedRecord(KdPunchDecoder::StartRecord, 24);
    decoder.decodePunch(sprintMode, KdPunchDecoder::CheckRecord, state.replyCode, {0, c[28], c[29], c[30], c[31]});
    decoder.decodePunch(sprintMode, KdPunchDecoder::ClearRecord, state.replyCode, {0, c[32], c[33], c[34], c[35]});
    // Stored before any further block is requested, since the later decoding takes its record
    // count from here; a value such as 255 is held at 192.
    p.KdC_PunchingCounter = std::to_string(std::min<int>(c[18], MostPunches));
    // Never empty after this, which is how decodeCard6Block knows that block 0 has been read.
    p.KdC_StartNo = std::to_string(c[42] * 256 + c[43]);
    p.KdC_Club = KdConversions::bytesToText(c, 93, 36);
    p.KdC_SurName = KdConversions::bytesToText(c, 49, 20);
    p.KdC_FirstName = KdConversions::bytesToText(c, 69, 20);
    p.KdC_Country = KdConversions::bytesToText(c, 89, 4);
    p.KdC_Class = KdConversions::bytesToText(c, 45, 4);
    if (state.Complete)
        return;
    // Op code 6 goes straight to the punches, op code 7 fetches the personal data of block 1
    // first.
    if (state.opCode == 6)
        RequestBlock(6);
    else if (state.opCode == 7)
        RequestBlock(1);
}

void KdCard6Readout::DecodeBlock1(const ByteArray &c)
{
    KdCommProperties &p = m_control.m_properties;
    p.KdC_UID = KdConversions::bytesToText(c, 1, 16);
    p.KdC_PhoneMobile = KdConversions::bytesToText(c, 17, 16);
    p.KdC_Email = KdConversions::bytesToText(c, 33, 36);
    p.KdC_Street = KdConversions::bytesToText(c, 69, 20);
    p.KdC_City = KdConversions::bytesToText(c, 89, 16);
    p.KdC_Zip = KdConversions::bytesToText(c, 105, 8);
    p.KdC_Sex = KdConversions::bytesToText(c, 113, 4);
    p.KdC_DayOfBirth = KdConversions::dateText(KdConversions::midBytes(c, 117, 8));
    // The punches follow the personal data just when the card has some.
    if (!m_control.m_state.Complete && m_control.m_state.opCode == 7 && PunchCounter() > 0)
        RequestBlock(6);
}

void KdCard6Readout::decodeCard6Block(const ByteArray &blockData, int q)
{
    KdCommState &state = m_control.m_state;
    const int total = PunchCounter();
    // Before block 0 is known the counter cannot be relied on, so a full block of 32 records is
    // decoded.
    const int limit = m_control.m_properties.KdC_StartNo.empty() ? RecordsPerBlock : total;
    // With 70 punches, q 0 and 1 give 32 records each and q 2 gives 70 - 64 = 6; a block wholly
    // past the counter comes out negative and is held at 0.
    const int count = std::clamp(limit <= RecordsPerBlock ? limit : limit - RecordsPerBlock * q, 0, RecordsPerBlock);
    KdPunchDecoder decoder(m_control);
    int lastDecoded = 0;
    for (int record = 1; record <= count; ++record) {
        const int n = RecordsPerBlock * q + record;
        const int offset = 4 * (record - 1);
        // A block cut short stops at its last whole record, and lastDecoded stays there.
        if (offset + 4 > static_cast<int>(blockData.size()))
            break;
        // The zero in front gives the four bytes the same layout as the records of DecodeBlock0.
        decoder.decodePunch(state.sprintMode, n, state.replyCode,
                            KdConversions::joinBytes({0}, KdConversions::midBytes(blockData, offset + 1, 4)));
        lastDecoded = n;
    }
    if (!ReadsPunches(state.opCode))
        return;
    // After q 0 comes block 7, after that blocks 2 to 5 in turn. With 70 punches the last decoded
    // numbers are 32, 64 and 70, so blocks 7 and 2 are requested and then the card is complete.
    if (total > lastDecoded && q + 1 <= 5) {
        if (!state.Complete)
            RequestBlock(q == 0 ? 7 : static_cast<std::uint8_t>(q + 1));
    } else {
        state.Complete = true;
    }
}

void KdCard6Readout::RequestBlock(std::uint8_t blockNumber)
{
    // The same request has one code for each frame form, chosen by the form the control is using.
    const std::uint8_t code = m_control.IsExtended() ? 0xE1 : 'a';
    m_control.Command(Variant(ByteArray{code, blockNumber}));
}
