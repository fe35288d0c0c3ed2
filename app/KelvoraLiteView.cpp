#include "app/KelvoraLiteView.h"

#include <QVBoxLayout>

CKelvoraLiteView::CKelvoraLiteView(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}
