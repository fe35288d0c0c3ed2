/*
 * Connects the control's dispatch ids to its properties and methods, and loads and saves the
 * properties through a property bag. Invoke sends ids from the property table to GetProperty or
 * PutProperty and the rest to InvokeMethod. The values themselves live in the VqtProperties of the
 * VqtReading. A put stores the value, applies it where needed and notifies the host, while
 * InitProperties and ReadProperties assign the fields directly and therefore start no request.
 */
#include "components/lomexvqt/VqtDispatcher.h"

#include "components/lomexvqt/VqtDates.h"
#include "components/lomexvqt/VqtIds.h"
#include "components/lomexvqt/VqtReading.h"
#include "platform/Clock.h"
#include "platform/automation/AutomationError.h"
#include "platform/automation/PropertyBag.h"

#include <algorithm>

namespace {

// Invoke treats exactly these ids as properties. An id added here also needs its own case in the
// getter and the setters, because their default branches stand for iNewSession and would silently
// read or write that instead.
constexpr DispId Properties[] = {VqtId::Unit,        VqtId::modus,     VqtId::LogFile,     VqtId::ZNK2Start,
                                 VqtId::ComPrt,      VqtId::iComStarted, VqtId::iSpool,    VqtId::iGetMessage,
                                 VqtId::iSetClock,   VqtId::iClearMem, VqtId::iGetStatus,  VqtId::iNewSession};
constexpr std::int16_t DefaultUnit = 1;
constexpr std::int16_t DefaultModus = 1;
constexpr std::int16_t DefaultComPrt = 1;
constexpr std::int16_t Off = 0;

bool IsProperty(DispId id)
{
    return std::find(std::begin(Properties), std::end(Properties), id) != std::end(Properties);
}

void RequireArguments(const Arguments &arguments, std::size_t count)
{
    // The count is compared first; an argument that is present but marked as missing then gets its
    // own error.
    if (arguments.size() != count)
        throw AutomationError(0, AutomationError::BadParameterCount, "Invalid number of parameters");
    for (const Variant &argument : arguments)
        if (argument.IsMissing())
            throw AutomationError(AutomationError::ArgumentNotOptional, "Argument not optional");
}

Variant DateVariant(const QDateTime &moment)
{
    return Variant::FromDate(VqtDates::ToAutomationDate(moment));
}

std::int16_t Short(const PropertyBag &bag, const char *key, std::int16_t defaultValue)
{
    return bag.ReadProperty(key, defaultValue).ToInteger();
}

} // namespace

Variant VqtDispatcher::Invoke(DispId id, InvokeKind kind, Arguments &arguments)
{
    if (IsProperty(id)) {
        // Any kind other than a put reads the property, and a read must come without arguments.
        if (kind == InvokeKind::PropertyPut) {
            RequireArguments(arguments, 1);
            PutProperty(id, arguments.front());
            return {};
        }
        RequireArguments(arguments, 0);
        return GetProperty(id);
    }
    // Methods cannot be assigned to; every other kind of call runs them.
    if (kind == InvokeKind::PropertyPut)
        throw AutomationError(0, AutomationError::MemberNotFound, "Member not found");
    return InvokeMethod(id, arguments);
}

Variant VqtDispatcher::InvokeMethod(DispId id, Arguments &arguments)
{
    VqtReading &c = m_control;
    // Spool and GetMessage take one number, the other methods nothing. Each case checks this
    // itself, so an unknown id ends in "Member not found" whatever its arguments are.
    const std::size_t count = id == VqtId::Spool || id == VqtId::GetMessage ? 1 : 0;
    switch (id) {
    case VqtId::StartComm:
        RequireArguments(arguments, count);
        return Variant(c.StartComm());
    case VqtId::StopComm:
        RequireArguments(arguments, count);
        c.StopComm();
        return {};
    case VqtId::Spool:
        RequireArguments(arguments, count);
        c.Spool(arguments.front().ToLong());
        return {};
    case VqtId::GetMessage:
        RequireArguments(arguments, count);
        c.GetMessage(arguments.front().ToLong());
        return {};
    case VqtId::ClearMem:
        RequireArguments(arguments, count);
        c.ClearMem();
        return {};
    case VqtId::SetClock:
        RequireArguments(arguments, count);
        c.SetClock();
        return {};
    case VqtId::GetStatusFromBKX:
        RequireArguments(arguments, count);
        c.GetStatusFromBKX();
        return {};
    case VqtId::BKXNewSession:
        RequireArguments(arguments, count);
        c.BKXNewSession();
        return {};
    default:
        throw AutomationError(0, AutomationError::MemberNotFound, "Member not found");
    }
}

