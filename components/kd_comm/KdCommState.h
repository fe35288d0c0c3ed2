#pragma once

#include "platform/automation/Variant.h"

#include <cstdint>
#include <string>
#include <vector>

// A card write run of the control's own writers. A run ends when its queue is emptied (it completed,
// the card went out, the third NAK came, the port was closed) or another command is sent; an
// acknowledgement that arrives after that advances and completes nothing.
enum class CardWriteRun
{
    None,
    Running,
    Ended
};

// The private state that the control's send path, station methods and receiver share.
struct KdCommState
{
    // Sending and the command queue; slot 0 of the queue is never sent.
    ByteArray lastFrame;
    std::vector<ByteArray> cmdQueue{ByteArray{}};
    bool bNur1malWrite = false;
    CardWriteRun cardWriteRun = CardWriteRun::None;
    bool cmdPending = false;
    bool read8Blocks = false;
    bool nakExhausted = false;
    int nakCount = 0;
    bool Complete = false;
    std::uint8_t expectedLength = 0;
    std::uint8_t opCode = 0;
    bool stationExtended = false;
    std::uint8_t protocolLevel = 0;
    std::uint8_t stationMode = 0;

    // Configuration from creation and Initialize.
    bool codePageDiffers = false;
    bool traceOn = false;
    bool rawFrameMode = false;
    std::uint8_t sprintMode = 0;
    std::string autoSendBlocks;

    // Receive framing.
    ByteArray inBuffer;
    ByteArray rxFrame;
    std::uint8_t replyCode = 0;
    std::uint8_t secondByte = 0;
    std::int32_t stationWord = 0;
    bool isExtendedReply = false;
    bool dlePending = false;
    bool inFrame = false;
    bool frameEnd = false;
    bool storeByte = false;
    bool crcOk = false;
    std::string rxHexText;
    std::string stxDate;
    float stxTimer = 0;

    // Decoders.
    std::string lastSecondsText;
    std::string sid2Default;
    ByteArray card5Prefix;
    ByteArray cardImageX;
    std::uint8_t cardXPunchCount = 0;
    std::vector<std::string> cardXParts;

    // Station data kept from the replies that carried it.
    double batteryCapacity = 0;
    std::uint8_t protocolByte = 0;
    // A reply sent a follow-up command: the command stays pending after the reply completes.
    bool followUpSent = false;

    int QueueTop() const { return static_cast<int>(cmdQueue.size()) - 1; }
    void EmptyQueue() { cmdQueue.assign(1, ByteArray{}); }
    void EndCardWriteRun()
    {
        if (cardWriteRun == CardWriteRun::Running)
            cardWriteRun = CardWriteRun::Ended;
    }
    int RxCount() const { return static_cast<int>(rxFrame.size()); }
};
