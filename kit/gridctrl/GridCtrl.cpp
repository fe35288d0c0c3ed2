/*
 * Stores the grid's rows in m_cells and shows them through a QTableView fed by GridTableModel.
 * Callers count rows from the fixed row, while the model counts from the first row below it, so
 * ToIndex subtracts m_fixedRows and code that receives a model index adds it back. Changes to the
 * number or order of rows and columns happen between a begin and an end call on the model; a new
 * text, colour, check state or cell type ends in RedrawCell. An edit starts in edit(), which notes
 * the starting key, and EndCellEdit commits and closes the editor.
 */
#include "kit/gridctrl/GridCtrl.h"

#include "kit/gridctrl/GridCellCheck.h"
#include "kit/gridctrl/GridCellDelegate.h"
#include "kit/gridctrl/GridTableModel.h"
#include "kit/gridctrl/InPlaceList.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

CGridCtrl::CGridCtrl(QWidget *parent) : QTableView(parent), m_model(new GridTableModel(*this))
{
    // The view may ask the model for its size at once, which works because the row and column
    // members are declared before m_model and are already initialised.
    setModel(m_model);
    setItemDelegate(new GridCellDelegate(*this));
    verticalHeader()->hide();
    horizontalHeader()->hide();
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CGridCtrl::OnHeaderClicked);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
}

CGridCtrl::~CGridCtrl()
{
    // An open combo editor refers to its cell: it goes before the cells do.
    qDeleteAll(viewport()->findChildren<CInPlaceList *>());
}

// Adds or drops rows at the end, so the remaining rows keep their cells. Rows are appended one by
// one because CGridRowCells has no default constructor and cannot be copied.
bool CGridCtrl::SetRowCount(int rows)
{
    if (rows < 0)
        return false;
    m_model->Reset(true);
    while (GetRowCount() > rows)
        m_cells.pop_back();
    m_cells.reserve(static_cast<size_t>(rows));
    while (GetRowCount() < rows)
        m_cells.emplace_back(m_columnCount);
    // The model's row count is the grid's minus the fixed rows; without this cap, going to 0 rows
    // with one fixed row would give -1.
    if (m_fixedRows > rows)
        m_fixedRows = rows;
    m_model->Reset(false);
    return true;
}

bool CGridCtrl::SetColumnCount(int columns)
{
    if (columns < 0)
        return false;
    m_model->Reset(true);
    m_columnCount = columns;
    for (CGridRowCells &row : m_cells)
        row.Resize(columns);
    m_model->Reset(false);
    return true;
}

// The existing first row becomes the heading with its cells intact: 3 rows with one fixed leave 2
// for the model. A grid without rows gets one to serve as heading, and going back to 0 makes that
// row an ordinary one again.
bool CGridCtrl::SetFixedRowCount(int fixedRows)
{
    if (fixedRows < 0 || fixedRows > 1)
        return false;
    m_model->Reset(true);
    if (GetRowCount() < fixedRows)
        m_cells.emplace_back(m_columnCount);
    m_fixedRows = fixedRows;
    horizontalHeader()->setVisible(fixedRows == 1);
    m_model->Reset(false);
    return true;
}

// An out-of-range row means the end, and a place above the fixed row is refused with -1. With 4
// rows of which one is fixed, the default -1 becomes grid row 4 and model row 3.
int CGridCtrl::InsertRow(const std::string &heading, int row)
{
    if (row < 0 || row > GetRowCount())
        row = GetRowCount();
    if (row < m_fixedRows)
        return -1;
    const int modelRow = row - m_fixedRows;
    m_model->InsertRows(modelRow, modelRow, true);
    m_cells.insert(m_cells.begin() + row, CGridRowCells(m_columnCount));
    // The heading is written before the end call, so the view finds it when it first reads the new
    // row. Without columns there is no cell 0 to write to.
    if (m_columnCount > 0)
        m_cells[row].At(0)->SetText(heading);
    m_model->InsertRows(modelRow, modelRow, false);
    return row;
}

bool CGridCtrl::DeleteRow(int row)
{
    // The fixed row cannot be deleted here; only SetRowCount(0) removes it.
    if (row < m_fixedRows || row >= GetRowCount())
        return false;
    const int modelRow = row - m_fixedRows;
    m_model->RemoveRows(modelRow, modelRow, true);
    m_cells.erase(m_cells.begin() + row);
    m_model->RemoveRows(modelRow, modelRow, false);
    return true;
}

void CGridCtrl::DeleteNonFixedRows()
{
    SetRowCount(m_fixedRows);
}

bool CGridCtrl::IsValid(int row, int column) const
{
    return row >= 0 && row < GetRowCount() && column >= 0 && column < m_columnCount;
}

// The grid keeps ownership. Inserting or sorting rows moves only the rows' owning pointers, so a
// cell keeps its address, but changing the column count reallocates the plain cells and a type
// change puts another cell in the place.
CGridCell *CGridCtrl::GetCell(int row, int column) const
{
    return IsValid(row, column) ? m_cells[row].At(column) : nullptr;
}

