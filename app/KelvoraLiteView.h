#pragma once

#include "competition/MainGrid.h"

#include <QWidget>

class CSuperGridView;

// The main window's client area. It owns the main grid, the competition store, whose window
// covers the whole area.
class CKelvoraLiteView : public QWidget
{
    Q_OBJECT

public:
    explicit CKelvoraLiteView(QWidget *parent = nullptr);

    CMainGrid &Grid() { return m_grid; }
    // The grid's window, null until CreateGridWindow.
    CSuperGridView *GridWindow() const { return m_gridWindow; }
    // Creates the grid's window and initialises the grid.
    CSuperGridView *CreateGridWindow();

private:
    CMainGrid m_grid;
    CSuperGridView *m_gridWindow = nullptr;
};
