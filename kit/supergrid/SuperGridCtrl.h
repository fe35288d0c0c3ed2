#pragma once

#include "kit/supergrid/GridMenu.h"
#include "kit/supergrid/ItemInfo.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// The tree-list kit: root rows with child rows, each owning its row data, in a list of columns.
// It runs without a window; a view (CSuperGridView) draws it and turns clicks, keys, edits and drags
// into the hooks that derived grids override.
class CSuperGridCtrl
{
public:
    class CTreeItem;

    enum class Alignment
    {
        Left,
        Centre,
        Right,
    };

    struct Column
    {
        std::string text;
        int width = 0;
        Alignment alignment = Alignment::Left;
    };

    enum HitFlags : unsigned
    {
        HitNowhere = 0,
        HitOnItem = 1,
        HitOnExpandSign = 2,
    };

    // Where a press landed: the point in client coordinates, what it hit, the list row and column.
    struct HitTest
    {
        int x = 0;
        int y = 0;
        unsigned flags = HitNowhere;
        int row = -1;
        int column = -1;
    };

    // The end of an in-place edit; no text when the editor was closed with Escape.
    struct EndEditRecord
    {
        int row = -1;
        int column = -1;
        std::optional<std::string> text;
    };

    // A key press: a Qt key code, and whether it came from the numeric pad.
    struct KeyRecord
    {
        int key = 0;
        bool keypad = false;
    };

