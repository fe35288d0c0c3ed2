#pragma once

#include "components/kd_comm/KdCommPropertyTable.h"
#include "platform/automation/Dispatch.h"

class KdComm;
class PropertyBag;

// The dispatch interface of the control: every method and property by its dispatch id, with the
// argument conversions of the automation runtime, the put rules of the properties and their
// persistence in the container's property bag.
class KdCommDispatcher
{
public:
    explicit KdCommDispatcher(KdComm &control) : m_control(control) {}

    Variant Invoke(DispId id, InvokeKind kind, Arguments &arguments);
    void ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag) const;

private:
    Variant InvokeMethod(DispId id, Arguments &arguments);
    Variant InvokeProperty(const KdCommPropertyTable::Entry &entry, InvokeKind kind, Arguments &arguments);
    Variant GetValue(const KdCommPropertyTable::Entry &entry, const Arguments &arguments) const;
    void PutValue(const KdCommPropertyTable::Entry &entry, const Arguments &arguments);
    void StoreValue(const KdCommPropertyTable::Entry &entry, int index, const Variant &value);
    Variant SlotValue(const KdCommPropertyTable::Entry &entry, int index) const;
    bool UserMode() const;

    KdComm &m_control;
};
