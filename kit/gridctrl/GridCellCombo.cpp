#include "kit/gridctrl/GridCellCombo.h"

#include "kit/gridctrl/InPlaceList.h"

int CGridCellCombo::AddOption(const std::string &text)
{
    m_options.push_back(text);
    m_itemData.push_back(0);
    return GetOptionCount() - 1;
}

void CGridCellCombo::ClearOptions()
{
    m_options.clear();
    m_itemData.clear();
    m_selectedIndex = -1;
}

void CGridCellCombo::SetItemData(int index, int32_t value)
{
    if (IsOption(index))
        m_itemData[index] = value;
}

int32_t CGridCellCombo::GetItemData(int index) const
{
    return IsOption(index) ? m_itemData[index] : -1;
}

void CGridCellCombo::SelectByItemData(int32_t value)
{
    for (int index = 0; index < GetOptionCount(); ++index) {
        if (m_itemData[index] == value) {
            m_selectedIndex = index;
            SetText(m_options[index]);
            return;
        }
    }
}

void CGridCellCombo::SetSelectedIndex(int index)
{
    if (IsOption(index))
        m_selectedIndex = index;
}

QWidget *CGridCellCombo::CreateEditor(CGridCtrl &grid, int row, int column, QWidget *parent)
{
    return new CInPlaceList(grid, *this, row, column, parent);
}

std::string CGridCellCombo::TextFromEditor(QWidget *editor) const
{
    auto *list = qobject_cast<CInPlaceList *>(editor);
    return list ? list->GetEditorText() : GetText();
}
