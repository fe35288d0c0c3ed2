/*
 * Keeps the grid's rows as a tree of owned nodes and works out the flat list a view shows from
 * their collapsed flags, afresh on each call. Input arrives with list row numbers, which
 * GetTreeItem turns into rows; the handlers then change the data, selection or expansion.
 * Structural changes go through Attach, TakeItem and ReorderRoots, which call the listener before
 * and after so that it can keep its own picture in step. The listener may be null, and the model
 * then works without a view. Each row also indexes its children by item text, and this index has
 * to follow every insertion, removal and text change.
 */
#include "kit/supergrid/SuperGridCtrl.h"

#include <Qt>

CSuperGridCtrl::CTreeItem::CTreeItem(std::unique_ptr<CItemInfo> data) : m_data(std::move(data))
{
    // The data reports text changes to its row. The row cannot be copied, so this pointer stays
    // right for as long as the row owns the data.
    m_data->SetTextObserver(this);
}

void CSuperGridCtrl::CTreeItem::ItemTextChanging(const std::string &before, const std::string &after)
{
    // A root has no parent and so no index to update. The data still holds the old text at this
    // point, so the new entry is made from the argument and not through IndexChild.
    if (m_parent != nullptr && before != after) {
        m_parent->UnindexChild(this, before);
        m_parent->m_childrenByText.emplace(after, this);
    }
}

void CSuperGridCtrl::CTreeItem::IndexChild(CTreeItem *child)
{
    m_childrenByText.emplace(child->GetData()->GetItemText(), child);
}

void CSuperGridCtrl::CTreeItem::UnindexChild(CTreeItem *child, const std::string &text)
{
    auto [first, last] = m_childrenByText.equal_range(text);
    // Siblings may share a text, so the pointer decides which entry goes. The loop ends at the
    // erase because the iterator is no longer valid after it.
    for (auto entry = first; entry != last; ++entry) {
        if (entry->second == child) {
            m_childrenByText.erase(entry);
            return;
        }
    }
}

std::vector<CSuperGridCtrl::CTreeItem *>
CSuperGridCtrl::CTreeItem::FindChildrenByText(const std::string &text) const
{
    std::vector<CTreeItem *> children;
    auto [first, last] = m_childrenByText.equal_range(text);
    for (auto entry = first; entry != last; ++entry) {
        children.push_back(entry->second);
    }
    return children;
}

int CSuperGridCtrl::CTreeItem::IndexOfChild(const CTreeItem *child) const
{
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].get() == child) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

