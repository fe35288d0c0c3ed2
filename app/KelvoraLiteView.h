#pragma once

#include "competition/MainGrid.h"

#include <QWidget>

// The main window's client area. It owns the main grid, the competition store, which covers it.
class CKelvoraLiteView : public QWidget
{
    Q_OBJECT

public:
    explicit CKelvoraLiteView(QWidget *parent = nullptr);

    CMainGrid &Grid() { return m_grid; }

private:
    CMainGrid m_grid;
};