// Does no range check of its own: SetCellType has checked the position and copied the old cell's
// contents before calling.
void CGridCtrl::ReplaceCell(int row, int column, std::unique_ptr<CGridCell> cell)
{
    m_cells[row].Replace(column, std::move(cell));
    RedrawCell(row, column);
}

// For the fixed row this yields row -1 and therefore an invalid index, so callers deal with that
// row first.
QModelIndex CGridCtrl::ToIndex(int row, int column) const
{
    return m_model->index(row - m_fixedRows, column);
}

void CGridCtrl::RedrawCell(int row, int column)
{
    if (!IsValid(row, column))
        return;
    if (row < m_fixedRows)
        m_model->HeaderChanged(column);
    else
        m_model->CellChanged(ToIndex(row, column));
}

void CGridCtrl::RedrawRow(int row)
{
    for (int column = 0; column < m_columnCount; ++column)
        RedrawCell(row, column);
}

bool CGridCtrl::SetItemText(int row, int column, const std::string &text)
{
    CGridCell *cell = GetCell(row, column);
    if (!cell)
        return false;
    cell->SetText(text);
    RedrawCell(row, column);
    return true;
}

std::string CGridCtrl::GetItemText(int row, int column) const
{
    const CGridCell *cell = GetCell(row, column);
    return cell ? cell->GetText() : std::string();
}

bool CGridCtrl::SetItemBkColour(int row, int column, uint32_t colour)
{
    CGridCell *cell = GetCell(row, column);
    if (!cell)
        return false;
    cell->SetBkColour(colour);
    RedrawCell(row, column);
    return true;
}

uint32_t CGridCtrl::GetItemBkColour(int row, int column) const
{
    const CGridCell *cell = GetCell(row, column);
    return cell ? cell->GetBkColour() : CGridCell::kDefaultColour;
}

// Signals no change to the view; the model's flags() reads the state whenever the view asks
// whether the cell can be edited.
bool CGridCtrl::SetItemReadOnly(int row, int column, bool readOnly)
{
    CGridCell *cell = GetCell(row, column);
    if (!cell)
        return false;
    cell->SetReadOnly(readOnly);
    return true;
}

bool CGridCtrl::IsItemReadOnly(int row, int column) const
{
    const CGridCell *cell = GetCell(row, column);
    return cell && cell->IsReadOnly();
}

bool CGridCtrl::SetItemData(int row, int column, long long data)
{
    CGridCell *cell = GetCell(row, column);
    if (!cell)
        return false;
    cell->SetData(data);
    return true;
}

long long CGridCtrl::GetItemData(int row, int column) const
{
    const CGridCell *cell = GetCell(row, column);
    return cell ? cell->GetData() : 0;
}

bool CGridCtrl::SetCheck(int row, int column, bool checked)
{
    CGridCell *cell = GetCell(row, column);
    // The cast below relies on this test, as only a check cell may be treated as CGridCellCheck.
    if (!cell || !cell->IsCheckCell())
        return false;
    static_cast<CGridCellCheck *>(cell)->SetCheck(checked);
    RedrawCell(row, column);
    return true;
}

bool CGridCtrl::GetCheck(int row, int column) const
{
    const CGridCell *cell = GetCell(row, column);
    return cell && cell->IsCheckCell() && static_cast<const CGridCellCheck *>(cell)->GetCheck();
}

void CGridCtrl::SetColumnWidth(int column, int width)
{
    setColumnWidth(column, width);
}

int CGridCtrl::GetColumnWidth(int column) const
{
    return columnWidth(column);
}

void CGridCtrl::AutoSizeColumns()
{
    resizeColumnsToContents();
}

void CGridCtrl::AutoSizeColumn(int column)
{
    resizeColumnToContents(column);
}

void CGridCtrl::SetFocusCell(int row, int column)
{
    // NoUpdate moves the current cell and leaves the selection as it was.
    if (IsValid(row, column) && row >= m_fixedRows)
        selectionModel()->setCurrentIndex(ToIndex(row, column), QItemSelectionModel::NoUpdate);
}

CCellID CGridCtrl::GetFocusCell() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return {};
    return {current.row() + m_fixedRows, current.column()};
}

void CGridCtrl::SetSelectedRange(int minRow, int minColumn, int maxRow, int maxColumn)
{
    // Clearing comes before the checks, so an invalid range, such as a default CCellRange, simply
    // removes the selection.
    selectionModel()->clearSelection();
    if (!IsValid(minRow, minColumn) || !IsValid(maxRow, maxColumn) || minRow < m_fixedRows)
        return;
    const QItemSelection range(ToIndex(minRow, minColumn), ToIndex(maxRow, maxColumn));
    selectionModel()->select(range, QItemSelectionModel::Select);
}

