#pragma once

#include "components/lomexvqt/VqtReceiveBuffer.h"

#include <cstdint>

// The private state of one control, shared by its receiver, its port set-up and its timers.
struct VqtState
{
    static constexpr std::int16_t ReadingUnitFrame = 217;
    static constexpr std::int16_t BadgeNumberFrame = 6;
    static constexpr std::int16_t RecorderMessage = 234;
    static constexpr std::int16_t RecorderStatus = 59;

    VqtReceiveBuffer szBuffer;
    std::int16_t iFrameLen = ReadingUnitFrame;
    std::int32_t lLastBadgeNo = 0;
    bool bBlink = false;
    bool bTimeRequest = false;
    bool bBusy = false;
    bool bInFrame = false;
    std::int16_t iPeriod = 0;
    std::int16_t iMinute = 0;
    // Counts the openings and closings of the port, so that a receive pass can tell that a host
    // call made while it yielded closed or reopened the port.
    unsigned portSession = 0;
};
