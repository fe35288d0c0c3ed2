/*
 * Keeps a window's commands up to date in a cycle: a triggered action goes through Dispatch to the
 * dispatcher and marks an update as due, and when the event loop is about to wait, UpdateCommands
 * asks the update handler about each action made so far. Both handlers may be unset; commands then
 * do nothing and an update leaves them enabled.
 */
#include "kit/CommandRouter.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QThread>
#include <QWidget>

CommandRouter::CommandRouter(QWidget *window) : QObject(window), m_window(window)
{
    WatchIdle();
}

void CommandRouter::SetDispatcher(Dispatcher dispatcher)
{
    m_dispatcher = std::move(dispatcher);
}

void CommandRouter::SetUpdateHandler(UpdateHandler updateHandler)
{
    m_updateHandler = std::move(updateHandler);
}

QAction *CommandRouter::Action(int commandId)
{
    QPointer<QAction> &action = m_actions[commandId];
    // The QPointer is null for a new id and also after the action was destroyed, so either case
    // makes a fresh one.
    if (!action) {
        action = new QAction(m_window);
        action->setProperty("commandId", commandId);
        connect(action, &QAction::triggered, this, [this, commandId] { Dispatch(commandId); });
    }
    return action;
}

bool CommandRouter::HasAction(int commandId) const
{
    const auto found = m_actions.find(commandId);
    return found != m_actions.end() && found->second;
}

void CommandRouter::Enable(int commandId, bool enabled)
{
    Action(commandId)->setEnabled(enabled);
}

void CommandRouter::UpdateCommands()
{
    // Cleared first, so that a command dispatched by the handler marks a further update.
    m_eventsSinceUpdate = false;
    for (const auto &[commandId, action] : m_actions) {
        if (!action)
            continue;
        CommandUpdate update(commandId);
        if (m_updateHandler)
            m_updateHandler(update);
        action->setEnabled(update.IsEnabled());
        // Without an answer about the check mark, the action keeps the state it has.
        if (update.Check()) {
            action->setCheckable(true);
            action->setChecked(*update.Check());
        }
    }
}

void CommandRouter::Dispatch(int commandId)
{
    if (m_dispatcher)
        m_dispatcher(commandId);
    m_eventsSinceUpdate = true;
}

// The idle update: once the loop has handled something and is about to wait again.
void CommandRouter::WatchIdle()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(m_window->thread());
    if (!dispatcher)
        return;
    connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { m_eventsSinceUpdate = true; });
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
        if (m_eventsSinceUpdate)
            UpdateCommands();
    });
}