CCellRange CGridCtrl::GetSelectedRange() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return {};
    // Starts with the minimums past the last cell and the maximums at -1, so the first index sets
    // all four. The result is a bounding box: with only rows 2 and 5 selected it spans 2 to 5,
    // including the unselected rows between.
    CCellRange range{GetRowCount(), m_columnCount, -1, -1};
    for (const QModelIndex &index : selected) {
        const int row = index.row() + m_fixedRows;
        range.minRow = std::min(range.minRow, row);
        range.maxRow = std::max(range.maxRow, row);
        range.minCol = std::min(range.minCol, index.column());
        range.maxCol = std::max(range.maxCol, index.column());
    }
    return range;
}

bool CGridCtrl::IsCellSelected(int row, int column) const
{
    return IsValid(row, column) && row >= m_fixedRows && selectionModel()->isSelected(ToIndex(row, column));
}

CCellID CGridCtrl::GetCellFromPt(const QPoint &point) const
{
    // indexAt expects viewport coordinates, which differ from the grid's own by the frame and a
    // visible heading.
    const QModelIndex index = indexAt(viewport()->mapFrom(this, point));
    if (!index.isValid())
        return {};
    return {index.row() + m_fixedRows, index.column()};
}

void CGridCtrl::SetEditable(bool editable)
{
    m_editable = editable;
}

void CGridCtrl::SetListMode(bool listMode)
{
    setSelectionBehavior(listMode ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setSelectionMode(listMode ? QAbstractItemView::ExtendedSelection
                              : QAbstractItemView::ContiguousSelection);
}

void CGridCtrl::OnEndEditCell(int row, int column, const std::string &text)
{
    // An edit that leaves the text as it was must not mark the grid modified.
    if (GetItemText(row, column) == text)
        return;
    SetItemText(row, column, text);
    SetModified();
}

bool CGridCtrl::EditCell(int row, int column)
{
    if (!IsValid(row, column) || row < m_fixedRows)
        return false;
    const QModelIndex index = ToIndex(row, column);
    setCurrentIndex(index);
    // AllEditTriggers opens the editor whatever triggers are set, but the model's flags still
    // apply, so a read-only or check cell returns false.
    return edit(index, QAbstractItemView::AllEditTriggers, nullptr);
}

bool CGridCtrl::ClickCheckCell(int row, int column)
{
    CGridCell *cell = GetCell(row, column);
    if (!cell || !cell->IsCheckCell() || cell->IsReadOnly() || row < m_fixedRows)
        return false;
    // Slots called directly see the old state at the first notification and the new one at the
    // second. SetCheck called by itself sends neither.
    emit Notification(GVN_CHECKCHANGING, row, column);
    SetCheck(row, column, !GetCheck(row, column));
    emit Notification(GVN_CHECKCHANGED, row, column);
    return true;
}

void CGridCtrl::mousePressEvent(QMouseEvent *event)
{
    // The base class goes first, so the current cell and selection are up to date when the check
    // notifications go out.
    QTableView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        ClickCheckCell(index.row() + m_fixedRows, index.column());
}

void CGridCtrl::SortTextItems(int column, bool ascending)
{
    if (column < 0 || column >= m_columnCount)
        return;
    m_model->Reset(true);
    // Whole rows move, taking cell types, colours and data along, and the fixed row stays out.
    // Bytes are compared, so "10" sorts before "9" and "Z" before "a". Descending swaps the
    // operands instead of negating the result, which keeps the ordering strict and equal rows in
    // place.
    std::stable_sort(m_cells.begin() + m_fixedRows, m_cells.end(), [&](const auto &first, const auto &second) {
        const std::string &firstText = first.At(column)->GetText();
        const std::string &secondText = second.At(column)->GetText();
        return ascending ? firstText < secondText : secondText < firstText;
    });
    m_model->Reset(false);
    // Remembered for sorts made by call too, so a following click on the same heading reverses
    // them.
    m_sortColumn = column;
    m_sortAscending = ascending;
}

void CGridCtrl::SetHeaderSort(bool on)
{
    m_headerSort = on;
}

void CGridCtrl::OnHeaderClicked(int column)
{
    if (!m_headerSort)
        return;
    // Clicking column 2 twice sorts it ascending, then descending; clicking column 3 next starts
    // ascending again. The initial m_sortColumn of -1 matches no heading.
    SortTextItems(column, column == m_sortColumn ? !m_sortAscending : true);
}

bool CGridCtrl::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool keyStarts = event && event->type() == QEvent::KeyPress;
    const int startKey = keyStarts ? static_cast<QKeyEvent *>(event)->key() : 0;
    // Must be stored before the base call, which creates the editor: CInPlaceList reads the key in
    // its constructor. While an edit is open, further calls leave the key alone.
    if (state() != EditingState)
        m_editStartKey = startKey;
    return QTableView::edit(index, trigger, event);
}

void CGridCtrl::EndCellEdit(QWidget *editor)
{
    // The commit needs the editor, so it comes before closing, which releases it. NoHint keeps the
    // view from opening another cell afterwards.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}
