/*
 * Turns menu and button tables into Qt menus and toolbars whose command items are the actions the
 * router gives for their ids. Building stores a text id as a dynamic property on the action, and
 * ApplyTexts later turns those ids into texts. BuildMenuBar does both steps; after a direct
 * AddItems the caller has to run ApplyTexts. Running it again after the language source changes
 * renames the items in place.
 */
#include "kit/MenuBuilder.h"

#include "kit/CommandRouter.h"
#include "kit/LanguageTexts.h"
#include "platform/TextConversion.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

constexpr const char *kTextIdProperty = "textId";

// A command or separator has no menu, so its position gives null just as one out of range does.
QMenu *PopupOf(const QList<QAction *> &actions, int position)
{
    return position >= 0 && position < actions.size() ? actions[position]->menu() : nullptr;
}

void ApplyText(QAction *action)
{
    const QVariant textId = action->property(kTextIdProperty);
    // Separators and AddCommand items carry no text id and are left as they are.
    if (!textId.isValid())
        return;
    const std::string text = LanguageTexts::Text(textId.toInt());
    if (!text.empty())
        action->setText(ToQString(text));
}

QMenu *NewPopup(QWidget *parent, const MenuItem &item)
{
    auto *popup = new QMenu(parent);
    // The id sits on the menu's own action because that is the entry shown in the parent menu or
    // bar.
    popup->menuAction()->setProperty(kTextIdProperty, item.textId);
    return popup;
}

} // namespace

template <class MenuOrBar>
void MenuBuilder::AddTableItems(MenuOrBar *target, const std::vector<MenuItem> &items, CommandRouter &router)
{
    for (const MenuItem &item : items) {
        if (item.separator) {
            target->addSeparator();
        } else if (item.IsPopup()) {
            QMenu *popup = NewPopup(target, item);
            target->addMenu(popup);
            // Nested items go through AddItems rather than straight back here, so that a pop-up at
            // any depth also gets its update connection.
            AddItems(popup, item.children, router);
        } else {
            QAction *action = router.Action(item.commandId);
            action->setProperty(kTextIdProperty, item.textId);
            target->addAction(action);
        }
    }
}

void MenuBuilder::BuildMenuBar(QMenuBar *menuBar, const std::vector<MenuItem> &table, CommandRouter &router)
{
    AddTableItems(menuBar, table, router);
    ApplyTexts(menuBar);
}

void MenuBuilder::AddItems(QMenu *menu, const std::vector<MenuItem> &items, CommandRouter &router)
{
    // Command states are refreshed just before the menu opens. The unique connection keeps a
    // second AddItems on the same menu from running the update twice per opening.
    QObject::connect(menu, &QMenu::aboutToShow, &router, &CommandRouter::UpdateCommands, Qt::UniqueConnection);
    AddTableItems(menu, items, router);
}

QAction *MenuBuilder::AddCommand(QMenu *menu, int commandId, const std::string &text, CommandRouter &router)
{
    QAction *action = router.Action(commandId);
    // An invalid QVariant removes the property, so a later ApplyTexts does not overwrite the
    // caller's text, even if a table had given this action a text id before.
    action->setProperty(kTextIdProperty, QVariant());
    action->setText(ToQString(text));
    menu->addAction(action);
    return action;
}

void MenuBuilder::BuildToolBar(QToolBar *toolBar, const ToolbarTable &buttons, CommandRouter &router,
                               const std::function<QIcon(int commandId)> &iconOf)
{
    for (const int commandId : buttons) {
        if (commandId == ID_SEPARATOR) {
            toolBar->addSeparator();
            continue;
        }
        QAction *action = router.Action(commandId);
        if (iconOf)
            action->setIcon(iconOf(commandId));
        toolBar->addAction(action);
    }
}

void MenuBuilder::ApplyTexts(const QWidget *menuOwner)
{
    for (QMenu *menu : menuOwner->findChildren<QMenu *>()) {
        ApplyText(menu->menuAction());
        for (QAction *action : menu->actions())
            ApplyText(action);
    }
    QList<QMenuBar *> menuBars = menuOwner->findChildren<QMenuBar *>();
    // findChildren leaves out the widget it is called on, so a menu bar passed as the owner
    // itself, as BuildMenuBar does, has to be added by hand.
    if (auto *menuBar = qobject_cast<QMenuBar *>(const_cast<QWidget *>(menuOwner)))
        menuBars.append(menuBar);
    for (const QMenuBar *menuBar : menuBars) {
        for (QAction *action : menuBar->actions())
            ApplyText(action);
    }
}

QMenu *MenuBuilder::PopupAt(const QMenuBar *menuBar, int position)
{
    return PopupOf(menuBar->actions(), position);
}

QMenu *MenuBuilder::PopupAt(const QMenu *menu, int position)
{
    return PopupOf(menu->actions(), position);
}
