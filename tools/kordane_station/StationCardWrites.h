#pragma once

#include "tools/kordane_station/SimulatedCard.h"
#include "tools/kordane_station/StationWire.h"

#include <cstdint>

// The station's side of card writing: line and word writes (series 6, both protocols) and page
// writes (series X) go into the inserted card's memory. Faults: the card is pulled out when a write
// arrives, the acknowledgement of a write is lost.
class StationCardWrites
{
public:
    enum class Outcome
    {
        Written,
        // Written, but no acknowledgement goes back.
        AckLost,
        // No card, or a write that does not fit the card: the station answers NAK.
        Refused,
        // The card went out instead of being written: card out, then NAK.
        CardPulled,
    };

    static bool IsWrite(std::uint8_t code);

    // The card is pulled out when the write after the next `writes` arrives.
    void PullCardAfterWrites(int writes) { m_writesBeforePull = writes; }
    // The acknowledgements of the next `count` writes are lost; the writes are taken.
    void LoseAcks(int count) { m_lostAcks = count; }
    int WritesTaken() const { return m_writesTaken; }

    Outcome Take(const StationWire::Command &command, SimulatedCard *card);

private:
    struct Target
    {
        int offset;
        QByteArray bytes;
    };
    static std::optional<Target> TargetOf(const StationWire::Command &command);

    int m_writesBeforePull = -1;
    int m_lostAcks = 0;
    int m_writesTaken = 0;
};
