/*
 * Reads and writes the text of a widget by trying Qt classes in turn and using the text property
 * of the first match; a widget of no listed class falls back to its window title. Text is
 * converted between the callers' std::string and QString at this boundary, so callers need not
 * know the widget's class.
 */
#include "kit/ControlText.h"

#include "platform/TextConversion.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

void SetControlText(QWidget *control, const std::string &text)
{
    const QString value = ToQString(text);
    // qobject_cast gives null for a null pointer, so a null control passes every branch and
    // nothing is set.
    if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(value);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(value);
    else if (auto *group = qobject_cast<QGroupBox *>(control))
        group->setTitle(value);
    else if (auto *line = qobject_cast<QLineEdit *>(control))
        line->setText(value);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        plain->setPlainText(value);
    else if (auto *rich = qobject_cast<QTextEdit *>(control))
        rich->setPlainText(value);
    else if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->isEditable())
        combo->setEditText(value);
    else if (control)
        control->setWindowTitle(value);
}

std::string GetControlText(const QWidget *control)
{
    // Stays empty for a null control, which therefore reads the same as a control without text.
    QString value;
    if (auto *label = qobject_cast<const QLabel *>(control))
        value = label->text();
    else if (auto *button = qobject_cast<const QAbstractButton *>(control))
        value = button->text();
    else if (auto *group = qobject_cast<const QGroupBox *>(control))
        value = group->title();
    else if (auto *line = qobject_cast<const QLineEdit *>(control))
        value = line->text();
    else if (auto *plain = qobject_cast<const QPlainTextEdit *>(control))
        value = plain->toPlainText();
    else if (auto *rich = qobject_cast<const QTextEdit *>(control))
        value = rich->toPlainText();
    else if (auto *combo = qobject_cast<const QComboBox *>(control))
        value = combo->currentText();
    else if (control)
        value = control->windowTitle();
    return ToCp1252(value);
}
