#pragma once

#include <QLineEdit>

class CInPlaceList;

// The edit part of a combo cell's editor: it hands the keys that end an edit
// to its list and ends the list's edit when it loses the focus.
class CComboEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CComboEdit(CInPlaceList &list);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    CInPlaceList &m_list;
};
