#pragma once

#include <string>
#include <utility>
#include <vector>

class QComboBox;

// The drop-down lists of the register dialogs: texts with an int as item data, sorted by text
// without regard to case where the list is a sorted one.
namespace RegisterLists {

using Item = std::pair<std::string, int>;

// Replaces the items by the given ones, sorted by text (Nordic case ignored); none selected.
void FillSorted(QComboBox &list, std::vector<Item> items);
// The four person types with their codes 1 to 4, and with an empty item of -1 when asked for.
std::vector<Item> PersonTypeItems(bool withEmptyItem);
// The first item after startAfter, wrapping round to it, whose text begins with the prefix
// (case ignored); -1 when none does.
int FindStringPrefix(const QComboBox &list, const std::string &prefix, int startAfter = 0);
// Selects the first item whose data equals the value; nothing changes when none does.
void SelectItemByData(QComboBox &list, int data);
// The data of the selected item; -1 when none is selected.
int SelectedData(const QComboBox &list);
// The text of the selected item; "" when none is selected.
std::string SelectedText(const QComboBox &list);

} // namespace RegisterLists
