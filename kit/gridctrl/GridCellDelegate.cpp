#include "kit/gridctrl/GridCellDelegate.h"

#include "kit/gridctrl/GridCtrl.h"

GridCellDelegate::GridCellDelegate(CGridCtrl &grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

QWidget *GridCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &index) const
{
    const int row = index.row() + m_grid.GetFixedRowCount();
    CGridCell *cell = m_grid.GetCell(row, index.column());
    return cell ? cell->CreateEditor(m_grid, row, index.column(), parent) : nullptr;
}

void GridCellDelegate::setEditorData(QWidget *, const QModelIndex &) const
{
    // The cell's editor starts from the cell's text when it is created.
}

void GridCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    const int row = index.row() + m_grid.GetFixedRowCount();
    if (const CGridCell *cell = m_grid.GetCell(row, index.column()))
        m_grid.OnEndEditCell(row, index.column(), cell->TextFromEditor(editor));
}
