#pragma once

#include <string>
#include <vector>

// A popup menu as a grid builds it: entries with their command ids, texts and image indexes,
// separators and submenus. A grid builds one without a window; its view shows it.
struct CGridMenuEntry
{
    int command = 0;
    std::string text;
    // Index into the menu's images; -1 for none.
    int image = -1;
    bool separator = false;
    std::vector<CGridMenuEntry> submenu;

    static CGridMenuEntry Command(int command, const std::string &text, int image = -1)
    {
        return {command, text, image, false, {}};
    }
    static CGridMenuEntry Separator() { return {0, "", -1, true, {}}; }
    static CGridMenuEntry Submenu(const std::string &text, int image, std::vector<CGridMenuEntry> entries)
    {
        return {0, text, image, false, std::move(entries)};
    }
};

struct CGridMenu
{
    // Drawn above the entries; empty for none.
    std::string title;
    std::vector<CGridMenuEntry> entries;
};

struct GridPoint
{
    int x = 0;
    int y = 0;
};

struct GridRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};
