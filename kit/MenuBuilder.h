#pragma once

#include "kit/MenuTable.h"

#include <QIcon>

#include <functional>
#include <string>
#include <vector>

class CommandRouter;
class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

// Menus and toolbars made from tables. Every command item is the router's action for its id, so
// its trigger reaches the window's dispatcher and its enabling follows the update handler. Items
// remember their text ids for ApplyTexts.
class MenuBuilder
{
public:
    static void BuildMenuBar(QMenuBar *menuBar, const std::vector<MenuItem> &table, CommandRouter &router);
    static void AddItems(QMenu *menu, const std::vector<MenuItem> &items, CommandRouter &router);
    // Appends a command item with a text of its own (recent files); returns its action.
    static QAction *AddCommand(QMenu *menu, int commandId, const std::string &text, CommandRouter &router);
    static void BuildToolBar(QToolBar *toolBar, const ToolbarTable &buttons, CommandRouter &router,
                             const std::function<QIcon(int commandId)> &iconOf);

    // Gives every item of the menus under the widget the language text of its text id; an item
    // whose text would be empty keeps its text.
    static void ApplyTexts(const QWidget *menuOwner);

    // The pop-up at the position (separators count) of the menu bar or menu; null when none.
    static QMenu *PopupAt(const QMenuBar *menuBar, int position);
    static QMenu *PopupAt(const QMenu *menu, int position);

private:
    template <class MenuOrBar>
    static void AddTableItems(MenuOrBar *target, const std::vector<MenuItem> &items, CommandRouter &router);
};
