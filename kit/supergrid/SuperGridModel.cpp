/*
 * Answers Qt's item model calls straight from the grid's row tree and keeps no copy of the rows.
 * Each index carries its CTreeItem as internal pointer: RowAt turns an index into a row, IndexOf a
 * row into an index, and the cell lookups build on that pair. Edits go the other way, as setData
 * hands the text to the grid's EndEdit. Insertions, removals and reorderings need calls at fixed
 * points around the grid's own change. Where Qt's signals are bypassed, persistent indexes are
 * rewritten by hand, so that none is left pointing to a row that is gone.
 */
#include "kit/supergrid/SuperGridModel.h"

#include "platform/TextConversion.h"

#include <QBrush>
#include <QColor>

namespace {

Qt::Alignment ToQtAlignment(CSuperGridCtrl::Alignment alignment)
{
    switch (alignment) {
    case CSuperGridCtrl::Alignment::Centre:
        return Qt::AlignCenter;
    case CSuperGridCtrl::Alignment::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    // Left shares the final return, which also serves a value outside the enumerators.
    case CSuperGridCtrl::Alignment::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

QColor CSuperGridModel::ToQColor(CellColour colour)
{
    // Red is in the lowest byte, then green, then blue: 0xFF8000 gives red 0, green 128, blue 255.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

CSuperGridModel::CSuperGridModel(CSuperGridCtrl &grid, QObject *parent)
    : QAbstractItemModel(parent), m_grid(&grid)
{
}

// Null stands for the invisible root as well as for no row. The pointer holds only while the row
// lives, so persistent indexes must be dropped before their rows are deleted.
CSuperGridCtrl::CTreeItem *CSuperGridModel::RowAt(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<CSuperGridCtrl::CTreeItem *>(index.internalPointer()) : nullptr;
}

QModelIndex CSuperGridModel::index(int row, int column, const QModelIndex &parent) const
{
    if (m_grid == nullptr || row < 0 || column < 0 || column >= columnCount() || row >= rowCount(parent)) {
        return QModelIndex();
    }
    CSuperGridCtrl::CTreeItem *parentRow = RowAt(parent);
    return createIndex(row, column,
                       parentRow != nullptr ? parentRow->GetChild(row) : m_grid->GetRootItem(row));
}

QModelIndex CSuperGridModel::parent(const QModelIndex &child) const
{
    CSuperGridCtrl::CTreeItem *row = RowAt(child);
    if (row == nullptr || row->GetParent() == nullptr) {
        return QModelIndex();
    }
    // The parent index is in column 0, the only column under which rowCount reports children.
    return IndexOf(row->GetParent());
}

QModelIndex CSuperGridModel::IndexOf(const CSuperGridCtrl::CTreeItem *row, int column) const
{
    if (m_grid == nullptr || row == nullptr) {
        return QModelIndex();
    }
    // The position is asked from the grid at each call, so after a sort the same row gives an
    // index with its new number.
    return createIndex(m_grid->GetSiblingIndex(row), column, const_cast<CSuperGridCtrl::CTreeItem *>(row));
}

int CSuperGridModel::rowCount(const QModelIndex &parent) const
{
    // An invalid parent has column -1 and passes on to the root count; cells right of the first
    // column have no children.
    if (m_grid == nullptr || parent.column() > 0) {
        return 0;
    }
    CSuperGridCtrl::CTreeItem *row = RowAt(parent);
    return row != nullptr ? row->GetChildCount() : m_grid->GetRootCount();
}

int CSuperGridModel::columnCount(const QModelIndex &) const
{
    return m_grid != nullptr ? m_grid->GetColumnCount() : 0;
}

QString CSuperGridModel::CellText(const CSuperGridCtrl::CTreeItem *row, int column) const
{
    const CItemInfo *data = row->GetData();
    // Sub items count from 0 beside the item text: column 3 shows sub item 2.
    return ToQString(column == 0 ? data->GetItemText() : data->GetSubItemText(column - 1));
}

QVariant CSuperGridModel::data(const QModelIndex &index, int role) const
{
    const CSuperGridCtrl::CTreeItem *row = RowAt(index);
    if (row == nullptr || m_grid == nullptr) {
        return QVariant();
    }
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return CellText(row, column);
    case Qt::DecorationRole: {
        // Only the first column shows an image. With 5 images, image number 5 or -1 gives no icon.
        const int image = column == 0 ? m_grid->GetRowImage(row) : -1;
        return image >= 0 && image < m_images.size() ? QVariant(m_images[image]) : QVariant();
    }
    case Qt::BackgroundRole: {
        const std::optional<CellColour> colour =
            column > 0 ? row->GetData()->GetBkColour(column - 1) : std::nullopt;
        return colour ? QVariant(QBrush(ToQColor(*colour))) : QVariant();
    }
    case Qt::ToolTipRole: {
        const std::string tip = m_grid->ToolTipsEnabled() ? row->GetToolTip(column) : std::string();
        return tip.empty() ? QVariant() : QVariant(ToQString(tip));
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(ToQtAlignment(m_grid->GetColumn(column).alignment));
    default:
        return QVariant();
    }
}

QVariant CSuperGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (m_grid == nullptr || orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return QVariant();
    }
    if (role == Qt::DisplayRole) {
        return ToQString(m_grid->GetColumn(section).text);
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(ToQtAlignment(m_grid->GetColumn(section).alignment));
    }
    return QVariant();
}

// Every valid cell counts as editable because QAbstractItemView::edit() refuses others; which
// cells open is decided by whoever calls for the editor.
Qt::ItemFlags CSuperGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool CSuperGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    CSuperGridCtrl::CTreeItem *row = RowAt(index);
    if (row == nullptr || m_grid == nullptr || role != Qt::EditRole) {
        return false;
    }
    // The model stores nothing and sends no dataChanged here; that signal comes from RowChanged.
    m_grid->EndEdit({m_grid->GetCurIndex(row), index.column(), ToCp1252(value.toString())});
    return true;
}

// Call before the grid adds the rows and EndInsert after. Both ends are included, so 2 and 4
// announce three rows; a null parent means top-level rows.
void CSuperGridModel::BeginInsert(CSuperGridCtrl::CTreeItem *parent, int first, int last)
{
    beginInsertRows(IndexOf(parent), first, last);
}

void CSuperGridModel::BeginRemove(CSuperGridCtrl::CTreeItem *parent, int first, int last)
{
    beginRemoveRows(IndexOf(parent), first, last);
}

void CSuperGridModel::ChildrenSorted(const CSuperGridCtrl::CTreeItem *parent)
{
    QModelIndexList before;
    QModelIndexList after;
    // Must run after the sort: each old index still names its row by pointer, and IndexOf reads
    // the new place. A child moved from 0 to 3 gets row 3 with the same pointer.
    for (const QModelIndex &index : persistentIndexList()) {
        const CSuperGridCtrl::CTreeItem *row = RowAt(index);
        if (IsBelow(row, parent)) {
            before.append(index);
            after.append(IndexOf(row, index.column()));
        }
    }
    changePersistentIndexList(before, after);
}

void CSuperGridModel::RootsReordered()
{
    QModelIndexList before;
    QModelIndexList after;
    for (const QModelIndex &index : persistentIndexList()) {
        const CSuperGridCtrl::CTreeItem *row = RowAt(index);
        // Only top-level rows change their number; rows below them keep their place within their
        // parent.
        if (row != nullptr && row->GetParent() == nullptr) {
            before.append(index);
            after.append(IndexOf(row, index.column()));
        }
    }
    changePersistentIndexList(before, after);
    // Sent after the persistent indexes are updated, because views rebuild their layout from them
    // on this signal.
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CSuperGridModel::ForgetRows(const CSuperGridCtrl::CTreeItem *parent, int first, int last)
{
    QModelIndexList before;
    QModelIndexList after;
    const int removed = last - first + 1;
    // Runs while the rows are still in the grid, as the positions below are read from it.
    for (const QModelIndex &index : persistentIndexList()) {
        const CSuperGridCtrl::CTreeItem *row = RowAt(index);
        if (row == nullptr || !IsBelow(row, parent)) {
            continue;
        }
        const CSuperGridCtrl::CTreeItem *child = row;
        // Climbs to the direct child of the parent that holds this row. IsBelow has made sure that
        // the parent is met before the top.
        while (child->GetParent() != parent) {
            child = child->GetParent();
        }
        const int position = parent->IndexOfChild(child);
        if (position >= first && position <= last) {
            // Covers a removed row and everything beneath it, as the position is that of the
            // direct child.
            before.append(index);
            after.append(QModelIndex());
        } else if (child == row && position > last) {
            before.append(index);
            // Built by hand since IndexOf would still give the old position. With rows 2 to 4
            // going, removed is 3 and the child at 6 moves to 3; deeper rows keep their number.
            after.append(createIndex(position - removed, index.column(), index.internalPointer()));
        }
    }
    changePersistentIndexList(before, after);
}

bool CSuperGridModel::IsBelow(const CSuperGridCtrl::CTreeItem *row, const CSuperGridCtrl::CTreeItem *ancestor)
{
    // Starts at the parent, so a row is not below itself, and a null ancestor is never matched.
    for (const CSuperGridCtrl::CTreeItem *step = row->GetParent(); step != nullptr;
         step = step->GetParent()) {
        if (step == ancestor) {
            return true;
        }
    }
    return false;
}

void CSuperGridModel::RowChanged(const CSuperGridCtrl::CTreeItem *row)
{
    // Without columns the last index would get column -1.
    if (m_grid == nullptr || columnCount() == 0) {
        return;
    }
    emit dataChanged(IndexOf(row, 0), IndexOf(row, columnCount() - 1));
}

void CSuperGridModel::DetachGrid()
{
    beginResetModel();
    // Cleared inside the reset, so views drop their indexes and then find no rows or columns.
    m_grid = nullptr;
    endResetModel();
}
