/*
 * Implements combo cells whose option lists are shared until changed. Reading goes through
 * m_options, while AddOption and SetItemData go through OwnOptions, which first makes a private
 * copy. The texts and values of a list run in parallel and must keep equal lengths.
 */
#include "kit/gridctrl/GridCellCombo.h"

#include "kit/gridctrl/InPlaceList.h"

std::shared_ptr<const CComboOptions> CGridCellCombo::NoOptions()
{
    // One empty list serves the cells without options, so m_options need not be checked for null.
    static const auto none = std::make_shared<const CComboOptions>();
    return none;
}

CComboOptions &CGridCellCombo::OwnOptions()
{
    if (!m_ownOptions) {
        auto own = std::make_shared<CComboOptions>(*m_options);
        // This writable pointer refers to the object that m_options keeps alive, so ShareOptions
        // must reset it when it replaces the list.
        m_ownOptions = own.get();
        m_options = std::move(own);
    }
    return *m_ownOptions;
}

int CGridCellCombo::AddOption(const std::string &text)
{
    CComboOptions &options = OwnOptions();
    options.texts.push_back(text);
    // A new option starts with the value 0, which keeps both vectors the same length. Added to two
    // options, it gets index 2.
    options.values.push_back(0);
    return GetOptionCount() - 1;
}

void CGridCellCombo::ClearOptions()
{
    ShareOptions(nullptr);
}

void CGridCellCombo::ShareOptions(std::shared_ptr<const CComboOptions> options)
{
    m_options = options ? std::move(options) : NoOptions();
    m_ownOptions = nullptr;
    m_selectedIndex = -1;
}

void CGridCellCombo::SetItemData(int index, int32_t value)
{
    if (IsOption(index))
        OwnOptions().values[index] = value;
}

int32_t CGridCellCombo::GetItemData(int index) const
{
    return IsOption(index) ? m_options->values[index] : -1;
}

// Without a match, the selection and text stay as they were.
void CGridCellCombo::SelectByItemData(int32_t value)
{
    for (int index = 0; index < GetOptionCount(); ++index) {
        if (m_options->values[index] == value) {
            m_selectedIndex = index;
            SetText(m_options->texts[index]);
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
