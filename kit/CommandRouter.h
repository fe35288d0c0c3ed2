#pragma once

#include "kit/CommandUpdate.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

class QAction;
class QWidget;

// The commands of one window: one action per command id, shared by its menu item and toolbar
// button. Every triggered command goes to the one dispatcher; the one update handler decides the
// enabling of every command whenever the event loop becomes idle, before a menu opens, after each
// command and on request.
class CommandRouter : public QObject
{
public:
    using Dispatcher = std::function<void(int commandId)>;
    using UpdateHandler = std::function<void(CommandUpdate &update)>;

    explicit CommandRouter(QWidget *window);

    void SetDispatcher(Dispatcher dispatcher);
    void SetUpdateHandler(UpdateHandler updateHandler);

    // The action of the command id, made on first use.
    QAction *Action(int commandId);
    bool HasAction(int commandId) const;
    // Enables or disables the command until the next update.
    void Enable(int commandId, bool enabled);
    void UpdateCommands();
    void Dispatch(int commandId);

private:
    void WatchIdle();

    QWidget *m_window;
    Dispatcher m_dispatcher;
    UpdateHandler m_updateHandler;
    std::map<int, QPointer<QAction>> m_actions;
    bool m_eventsSinceUpdate = true;
};
