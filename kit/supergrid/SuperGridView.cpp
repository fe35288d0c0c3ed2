/*
 * Shows the grid in a QTreeView and passes traffic both ways. Mouse and key handlers turn
 * positions into rows and columns and call the grid's hooks, which decide what happens. The grid
 * answers through the listener calls, which update the model and the view's expansion, selection
 * and scrolling. Calls announcing a change must come before it and their partners after it,
 * because members such as m_hiddenParent and m_quietRemoval carry state from one to the other.
 * Expansions that change while redraw is off wait in m_waitingExpansions and are applied ahead of
 * steps that depend on them.
 */
#include "kit/supergrid/SuperGridView.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <map>

#include "platform/TextConversion.h"

namespace {

// Draws a cell with the grid's lines, the focus frame round the focused cell of the selected row
// and the mark of a drop target.
class CellDelegate : public QStyledItemDelegate
{
public:
    explicit CellDelegate(CSuperGridView &view) : QStyledItemDelegate(&view), m_view(view) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell(option);
        // Keeps the style from drawing its own focus mark; the frame below takes its place in the
        // grid's colour.
        cell.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, cell, index);
        // Cells are painted only while the model has rows, and GridDestroyed empties it when it
        // clears the grid pointer.
        CSuperGridCtrl &grid = *m_view.Grid();
        CSuperGridCtrl::CTreeItem *row = m_view.Model()->RowAt(index);
        painter->save();
        if (grid.HasGridLines()) {
            // Each cell draws its bottom and right edge only; the neighbours above and to the left
            // supply the other two.
            painter->setPen(QColor(210, 210, 210));
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
            painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        }
        // The drop mark wins over the focus frame, so a cell gets one of them at most.
        if (row != nullptr && row == m_view.DropTarget()) {
            painter->setPen(QPen(option.palette.highlight().color(), 2));
            // A 2 pixel pen is centred on its path, so the inset of 1 keeps the frame inside the
            // cell.
            painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
        } else if (row != nullptr && row == grid.GetSelectedItem() &&
                   index.column() == grid.GetFocusedColumn()) {
            painter->setPen(QPen(CSuperGridModel::ToQColor(grid.GetFocusFrameColour()), 1));
            // A 1 pixel outline covers one pixel more than its rectangle each way: a 100 by 20
            // cell is drawn as 99 by 19 and filled to the edge.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

private:
    CSuperGridView &m_view;
};

} // namespace

