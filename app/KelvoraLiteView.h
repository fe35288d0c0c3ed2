#pragma once

#include "competition/MainGrid.h"

#include <QWidget>

class CSuperGridView;

// The main window's client area. It owns the main grid, the competition store, which covers it.
class CKelvoraLiteView : public QWidget
{
    Q_OBJECT

public:
    explicit CKelvoraLiteView(QWidget *parent = nullptr);

    CMainGrid &Grid() { return m_grid; }
    CSuperGridView *GridWindow() const { return m_gridWindow; }
    // Creates the grid's window once and initialises the grid.
    void CreateGridWindow();

private:
    CMainGrid m_grid;
    CSuperGridView *m_gridWindow = nullptr;
};
