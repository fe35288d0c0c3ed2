/*
 * Answers the view's questions straight from the grid and holds no cell data itself. Model rows
 * start below the fixed row, so each lookup adds the fixed row count. The grid changes its own
 * storage and calls the begin and end methods around that change, since the view relies on the two
 * being paired.
 */
#include "kit/gridctrl/GridTableModel.h"

#include "kit/gridctrl/GridCellCheck.h"
#include "kit/gridctrl/GridCtrl.h"
#include "platform/TextConversion.h"

#include <QColor>

namespace {

QColor FromColourRef(uint32_t colour)
{
    // The lowest byte is red, then green, then blue: 0x336699 gives red 0x99, green 0x66 and blue
    // 0x33.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

} // namespace

GridTableModel::GridTableModel(CGridCtrl &grid) : QAbstractTableModel(&grid), m_grid(grid) {}

int GridTableModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children in a table, so a valid parent has no rows.
    return parent.isValid() ? 0 : m_grid.GetRowCount() - m_grid.GetFixedRowCount();
}

int GridTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid.GetColumnCount();
}

QVariant GridTableModel::data(const QModelIndex &index, int role) const
{
    const CGridCell *cell = m_grid.GetCell(index.row() + m_grid.GetFixedRowCount(), index.column());
    // An invalid index has column -1, for which GetCell returns null.
    if (!cell)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return ToQString(cell->GetText());
    case Qt::BackgroundRole:
        // An empty value lets the view use its normal background.
        if (cell->GetBkColour() == CGridCell::kDefaultColour)
            return {};
        return FromColourRef(cell->GetBkColour());
    case Qt::CheckStateRole:
        // A value for this role would make the view treat an ordinary cell as having a check box.
        if (!cell->IsCheckCell())
            return {};
        return static_cast<const CGridCellCheck *>(cell)->GetCheck() ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Without a fixed row, row 0 holds data, so the base class supplies its default section
    // labels.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || m_grid.GetFixedRowCount() == 0)
        return QAbstractTableModel::headerData(section, orientation, role);
    return ToQString(m_grid.GetItemText(0, section));
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex &index) const
{
    const int row = index.row() + m_grid.GetFixedRowCount();
    const CGridCell *cell = m_grid.GetCell(row, index.column());
    if (!cell)
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Check cells take no text editor; a click toggles them in the grid instead.
    if (m_grid.IsEditable() && !cell->IsReadOnly() && !cell->IsCheckCell())
        result |= Qt::ItemIsEditable;
    return result;
}

// Qt requires the begin call before the data changes and the end call after it; the view then
// drops its selection and current cell.
void GridTableModel::Reset(bool begin)
{
    if (begin)
        beginResetModel();
    else
        endResetModel();
}

void GridTableModel::InsertRows(int first, int last, bool begin)
{
    if (begin)
        beginInsertRows(QModelIndex(), first, last);
    else
        endInsertRows();
}

void GridTableModel::RemoveRows(int first, int last, bool begin)
{
    if (begin)
        beginRemoveRows(QModelIndex(), first, last);
    else
        endRemoveRows();
}

void GridTableModel::CellChanged(const QModelIndex &index)
{
    emit dataChanged(index, index);
}

void GridTableModel::HeaderChanged(int column)
{
    emit headerDataChanged(Qt::Horizontal, column, column);
}
