#pragma once

#include "platform/automation/Dispatch.h"

class ControlSite;
class EventSink;
class PropertyBag;
class QWidget;

// A control made by a component library: its dispatch interface plus the container events
// (InitProperties, ReadProperties, WriteProperties), the site and event sink the host gives it, and
// an optional face widget created as a child of a host widget.
class AutomationControl : public Dispatch
{
public:
    virtual void SetClientSite(ControlSite *site) = 0;
    virtual void Advise(EventSink *sink) = 0;
    virtual void InitProperties() = 0;
    virtual void ReadProperties(const PropertyBag &bag) = 0;
    virtual void WriteProperties(PropertyBag &bag) const = 0;
    // The control's face as a child of parent; the control keeps driving it until the control or
    // the widget is destroyed.
    virtual QWidget *CreateFace(QWidget *parent) = 0;
};

// The one function a component library exports: the control of a class identifier, or null when
// the library makes no control of that class. The caller owns the result.
extern "C" {
using ControlFactoryFunction = AutomationControl *(*)(const char *classId);
}
inline constexpr const char *ControlFactorySymbol = "KelvoraCreateControl";
