#pragma once

#include "kit/MenuTable.h"

#include <vector>

// Menu 168 and toolbar 168 of the main window. Menu 168 holds, by position, the file, tools and
// help menus; the recent-files pop-up is position 2 of the file menu.
const std::vector<MenuItem> &MainMenu();
const ToolbarTable &MainToolbar();