Variant VqtDispatcher::GetProperty(DispId id) const
{
    const VqtProperties &p = m_control.m_properties;
    switch (id) {
    case VqtId::Unit:
        return Variant(p.Unit);
    case VqtId::modus:
        return Variant(p.modus);
    case VqtId::LogFile:
        return Variant(p.LogFile);
    case VqtId::ZNK2Start:
        return DateVariant(p.ZNK2Start);
    case VqtId::ComPrt:
        return Variant(p.ComPrt);
    case VqtId::iComStarted:
        return Variant(p.iComStarted);
    case VqtId::iSpool:
        return Variant(p.iSpool);
    case VqtId::iGetMessage:
        return Variant(p.iGetMessage);
    case VqtId::iSetClock:
        return Variant(p.iSetClock);
    case VqtId::iClearMem:
        return Variant(p.iClearMem);
    case VqtId::iGetStatus:
        return Variant(p.iGetStatus);
    default:
        return Variant(p.iNewSession);
    }
}

void VqtDispatcher::PutProperty(DispId id, const Variant &value)
{
    VqtReading &c = m_control;
    VqtProperties &p = c.m_properties;
    switch (id) {
    case VqtId::Unit:
        // The conversion comes before the assignment, so a value that cannot be converted leaves
        // the property as it was. SetUnit gets no argument and is called once the new value is in
        // place.
        p.Unit = value.ToInteger();
        c.SetUnit();
        c.NotifyChanged(id, "iUnit");
        return;
    case VqtId::modus:
        p.modus = value.ToInteger();
        c.SetModus();
        c.NotifyChanged(id, "iModus");
        return;
    case VqtId::LogFile:
        p.LogFile = value.ToString();
        c.NotifyChanged(id, "szLogFile");
        return;
    case VqtId::ZNK2Start:
        // Accepts a date, a number or a text in the date-time form; another text raises a type
        // mismatch before anything is stored.
        p.ZNK2Start = VqtDates::FromVariant(value);
        c.NotifyChanged(id, "dtZNK2Start");
        return;
    case VqtId::ComPrt:
        p.ComPrt = value.ToInteger();
        c.NotifyChanged(id, "ComPrt");
        return;
    case VqtId::iComStarted:
        // Outside user mode the assignment is refused before the value changes, so neither a
        // notification nor a connection follows.
        if (!c.UserMode())
            throw AutomationError(AutomationError::SetNotPermitted, "Set not permitted");
        p.iComStarted = value.ToInteger();
        c.NotifyChanged(id, "iComStarted");
        // Any value other than 0 starts communication. The result of StartComm is dropped here; a
        // host that needs it has to call the method.
        if (p.iComStarted != 0)
            c.StartComm();
        else
            c.StopComm();
        return;
    default:
        PutRequest(id, value);
    }
}

// Handles the request properties. The first four are only stored and announced here, while
// iGetStatus and iNewSession also carry out their request at once.
void VqtDispatcher::PutRequest(DispId id, const Variant &value)
{
    VqtReading &c = m_control;
    VqtProperties &p = c.m_properties;
    switch (id) {
    case VqtId::iSpool:
        p.iSpool = value.ToLong();
        c.NotifyChanged(id, "iSpool");
        return;
    case VqtId::iGetMessage:
        p.iGetMessage = value.ToLong();
        c.NotifyChanged(id, "iGetMessage");
        return;
    case VqtId::iSetClock:
        p.iSetClock = value.ToInteger();
        c.NotifyChanged(id, "iSetClock");
        return;
    case VqtId::iClearMem:
        p.iClearMem = value.ToInteger();
        c.NotifyChanged(id, "iClearMem");
        return;
    case VqtId::iGetStatus:
        p.iGetStatus = value.ToInteger();
        c.NotifyChanged(id, "iGetStatus");
        // Only the value 1 triggers the request; a 2 would simply stay stored. The property falls
        // back to 0 after the call without a second notification, and it stays 1 if the call
        // throws.
        if (p.iGetStatus == 1) {
            c.GetStatusFromBKX();
            p.iGetStatus = 0;
        }
        return;
    default:
        p.iNewSession = value.ToInteger();
        c.NotifyChanged(id, "iNewSession");
        // Works like iGetStatus: the host is told of the 1, the session request runs, and the
        // reset to 0 goes unannounced.
        if (p.iNewSession == 1) {
            c.BKXNewSession();
            p.iNewSession = 0;
        }
    }
}

