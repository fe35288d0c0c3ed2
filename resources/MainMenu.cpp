#include "resources/MainMenu.h"

namespace {

MenuEntry Item(int commandId)
{
    return {MenuEntryKind::Command, commandId};
}
const MenuEntry Separator{MenuEntryKind::Separator, 0};
const MenuEntry Popup{MenuEntryKind::PopupBegin, 0};
const MenuEntry EndPopup{MenuEntryKind::PopupEnd, 0};

} // namespace

const std::vector<MenuEntry> &MainMenuEntries()
{
    static const std::vector<MenuEntry> entries{
        Popup, // file
        Item(30086), Item(30064),
        Popup, Item(30135), EndPopup, // recent files
        Separator, Item(63103), Item(30087), Item(30113), Separator,
        Popup, Item(30097), Item(30090), EndPopup, // transfer file
        Separator,
        Popup, Item(30118), Item(30119), Item(30120), EndPopup, // database functions
        Separator, Item(63075),
        EndPopup,
        Popup, // tools
        Item(30004), Item(63076), Item(30127), Separator, Item(30063), Item(30066), Separator,
        Item(30078), Item(30077), Separator, Item(30096), Item(30088), Item(30112), Separator,
        Item(30095),
        EndPopup,
        Popup, // help
        Item(30067), Item(30058),
        EndPopup};
    return entries;
}

const std::vector<int> &MainToolbarButtons()
{
    static const std::vector<int> buttons{30086, 30064, 63103, 30113, 0, 30004, 63076, 30127, 0, 30063, 30066,
                                          0,     30078, 30077, 0,     30096, 30088, 30112, 0,     30095, 0, 30121};
    return buttons;
}
