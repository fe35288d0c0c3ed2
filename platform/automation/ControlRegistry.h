#pragma once

#include "platform/automation/AutomationControl.h"

#include <memory>
#include <string>

// Creates controls by class identifier. The registration file "controls.ini" in the program folder
// maps each class identifier (section [Controls], key = class identifier) to the shared library that
// makes the control; a relative library name is taken in the program folder.
class ControlRegistry
{
public:
    static constexpr const char *FileName = "controls.ini";
    static constexpr const char *Section = "Controls";

    explicit ControlRegistry(std::string programFolder);

    // The library registered for the class, or "" when the class is not registered.
    std::string LibraryPath(const std::string &classId) const;
    // A new control of the class; null when it is not registered, its library does not load or
    // does not make it. LastError() then says why.
    std::unique_ptr<AutomationControl> Create(const std::string &classId);
    const std::string &LastError() const { return m_lastError; }

private:
    std::string m_programFolder;
    std::string m_lastError;
};
