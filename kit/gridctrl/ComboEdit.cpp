/*
 * Filters the keys and focus changes of a combo cell's line edit, offering them to the owning list
 * before normal editing.
 */
#include "kit/gridctrl/ComboEdit.h"

#include "kit/gridctrl/InPlaceList.h"

#include <QKeyEvent>

CComboEdit::CComboEdit(CInPlaceList &list) : QLineEdit(&list), m_list(list)
{
    setObjectName(QString::number(CInPlaceList::kEditId));
}

bool CComboEdit::event(QEvent *event)
{
    // Tab is caught here because QWidget::event would otherwise use it to move the focus.
    if (CInPlaceList::IsTabPress(*event))
        return true;
    return QLineEdit::event(event);
}

void CComboEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & Qt::AltModifier) {
        // Accepting the event stops it from travelling on to the parent widget.
        event->accept();
        return;
    }
    if (m_list.EndsOnKey(*event))
        return;
    QLineEdit::keyPressEvent(event);
}

void CComboEdit::keyReleaseEvent(QKeyEvent *event)
{
    if (!m_list.EndOnRelease(*event))
        QLineEdit::keyReleaseEvent(event);
}

void CComboEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (m_list.LosesFocusToAnotherWindow(*event))
        m_list.EndEdit();
}
