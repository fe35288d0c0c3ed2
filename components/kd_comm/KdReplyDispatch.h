#pragma once

#include <cstdint>

class KdComm;

// Recognises an accepted reply by its code (and sometimes its length), copies what it carries into
// the control's properties, continues or ends the operation in progress and decides whether the
// reply completes it.
class KdReplyDispatch
{
public:
    explicit KdReplyDispatch(KdComm &control) : m_control(control) {}

    // False when the reply code is invalid (below 0x30): the frame is then dropped without a
    // completion step.
    bool Dispatch();

private:
    void SetStationNumberAndMode();
    void RejectInvalidCode();
    void HandleReply();
    void HandleCardInserted();
    void HandleCardRemoved();
    void HandleTransmittedPunch();
    void HandleLegacyPunch();
    void HandleWriteAcknowledgement(bool emptyQueueCompletes);
    void RaiseNoClearCardWhileClearing();
    std::uint8_t At(int position) const;

    KdComm &m_control;
};
