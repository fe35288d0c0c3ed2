/*
 * Records arriving card blocks as bits in a mask and compares them with the blocks the readout
 * needs. Start clears the masks, BlockArrived sets a bit and restarts the stall timer, and the
 * receiver calls Settle after each card reply. Settle then lets the readout complete, requests one
 * missing block or ends it; the timer leads to the same ending.
 */
#include "components/kd_comm/KdReadoutGuard.h"

#include "components/kd_comm/KdComm.h"

#include <bit>
#include <cstdlib>

namespace {

constexpr std::uint8_t CardRemoved = 0xE7;
constexpr std::uint8_t CardXAutoSend = 11;
constexpr int FirstPunchBlockX = 4;
constexpr int RecordsPerBlock = 32;

bool IsCardXReply(std::uint8_t code)
{
    return code == 0xEF;
}

std::uint16_t Bit(int blockNumber)
{
    return static_cast<std::uint16_t>(1u << blockNumber);
}

} // namespace

KdReadoutGuard::KdReadoutGuard(KdComm &control) : m_control(control)
{
    m_stall.setSingleShot(true);
    m_stall.setInterval(StallMilliseconds);
    m_stall.callOnTimeout([this] { EndAsCardRemoved(); });
}

void KdReadoutGuard::Start(bool allEightBlocks)
{
    m_active = true;
    m_allEightBlocks = allEightBlocks;
    // Read from the shared state, so opCode must be set before Start is called.
    m_autoSent = m_control.m_state.opCode == CardXAutoSend;
    m_asking = false;
    m_received = 0;
    m_asked = 0;
    m_stall.start();
}

void KdReadoutGuard::Stop()
{
    m_active = false;
    m_stall.stop();
}

void KdReadoutGuard::BlockArrived(int blockNumber)
{
    if (!m_active) {
        // Blocks an auto-sending station sends unasked start a readout of their own.
        if (m_control.m_state.cmdPending || m_control.m_state.autoSendBlocks.empty())
            return;
        Start(false);
        // Set after Start, which derives the flag from opCode and would overwrite it.
        m_autoSent = true;
    }
    m_cardX = IsCardXReply(m_control.m_state.replyCode);
    if (blockNumber >= 0 && blockNumber < 16)
        m_received |= Bit(blockNumber);
    m_stall.start();
}

// Returns 0 when the needed blocks are unknown, and Settle then holds nothing back.
std::uint16_t KdReadoutGuard::RequiredBlocks() const
{
    const KdCommState &state = m_control.m_state;
    if (m_allEightBlocks)
        return 0xFF;
    if (!m_autoSent)
        return 0;
    std::uint16_t blocks = 0;
    if (!m_cardX) {
        for (char digit : state.autoSendBlocks)
            if (digit >= '0' && digit <= '7')
                blocks |= Bit(digit - '0');
        return blocks;
    }
    blocks = Bit(0);
    if (std::atoi(m_control.m_properties.KdC_SeriesCardX.c_str()) == Series15)
        for (int punch = 0; punch < state.cardXPunchCount && punch < RecordsPerBlock * 4;
             punch += RecordsPerBlock)
            blocks |= Bit(FirstPunchBlockX + punch / RecordsPerBlock);
    return blocks;
}

bool KdReadoutGuard::Settle()
{
    KdCommState &state = m_control.m_state;
    // Once a block was requested, the check also runs without Complete, because the reply to a
    // single block need not set it.
    if (!m_active || (!state.Complete && !m_asking))
        return false;
    const std::uint16_t missing = static_cast<std::uint16_t>(RequiredBlocks() & ~m_received);
    if (missing == 0) {
        state.Complete = true;
        Stop();
        return false;
    }
    const std::uint16_t notAsked = static_cast<std::uint16_t>(missing & ~m_asked);
    if (notAsked == 0) {
        EndAsCardRemoved();
        return true;
    }
    state.Complete = false;
    // The lowest missing block goes first: a mask of 0b1010 requests block 1.
    RequestBlock(std::countr_zero(notAsked));
    return false;
}

void KdReadoutGuard::RequestBlock(int blockNumber)
{
    m_asked |= Bit(blockNumber);
    m_asking = true;
    const std::uint8_t code = m_cardX ? 0xEF : m_control.IsExtended() ? 0xE1 : 'a';
    m_control.Command(Variant(ByteArray{code, static_cast<std::uint8_t>(blockNumber)}));
    m_stall.start();
}

void KdReadoutGuard::EndAsCardRemoved()
{
    Stop();
    KdCommState &state = m_control.m_state;
    m_control.resetCommandQueue(CardRemoved);
    m_control.clearCardProps();
    m_control.clearReceive();
    state.cmdPending = false;
    state.read8Blocks = false;
    state.opCode = 0;
    state.Complete = false;
    // Raised last, when no command is pending any more, so a handler finds the control idle.
    m_control.RaiseReceiveComplete(CardRemoved);
}
