#pragma once

#include "platform/automation/Dispatch.h"

#include <string>

// What a container offers the control it holds: its ambient user mode (true at run time, false
// while a designer edits the control) and the notification that a property changed.
class ControlSite
{
public:
    virtual ~ControlSite() = default;
    virtual bool AmbientUserMode() const = 0;
    virtual void OnPropertyChanged(DispId id, const std::string &name) = 0;
};