    // What a view needs to follow the model: the calls come before and after each change.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void RowsAboutToBeInserted(CTreeItem *parent, int first, int last) = 0;
        virtual void RowsInserted() = 0;
        virtual void RowsAboutToBeRemoved(CTreeItem *parent, int first, int last) = 0;
        virtual void RowsRemoved() = 0;
        // The children of the row, and theirs, are put in another order between the two calls.
        virtual void ChildrenAboutToBeSorted(CTreeItem *parent) = 0;
        virtual void ChildrenSorted(CTreeItem *parent) = 0;
        // The root rows take another order between the two calls; their children stay theirs.
        virtual void RootsAboutToBeReordered() = 0;
        virtual void RootsReordered() = 0;
        virtual void ColumnsChanged() = 0;
        virtual void RowChanged(CTreeItem *row) = 0;
        virtual void ExpansionChanged(CTreeItem *row) = 0;
        virtual void SelectionChanged(CTreeItem *row) = 0;
        virtual void ScrollTo(CTreeItem *row) = 0;
        virtual void RedrawChanged(bool on) = 0;
        virtual bool OpenEditor(CTreeItem *row, int column) = 0;
        virtual void GridDestroyed() = 0;
        // Window services: screen points, cell rectangles and widths in pixels of the window.
        virtual GridPoint ClientToScreen(GridPoint point) = 0;
        virtual GridRect GetCellRect(CTreeItem *row, int column) = 0;
        virtual int GetClientWidth() = 0;
        virtual void ScrollSideways(int pixels) = 0;
        virtual int MeasureTextWidth(const std::string &text) = 0;
        // Shows the menu at the screen point until a choice; the chosen command, 0 for none.
        virtual int TrackPopupMenu(const CGridMenu &menu, GridPoint screenPoint) = 0;
        virtual bool IsEditorOpen() = 0;
    };

    class CTreeItem : private CItemTextObserver
    {
    public:
        explicit CTreeItem(std::unique_ptr<CItemInfo> data);
        CTreeItem(const CTreeItem &) = delete;
        CTreeItem &operator=(const CTreeItem &) = delete;
        virtual ~CTreeItem() = default;

        CItemInfo *GetData() const { return m_data.get(); }
        CTreeItem *GetParent() const { return m_parent; }
        int GetChildCount() const { return static_cast<int>(m_children.size()); }
        CTreeItem *GetChild(int index) const { return m_children[static_cast<size_t>(index)].get(); }
        int IndexOfChild(const CTreeItem *child) const;
        bool IsCollapsed() const { return m_collapsed; }
        // Adds a detached row as the last child of this detached row.
        CTreeItem *AdoptChild(std::unique_ptr<CTreeItem> child);
        // The children whose item text equals the text, in no particular order.
        std::vector<CTreeItem *> FindChildrenByText(const std::string &text) const;

        std::string GetKey() const { return m_data->GetKey(); }
        std::string GetCourseCodes() const { return m_data->GetCourseCodes(); }
        std::string GetCountedLegs() const { return m_data->GetCountedLegs(); }
        std::string GetCourseLength() const { return m_data->GetCourseLength(); }
        std::string GetStartTime() const { return m_data->GetStartTime(); }
        void SetKey(const std::string &key) { m_data->SetKey(key); }
        void SetCourseCodes(const std::string &codes) { m_data->SetCourseCodes(codes); }
        void SetCountedLegs(const std::string &legs) { m_data->SetCountedLegs(legs); }
        void SetCourseLength(const std::string &length) { m_data->SetCourseLength(length); }
        void SetStartTime(const std::string &startTime) { m_data->SetStartTime(startTime); }

        std::string GetToolTip(int column) const;
        void SetToolTip(int column, const std::string &text) { m_toolTips[column] = text; }

    private:
        friend class CSuperGridCtrl;

        void ItemTextChanging(const std::string &before, const std::string &after) override;
        void IndexChild(CTreeItem *child);
        void UnindexChild(CTreeItem *child, const std::string &text);

        std::unique_ptr<CItemInfo> m_data;
        CTreeItem *m_parent = nullptr;
        std::vector<std::unique_ptr<CTreeItem>> m_children;
        bool m_collapsed = true;
        std::map<int, std::string> m_toolTips;
        std::unordered_multimap<std::string, CTreeItem *> m_childrenByText;
    };

    CSuperGridCtrl() = default;
    CSuperGridCtrl(const CSuperGridCtrl &) = delete;
    CSuperGridCtrl &operator=(const CSuperGridCtrl &) = delete;
    virtual ~CSuperGridCtrl();

    // Hooks for derived grids.
    virtual std::unique_ptr<CItemInfo> CopyItemData(const CItemInfo &data);
    virtual int GetRowImage(const CTreeItem *row) const;
    virtual CellColour GetFocusFrameColour() const;
    virtual void OnItemClick(unsigned flags, int x, int y, const HitTest &hitTest);
    virtual bool OpenCellControl();
    virtual bool EditCell(int row, int column);
    virtual void InitializeGrid();
    virtual bool OnEndLabelEdit(const EndEditRecord &record);
    virtual void OnKeyDown(const KeyRecord &key);
    virtual bool OnItemExpanding(CTreeItem *row);
    virtual bool OnItemCollapsing(CTreeItem *row);
    virtual void OnEditorClosed();

    // Input as the view delivers it.
    virtual void OnLButtonDown(const HitTest &hitTest);
    virtual void OnRButtonDown(const HitTest &hitTest);
    virtual void OnDoubleClick(const HitTest &hitTest);
    virtual bool OnBeginDrag(const HitTest &hitTest);
    virtual void OnDrop(CTreeItem *dragged, CTreeItem *target);
    void OnEnterKey();
    void EndEdit(const EndEditRecord &record);
    // Writes an edited text into the row data: the item text for column 0, else sub-item column - 1.
    void StoreEditedText(const EndEditRecord &record);

    // Columns and list options.
    int InsertColumn(int index, const std::string &text, Alignment alignment, int width);
    void SetColumnText(int index, const std::string &text);
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    Column GetColumn(int index) const { return m_columns[static_cast<size_t>(index)]; }
    void SetGridLines(bool on) { m_gridLines = on; }
    bool HasGridLines() const { return m_gridLines; }
    void SetToolTipsEnabled(bool on) { m_toolTipsEnabled = on; }
    bool ToolTipsEnabled() const { return m_toolTipsEnabled; }

    // Rows.
    CTreeItem *InsertRootItem(std::unique_ptr<CItemInfo> data);
    CTreeItem *InsertRootItem(std::unique_ptr<CTreeItem> row);
    CTreeItem *InsertItem(CTreeItem *parent, std::unique_ptr<CItemInfo> data);
    void DeleteItem(CTreeItem *row);
    // Removes the row with its children from the grid and hands it over; nullptr when the row is
    // not in the grid.
    std::unique_ptr<CTreeItem> TakeItem(CTreeItem *row);
    CTreeItem *CopyItem(const CTreeItem *source, CTreeItem *newParent);
    std::unique_ptr<CTreeItem> CopyDetached(const CTreeItem *source);

    int GetRootCount() const { return static_cast<int>(m_roots.size()); }
    CTreeItem *GetRootItem(int index) const { return m_roots[static_cast<size_t>(index)].get(); }
    int GetRootIndex(const CTreeItem *row) const;
    CTreeItem *GetParentItem(const CTreeItem *row) const { return row->m_parent; }
    bool IsRoot(const CTreeItem *row) const { return row->m_parent == nullptr; }
    bool ItemHasChildren(const CTreeItem *row) const { return !row->m_children.empty(); }
    bool IsCollapsed(const CTreeItem *row) const { return row->m_collapsed; }
    // Position among its siblings: the roots for a root row.
    int GetSiblingIndex(const CTreeItem *row) const;

    void Collapse(CTreeItem *row);
    void Expand(CTreeItem *row);
    void ExpandAll(CTreeItem *row);

    // List rows: the rows shown, from the first root down, skipping the children of collapsed rows.
    int GetItemCount() const;
    int GetCurIndex(const CTreeItem *row) const;
    CTreeItem *GetTreeItem(int listRow) const;

    void SelectNode(CTreeItem *row);
    CTreeItem *GetSelectedItem() const { return m_selected; }
    void EnsureVisible(CTreeItem *row);
    void SetFocusedColumn(int column) { m_focusedColumn = column; }
    int GetFocusedColumn() const { return m_focusedColumn; }

    void SetToolTip(CTreeItem *row, int column, const std::string &text) { row->SetToolTip(column, text); }
    std::string GetToolTip(const CTreeItem *row, int column) const { return row->GetToolTip(column); }

    // Sorts the children of a row, and theirs, by the key each row gets; equal keys keep their order.
    template <class KeyOf> void SortChildrenBy(CTreeItem *parent, const KeyOf &keyOf);
    // Puts the root rows in the order of their present positions; false, and nothing moved, unless
    // every position occurs exactly once.
    bool ReorderRoots(const std::vector<int> &positions);
    // The kit's own order: item texts compared byte by byte.
    void SortChildrenByItemText(CTreeItem *parent);

    void SetRedraw(bool on);
    bool IsRedrawOn() const { return m_redraw; }
    void RefreshItem(CTreeItem *row);
    void SetListener(Listener *listener) { m_listener = listener; }
    bool HasWindow() const { return m_listener != nullptr; }

    // Window services; without a window points stay as they are and sizes are 0.
    GridPoint ClientToScreen(GridPoint point) const;
    GridRect GetCellRect(CTreeItem *row, int column) const;
    int GetClientWidth() const;
    void ScrollSideways(int pixels);
    int MeasureTextWidth(const std::string &text) const;
    int TrackPopupMenu(const CGridMenu &menu, GridPoint screenPoint);

