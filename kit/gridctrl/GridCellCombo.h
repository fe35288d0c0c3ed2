#pragma once

#include "kit/gridctrl/GridCell.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Combo styles of a combo cell: with an edit part, or a plain drop-down list.
constexpr int CBS_DROPDOWN = 2;
constexpr int CBS_DROPDOWNLIST = 3;

// The options of combo cells: texts with a 32-bit item value each. Many cells may share one list.
struct CComboOptions
{
    std::vector<std::string> texts;
    std::vector<int32_t> values;
};

// A combo cell: options with a 32-bit item value each, and the index of the
// option last chosen in its drop-down editor (CInPlaceList).
class CGridCellCombo : public CGridCell
{
public:
    int AddOption(const std::string &text);
    // Empties the options and their item values; nothing is selected afterwards.
    void ClearOptions();
    // The cell takes the shared list as its options, with nothing selected; a later change of
    // the options changes a copy of the cell's own.
    void ShareOptions(std::shared_ptr<const CComboOptions> options);
    const std::vector<std::string> &GetOptions() const { return m_options->texts; }
    int GetOptionCount() const { return static_cast<int>(m_options->texts.size()); }

    // Indexes outside the options are ignored; reading one gives -1.
    void SetItemData(int index, int32_t value);
    int32_t GetItemData(int index) const;
    // The first option with the value becomes selected and its text the cell's.
    void SelectByItemData(int32_t value);
    int GetSelectedIndex() const { return m_selectedIndex; }
    void SetSelectedIndex(int index);

    void SetStyle(int style) { m_style = style; }
    int GetStyle() const { return m_style; }
    bool AllowsTyping() const { return m_style == CBS_DROPDOWN; }

    // While its editor is open the cell is drawn without its text.
    void SetEditing(bool editing) { m_editing = editing; }
    bool IsEditing() const { return m_editing; }

    QWidget *CreateEditor(CGridCtrl &grid, int row, int column, QWidget *parent) override;
    std::string TextFromEditor(QWidget *editor) const override;

private:
    bool IsOption(int index) const { return index >= 0 && index < GetOptionCount(); }
    static std::shared_ptr<const CComboOptions> NoOptions();
    CComboOptions &OwnOptions();

    std::shared_ptr<const CComboOptions> m_options = NoOptions();
    // The options when the cell holds a list of its own; null while it shares one.
    CComboOptions *m_ownOptions = nullptr;
    int m_selectedIndex = -1;
    int m_style = CBS_DROPDOWN;
    bool m_editing = false;
};
