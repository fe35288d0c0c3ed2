#pragma once

#include "platform/automation/Variant.h"

#include <cstddef>
#include <cstdint>
#include <string>

class KdComm;

// The control's receiver: turns the station's byte stream into reply frames (STX, ETX, DLE
// escapes, the extended length byte, the CRC check and NAK resends), hands each accepted frame to
// the reply dispatch and runs the completion step that raises ReceiveComplete.
class KdReceiver
{
public:
    // The most bytes a frame may store; a longer one is dropped and the receiver waits for the next
    // frame start.
    static constexpr int LongestFrame = 256;
    // The face shows at most the bytes of this much text of the line.
    static constexpr std::size_t LongestHexText = 3 * LongestFrame;

    explicit KdReceiver(KdComm &control) : m_control(control) {}

    // The handler of the serial port's receive event.
    void onCommEvent();
    // Bytes as they came from the station.
    void Receive(const ByteArray &received);

private:
    void ProcessByte(std::uint8_t byte);
    // True when the byte is frame content.
    bool Classify(std::uint8_t byte);
    void StartFrame();
    void Store(std::uint8_t byte);
    void HandleNak();
    // False when the dispatch rejected the reply code.
    bool AcceptFrame();
    bool CrcPasses() const;
    void CompletionStep();
    void ShowCompletion();
    std::string FrameTraceTail() const;

    KdComm &m_control;
};
