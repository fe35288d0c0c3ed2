#pragma once

class KdComm;

// Station replies that carry data about the station: the clock reply (with the PC clock stamps and,
// for SetPcTimeWithStation, the PC clock set from the station) and the baud-rate acknowledgement.
class KdStationReplies
{
public:
    explicit KdStationReplies(KdComm &control) : m_control(control) {}

    void ClockReply();
    void BaudReply();

private:
    void StampPcClock();
    void SetPcClockFromStation();

    KdComm &m_control;
};
