#pragma once

#include <utility>
#include <vector>

// A menu as a plain table: command items (command id and text id), pop-ups (text id and their
// items) and separators. Toolbars are lists of command ids in which ID_SEPARATOR separates groups.
struct MenuItem
{
    int commandId = 0;
    int textId = 0;
    std::vector<MenuItem> children;
    bool separator = false;

    static MenuItem Command(int commandId, int textId) { return {commandId, textId, {}, false}; }
    static MenuItem Popup(int textId, std::vector<MenuItem> children) { return {0, textId, std::move(children), false}; }
    static MenuItem Separator() { return {0, 0, {}, true}; }
    bool IsPopup() const { return !separator && commandId == 0; }
};

constexpr int ID_SEPARATOR = 0;
using ToolbarTable = std::vector<int>;
