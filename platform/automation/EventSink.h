#pragma once

#include "platform/automation/Dispatch.h"

// The host's receiver of a control's events, called synchronously by the control with the event's
// dispatch id and its arguments (passed by reference).
class EventSink
{
public:
    virtual ~EventSink() = default;
    virtual void OnEvent(DispId id, Arguments &arguments) = 0;
};