CSuperGridView::CSuperGridView(CSuperGridCtrl &grid, QWidget *parent)
    : QTreeView(parent), m_grid(&grid), m_model(new CSuperGridModel(grid, this))
{
    // Comes before ApplyColumns, since the header has no sections to size until a model is set.
    setModel(m_model);
    setItemDelegate(new CellDelegate(*this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // No click or key opens an editor by itself; OpenEditor is the way in.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets QTreeView measure one row and use its height for all, instead of asking each row.
    setUniformRowHeights(true);
    setIconSize(QSize(16, 16));
    setMouseTracking(false);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this, &CSuperGridView::headerItemClicked);
    grid.SetListener(this);
    ApplyColumns();
    // The grid may hold rows from before it had this listener, whose collapsed state was never
    // announced to the view.
    for (int i = 0; i < grid.GetRootCount(); ++i) {
        SyncExpansion(grid.GetRootItem(i));
    }
}

CSuperGridView::~CSuperGridView()
{
    if (m_grid != nullptr) {
        // The grid can outlive the view and must not call a listener that is gone. After
        // GridDestroyed the pointer is null and there is nothing to undo.
        m_grid->SetListener(nullptr);
    }
}

void CSuperGridView::SetImages(const QList<QIcon> &images)
{
    m_model->SetImages(images);
    viewport()->update();
}

void CSuperGridView::ApplyColumns()
{
    for (int column = 0; column < m_grid->GetColumnCount(); ++column) {
        setColumnWidth(column, m_grid->GetColumn(column).width);
    }
}

// Goes through the whole subtree, also below collapsed rows, so that each row shows its own state
// once its parents open.
void CSuperGridView::SyncExpansion(CSuperGridCtrl::CTreeItem *row)
{
    setExpanded(m_model->IndexOf(row), !row->IsCollapsed());
    for (int i = 0; i < row->GetChildCount(); ++i) {
        SyncExpansion(row->GetChild(i));
    }
}

CSuperGridCtrl::HitTest CSuperGridView::HitTestAt(const QPoint &point) const
{
    CSuperGridCtrl::HitTest hit;
    hit.x = point.x();
    hit.y = point.y();
    const QModelIndex index = indexAt(point);
    CSuperGridCtrl::CTreeItem *row = m_model->RowAt(index);
    if (row == nullptr) {
        // Right of the last column indexAt finds nothing, so the same height is tried again just
        // inside the first column.
        QModelIndex rowIndex = indexAt(QPoint(visualRect(m_model->index(0, 0)).left() + 1, point.y()));
        row = m_model->RowAt(rowIndex);
        // No row at this height: only the point is filled in.
        if (row == nullptr) {
            return hit;
        }
    }
    hit.row = m_grid->GetCurIndex(row);
    // Past the last column this is -1, though the row still counts as hit.
    hit.column = index.isValid() ? index.column() : header()->logicalIndexAt(point.x());
    hit.flags = CSuperGridCtrl::HitOnItem;
    const QRect cell = visualRect(m_model->IndexOf(row, 0));
    // The sign sits in the one indentation step left of the cell: with a cell starting at 40 and
    // an indentation of 20, x from 20 to 39 hits it.
    if (hit.column == 0 && point.x() < cell.left() && point.x() >= cell.left() - indentation()) {
        hit.flags |= CSuperGridCtrl::HitOnExpandSign;
    }
    return hit;
}

// QTreeView's own handler is not called, so the view neither selects nor expands on a press; the
// grid does that.
void CSuperGridView::mousePressEvent(QMouseEvent *event)
{
    if (m_grid == nullptr) {
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    const CSuperGridCtrl::HitTest hit = HitTestAt(point);
    if (event->button() == Qt::LeftButton) {
        m_leftPressed = true;
        m_pressPoint = point;
        // Kept so that a drag starts from the row that was pressed, not from the one the pointer
        // has reached by then.
        m_pressHit = hit;
        m_grid->OnLButtonDown(hit);
    } else if (event->button() == Qt::RightButton) {
        m_grid->OnRButtonDown(hit);
    }
    viewport()->update();
}

void CSuperGridView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_grid == nullptr) {
        return;
    }
    const QPoint point = event->position().toPoint();
    if (m_dragged != nullptr) {
        FollowDrag(point);
        return;
    }
    // The distance is the sum of both directions: with a start distance of 10, a move of 4 and 5
    // is still a click, 5 and 5 begins a drag.
    if (!m_leftPressed || (point - m_pressPoint).manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    // Cleared before asking, so the grid is asked once for each press even when it refuses.
    m_leftPressed = false;
    if (m_pressHit.row >= 0 && m_grid->OnBeginDrag(m_pressHit)) {
        m_dragged = m_grid->GetTreeItem(m_pressHit.row);
        viewport()->setCursor(Qt::DragMoveCursor);
        FollowDrag(point);
    }
}

void CSuperGridView::FollowDrag(const QPoint &point)
{
    // Within 16 pixels of the upper or lower edge, each mouse move scrolls by one step; a pointer
    // at rest does not scroll.
    const int margin = 16;
    if (point.y() < margin) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
    } else if (point.y() > viewport()->height() - margin) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() + 1);
    }
    // Looked up after scrolling, when another row may lie under the pointer. Over empty space the
    // target is null.
    m_dropTarget = m_model->RowAt(indexAt(point));
    viewport()->update();
}

void CSuperGridView::mouseReleaseEvent(QMouseEvent *event)
{
    m_leftPressed = false;
    if (m_grid == nullptr || m_dragged == nullptr) {
        return;
    }
    // The drag is taken into locals and ended before OnDrop, since the grid may move or remove
    // rows there and call back into this view. A drop outside the rows passes a null target.
    CSuperGridCtrl::CTreeItem *dragged = m_dragged;
    CSuperGridCtrl::CTreeItem *target = m_model->RowAt(indexAt(event->position().toPoint()));
    m_dragged = nullptr;
    m_dropTarget = nullptr;
    viewport()->unsetCursor();
    m_grid->OnDrop(dragged, target);
    viewport()->update();
}

// The base handler is left out, so QTreeView does not expand the row on its own.
void CSuperGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_grid == nullptr) {
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_grid->OnDoubleClick(HitTestAt(event->position().toPoint()));
    }
}

