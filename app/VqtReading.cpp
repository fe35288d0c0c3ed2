/*
 * Wraps an automation control behind typed C++ methods. Create makes the control and hides its
 * window. After that, getters and setters convert between C++ types and Variant and go through
 * GetProperty and SetProperty, while commands go through Method. Spool and GetMessage use
 * CallWithNumber instead, because the control can hand a number back through their argument.
 * Create must have succeeded before the other calls are used.
 */
#include "app/VqtReading.h"

#include "app/VqtReadingIds.h"
#include "platform/ProgramFolder.h"
#include "platform/automation/AutomationError.h"

#include <QWidget>

bool CVqtReading::Create(QWidget *parent)
{
    return Create(parent, ProgramFolder::Path());
}

bool CVqtReading::Create(QWidget *parent, const std::string &programFolder)
{
    if (!CreateControl(ClassId, parent, programFolder))
        return false;
    // A control without a window still counts as created. Where there is one, it is given no size,
    // disabled and hidden, so it neither shows nor takes input.
    if (QWidget *face = Face()) {
        face->setGeometry(0, 10, 0, 0);
        face->setEnabled(false);
        face->hide();
    }
    return true;
}

Variant CVqtReading::Method(DispId id, Arguments arguments)
{
    return InvokeHelper(id, InvokeKind::Method, std::move(arguments));
}

// A by-reference long: the control may change it.
void CVqtReading::CallWithNumber(DispId id, std::int32_t &messageNumber)
{
    // Control() is dereferenced directly below, so a missing control must be caught here and
    // reported as an exception.
    if (!IsCreated())
        throw AutomationError(AutomationError::NotSupported, "No control was created");
    // A named list is needed because Invoke may change its element, and that element is read back
    // afterwards. If Invoke throws, the caller's number stays unchanged.
    Arguments arguments{Variant(messageNumber)};
    Control()->Invoke(id, InvokeKind::Method, arguments);
    messageNumber = arguments[0].ToLong();
}

std::int16_t CVqtReading::GetUnit()
{
    return GetProperty(VqtReadingId::Unit).ToInteger();
}
void CVqtReading::SetUnit(std::int16_t value)
{
    SetProperty(VqtReadingId::Unit, Variant(value));
}
std::int16_t CVqtReading::GetModus()
{
    return GetProperty(VqtReadingId::Modus).ToInteger();
}
void CVqtReading::SetModus(std::int16_t value)
{
    SetProperty(VqtReadingId::Modus, Variant(value));
}
std::string CVqtReading::GetLogFile()
{
    return GetProperty(VqtReadingId::LogFile).ToString();
}
void CVqtReading::SetLogFile(const std::string &value)
{
    SetProperty(VqtReadingId::LogFile, Variant(value));
}
double CVqtReading::GetZNK2Start()
{
    return GetProperty(VqtReadingId::ZNK2Start).ToDouble();
}
void CVqtReading::SetZNK2Start(double value)
{
    // Passes the number as an automation date and not as a plain double. Such dates count days
    // from 30 December 1899 with the time as the fraction, so 2.5 is noon on 1 January 1900.
    SetProperty(VqtReadingId::ZNK2Start, Variant::FromDate(value));
}
std::int16_t CVqtReading::StartComm()
{
    // The control's own result is returned uninterpreted; the caller has to evaluate it.
    return Method(VqtReadingId::StartComm).ToInteger();
}
void CVqtReading::StopComm()
{
    Method(VqtReadingId::StopComm);
}
std::int16_t CVqtReading::GetComPrt()
{
    return GetProperty(VqtReadingId::ComPrt).ToInteger();
}
void CVqtReading::SetComPrt(std::int16_t value)
{
    SetProperty(VqtReadingId::ComPrt, Variant(value));
}
std::int16_t CVqtReading::GetIComStarted()
{
    return GetProperty(VqtReadingId::IComStarted).ToInteger();
}
void CVqtReading::SetIComStarted(std::int16_t value)
{
    SetProperty(VqtReadingId::IComStarted, Variant(value));
}
void CVqtReading::Spool(std::int32_t &messageNumber)
{
    // The number is both input and output, so the caller's variable may differ afterwards.
    CallWithNumber(VqtReadingId::Spool, messageNumber);
}
std::int32_t CVqtReading::GetISpool()
{
    return GetProperty(VqtReadingId::ISpool).ToLong();
}
void CVqtReading::SetISpool(std::int32_t value)
{
    // Sets the ISpool property only; the Spool method has an id of its own and is not called by
    // this.
    SetProperty(VqtReadingId::ISpool, Variant(value));
}
void CVqtReading::GetMessage(std::int32_t &messageNumber)
{
    CallWithNumber(VqtReadingId::GetMessage, messageNumber);
}
std::int32_t CVqtReading::GetIGetMessage()
{
    return GetProperty(VqtReadingId::IGetMessage).ToLong();
}
void CVqtReading::SetIGetMessage(std::int32_t value)
{
    SetProperty(VqtReadingId::IGetMessage, Variant(value));
}
std::int16_t CVqtReading::GetISetClock()
{
    return GetProperty(VqtReadingId::ISetClock).ToInteger();
}
void CVqtReading::SetISetClock(std::int16_t value)
{
    SetProperty(VqtReadingId::ISetClock, Variant(value));
}
std::int16_t CVqtReading::GetIClearMem()
{
    return GetProperty(VqtReadingId::IClearMem).ToInteger();
}
void CVqtReading::SetIClearMem(std::int16_t value)
{
    SetProperty(VqtReadingId::IClearMem, Variant(value));
}
Variant CVqtReading::ClearMem()
{
    // Returns the control's Variant unconverted, as SetClock does, so the caller must choose the
    // conversion.
    return Method(VqtReadingId::ClearMem);
}
Variant CVqtReading::SetClock()
{
    return Method(VqtReadingId::SetClock);
}
std::int16_t CVqtReading::GetIGetStatus()
{
    return GetProperty(VqtReadingId::IGetStatus).ToInteger();
}
void CVqtReading::SetIGetStatus(std::int16_t value)
{
    SetProperty(VqtReadingId::IGetStatus, Variant(value));
}
void CVqtReading::GetStatusFromBKX()
{
    // The result of the call is discarded, so the caller gets no status from this method.
    Method(VqtReadingId::GetStatusFromBKX);
}
std::int16_t CVqtReading::GetINewSession()
{
    return GetProperty(VqtReadingId::INewSession).ToInteger();
}
void CVqtReading::SetINewSession(std::int16_t value)
{
    SetProperty(VqtReadingId::INewSession, Variant(value));
}
void CVqtReading::BKXNewSession()
{
    // Calls the control's method and drops its result; the INewSession property is neither read
    // nor set here.
    Method(VqtReadingId::BKXNewSession);
}
