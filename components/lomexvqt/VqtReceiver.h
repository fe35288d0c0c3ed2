#pragma once

#include <cstddef>
#include <string>

class VqtReading;

// The handler of the serial port's notification: appends what arrives to the control's buffer and
// runs the connected unit's path, which finds the frames or records, has them decoded and answers
// the unit or sends the host's queued requests.
class VqtReceiver
{
public:
    // A ZNK2 buffer longer than this holds no record any more and is emptied.
    static constexpr std::size_t LongestZnk2Buffer = 4096;

    explicit VqtReceiver(VqtReading &control) : m_control(control) {}

    void OnComm();
    // Characters from the unit, as a receive notification brings them: appended to the buffer, then
    // the unit's path runs.
    void Receive(const std::string &characters);

private:
    std::string Input();
    void DropInput(const char *failureText = "OnCommEvent.InBufferCount error");
    void UnitPath();
    void ReadingUnitPath();
    void RecorderPath();
    // Drops what cannot begin a good frame; true when a whole frame of a known kind is at the front.
    bool FrameAtFront();
    void TakeRecorderFrame();
    // Lets the host's posted messages, the timers and the port run; false when a call made
    // meanwhile closed or reopened the port.
    bool Yield(unsigned session);
    void SendQueuedRequest();
    void Znk2Path();
    void TakeZnk2Record(const char *ackFailure, const char *pollFailure);
    void ArmAnswerTimeout();

    VqtReading &m_control;
};
