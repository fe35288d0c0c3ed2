#pragma once

#include <chrono>
#include <cstddef>

// How much the pre-entry server lets its peers hold: open connections (kept under the process's
// descriptor limit) and the time a connection may go without sending a whole frame.
struct PreEnteredServerLimits
{
    std::size_t connectionCap = 0;
    std::chrono::milliseconds idleTimeout{30000};

    // The cap leaves room under this process's descriptor limit for the rest of the program.
    static PreEnteredServerLimits ForThisProcess();
};
