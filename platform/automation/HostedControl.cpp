/*
 * Holds one control and stands between it and the host. Attaching connects the control to this
 * object as site and sink, then initialises it and creates its face. Calls go out by dispatch id,
 * while change notices are recorded and events passed to the handler.
 */
#include "platform/automation/HostedControl.h"

#include "platform/ProgramFolder.h"
#include "platform/automation/AutomationError.h"
#include "platform/automation/ControlRegistry.h"

HostedControl::HostedControl() = default;

HostedControl::~HostedControl()
{
    // The face goes while the control that drives it still exists. If its parent has already
    // deleted it, the QPointer is null and nothing happens.
    delete m_face;
    if (m_control) {
        // The control is destroyed after this body, so it is disconnected first and cannot call
        // back into a host being torn down.
        m_control->Advise(nullptr);
        m_control->SetClientSite(nullptr);
    }
}

bool HostedControl::CreateControl(const std::string &classId, QWidget *parent)
{
    return CreateControl(classId, parent, ProgramFolder::Path());
}

bool HostedControl::CreateControl(const std::string &classId, QWidget *parent, const std::string &programFolder)
{
    ControlRegistry registry(programFolder);
    std::unique_ptr<AutomationControl> control = registry.Create(classId);
    // Copied because the registry ends with this call.
    m_lastError = registry.LastError();
    if (!control)
        return false;
    AttachControl(std::move(control), parent);
    return true;
}

// The control must not be null. Site and sink come before InitProperties, which may already ask
// for the user mode or raise events.
void HostedControl::AttachControl(std::unique_ptr<AutomationControl> control, QWidget *parent)
{
    m_control = std::move(control);
    m_control->SetClientSite(this);
    m_control->Advise(this);
    m_control->InitProperties();
    m_face = parent ? m_control->CreateFace(parent) : nullptr;
}

// The arguments are a copy, so changes the member makes to them do not reach the caller.
Variant HostedControl::InvokeHelper(DispId id, InvokeKind kind, Arguments arguments)
{
    return RequireControl().Invoke(id, kind, arguments);
}

Variant HostedControl::GetProperty(DispId id, Arguments indexes)
{
    return RequireControl().Invoke(id, InvokeKind::PropertyGet, indexes);
}

void HostedControl::SetProperty(DispId id, const Variant &value, Arguments indexes)
{
    // The value goes last: index 2 and value 7 are passed as {2, 7}.
    indexes.push_back(value);
    RequireControl().Invoke(id, InvokeKind::PropertyPut, indexes);
}

void HostedControl::OnPropertyChanged(DispId id, const std::string &)
{
    // Repeated changes of one property are each recorded.
    m_changed.push_back(id);
}

void HostedControl::OnEvent(DispId id, Arguments &arguments)
{
    if (m_eventHandler)
        m_eventHandler(id, arguments);
}

AutomationControl &HostedControl::RequireControl() const
{
    if (!m_control)
        throw AutomationError(AutomationError::NotSupported, "No control was created");
    return *m_control;
}