void CSuperGridView::keyPressEvent(QKeyEvent *event)
{
    if (m_grid == nullptr) {
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_grid->OnEnterKey();
        return;
    }
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        const int step = event->key() == Qt::Key_Left ? -1 : 1;
        // The column stops at both ends: with 4 columns, Right on column 3 stays on 3 and Left on
        // 0 stays on 0.
        m_grid->SetFocusedColumn(
            std::clamp(m_grid->GetFocusedColumn() + step, 0, m_grid->GetColumnCount() - 1));
        viewport()->update();
        return;
    }
    // Handled here because the length of a page depends on what the view shows. Other keys, up and
    // down among them, go to the grid.
    if (MovesBetweenPages(event->key())) {
        SelectPageRow(event->key());
        return;
    }
    m_grid->OnKeyDown({event->key(), (event->modifiers() & Qt::KeypadModifier) != 0});
    viewport()->update();
}

bool CSuperGridView::MovesBetweenPages(int key)
{
    return key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End;
}

// Call only with a key that MovesBetweenPages accepts, as at() throws for others. moveCursor just
// works out the target; the selection is made through the grid. An empty grid gives no row and
// nothing changes.
void CSuperGridView::SelectPageRow(int key)
{
    static const std::map<int, CursorAction> actions = {{Qt::Key_PageUp, MovePageUp},
                                                        {Qt::Key_PageDown, MovePageDown},
                                                        {Qt::Key_Home, MoveHome},
                                                        {Qt::Key_End, MoveEnd}};
    if (CSuperGridCtrl::CTreeItem *row = m_model->RowAt(moveCursor(actions.at(key), Qt::NoModifier))) {
        m_grid->SelectNode(row);
        m_grid->EnsureVisible(row);
    }
}

bool CSuperGridView::OpenEditor(CSuperGridCtrl::CTreeItem *row, int column)
{
    const QModelIndex index = m_model->IndexOf(row, column);
    if (!index.isValid()) {
        return false;
    }
    scrollTo(index);
    setCurrentIndex(index);
    // AllEditTriggers forces the editor open although the view's own triggers are switched off.
    edit(index, QAbstractItemView::AllEditTriggers, nullptr);
    // Set last, because moving the current index can close an editor on another cell, and
    // closeEditor clears this member.
    m_editedIndex = index;
    return state() == QAbstractItemView::EditingState;
}

void CSuperGridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const QModelIndex edited = m_editedIndex;
    m_editedIndex = QModelIndex();
    QTreeView::closeEditor(editor, hint);
    // This hint comes with a cancelled edit, and the grid is told with no text. A committed text
    // has already reached it through the model's setData.
    if (hint == QAbstractItemDelegate::RevertModelCache && edited.isValid() && m_grid != nullptr) {
        m_grid->EndEdit({m_grid->GetCurIndex(m_model->RowAt(edited)), edited.column(), std::nullopt});
    }
}

// Returns the parent only if it was really collapsed here. Null, for top-level rows or a parent
// shown collapsed, tells ShowAfterChanging to restore nothing.
CSuperGridCtrl::CTreeItem *CSuperGridView::HideWhileChanging(CSuperGridCtrl::CTreeItem *parent)
{
    if (parent == nullptr || !isExpanded(m_model->IndexOf(parent))) {
        return nullptr;
    }
    SetExpandedQuietly(parent, false);
    return parent;
}

void CSuperGridView::ShowAfterChanging()
{
    if (m_hiddenParent != nullptr) {
        // Follows the row's own state instead of simply expanding, as the grid may have collapsed
        // it during the change.
        SetExpandedQuietly(m_hiddenParent, !m_hiddenParent->IsCollapsed());
        m_hiddenParent = nullptr;
    }
    viewport()->update();
}

void CSuperGridView::RowsAboutToBeInserted(CSuperGridCtrl::CTreeItem *parent, int first, int last)
{
    // Comes first, because HideWhileChanging asks the view whether the parent is expanded and
    // needs an up-to-date answer.
    ApplyWaitingExpansions();
    m_hiddenParent = HideWhileChanging(parent);
    m_model->BeginInsert(parent, first, last);
}

void CSuperGridView::RowsInserted()
{
    // The model must finish the insertion before the parent opens again, so that the new rows are
    // laid out with it.
    m_model->EndInsert();
    ShowAfterChanging();
}

