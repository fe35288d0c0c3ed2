#pragma once

#include <vector>

// Menu 168 and toolbar 168 of the main window as tables. Menu and toolbar texts come from the
// language texts of the frame; the tables give structure and command ids only.

enum class MenuEntryKind { Command, Separator, PopupBegin, PopupEnd };

struct MenuEntry
{
    MenuEntryKind kind;
    int commandId; // the command of an item; 0 for separators and pop-ups
};

// Top-level menus by position (file, tools, help), each a PopupBegin … PopupEnd run.
const std::vector<MenuEntry> &MainMenuEntries();

// Toolbar buttons in order; 0 stands for a separator.
const std::vector<int> &MainToolbarButtons();
