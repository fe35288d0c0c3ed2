#pragma once

#include <cstdint>
#include <string>

class QWidget;
class CGridCtrl;

// One cell of the cell grid: its text, background colour, read-only state and
// item data. Derived cell types (check box, combo) override the hooks that make
// them different.
class CGridCell
{
public:
    // Colours are Windows colour values 0x00BBGGRR; this one means "the window
    // colour".
    static constexpr uint32_t kDefaultColour = 0xFFFFFFFFu;

    virtual ~CGridCell() = default;

    const std::string &GetText() const { return m_text; }
    void SetText(const std::string &text) { m_text = text; }
    uint32_t GetBkColour() const { return m_bkColour; }
    void SetBkColour(uint32_t colour) { m_bkColour = colour; }
    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    long long GetData() const { return m_data; }
    void SetData(long long data) { m_data = data; }

    // Copies the plain cell fields when a cell changes its type.
    void CopyFrom(const CGridCell &other);

    virtual bool IsCheckCell() const { return false; }
    // The in-place editor of the cell; nullptr keeps the grid's plain text
    // editor.
    virtual QWidget *CreateEditor(CGridCtrl &grid, int row, int column, QWidget *parent);
    // Moves the edited value from the editor back into a text.
    virtual std::string TextFromEditor(QWidget *editor) const;

private:
    std::string m_text;
    uint32_t m_bkColour = kDefaultColour;
    bool m_readOnly = false;
    long long m_data = 0;
};
