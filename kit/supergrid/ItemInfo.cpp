/*
 * Holds one row's texts and looks up its extras by sub-item. Sub-item 0 is grid column 1, and
 * reading an index that was never set gives an empty or neutral value.
 */
#include "kit/supergrid/ItemInfo.h"

void CItemInfo::SetItemText(const std::string &text)
{
    // The observer is told before the assignment, while GetItemText still returns the old text.
    if (m_textObserver.observer != nullptr) {
        m_textObserver.observer->ItemTextChanging(m_itemText, text);
    }
    m_itemText = text;
}

int CItemInfo::AddSubItemText(const std::string &text)
{
    m_subItems.push_back(text);
    return GetSubItemCount() - 1;
}

void CItemInfo::SetSubItemText(int subItem, const std::string &text)
{
    if (subItem < 0) {
        return;
    }
    // Writing sub-item 4 of a row with two texts grows the list to five; sub-items 2 and 3 become
    // empty strings.
    if (subItem >= GetSubItemCount()) {
        m_subItems.resize(static_cast<size_t>(subItem) + 1);
    }
    m_subItems[static_cast<size_t>(subItem)] = text;
}

void CItemInfo::SetSubItemTextAndColour(int subItem, const std::string &text, CellColour colour)
{
    SetSubItemText(subItem, text);
    SetBkColour(subItem, colour);
}

std::string CItemInfo::GetSubItemText(int subItem) const
{
    if (subItem < 0 || subItem >= GetSubItemCount()) {
        return "";
    }
    return m_subItems[static_cast<size_t>(subItem)];
}

std::optional<CellColour> CItemInfo::GetBkColour(int subItem) const
{
    // A missing entry means no colour of its own, which differs from black, stored as 0.
    auto found = m_colours.find(subItem);
    if (found == m_colours.end()) {
        return std::nullopt;
    }
    return found->second;
}

CItemInfo::ControlType CItemInfo::GetControlType(int subItem) const
{
    auto found = m_controlTypes.find(subItem);
    return found == m_controlTypes.end() ? ControlType::None : found->second;
}

std::vector<std::string> CItemInfo::GetListData(int subItem) const
{
    auto found = m_lists.find(subItem);
    return found == m_lists.end() ? std::vector<std::string>() : found->second;
}
