/*
 * Fills, searches and reads combo boxes whose items carry an int. Texts are converted between the
 * program's encoding and Qt's on the way in and out, and -1 stands for no item throughout.
 */
#include "ui/register/RegisterLists.h"

#include "competition/NameTexts.h"
#include "kit/LanguageTexts.h"
#include "platform/TextConversion.h"
#include "register/RegisterTextIds.h"

#include <QComboBox>

#include <algorithm>

namespace RegisterLists {

void FillSorted(QComboBox &list, std::vector<Item> items)
{
    // The stable sort keeps items that differ only in case in their given order.
    std::stable_sort(items.begin(), items.end(), [](const Item &first, const Item &second) {
        return ToLowerNordicText(first.first) < ToLowerNordicText(second.first);
    });
    list.clear();
    for (const Item &item : items)
        list.addItem(ToQString(item.first), item.second);
    // Qt selects the first item added to an empty combo box, so the selection is cleared
    // afterwards.
    list.setCurrentIndex(-1);
}

std::vector<Item> PersonTypeItems(bool withEmptyItem)
{
    std::vector<Item> items = {{LanguageTexts::Text(RegisterText::Woman), 1},
                               {LanguageTexts::Text(RegisterText::Girl), 2},
                               {LanguageTexts::Text(RegisterText::Man), 3},
                               {LanguageTexts::Text(RegisterText::Boy), 4}};
    if (withEmptyItem)
        items.emplace_back("", -1);
    return items;
}

int FindStringPrefix(const QComboBox &list, const std::string &prefix, int startAfter)
{
    const int count = list.count();
    const std::string lowered = ToLowerNordicText(prefix);
    // With 5 items and startAfter 3 the order is 4, 0, 1, 2, 3, so the starting item comes last.
    // An empty list skips the loop and with it the division by zero.
    for (int step = 1; step <= count; ++step) {
        const int index = (startAfter + step) % count;
        if (ToLowerNordicText(ToCp1252(list.itemText(index))).compare(0, lowered.size(), lowered) == 0)
            return index;
    }
    return -1;
}

void SelectItemByData(QComboBox &list, int data)
{
    const int index = list.findData(data);
    if (index >= 0)
        list.setCurrentIndex(index);
}

int SelectedData(const QComboBox &list)
{
    return list.currentIndex() < 0 ? -1 : list.currentData().toInt();
}

std::string SelectedText(const QComboBox &list)
{
    return list.currentIndex() < 0 ? std::string() : ToCp1252(list.currentText());
}

} // namespace RegisterLists
