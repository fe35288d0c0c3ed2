/*
 * Edits a cell through a line edit that enforces the limits while typing; text set by code is not
 * checked here.
 */
#include "ui/register/TextLimitCell.h"

#include "platform/TextConversion.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

QWidget *CTextLimitCell::CreateEditor(CGridCtrl &, int, int, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setMaxLength(m_maxLength);
    // The pattern also matches an empty text, so a number can be cleared.
    if (m_digitsOnly)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    return edit;
}

std::string CTextLimitCell::TextFromEditor(QWidget *editor) const
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    return edit ? ToCp1252(edit->text()) : GetText();
}
