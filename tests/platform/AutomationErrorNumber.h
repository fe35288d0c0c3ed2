#pragma once

#include "platform/automation/AutomationError.h"

#include <functional>

// The number of the automation error the action throws; 0 when it throws none.
inline int ErrorNumberOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const AutomationError &error) {
        return error.Number();
    }
    return 0;
}
