#pragma once

#include <QTimer>

#include <cstdint>

class KdComm;

// Keeps a card readout from ending with blocks missing or from waiting for ever. The blocks a
// readout must hold are known when the station sends them all at once (all eight blocks of a
// series-6 card, the auto-sent blocks of a series-6 or series-15 card): one that is missing when
// the readout would complete is asked for again, once. A readout still incomplete after that, or
// without a new block for StallMilliseconds, ends as a card pulled out mid-readout does: the card's
// properties are cleared and ReceiveComplete reports 0xE7.
class KdReadoutGuard
{
public:
    static constexpr int StallMilliseconds = 2000;

    explicit KdReadoutGuard(KdComm &control);

    // A card read was sent; reading all eight blocks at once means each of them must arrive.
    void Start(bool allEightBlocks);
    void Stop();
    bool IsActive() const { return m_active; }
    void BlockArrived(int blockNumber);
    // After a card reply was handled: holds back a completion with a block missing and asks for it,
    // or ends the readout. Returns true when the readout was ended.
    bool Settle();

private:
    std::uint16_t RequiredBlocks() const;
    void RequestBlock(int blockNumber);
    void EndAsCardRemoved();

    KdComm &m_control;
    QTimer m_stall;
    bool m_active = false;
    bool m_allEightBlocks = false;
    bool m_autoSent = false;
    bool m_cardX = false;
    bool m_asking = false;
    std::uint16_t m_received = 0;
    std::uint16_t m_asked = 0;
};
