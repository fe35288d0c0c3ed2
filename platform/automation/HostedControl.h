#pragma once

#include "platform/automation/AutomationControl.h"
#include "platform/automation/ControlSite.h"
#include "platform/automation/EventSink.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

// The host's side of a control: creates it by class identifier, gives it a site (run time unless
// told otherwise) and an event sink, and calls its members by dispatch id, as generated wrappers
// do. Host wrappers of a component derive from this class and name its members.
class HostedControl : private ControlSite, private EventSink
{
public:
    using EventHandler = std::function<void(DispId id, Arguments &arguments)>;

    HostedControl();
    // Destroys the control and its face.
    ~HostedControl() override;
    HostedControl(const HostedControl &) = delete;
    HostedControl &operator=(const HostedControl &) = delete;

    // Creates the control through the registration file of the program folder, runs its
    // InitProperties and, when parent is given, creates its face as a child of parent. False when
    // the control cannot be made; LastError() then says why.
    bool CreateControl(const std::string &classId, QWidget *parent, const std::string &programFolder);
    bool CreateControl(const std::string &classId, QWidget *parent);
    // Hosts a control made by other means in the same way.
    void AttachControl(std::unique_ptr<AutomationControl> control, QWidget *parent);
    bool IsCreated() const { return m_control != nullptr; }
    const std::string &LastError() const { return m_lastError; }

    void SetEventHandler(EventHandler handler) { m_eventHandler = std::move(handler); }
    // Design mode (false) makes the control accept the puts a designer may make.
    void SetUserMode(bool userMode) { m_userMode = userMode; }

    Variant InvokeHelper(DispId id, InvokeKind kind, Arguments arguments = {});
    Variant GetProperty(DispId id, Arguments indexes = {});
    void SetProperty(DispId id, const Variant &value, Arguments indexes = {});

    AutomationControl *Control() const { return m_control.get(); }
    QWidget *Face() const { return m_face; }
    // Dispatch ids of the properties the control reported as changed, oldest first.
    const std::vector<DispId> &ChangedProperties() const { return m_changed; }

private:
    bool AmbientUserMode() const override { return m_userMode; }
    void OnPropertyChanged(DispId id, const std::string &name) override;
    void OnEvent(DispId id, Arguments &arguments) override;
    AutomationControl &RequireControl() const;

    std::unique_ptr<AutomationControl> m_control;
    QPointer<QWidget> m_face;
    EventHandler m_eventHandler;
    bool m_userMode = true;
    std::vector<DispId> m_changed;
    std::string m_lastError;
};
