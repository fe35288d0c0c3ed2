#pragma once

#include <QComboBox>

#include <string>

class CComboEdit;
class CGridCellCombo;
class CGridCtrl;

// Notifications a combo cell's editor sends its grid around storing a choice
// (WM_USER + 101 before, WM_USER + 100 after).
constexpr int GVN_COMBOSELCHANGING = 1125;
constexpr int GVN_COMBOSELCHANGED = 1124;

// The drop-down editor of a combo cell, made for one edit: it offers the
// cell's options, stores a choice in the cell and ends the edit through the
// grid's end-of-edit hook.
class CInPlaceList : public QComboBox
{
    Q_OBJECT

public:
    static constexpr int kVisibleLines = 4;
    static constexpr int kMaxDropDownWidth = 200;
    // Control id of the edit part.
    static constexpr int kEditId = 1001;

    CInPlaceList(CGridCtrl &grid, CGridCellCombo &cell, int row, int column, QWidget *parent);
    ~CInPlaceList() override;

    // The text the edit ends with: the edit part's, the chosen option's, or the
    // cell's text when a plain list has nothing chosen.
    std::string GetEditorText() const;
    // The key that ended the edit; 0 until one does.
    int GetEndKey() const { return m_endKey; }
    int DropDownWidth() const;
    CComboEdit *GetEdit() const { return m_edit; }

    void showPopup() override;
    void EndEdit();
    void CancelEdit();
    // A Ctrl + page or arrow key ends the edit with that key.
    bool EndsOnKey(const QKeyEvent &event);
    // Tab, Enter and Escape end the edit when released; Escape gives back the
    // text the edit started with.
    bool EndOnRelease(const QKeyEvent &event);
    // The editor takes Tab for itself instead of moving the focus.
    static bool IsTabPress(const QEvent &event);
    // False while the focus only moves into the drop-down.
    bool LosesFocusToAnotherWindow(const QFocusEvent &event) const;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void AddOptions(const CGridCellCombo &cell);
    void SelectStartingOption();
    void TreatStartingKey(int key);
    void OnChoice(int index);
    CGridCellCombo *Cell() const;

    CGridCtrl &m_grid;
    int m_row;
    int m_column;
    std::string m_initialText;
    int m_endKey = 0;
    bool m_ended = false;
    bool m_cancelled = false;
    CComboEdit *m_edit = nullptr;
};