// QTreeView lays out every shown row after any removal; rows under a parent go while the view
// shows the parent collapsed, and the view is not told: their indexes are forgotten instead.
void CSuperGridView::RowsAboutToBeRemoved(CSuperGridCtrl::CTreeItem *parent, int first, int last)
{
    // The waiting list holds plain row pointers, so it is emptied while the rows still live.
    ApplyWaitingExpansions();
    // The rows that go may include the dragged row or its target, so a drag under way ends without
    // a drop.
    m_dragged = nullptr;
    m_dropTarget = nullptr;
    m_quietRemoval = parent != nullptr;
    if (!m_quietRemoval) {
        m_model->BeginRemove(parent, first, last);
        return;
    }
    m_hiddenParent = HideWhileChanging(parent);
    // Needs the rows still in place to read their positions, and so runs before the grid removes
    // them.
    m_model->ForgetRows(parent, first, last);
}

void CSuperGridView::RowsRemoved()
{
    // Must take the same path as the announcement: top-level rows close Qt's removal, others only
    // show their parent again.
    if (!m_quietRemoval) {
        m_model->EndRemove();
        return;
    }
    m_quietRemoval = false;
    ShowAfterChanging();
}

// QTreeView lays out every shown row again after any layout change or move; the sorted children
// are taken out of the view instead and laid out again alone.
void CSuperGridView::ChildrenAboutToBeSorted(CSuperGridCtrl::CTreeItem *parent)
{
    ApplyWaitingExpansions();
    m_sortedRowsShown = isExpanded(m_model->IndexOf(parent));
    // Collapsing shortens the scroll range and can pull the value down: at 500 with only 200 left
    // it drops to 200. ChildrenSorted puts it back.
    m_scrollBeforeSort = verticalScrollBar()->value();
    if (m_sortedRowsShown) {
        SetExpandedQuietly(parent, false);
    }
}

void CSuperGridView::ChildrenSorted(CSuperGridCtrl::CTreeItem *parent)
{
    // The indexes must follow their rows before the parent opens, so that expanded children are
    // still recognised after the sort.
    m_model->ChildrenSorted(parent);
    if (m_sortedRowsShown) {
        SetExpandedQuietly(parent, true);
        verticalScrollBar()->setValue(m_scrollBeforeSort);
    }
}

// Changes what the view shows of the row, without the view's expanded and collapsed signals.
void CSuperGridView::SetExpandedQuietly(CSuperGridCtrl::CTreeItem *row, bool expanded)
{
    // Silences the signals of the view only; its layout still changes, and the model's signals
    // still arrive.
    const QSignalBlocker blocker(this);
    setExpanded(m_model->IndexOf(row), expanded);
}

void CSuperGridView::RootsAboutToBeReordered()
{
    ApplyWaitingExpansions();
    m_model->RootsAboutToBeReordered();
}

void CSuperGridView::RootsReordered()
{
    m_model->RootsReordered();
    for (int i = 0; i < m_grid->GetRootCount(); ++i) {
        SetExpandedQuietly(m_grid->GetRootItem(i), !m_grid->GetRootItem(i)->IsCollapsed());
    }
}

void CSuperGridView::ColumnsChanged()
{
    ApplyWaitingExpansions();
    // The reset makes the view drop its expansion, which is why widths and the state of every row
    // are set again below.
    m_model->BeginColumnsReset();
    m_model->EndColumnsReset();
    ApplyColumns();
    for (int i = 0; i < m_grid->GetRootCount(); ++i) {
        SyncExpansion(m_grid->GetRootItem(i));
    }
}

void CSuperGridView::RowChanged(CSuperGridCtrl::CTreeItem *row)
{
    m_model->RowChanged(row);
}

void CSuperGridView::ExpansionChanged(CSuperGridCtrl::CTreeItem *row)
{
    if (!m_redrawOff) {
        setExpanded(m_model->IndexOf(row), !row->IsCollapsed());
        return;
    }
    // A row waits once however often it changes, since its state is read only when applied: a
    // collapse and an expand leave one entry.
    if (std::find(m_waitingExpansions.begin(), m_waitingExpansions.end(), row) == m_waitingExpansions.end())
        m_waitingExpansions.push_back(row);
}

