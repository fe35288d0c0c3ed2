#pragma once

#include "kit/supergrid/SuperGridCtrl.h"
#include "kit/supergrid/SuperGridModel.h"

#include <QTreeView>

#include <vector>

// The window of a CSuperGridCtrl: draws its rows, and turns presses, keys, in-place edits and
// drags into the grid's hooks. The grid keeps working without it.
class CSuperGridView : public QTreeView, public CSuperGridCtrl::Listener
{
    Q_OBJECT

public:
    explicit CSuperGridView(CSuperGridCtrl &grid, QWidget *parent = nullptr);
    ~CSuperGridView() override;

    void SetImages(const QList<QIcon> &images);
    CSuperGridCtrl *Grid() const { return m_grid; }
    CSuperGridModel *Model() const { return m_model; }
    // Where a point of the viewport lands, as the grid's hooks receive it.
    CSuperGridCtrl::HitTest HitTestAt(const QPoint &point) const;
    CSuperGridCtrl::CTreeItem *DropTarget() const { return m_dropTarget; }

    void RowsAboutToBeInserted(CSuperGridCtrl::CTreeItem *parent, int first, int last) override;
    void RowsInserted() override;
    void RowsAboutToBeRemoved(CSuperGridCtrl::CTreeItem *parent, int first, int last) override;
    void RowsRemoved() override;
    void ChildrenAboutToBeSorted(CSuperGridCtrl::CTreeItem *parent) override;
    void ChildrenSorted(CSuperGridCtrl::CTreeItem *parent) override;
    void RootsAboutToBeReordered() override;
    void RootsReordered() override;
    void ColumnsChanged() override;
    void RowChanged(CSuperGridCtrl::CTreeItem *row) override;
    void ExpansionChanged(CSuperGridCtrl::CTreeItem *row) override;
    void SelectionChanged(CSuperGridCtrl::CTreeItem *row) override;
    void ScrollTo(CSuperGridCtrl::CTreeItem *row) override;
    void RedrawChanged(bool on) override;
    bool OpenEditor(CSuperGridCtrl::CTreeItem *row, int column) override;
    void GridDestroyed() override;
    GridPoint ClientToScreen(GridPoint point) override;
    GridRect GetCellRect(CSuperGridCtrl::CTreeItem *row, int column) override;
    int GetClientWidth() override;
    void ScrollSideways(int pixels) override;
    int MeasureTextWidth(const std::string &text) override;
    int TrackPopupMenu(const CGridMenu &menu, GridPoint screenPoint) override;
    // A view taken off its model (the grid pauses it) forgets the expansions that wait: the rows
    // may go meanwhile, and reattaching sets every row's expansion again.
    void setModel(QAbstractItemModel *model) override;
    bool IsEditorOpen() override { return state() == QAbstractItemView::EditingState; }
    // Images of the popup menus, by the entries' image indexes.
    void SetMenuImages(const QList<QIcon> &images) { m_menuImages = images; }
    // The popup menu while it is shown, for tests that answer it.
    class QMenu *OpenMenu() const { return m_openMenu; }

signals:
    void headerItemClicked(int column);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void ApplyColumns();
    void SyncExpansion(CSuperGridCtrl::CTreeItem *row);
    void SetExpandedQuietly(CSuperGridCtrl::CTreeItem *row, bool expanded);
    void ShowSelection(CSuperGridCtrl::CTreeItem *row);
    void FollowDrag(const QPoint &point);
    static bool MovesBetweenPages(int key);
    void SelectPageRow(int key);
    void AddMenuEntries(class QMenu *menu, const std::vector<CGridMenuEntry> &entries);

    CSuperGridCtrl *m_grid;
    CSuperGridModel *m_model;
    QModelIndex m_editedIndex;
    QPoint m_pressPoint;
    CSuperGridCtrl::HitTest m_pressHit;
    bool m_leftPressed = false;
    CSuperGridCtrl::CTreeItem *m_dragged = nullptr;
    CSuperGridCtrl::CTreeItem *m_dropTarget = nullptr;
    QList<QIcon> m_menuImages;
    class QMenu *m_openMenu = nullptr;
    // Rows are inserted under and removed from a shown parent while the view shows it collapsed,
    // so that the view lays out that parent's rows only, not every row.
    CSuperGridCtrl::CTreeItem *HideWhileChanging(CSuperGridCtrl::CTreeItem *parent);
    void ShowAfterChanging();
    CSuperGridCtrl::CTreeItem *m_hiddenParent = nullptr;
    bool m_quietRemoval = false;
    bool m_sortedRowsShown = false;
    int m_scrollBeforeSort = 0;
    // While the grid's redraw is off, expansion changes wait and only the last state of each row
    // reaches the view: a collapse and expand that refresh a course lay out nothing.
    void ApplyWaitingExpansions();
    bool m_redrawOff = false;
    std::vector<CSuperGridCtrl::CTreeItem *> m_waitingExpansions;
};
