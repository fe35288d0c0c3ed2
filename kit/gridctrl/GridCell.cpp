/*
 * Supplies the plain cell's behaviour: copying the common fields and editing the text in a line
 * edit.
 */
#include "kit/gridctrl/GridCell.h"

#include "platform/TextConversion.h"

#include <QLineEdit>

void CGridCell::CopyFrom(const CGridCell &other)
{
    // State added by derived types, such as a check mark or options, is not carried over.
    m_text = other.m_text;
    m_bkColour = other.m_bkColour;
    m_readOnly = other.m_readOnly;
    m_data = other.m_data;
}

QWidget *CGridCell::CreateEditor(CGridCtrl &, int, int, QWidget *parent)
{
    auto *editor = new QLineEdit(parent);
    editor->setText(ToQString(m_text));
    return editor;
}

std::string CGridCell::TextFromEditor(QWidget *editor) const
{
    auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    // An editor of another type yields the cell's present text.
    return lineEdit ? ToCp1252(lineEdit->text()) : m_text;
}
