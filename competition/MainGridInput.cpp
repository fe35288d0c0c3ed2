/*
 * Turns mouse, keyboard and drag input on the grid into editing, candidate lists, menus and moves
 * between courses. Column 0 holds the row's own text, so column n shows sub-item n - 1, and the
 * control type and list data are read with that shift. Clicks and OpenCellControl both lead to
 * ShowCandidateList, which works out the place and hands the list to the host. m_editorOpen keeps
 * a second editor or the context menu from opening over a running edit.
 */
#include "competition/MainGrid.h"

#include "texts/LanguageString.h"
#include "competition/CompetitionHost.h"
#include "competition/IntakeTextIds.h"
#include "competition/MainGridIds.h"
#include "competition/MainGridMenuIds.h"

#include <Qt>

#include <algorithm>

namespace {

// The width of a vertical scroll bar: the drop-down zone at the right of a name cell.
constexpr int kScrollBarWidth = 17;
constexpr int kListWidthMargin = 6;
constexpr int kListLines = 10;

} // namespace

// In the name column the place of the click decides: with a right edge at 200, x below 183 edits
// the text and the rest opens the list. In other columns a combo cell opens its list wherever it
// is clicked. The panes are updated for any row that is hit.
void CMainGrid::OnItemClick(unsigned, int x, int, const HitTest &hitTest)
{
    CTreeItem *row = GetTreeItem(hitTest.row);
    if (row == nullptr) {
        return;
    }
    const int column = hitTest.column;
    const CItemInfo *data = row->GetData();
    const auto controlType = column >= 1 ? data->GetControlType(column - 1) : CItemInfo::ControlType::None;
    if (controlType != CItemInfo::ControlType::None) {
        const GridRect cell = GetCellRect(row, column);
        if (column == 1 && x < cell.right - kScrollBarWidth) {
            if (m_editorOpen == 0) {
                EditCell(hitTest.row, 1);
            }
        } else if (controlType == CItemInfo::ControlType::Combo) {
            ShowCandidateList(hitTest.row, column, data->GetListData(column - 1));
        }
    }
    ShowRowInPanes(row);
}

void CMainGrid::ShowRowInPanes(const CTreeItem *row) const
{
    CCompetitionHost *host = CCompetitionHost::Get();
    if (host == nullptr) {
        return;
    }
    // A row with children is treated as a course and shows the bare labels, without card or time.
    const bool course = ItemHasChildren(row);
    const std::string cardText = LoadLanguageString(GridMenuText::Card) + ": ";
    const std::string timeText = LoadLanguageString(MainGridText::TimePrefix);
    host->ShowPaneText(IntakePane::LastCard, course ? cardText : cardText + row->GetData()->GetItemText());
    host->ShowPaneText(IntakePane::Time, course ? timeText : timeText + GetResultCell(row));
}

// Opens the list of the focused cell without a click. True means that the cell is a combo, even if
// ShowCandidateList declined to show it.
bool CMainGrid::OpenCellControl()
{
    CTreeItem *row = GetSelectedItem();
    const int column = GetFocusedColumn();
    if (row == nullptr || column < 1) {
        return false;
    }
    if (row->GetData()->GetControlType(column - 1) != CItemInfo::ControlType::Combo) {
        return false;
    }
    ShowCandidateList(GetCurIndex(row), column, row->GetData()->GetListData(column - 1));
    return true;
}

