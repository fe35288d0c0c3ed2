#pragma once

#include "kit/gridctrl/GridCell.h"
#include "kit/gridctrl/GridRowCells.h"

#include <QTableView>

#include <memory>
#include <string>
#include <vector>

class GridTableModel;

// Codes of the notifications a grid sends its parent around the toggle of a
// check cell.
constexpr int GVN_CHECKCHANGED = 1126;
constexpr int GVN_CHECKCHANGING = 1127;

// A cell position; row 0 is the fixed header row when the grid has one.
struct CCellID
{
    int row = -1;
    int col = -1;
    bool IsValid() const { return row >= 0 && col >= 0; }
};

// A rectangle of cells, inclusive; all -1 when nothing is selected.
struct CCellRange
{
    int minRow = -1;
    int minCol = -1;
    int maxRow = -1;
    int maxCol = -1;
    bool IsValid() const { return minRow >= 0 && minCol >= 0; }
};

// The cell grid: rows of cells (text, background colour, read-only state, item
// data, check cells) with at most one fixed header row, shown and edited
// through a QTableView. Cells are addressed by grid row and column; the fixed
// row is drawn as the table's header.
class CGridCtrl : public QTableView
{
    Q_OBJECT

public:
    explicit CGridCtrl(QWidget *parent = nullptr);
    ~CGridCtrl() override;

    bool SetRowCount(int rows);
    int GetRowCount() const { return static_cast<int>(m_cells.size()); }
    bool SetColumnCount(int columns);
    int GetColumnCount() const { return m_columnCount; }
    // 0 or 1: the first row is the header.
    bool SetFixedRowCount(int fixedRows);
    int GetFixedRowCount() const { return m_fixedRows; }

    // A new row whose column 0 reads heading, before row (or at the end for -1);
    // its index.
    int InsertRow(const std::string &heading, int row = -1);
    bool DeleteRow(int row);
    void DeleteNonFixedRows();

    CGridCell *GetCell(int row, int column) const;
    bool IsValid(int row, int column) const;
    // Gives the cell a new type, keeping its text, colour, state and data.
    template <class CellType> CellType *SetCellType(int row, int column);

    bool SetItemText(int row, int column, const std::string &text);
    std::string GetItemText(int row, int column) const;
    bool SetItemBkColour(int row, int column, uint32_t colour);
    uint32_t GetItemBkColour(int row, int column) const;
    bool SetItemReadOnly(int row, int column, bool readOnly);
    bool IsItemReadOnly(int row, int column) const;
    bool SetItemData(int row, int column, long long data);
    long long GetItemData(int row, int column) const;
    bool SetCheck(int row, int column, bool checked);
    bool GetCheck(int row, int column) const;

    void SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;
    // Widths fitted to the header and cell texts.
    void AutoSizeColumns();
    void AutoSizeColumn(int column);

    void SetFocusCell(int row, int column);
    CCellID GetFocusCell() const;
    void SetSelectedRange(int minRow, int minColumn, int maxRow, int maxColumn);
    CCellRange GetSelectedRange() const;
    bool IsCellSelected(int row, int column) const;
    // The cell under a point of the grid's own coordinates; invalid outside the
    // cells.
    CCellID GetCellFromPt(const QPoint &point) const;

    void SetEditable(bool editable);
    bool IsEditable() const { return m_editable; }
    // List mode: a click selects whole rows, several rows at a time.
    void SetListMode(bool listMode);
    void SetModified(bool modified = true) { m_modified = modified; }
    bool GetModified() const { return m_modified; }

    void RedrawCell(int row, int column);
    void RedrawRow(int row);

    // Called when an in-place edit ends with the editor's text. The grid's own
    // handling stores a changed text and marks the grid modified.
    virtual void OnEndEditCell(int row, int column, const std::string &text);

    // Starts the in-place editor of a cell, as a double click on it does.
    bool EditCell(int row, int column);
    // Toggles a check cell as a click in it does, with both notifications.
    bool ClickCheckCell(int row, int column);

    // Sorts the rows below the fixed row by the texts of a column, byte by byte; rows of equal text
    // keep their order.
    void SortTextItems(int column, bool ascending);
    // With header sorting on, a click on a column heading sorts by that column and a second click on
    // the same heading reverses the order.
    void SetHeaderSort(bool on);
    bool HasHeaderSort() const { return m_headerSort; }
    // What a click on the heading of the column does.
    void OnHeaderClicked(int column);
    // The key that started the current in-place edit; 0 for a click or a call.
    int GetEditStartKey() const { return m_editStartKey; }
    bool IsEditingCell() const { return state() == EditingState; }
    // Ends an open in-place editor: its text goes to the end-of-edit hook.
    void EndCellEdit(QWidget *editor);
    // Sends the grid's parent a notification.
    void Notify(int code, int row, int column) { emit Notification(code, row, column); }

signals:
    // A notification to the grid's parent: code (GVN_...), row, column.
    void Notification(int code, int row, int column);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    friend class GridTableModel;
    void ReplaceCell(int row, int column, std::unique_ptr<CGridCell> cell);
    QModelIndex ToIndex(int row, int column) const;

    std::vector<CGridRowCells> m_cells;
    int m_columnCount = 0;
    int m_fixedRows = 0;
    bool m_editable = true;
    bool m_modified = false;
    bool m_headerSort = false;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    int m_editStartKey = 0;
    GridTableModel *m_model;
};

template <class CellType> CellType *CGridCtrl::SetCellType(int row, int column)
{
    if (!IsValid(row, column))
        return nullptr;
    auto cell = std::make_unique<CellType>();
    cell->CopyFrom(*GetCell(row, column));
    CellType *typed = cell.get();
    ReplaceCell(row, column, std::move(cell));
    return typed;
}
