#pragma once

class CSuperGridCtrl;
class CSuperGridView;

// While a file fills the grid row by row, its window lets go of the rows instead of following
// every change; at the end of the pause it shows the grid as it then is.
class CGridWindowPause
{
public:
    // window: the grid's window, or null when it has none yet.
    CGridWindowPause(CSuperGridCtrl &grid, CSuperGridView *window);
    ~CGridWindowPause();
    CGridWindowPause(const CGridWindowPause &) = delete;
    CGridWindowPause &operator=(const CGridWindowPause &) = delete;

private:
    CSuperGridCtrl &m_grid;
    CSuperGridView *m_window;
};
