/*
 * Gives the main grid a borderless layout, to which CreateGridWindow later adds the grid's window.
 */
#include "app/KelvoraLiteView.h"

#include "competition/MainGridImages.h"
#include "kit/supergrid/SuperGridView.h"
#include "ui/competition/GridMenuImages.h"

#include <QVBoxLayout>

CKelvoraLiteView::CKelvoraLiteView(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

CSuperGridView *CKelvoraLiteView::CreateGridWindow()
{
    m_gridWindow = new CSuperGridView(m_grid, this);
    m_gridWindow->SetImages(MainGridImages());
    m_gridWindow->SetMenuImages(GridMenuImages());
    layout()->addWidget(m_gridWindow);
    // Comes after the window is built on m_grid and has its images and its place in the layout.
    m_grid.InitializeGrid();
    return m_gridWindow;
}
