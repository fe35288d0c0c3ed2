/*
 * Detaches listener and model on construction, and on destruction attaches them again before one
 * refresh of columns and selection.
 */
#include "app/GridWindowPause.h"

#include "kit/supergrid/SuperGridView.h"

CGridWindowPause::CGridWindowPause(CSuperGridCtrl &grid, CSuperGridView *window)
    : m_grid(grid), m_window(window)
{
    if (m_window == nullptr)
        return;
    m_grid.SetListener(nullptr);
    m_window->setModel(nullptr);
}

CGridWindowPause::~CGridWindowPause()
{
    if (m_window == nullptr)
        return;
    // Model() still yields the window's own model while none is set.
    m_window->setModel(m_window->Model());
    m_grid.SetListener(m_window);
    m_window->ColumnsChanged();
    m_window->SelectionChanged(m_grid.GetSelectedItem());
}