private:
    std::vector<std::unique_ptr<CTreeItem>> &SiblingsOf(CTreeItem *parent);
    CTreeItem *Attach(CTreeItem *parent, std::unique_ptr<CTreeItem> row);
    void ForgetSelection(const CTreeItem *removed);
    int CountShownRows(const CTreeItem *row) const;
    template <class KeyOf>
    void SortSiblings(std::vector<std::unique_ptr<CTreeItem>> &siblings, const KeyOf &keyOf);

    std::vector<Column> m_columns;
    std::vector<std::unique_ptr<CTreeItem>> m_roots;
    CTreeItem *m_selected = nullptr;
    int m_focusedColumn = 0;
    bool m_gridLines = false;
    bool m_toolTipsEnabled = false;
    bool m_redraw = true;
    Listener *m_listener = nullptr;
};

template <class KeyOf> void CSuperGridCtrl::SortChildrenBy(CTreeItem *parent, const KeyOf &keyOf)
{
    if (m_listener != nullptr) {
        m_listener->ChildrenAboutToBeSorted(parent);
    }
    SortSiblings(parent->m_children, keyOf);
    if (m_listener != nullptr) {
        m_listener->ChildrenSorted(parent);
    }
}

template <class KeyOf>
void CSuperGridCtrl::SortSiblings(std::vector<std::unique_ptr<CTreeItem>> &siblings, const KeyOf &keyOf)
{
    using Key = decltype(keyOf(*siblings.front()->GetData()));
    std::vector<std::pair<Key, std::unique_ptr<CTreeItem>>> keyed;
    keyed.reserve(siblings.size());
    for (std::unique_ptr<CTreeItem> &row : siblings) {
        Key key = keyOf(*row->GetData());
        keyed.emplace_back(std::move(key), std::move(row));
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) {
        siblings[i] = std::move(keyed[i].second);
        SortSiblings(siblings[i]->m_children, keyOf);
    }
}
