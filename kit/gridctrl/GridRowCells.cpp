/*
 * Looks a column up among the replaced cells first and falls back to the plain block. Both stores
 * are indexed by column and resized together, so they always cover the same columns; callers must
 * pass a column within range.
 */
#include "kit/gridctrl/GridRowCells.h"

#include <algorithm>

CGridRowCells::CGridRowCells(int columns)
    : m_columns(columns)
    , m_plain(std::make_unique<CGridCell[]>(static_cast<size_t>(columns)))
{
}

CGridCell *CGridRowCells::At(int column) const
{
    if (!m_replaced.empty() && m_replaced[column])
        return m_replaced[column].get();
    return &m_plain[column];
}

void CGridRowCells::Replace(int column, std::unique_ptr<CGridCell> cell)
{
    if (m_replaced.empty())
        m_replaced.resize(static_cast<size_t>(m_columns));
    m_replaced[column] = std::move(cell);
    m_plain[column] = CGridCell();
}

void CGridRowCells::Resize(int columns)
{
    auto plain = std::make_unique<CGridCell[]>(static_cast<size_t>(columns));
    // Going from 5 columns to 3 copies three cells; going from 3 to 5 also copies three and leaves
    // two default cells.
    std::copy_n(m_plain.get(), std::min(columns, m_columns), plain.get());
    m_plain = std::move(plain);
    // An empty vector stays empty, which At reads as no cell replaced.
    if (!m_replaced.empty())
        m_replaced.resize(static_cast<size_t>(columns));
    m_columns = columns;
}
