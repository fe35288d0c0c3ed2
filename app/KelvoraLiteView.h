#pragma once

#include <QWidget>

// The main window's client area; the main grid covers all of it.
class CKelvoraLiteView : public QWidget
{
    Q_OBJECT

public:
    explicit CKelvoraLiteView(QWidget *parent = nullptr);
};
