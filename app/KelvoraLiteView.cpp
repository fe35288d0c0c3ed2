#include "app/KelvoraLiteView.h"

#include "competition/MainGridIds.h"
#include "competition/MainGridImages.h"
#include "kit/supergrid/SuperGridView.h"

#include <QVBoxLayout>

CKelvoraLiteView::CKelvoraLiteView(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void CKelvoraLiteView::CreateGridWindow()
{
    if (m_gridWindow != nullptr)
        return;
    m_grid.InitializeGrid();
    m_gridWindow = new CSuperGridView(m_grid, this);
    m_gridWindow->setObjectName(QString::number(MainGridControlId));
    m_gridWindow->SetImages(MainGridImages());
    layout()->addWidget(m_gridWindow);
}