void CSuperGridView::ApplyWaitingExpansions()
{
    // Taken out of the member before the loop, because setExpanded sends signals whose handlers
    // may lead back here.
    const std::vector<CSuperGridCtrl::CTreeItem *> rows = std::move(m_waitingExpansions);
    m_waitingExpansions.clear();
    for (CSuperGridCtrl::CTreeItem *row : rows) {
        const QModelIndex index = m_model->IndexOf(row);
        // A row that ended as the view already shows it costs no layout.
        if (isExpanded(index) != !row->IsCollapsed())
            setExpanded(index, !row->IsCollapsed());
    }
}

void CSuperGridView::SelectionChanged(CSuperGridCtrl::CTreeItem *row)
{
    ShowSelection(row);
}

void CSuperGridView::ShowSelection(CSuperGridCtrl::CTreeItem *row)
{
    ApplyWaitingExpansions();
    if (row == nullptr) {
        clearSelection();
        return;
    }
    // A negative focused column, meaning none, falls back to column 0. The whole row is selected,
    // with this cell as the current one.
    const QModelIndex index = m_model->IndexOf(row, std::max(0, m_grid->GetFocusedColumn()));
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CSuperGridView::ScrollTo(CSuperGridCtrl::CTreeItem *row)
{
    // Rows that open or close later would shift the target away again.
    ApplyWaitingExpansions();
    scrollTo(m_model->IndexOf(row));
}

void CSuperGridView::RedrawChanged(bool on)
{
    m_redrawOff = !on;
    viewport()->setUpdatesEnabled(on);
    if (on) {
        // Applied before the repaint is asked for, so that it shows the final expansion.
        ApplyWaitingExpansions();
        viewport()->update();
    }
}

void CSuperGridView::setModel(QAbstractItemModel *model)
{
    m_waitingExpansions.clear();
    QTreeView::setModel(model);
}

void CSuperGridView::GridDestroyed()
{
    m_waitingExpansions.clear();
    // Cleared before the model is detached, so whatever the reset sets off finds no grid to call.
    m_grid = nullptr;
    m_model->DetachGrid();
}

GridPoint CSuperGridView::ClientToScreen(GridPoint point)
{
    const QPoint screen = viewport()->mapToGlobal(QPoint(point.x, point.y));
    return {screen.x(), screen.y()};
}

GridRect CSuperGridView::GetCellRect(CSuperGridCtrl::CTreeItem *row, int column)
{
    const QRect cell = visualRect(m_model->IndexOf(row, column));
    // QRect's right and bottom are the last pixels inside, the grid's are one past: a cell at 10
    // with width 50 has right() 59 and gives 60.
    return {cell.left(), cell.top(), cell.right() + 1, cell.bottom() + 1};
}

int CSuperGridView::GetClientWidth()
{
    return viewport()->width();
}

void CSuperGridView::ScrollSideways(int pixels)
{
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + pixels);
}

int CSuperGridView::MeasureTextWidth(const std::string &text)
{
    return fontMetrics().horizontalAdvance(ToQString(text));
}

void CSuperGridView::AddMenuEntries(QMenu *menu, const std::vector<CGridMenuEntry> &entries)
{
    for (const CGridMenuEntry &entry : entries) {
        const QIcon icon =
            entry.image >= 0 && entry.image < m_menuImages.size() ? m_menuImages[entry.image] : QIcon();
        // Checked in this order: a separator ignores its text, and an entry with a submenu gets no
        // command of its own.
        if (entry.separator) {
            menu->addSeparator();
        } else if (!entry.submenu.empty()) {
            QMenu *submenu = menu->addMenu(icon, ToQString(entry.text));
            AddMenuEntries(submenu, entry.submenu);
        } else {
            // The command travels as the action's data, where TrackPopupMenu reads it back.
            menu->addAction(icon, ToQString(entry.text))->setData(entry.command);
        }
    }
}

int CSuperGridView::TrackPopupMenu(const CGridMenu &gridMenu, GridPoint screenPoint)
{
    QMenu menu(this);
    if (!gridMenu.title.empty()) {
        menu.addSection(ToQString(gridMenu.title));
    }
    AddMenuEntries(&menu, gridMenu.entries);
    m_openMenu = &menu;
    // Blocks until the menu closes, while events still run. Closing it without a choice gives null
    // and so 0, which a command numbered 0 could not be told from.
    const QAction *chosen = menu.exec(QPoint(screenPoint.x, screenPoint.y));
    // The menu is a local object, so the pointer must not outlast this call.
    m_openMenu = nullptr;
    return chosen != nullptr ? chosen->data().toInt() : 0;
}