bool CMainGrid::ShowCandidateList(int listRow, int column, const std::vector<std::string> &names)
{
    CTreeItem *row = GetTreeItem(listRow);
    CCompetitionHost *host = CCompetitionHost::Get();
    if (row == nullptr || host == nullptr || column < 1 || column >= GetColumnCount()) {
        return false;
    }
    EnsureVisible(row);
    GridRect cell = GetCellRect(row, column);
    const int clientWidth = GetClientWidth();
    // A cell outside the visible width is scrolled into view, and its rectangle is read again
    // because the scrolling has moved it.
    if (cell.left < 0 || (clientWidth > 0 && cell.left > clientWidth)) {
        ScrollSideways(cell.left);
        cell = GetCellRect(row, column);
    }
    GridRect list = cell;
    const int width = GetColumn(column).width;
    // The list is no wider than the client area; a client width of 0 sets no limit. Width 300 in a
    // client area of 250 gives 250.
    list.right = list.left + (clientWidth > 0 ? std::min(width, clientWidth) : width);
    // Room for ten lines below the cell: a cell 20 high gives a rectangle 220 high, the cell
    // included.
    list.bottom += kListLines * cell.Height();
    host->ShowCandidateList(*this, listRow, column, names, list, MeasureListWidth(names),
                            row->GetData()->GetSubItemText(column - 1));
    return true;
}

// Without texts the result is just the margin, 6.
int CMainGrid::MeasureListWidth(const std::vector<std::string> &texts) const
{
    int widest = 0;
    for (const std::string &text : texts) {
        widest = std::max(widest, MeasureTextWidth(text));
    }
    return widest + kListWidthMargin;
}

// An edit without text or with a negative row stores nothing. The return value is m_rename, which
// is cleared here so that it applies to one edit only.
bool CMainGrid::OnEndLabelEdit(const EndEditRecord &record)
{
    if (record.text && record.row >= 0) {
        StoreEditedText(record);
    }
    const bool keepLabel = m_rename;
    m_rename = false;
    return keepLabel;
}

void CMainGrid::OnKeyDown(const KeyRecord &key)
{
    CTreeItem *selected = GetSelectedItem();
    if (selected == nullptr) {
        return;
    }
    if (key.key == Qt::Key_Up || key.key == Qt::Key_Down) {
        const int listRow = GetCurIndex(selected) + (key.key == Qt::Key_Up ? -1 : 1);
        // When there is no row above or below, the selection stays.
        if (const CTreeItem *next = GetTreeItem(listRow)) {
            ClickRow(next);
        }
    } else if (key.key == Qt::Key_Delete) {
        // The selected row is deleted without a question here.
        DeleteRow(selected);
    } else if (key.keypad && key.key == Qt::Key_Asterisk) {
        ExpandAll(selected);
        RefreshItem(selected);
    } else if (key.keypad && key.key == Qt::Key_Plus) {
        Expand(selected);
        RefreshItem(selected);
    } else if (key.keypad && key.key == Qt::Key_Minus) {
        Collapse(selected);
        RefreshItem(selected);
    }
}

void CMainGrid::OnRButtonDown(const HitTest &hitTest)
{
    // The left button's handling runs first; if a cell editor is open after it, the menu is held
    // back.
    CMainGrid::OnLButtonDown(hitTest);
    if (m_editorOpen == 0) {
        OnContextMenu({hitTest.x, hitTest.y});
    }
}

void CMainGrid::OnDoubleClick(const HitTest &hitTest)
{
    CSuperGridCtrl::OnDoubleClick(hitTest);
    OnContextMenu({hitTest.x, hitTest.y});
}

bool CMainGrid::OnBeginDrag(const HitTest &hitTest)
{
    // Drags starting in the name or club column are refused.
    if (hitTest.column == 1 || hitTest.column == 2) {
        return false;
    }
    return CSuperGridCtrl::OnBeginDrag(hitTest);
}

// Accepts only a competitor dropped on the row of another course. Drops on a competitor, on its
// own course or of a whole course change nothing.
void CMainGrid::OnDrop(CTreeItem *dragged, CTreeItem *target)
{
    if (dragged == nullptr || target == nullptr || target == dragged || IsRoot(dragged) || !IsRoot(target) ||
        GetParentItem(dragged) == target) {
        return;
    }
    MoveCompetitor(dragged, target);
    SelectNode(target);
}
