#pragma once

#include "kit/gridctrl/GridCell.h"

#include <memory>
#include <vector>

// The cells of one grid row: one block of plain cells, one per column, and the cells of other
// types that stand in for some of them, so that a row of plain cells is a single allocation.
class CGridRowCells
{
public:
    explicit CGridRowCells(int columns);

    // The cell of the column: the one that took its place, else the plain one.
    CGridCell *At(int column) const;
    // The cell takes the column's place; the plain cell under it is emptied.
    void Replace(int column, std::unique_ptr<CGridCell> cell);
    // Keeps the cells of the first columns; new columns get plain cells.
    void Resize(int columns);

private:
    int m_columns;
    std::unique_ptr<CGridCell[]> m_plain;
    // Empty until a cell of the row changes its type, then one slot per column.
    std::vector<std::unique_ptr<CGridCell>> m_replaced;
};
