#pragma once

#include <QDateTime>

#include <cstdint>
#include <string>

// The stored values of the control's properties; all empty (0) until the container initialises or
// reads them.
struct VqtProperties
{
    std::int16_t Unit = 0;
    std::int16_t modus = 0;
    std::string LogFile;
    QDateTime ZNK2Start;
    std::int16_t ComPrt = 0;
    std::int16_t iComStarted = 0;
    std::int32_t iSpool = 0;
    std::int32_t iGetMessage = 0;
    std::int16_t iSetClock = 0;
    std::int16_t iClearMem = 0;
    std::int16_t iGetStatus = 0;
    std::int16_t iNewSession = 0;
};
