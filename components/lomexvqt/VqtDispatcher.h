#pragma once

#include "platform/automation/Dispatch.h"

#include <string>

class PropertyBag;
class VqtReading;

// The dispatch interface _VqtReading of the control: every method and property by its dispatch id
// with the automation runtime's argument rules, the setters' side effects and change notices, and
// the container events that initialise, read and write the stored properties.
class VqtDispatcher
{
public:
    explicit VqtDispatcher(VqtReading &control) : m_control(control) {}

    Variant Invoke(DispId id, InvokeKind kind, Arguments &arguments);
    void InitProperties();
    void ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag) const;

private:
    Variant InvokeMethod(DispId id, Arguments &arguments);
    Variant GetProperty(DispId id) const;
    void PutProperty(DispId id, const Variant &value);
    void PutRequest(DispId id, const Variant &value);
    void ClearRequests();

    VqtReading &m_control;
};
