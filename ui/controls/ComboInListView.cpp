/*
 * Lets the user pick a candidate for one list cell. Losing the focus is what ends the edit: Enter,
 * Escape and closing the popup all hand the focus back, and focusOutEvent then calls EndChoice,
 * which reports to the grid and closes the combo.
 */
#include "ui/controls/ComboInListView.h"

#include "competition/MainGrid.h"
#include "platform/TextConversion.h"

#include <QKeyEvent>

CComboInListView::CComboInListView(CMainGrid &grid, int listRow, int column,
                                   const std::vector<std::string> &candidates, QWidget *parent)
    : QComboBox(parent), m_grid(grid), m_listRow(listRow), m_column(column), m_candidates(candidates)
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (parent)
        setFont(parent->font());
    for (const std::string &candidate : m_candidates)
        addItem(ToQString(candidate));
    // The first item added becomes current: left without a choice, the list would report it.
    setCurrentIndex(-1);
    show();
    setFocus();
}

void CComboInListView::GiveFocusBack()
{
    if (parentWidget())
        parentWidget()->setFocus();
    else
        clearFocus();
}

void CComboInListView::keyPressEvent(QKeyEvent *event)
{
    // Set before the focus moves, because EndChoice reads it during that move.
    if (event->key() == Qt::Key_Escape)
        m_cancelled = true;
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        GiveFocusBack();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void CComboInListView::hidePopup()
{
    QComboBox::hidePopup();
    GiveFocusBack();
}

void CComboInListView::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    // Opening the combo's own popup also takes the focus, and that must not end the choice.
    if (event->reason() != Qt::PopupFocusReason)
        EndChoice();
}

void CComboInListView::EndChoice()
{
    // Closing can take the focus again; the choice is reported once.
    if (m_ended)
        return;
    m_ended = true;
    const int chosen = currentIndex();
    CMainGrid::EndEditRecord record;
    record.row = m_listRow;
    record.column = m_column;
    if (!m_cancelled)
        record.text = ToCp1252(currentText());
    if (chosen != -1)
        m_grid.OnPersonChosen(record, chosen);
    // Queued because closing deletes the combo, which is still handling its event.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}
