/*
 * Runs one edit of a combo cell, from construction to the commit through the grid. The constructor
 * fills the list, picks the starting option and marks the cell as being edited; the destructor
 * takes that mark away. A choice, an ending key or a loss of focus leads to EndEdit, where m_ended
 * lets only the first call through. GetEditorText then supplies the result, which is the starting
 * text after a cancel.
 */
#include "kit/gridctrl/InPlaceList.h"

#include "kit/gridctrl/ComboEdit.h"
#include "kit/gridctrl/GridCellCombo.h"
#include "kit/gridctrl/GridCtrl.h"
#include "platform/TextConversion.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QStyle>

#include <algorithm>

namespace {

bool IsPageOrArrowKey(int key)
{
    return key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Up || key == Qt::Key_Down ||
           key == Qt::Key_Left || key == Qt::Key_Right;
}

bool IsReleaseEndKey(int key)
{
    return key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

} // namespace

CInPlaceList::CInPlaceList(CGridCtrl &grid, CGridCellCombo &cell, int row, int column, QWidget *parent)
    : QComboBox(parent), m_grid(grid), m_row(row), m_column(column), m_initialText(cell.GetText())
{
    setFont(grid.font());
    setMaxVisibleItems(kVisibleLines);
    setInsertPolicy(QComboBox::NoInsert);
    setFocusPolicy(Qt::StrongFocus);
    if (cell.AllowsTyping()) {
        m_edit = new CComboEdit(*this);
        setLineEdit(m_edit);
    }
    AddOptions(cell);
    SelectStartingOption();
    cell.SetEditing(true);
    connect(this, &QComboBox::activated, this, &CInPlaceList::OnChoice);
    TreatStartingKey(grid.GetEditStartKey());
    // Queued so that the list opens from the event loop, after construction is complete and the
    // view has had a chance to place the editor.
    QMetaObject::invokeMethod(this, &CInPlaceList::showPopup, Qt::QueuedConnection);
}

CInPlaceList::~CInPlaceList()
{
    if (CGridCellCombo *cell = Cell())
        cell->SetEditing(false);
}

// Looks the cell up anew on each call, as it may have been replaced or removed during the edit;
// callers must handle null.
CGridCellCombo *CInPlaceList::Cell() const
{
    return dynamic_cast<CGridCellCombo *>(m_grid.GetCell(m_row, m_column));
}

void CInPlaceList::AddOptions(const CGridCellCombo &cell)
{
    for (const std::string &option : cell.GetOptions())
        addItem(ToQString(option));
}

void CInPlaceList::SelectStartingOption()
{
    // A prefix is enough: "Re" selects an option "Red". With no match the index is -1, and only an
    // editor with an edit part can show the text.
    const int match = findText(ToQString(m_initialText), Qt::MatchStartsWith);
    setCurrentIndex(match);
    if (match < 0 && m_edit)
        setEditText(ToQString(m_initialText));
}

void CInPlaceList::TreatStartingKey(int key)
{
    if (!m_edit)
        return;
    // An edit begun by a click, a call, Enter or Backspace selects the whole text, so typing
    // replaces it; other keys put the cursor at the start.
    if (key == 0 || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Backspace)
        m_edit->selectAll();
    else
        m_edit->setCursorPosition(0);
}

int CInPlaceList::DropDownWidth() const
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (int index = 0; index < count(); ++index)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(index)));
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // With a widest option of 90, a scroll bar of 16 and a "0" of 8 pixels the width is 114;
    // anything above 200 is cut to 200.
    return std::min(widest + scrollBar + metrics.horizontalAdvance(QStringLiteral("0")), kMaxDropDownWidth);
}

void CInPlaceList::showPopup()
{
    // The queued call from the constructor can arrive after the edit has ended.
    if (m_ended)
        return;
    view()->setMinimumWidth(DropDownWidth());
    QComboBox::showPopup();
}

std::string CInPlaceList::GetEditorText() const
{
    if (!m_cancelled && (m_edit || currentIndex() >= 0))
        return ToCp1252(currentText());
    return m_initialText;
}

void CInPlaceList::OnChoice(int index)
{
    if (m_ended)
        return;
    m_grid.Notify(GVN_COMBOSELCHANGING, m_row, m_column);
    // The choice is stored between the two notifications, so the second finds it in the cell.
    if (CGridCellCombo *cell = Cell())
        cell->SetSelectedIndex(index);
    m_grid.Notify(GVN_COMBOSELCHANGED, m_row, m_column);
    EndEdit();
}

void CInPlaceList::EndEdit()
{

    if (m_ended)
        return;
    // Set before hiding the list and closing the editor, as both can move the focus and lead back
    // here.
    m_ended = true;
    if (view()->isVisible())
        hidePopup();
    m_grid.EndCellEdit(this);
}

void CInPlaceList::CancelEdit()
{
    // Must precede EndEdit, so that GetEditorText already gives the starting text during the
    // commit.
    m_cancelled = true;
    if (m_edit)
        setEditText(ToQString(m_initialText));
    EndEdit();
}

bool CInPlaceList::EndsOnKey(const QKeyEvent &event)
{
    if (!IsPageOrArrowKey(event.key()) || !(event.modifiers() & Qt::ControlModifier))
        return false;
    // Recorded before the focus moves, because losing the focus can itself end the edit of a plain
    // list; the EndEdit below then does nothing.
    m_endKey = event.key();
    m_grid.setFocus();
    EndEdit();
    return true;
}

bool CInPlaceList::EndOnRelease(const QKeyEvent &event)
{
    if (!IsReleaseEndKey(event.key()))
        return false;
    m_endKey = event.key();
    if (event.key() == Qt::Key_Escape)
        CancelEdit();
    else
        EndEdit();
    return true;
}

bool CInPlaceList::IsTabPress(const QEvent &event)
{
    return event.type() == QEvent::KeyPress && static_cast<const QKeyEvent &>(event).key() == Qt::Key_Tab;
}

bool CInPlaceList::event(QEvent *event)
{
    // Caught here because QWidget's event handling turns a Tab press into a focus change before
    // keyPressEvent could see it.
    if (IsTabPress(*event))
        return true;
    return QComboBox::event(event);
}

void CInPlaceList::keyPressEvent(QKeyEvent *event)
{
    if (EndsOnKey(*event))
        return;
    // The press is swallowed so the combo box does not act on it; the release ends the edit.
    if (IsReleaseEndKey(event->key())) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void CInPlaceList::keyReleaseEvent(QKeyEvent *event)
{
    if (!EndOnRelease(*event))
        QComboBox::keyReleaseEvent(event);
}

bool CInPlaceList::LosesFocusToAnotherWindow(const QFocusEvent &event) const
{
    return event.reason() != Qt::PopupFocusReason && !view()->isVisible();
}

void CInPlaceList::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    // Applies to a plain list only; opening the drop-down also takes the focus and must not end
    // the edit.
    if (!m_edit && LosesFocusToAnotherWindow(*event))
        EndEdit();
}