CSuperGridCtrl::CTreeItem *CSuperGridCtrl::CTreeItem::AdoptChild(std::unique_ptr<CTreeItem> child)
{
    child->m_parent = this;
    // Indexing comes before the move, which leaves the local pointer empty. No listener is called
    // here, so this suits only rows that are not yet in a grid.
    IndexChild(child.get());
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

std::string CSuperGridCtrl::CTreeItem::GetToolTip(int column) const
{
    auto found = m_toolTips.find(column);
    return found == m_toolTips.end() ? std::string() : found->second;
}

CSuperGridCtrl::~CSuperGridCtrl()
{
    // Rows and columns still exist here, since members are destroyed after this body. The derived
    // part of the grid is already gone, so hooks called from the listener reach the versions of
    // this class.
    if (m_listener != nullptr) {
        m_listener->GridDestroyed();
    }
}

std::unique_ptr<CItemInfo> CSuperGridCtrl::CopyItemData(const CItemInfo &data)
{
    // This makes a plain CItemInfo. A grid whose rows use a derived data class has to override it,
    // or copied rows lose the derived part.
    return std::make_unique<CItemInfo>(data);
}

int CSuperGridCtrl::GetRowImage(const CTreeItem *row) const
{
    return row->GetData()->GetImage();
}

CellColour CSuperGridCtrl::GetFocusFrameColour() const
{
    return ColourRgb(0, 0, 0);
}

void CSuperGridCtrl::OnItemClick(unsigned, int, int, const HitTest &) {}

bool CSuperGridCtrl::OpenCellControl()
{
    // False tells OnEnterKey that no control was opened, so it goes on to EditCell.
    return false;
}

bool CSuperGridCtrl::EditCell(int row, int column)
{
    CTreeItem *item = GetTreeItem(row);
    if (item == nullptr || m_listener == nullptr) {
        return false;
    }
    return m_listener->OpenEditor(item, column);
}

void CSuperGridCtrl::InitializeGrid() {}

bool CSuperGridCtrl::OnEndLabelEdit(const EndEditRecord &record)
{
    StoreEditedText(record);
    return true;
}

void CSuperGridCtrl::StoreEditedText(const EndEditRecord &record)
{
    CTreeItem *item = GetTreeItem(record.row);
    // No text means the edit was cancelled, while an empty string is a real value and is stored.
    if (item == nullptr || !record.text) {
        return;
    }
    if (record.column == 0) {
        item->GetData()->SetItemText(*record.text);
    } else {
        // Column 3 writes sub-item 2. A column of -1 becomes sub-item -2, which SetSubItemText
        // ignores.
        item->GetData()->SetSubItemText(record.column - 1, *record.text);
    }
    RefreshItem(item);
}

void CSuperGridCtrl::OnKeyDown(const KeyRecord &key)
{
    CTreeItem *selected = GetSelectedItem();
    if (selected == nullptr) {
        return;
    }
    int listRow = GetCurIndex(selected);
    if (key.key == Qt::Key_Up || key.key == Qt::Key_Down) {
        // Past either end of the list GetTreeItem gives nullptr and the selection stays. The step
        // is in list rows, so Down from an expanded parent goes to its first child.
        CTreeItem *next = GetTreeItem(key.key == Qt::Key_Up ? listRow - 1 : listRow + 1);
        if (next != nullptr) {
            SelectNode(next);
            EnsureVisible(next);
        }
    } else if (key.key == Qt::Key_Space) {
        selected->GetData()->SetCheck(!selected->GetData()->GetCheck());
        RefreshItem(selected);
    } else if (key.keypad && key.key == Qt::Key_Asterisk) {
        ExpandAll(selected);
    } else if (key.keypad && key.key == Qt::Key_Plus) {
        Expand(selected);
    } else if (key.keypad && key.key == Qt::Key_Minus) {
        Collapse(selected);
    }
}

bool CSuperGridCtrl::OnItemExpanding(CTreeItem *)
{
    // An override that returns false stops Expand before anything has changed.
    return true;
}

bool CSuperGridCtrl::OnItemCollapsing(CTreeItem *)
{
    return true;
}

void CSuperGridCtrl::OnEditorClosed() {}

void CSuperGridCtrl::OnLButtonDown(const HitTest &hitTest)
{
    CTreeItem *item = GetTreeItem(hitTest.row);
    if (item == nullptr) {
        return;
    }
    // A press outside the columns keeps the focused column as it was.
    if (hitTest.column >= 0) {
        SetFocusedColumn(hitTest.column);
    }
    SelectNode(item);
    // Selection and expansion are settled before OnItemClick, so an override sees the state after
    // the press.
    if ((hitTest.flags & HitOnExpandSign) != 0 && ItemHasChildren(item)) {
        IsCollapsed(item) ? Expand(item) : Collapse(item);
    }
    OnItemClick(hitTest.flags, hitTest.x, hitTest.y, hitTest);
}

void CSuperGridCtrl::OnRButtonDown(const HitTest &hitTest)
{
    OnLButtonDown(hitTest);
}

void CSuperGridCtrl::OnDoubleClick(const HitTest &hitTest)
{
    CTreeItem *item = GetTreeItem(hitTest.row);
    if (item != nullptr && ItemHasChildren(item)) {
        IsCollapsed(item) ? Expand(item) : Collapse(item);
    }
}

bool CSuperGridCtrl::OnBeginDrag(const HitTest &hitTest)
{
    return GetTreeItem(hitTest.row) != nullptr;
}

void CSuperGridCtrl::OnDrop(CTreeItem *, CTreeItem *) {}

void CSuperGridCtrl::OnEnterKey()
{
    // A derived grid gets the first chance to open its own control. Otherwise Enter edits any
    // focused column except 0.
    if (OpenCellControl()) {
        return;
    }
    CTreeItem *selected = GetSelectedItem();
    if (selected != nullptr && GetFocusedColumn() != 0) {
        EditCell(GetCurIndex(selected), GetFocusedColumn());
    }
}

void CSuperGridCtrl::EndEdit(const EndEditRecord &record)
{
    // The row and its old text are fetched before the hook, which may overwrite the text or change
    // which row has this list number. The pointer is used again afterwards, so an override of
    // OnEndLabelEdit must not delete the row.
    CTreeItem *item = GetTreeItem(record.row);
    std::string itemTextBefore = item != nullptr ? item->GetData()->GetItemText() : std::string();
    bool keepLabel = OnEndLabelEdit(record);
    // Only the item text is put back. For other columns a false answer leaves whatever the hook
    // stored.
    if (item != nullptr && !keepLabel && record.column == 0) {
        item->GetData()->SetItemText(itemTextBefore);
    }
    OnEditorClosed();
    if (item != nullptr) {
        RefreshItem(item);
    }
}

int CSuperGridCtrl::InsertColumn(int index, const std::string &text, Alignment alignment, int width)
{
    // With three columns, index 9 becomes 3 and appends, and -1 becomes 0. Callers should use the
    // returned index, not the one they passed.
    index = std::clamp(index, 0, GetColumnCount());
    m_columns.insert(m_columns.begin() + index, Column{text, width, alignment});
    if (m_listener != nullptr) {
        m_listener->ColumnsChanged();
    }
    return index;
}

void CSuperGridCtrl::SetColumnText(int index, const std::string &text)
{
    if (index < 0 || index >= GetColumnCount()) {
        return;
    }
    m_columns[static_cast<size_t>(index)].text = text;
    if (m_listener != nullptr) {
        m_listener->ColumnsChanged();
    }
}

CSuperGridCtrl::CTreeItem *CSuperGridCtrl::InsertRootItem(std::unique_ptr<CItemInfo> data)
{
    return Attach(nullptr, std::make_unique<CTreeItem>(std::move(data)));
}

CSuperGridCtrl::CTreeItem *CSuperGridCtrl::InsertRootItem(std::unique_ptr<CTreeItem> row)
{
    return Attach(nullptr, std::move(row));
}

CSuperGridCtrl::CTreeItem *CSuperGridCtrl::InsertItem(CTreeItem *parent, std::unique_ptr<CItemInfo> data)
{
    return Attach(parent, std::make_unique<CTreeItem>(std::move(data)));
}

// Every insertion ends here and appends after the last sibling; a null parent means the root
// level. The row may bring children of its own, and they are announced only through this one row.
CSuperGridCtrl::CTreeItem *CSuperGridCtrl::Attach(CTreeItem *parent, std::unique_ptr<CTreeItem> row)
{
    std::vector<std::unique_ptr<CTreeItem>> &siblings = SiblingsOf(parent);
    int position = static_cast<int>(siblings.size());
    if (m_listener != nullptr) {
        m_listener->RowsAboutToBeInserted(parent, position, position);
    }
    row->m_parent = parent;
    if (parent != nullptr) {
        // The index entry needs the row's pointer, so it is made before the row is moved into the
        // list.
        parent->IndexChild(row.get());
    }
    siblings.push_back(std::move(row));
    if (m_listener != nullptr) {
        m_listener->RowsInserted();
        // With its first child the parent's answer to ItemHasChildren changes, so the parent has
        // to be drawn again too.
        if (parent != nullptr && parent->GetChildCount() == 1) {
            m_listener->RowChanged(parent);
        }
    }
    return siblings.back().get();
}

std::vector<std::unique_ptr<CSuperGridCtrl::CTreeItem>> &CSuperGridCtrl::SiblingsOf(CTreeItem *parent)
{
    return parent == nullptr ? m_roots : parent->m_children;
}

void CSuperGridCtrl::DeleteItem(CTreeItem *row)
{
    // The returned owner is dropped at once, which destroys the row and everything below it.
    TakeItem(row);
}

std::unique_ptr<CSuperGridCtrl::CTreeItem> CSuperGridCtrl::TakeItem(CTreeItem *row)
{
    CTreeItem *parent = row->m_parent;
    std::vector<std::unique_ptr<CTreeItem>> &siblings = SiblingsOf(parent);
    int position = GetSiblingIndex(row);
    if (position < 0) {
        return nullptr;
    }
    if (m_listener != nullptr) {
        m_listener->RowsAboutToBeRemoved(parent, position, position);
    }
    // This runs while the row is still in place, so that m_selected never points at a row the
    // caller may destroy.
    ForgetSelection(row);
    if (parent != nullptr) {
        // Left in the index, the row would still be returned by FindChildrenByText after it is
        // gone.
        parent->UnindexChild(row, row->GetData()->GetItemText());
    }
    // Ownership is moved out first; erasing the slot directly would destroy the row that is to be
    // handed over.
    std::unique_ptr<CTreeItem> taken = std::move(siblings[static_cast<size_t>(position)]);
    siblings.erase(siblings.begin() + position);
    if (m_listener != nullptr) {
        m_listener->RowsRemoved();
        if (parent != nullptr) {
            m_listener->RowChanged(parent);
        }
    }
    return taken;
}

void CSuperGridCtrl::ForgetSelection(const CTreeItem *removed)
{
    // The walk goes up from the selected row, so removing a grandparent of the selection clears it
    // as well. SelectionChanged is not called for this.
    for (const CTreeItem *row = m_selected; row != nullptr; row = row->m_parent) {
        if (row == removed) {
            m_selected = nullptr;
            return;
        }
    }
}

CSuperGridCtrl::CTreeItem *CSuperGridCtrl::CopyItem(const CTreeItem *source, CTreeItem *newParent)
{
    // The copy is complete before it is attached, so the listener hears of one insertion, and a
    // row can be copied beneath itself without the copy including itself.
    return Attach(newParent, CopyDetached(source));
}

std::unique_ptr<CSuperGridCtrl::CTreeItem> CSuperGridCtrl::CopyDetached(const CTreeItem *source)
{
    // The copy starts collapsed whatever the state of the source. Its text index is not copied but
    // built anew by AdoptChild, since the source's index points at the source's children.
    auto copy = std::make_unique<CTreeItem>(CopyItemData(*source->GetData()));
    copy->m_toolTips = source->m_toolTips;
    for (const std::unique_ptr<CTreeItem> &child : source->m_children) {
        copy->AdoptChild(CopyDetached(child.get()));
    }
    return copy;
}

int CSuperGridCtrl::GetRootIndex(const CTreeItem *row) const
{
    for (size_t i = 0; i < m_roots.size(); ++i) {
        if (m_roots[i].get() == row) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CSuperGridCtrl::GetSiblingIndex(const CTreeItem *row) const
{
    return row->m_parent == nullptr ? GetRootIndex(row) : row->m_parent->IndexOfChild(row);
}

void CSuperGridCtrl::Collapse(CTreeItem *row)
{
    // A row that is already collapsed returns before the hook is asked, so neither the hook nor
    // the listener hears of a change that did not happen.
    if (row->m_collapsed || !OnItemCollapsing(row)) {
        return;
    }
    row->m_collapsed = true;
    if (m_listener != nullptr) {
        m_listener->ExpansionChanged(row);
        m_listener->RowChanged(row);
    }
}

void CSuperGridCtrl::Expand(CTreeItem *row)
{
    if (!row->m_collapsed || !OnItemExpanding(row)) {
        return;
    }
    row->m_collapsed = false;
    if (m_listener != nullptr) {
        m_listener->ExpansionChanged(row);
        m_listener->RowChanged(row);
    }
}

void CSuperGridCtrl::ExpandAll(CTreeItem *row)
{
    if (row->m_children.empty()) {
        return;
    }
    // If the hook refuses, this row stays collapsed but the rows below it are still expanded.
    Expand(row);
    for (const std::unique_ptr<CTreeItem> &child : row->m_children) {
        ExpandAll(child.get());
    }
}

int CSuperGridCtrl::CountShownRows(const CTreeItem *row) const
{
    // The row counts itself even when an ancestor hides it. Expanded with two leaf children it
    // gives 3, collapsed it gives 1.
    int count = 1;
    if (!row->m_collapsed) {
        for (const std::unique_ptr<CTreeItem> &child : row->m_children) {
            count += CountShownRows(child.get());
        }
    }
    return count;
}

int CSuperGridCtrl::GetItemCount() const
{
    int count = 0;
    for (const std::unique_ptr<CTreeItem> &root : m_roots) {
        count += CountShownRows(root.get());
    }
    return count;
}

int CSuperGridCtrl::GetCurIndex(const CTreeItem *row) const
{
    // The path runs from the root down to the row. Each level adds the shown rows of the siblings
    // before it, plus one for the parent. With root A expanded over A1 and A2, followed by root B,
    // A2 gets 1 for A and 1 for A1, so 2, and B gets 3.
    std::vector<const CTreeItem *> path;
    for (const CTreeItem *step = row; step != nullptr; step = step->m_parent) {
        path.insert(path.begin(), step);
    }
    int index = 0;
    const std::vector<std::unique_ptr<CTreeItem>> *siblings = &m_roots;
    for (size_t level = 0; level < path.size(); ++level) {
        if (level > 0) {
            // One collapsed ancestor is enough to hide the row. The row's own flag plays no part.
            if (path[level - 1]->m_collapsed) {
                return -1;
            }
            ++index;
        }
        for (const std::unique_ptr<CTreeItem> &sibling : *siblings) {
            if (sibling.get() == path[level]) {
                break;
            }
            index += CountShownRows(sibling.get());
        }
        siblings = &path[level]->m_children;
    }
    return index;
}

CSuperGridCtrl::CTreeItem *CSuperGridCtrl::GetTreeItem(int listRow) const
{
    if (listRow < 0) {
        return nullptr;
    }
    // This is the reverse of GetCurIndex: whole subtrees are skipped until the one that holds the
    // list row is found. In a tree of A over A1 and A2, then B, list row 2 lies within the 3 rows
    // of A, becomes 1 among its children, skips A1 and ends at 0 on A2.
    const std::vector<std::unique_ptr<CTreeItem>> *siblings = &m_roots;
    for (size_t i = 0; i < siblings->size();) {
        CTreeItem *row = (*siblings)[i].get();
        int shown = CountShownRows(row);
        if (listRow >= shown) {
            listRow -= shown;
            ++i;
            continue;
        }
        if (listRow == 0) {
            return row;
        }
        // The parent itself takes up one list row. Only an expanded row with children can get
        // here, because a collapsed one counts 1 and was skipped or returned.
        --listRow;
        siblings = &row->m_children;
        i = 0;
    }
    return nullptr;
}

void CSuperGridCtrl::SelectNode(CTreeItem *row)
{
    // Collapsed ancestors are not opened, so the selected row may have no list row. The listener
    // is told even if the row was already selected.
    m_selected = row;
    if (m_listener != nullptr) {
        m_listener->SelectionChanged(row);
    }
}

void CSuperGridCtrl::EnsureVisible(CTreeItem *row)
{
    if (m_listener != nullptr) {
        m_listener->ScrollTo(row);
    }
}

void CSuperGridCtrl::SortChildrenByItemText(CTreeItem *parent)
{
    // The parent must not be null; root rows are ordered through ReorderRoots instead.
    SortChildrenBy(parent, [](const CItemInfo &data) { return data.GetItemText(); });
}

void CSuperGridCtrl::SetRedraw(bool on)
{
    // The flag is only kept and passed on. Row and column notifications still go out while redraw
    // is off.
    m_redraw = on;
    if (m_listener != nullptr) {
        m_listener->RedrawChanged(on);
    }
}

void CSuperGridCtrl::RefreshItem(CTreeItem *row)
{
    // The setters of CItemInfo do not reach the listener, so code that changes row data directly
    // calls this to have the row shown anew.
    if (m_listener != nullptr) {
        m_listener->RowChanged(row);
    }
}

GridPoint CSuperGridCtrl::ClientToScreen(GridPoint point) const
{
    return m_listener != nullptr ? m_listener->ClientToScreen(point) : point;
}

GridRect CSuperGridCtrl::GetCellRect(CTreeItem *row, int column) const
{
    return m_listener != nullptr ? m_listener->GetCellRect(row, column) : GridRect{};
}

int CSuperGridCtrl::GetClientWidth() const
{
    return m_listener != nullptr ? m_listener->GetClientWidth() : 0;
}

void CSuperGridCtrl::ScrollSideways(int pixels)
{
    if (m_listener != nullptr) {
        m_listener->ScrollSideways(pixels);
    }
}

int CSuperGridCtrl::MeasureTextWidth(const std::string &text) const
{
    return m_listener != nullptr ? m_listener->MeasureTextWidth(text) : 0;
}

int CSuperGridCtrl::TrackPopupMenu(const CGridMenu &menu, GridPoint screenPoint)
{
    // Without a view the result is 0, the same as a menu closed without a choice.
    return m_listener != nullptr ? m_listener->TrackPopupMenu(menu, screenPoint) : 0;
}

bool CSuperGridCtrl::ReorderRoots(const std::vector<int> &positions)
{
    // Each entry names the old position of the root that goes there: {2, 0, 1} puts the third root
    // first. Equal sizes, valid ranges and no repeats together prove that no root is left out; {0,
    // 0, 1} fails at its second 0. All of this is checked before the listener is called or a row
    // is moved.
    std::vector<bool> seen(m_roots.size(), false);
    if (positions.size() != m_roots.size()) {
        return false;
    }
    for (int position : positions) {
        if (position < 0 || position >= GetRootCount() || seen[static_cast<size_t>(position)]) {
            return false;
        }
        seen[static_cast<size_t>(position)] = true;
    }
    if (m_listener != nullptr) {
        m_listener->RootsAboutToBeReordered();
    }
    std::vector<std::unique_ptr<CTreeItem>> reordered;
    reordered.reserve(m_roots.size());
    for (int position : positions) {
        // The moves leave empty slots in m_roots until the new list replaces it. The rows stay at
        // their addresses, so m_selected and the pointers held by children remain valid.
        reordered.push_back(std::move(m_roots[static_cast<size_t>(position)]));
    }
    m_roots = std::move(reordered);
    if (m_listener != nullptr) {
        m_listener->RootsReordered();
    }
    return true;
}