void VqtDispatcher::InitProperties()
{
    VqtProperties &p = m_control.m_properties;
    p.Unit = DefaultUnit;
    p.modus = DefaultModus;
    p.LogFile = m_control.DefaultLogFile();
    p.ZNK2Start = LocalNow();
    p.ComPrt = DefaultComPrt;
    p.iComStarted = Off;
    // Both calls follow the assignments so that they find the default unit and modus in place.
    m_control.SetUnit();
    m_control.SetModus();
    ClearRequests();
}

void VqtDispatcher::ClearRequests()
{
    VqtProperties &p = m_control.m_properties;
    p.iSpool = 0;
    p.iGetMessage = 0;
    p.iNewSession = Off;
    p.iGetStatus = Off;
    p.iClearMem = Off;
    p.iSetClock = Off;
}

void VqtDispatcher::ReadProperties(const PropertyBag &bag)
{
    VqtProperties &p = m_control.m_properties;
    p.Unit = Short(bag, "Unit", DefaultUnit);
    p.modus = Short(bag, "Modus", DefaultModus);
    p.LogFile = bag.ReadProperty("LogFile", m_control.DefaultLogFile()).ToString();
    // Without a stored value the start is the moment of loading. A stored text goes through the
    // same parsing as a put and can raise a type mismatch.
    p.ZNK2Start = VqtDates::FromVariant(bag.ReadProperty("ZNK2Start", DateVariant(LocalNow())));
    p.ComPrt = Short(bag, "ComPrt", DefaultComPrt);
    // The stored iComStarted is not read back, so a loaded control begins with communication off
    // even if it was saved while running.
    p.iComStarted = Off;
    m_control.SetUnit();
    m_control.SetModus();
    p.iSpool = bag.ReadProperty("iSpool", std::int32_t{0}).ToLong();
    p.iGetMessage = bag.ReadProperty("iGetMessage", std::int32_t{0}).ToLong();
    p.iSetClock = Short(bag, "iSetClock", Off);
    p.iClearMem = Short(bag, "iClearMem", Off);
    // Stored directly instead of through PutRequest, so a saved 1 does not send a request during
    // loading.
    p.iGetStatus = Short(bag, "iGetStatus", Off);
    p.iNewSession = Short(bag, "iNewSession", Off);
}

void VqtDispatcher::WriteProperties(PropertyBag &bag) const
{
    const VqtProperties &p = m_control.m_properties;
    // Keys and defaults have to agree with ReadProperties. If they differed, a value would be
    // looked up under another name or replaced by another default on loading.
    bag.WriteProperty("Unit", p.Unit, DefaultUnit);
    bag.WriteProperty("Modus", p.modus, DefaultModus);
    bag.WriteProperty("LogFile", p.LogFile, m_control.DefaultLogFile());
    // The default is the current time at saving, whereas ReadProperties uses the time at loading.
    bag.WriteProperty("ZNK2Start", DateVariant(p.ZNK2Start), DateVariant(LocalNow()));
    bag.WriteProperty("ComPrt", p.ComPrt, DefaultComPrt);
    bag.WriteProperty("iComStarted", p.iComStarted, Off);
    bag.WriteProperty("iSpool", p.iSpool, std::int32_t{0});
    bag.WriteProperty("iGetMessage", p.iGetMessage, std::int32_t{0});
    bag.WriteProperty("iSetClock", p.iSetClock, Off);
    bag.WriteProperty("iClearMem", p.iClearMem, Off);
    bag.WriteProperty("iGetStatus", p.iGetStatus, Off);
    bag.WriteProperty("iNewSession", p.iNewSession, Off);
}
