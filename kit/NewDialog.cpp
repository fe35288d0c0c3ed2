/*
 * Runs dialogs whose controls are addressed by numeric id, with texts converted between cp1252 and
 * Qt strings. DoModal clears the initialised flag and enters exec, whose show request reaches
 * setVisible and there runs OnInitDialog before the window appears. Closing goes from a button
 * through accept or reject to OnOK or OnCancel, and their defaults call EndDialog, which ends the
 * modal loop with the result.
 */
#include "kit/NewDialog.h"

#include "kit/ControlText.h"
#include "kit/LanguageTexts.h"
#include "platform/Prompts.h"
#include "platform/TextConversion.h"

#include <QAbstractButton>
#include <QPushButton>

CNewDialog::CNewDialog(int dialogId, QWidget *parent) : QDialog(parent), m_dialogId(dialogId) {}

void CNewDialog::RegisterControl(int id, QWidget *control)
{
    m_controls.Register(id, control);
    auto *button = qobject_cast<QAbstractButton *>(control);
    if (button && id == IDOK)
        connect(button, &QAbstractButton::clicked, this, &CNewDialog::accept);
    if (button && id == IDCANCEL)
        connect(button, &QAbstractButton::clicked, this, &CNewDialog::reject);
    // The default button is the one that Enter presses.
    if (auto *pushButton = qobject_cast<QPushButton *>(control); pushButton && id == IDOK)
        pushButton->setDefault(true);
}

QWidget *CNewDialog::GetDlgItem(int id) const
{
    return m_controls.Find(id);
}

void CNewDialog::SetWindowText(const std::string &text)
{
    setWindowTitle(ToQString(text));
}

std::string CNewDialog::GetWindowText() const
{
    return ToCp1252(windowTitle());
}

void CNewDialog::SetDlgItemText(int id, const std::string &text)
{
    SetControlText(GetDlgItem(id), text);
}

std::string CNewDialog::GetDlgItemText(int id) const
{
    return GetControlText(GetDlgItem(id));
}

void CNewDialog::CheckDlgButton(int id, bool checked)
{
    if (auto *button = Control<QAbstractButton>(id))
        button->setChecked(checked);
}

// Clearing another box fires its own toggled signal with false, which returns at once, so the
// handlers do not chase each other. With ids 1, 2 and 3, ticking 2 clears 1 and 3, and unticking 2
// changes nothing else.
void CNewDialog::MakeChecksExclusive(const std::vector<int> &ids)
{
    for (int id : ids)
        if (auto *box = Control<QAbstractButton>(id))
            connect(box, &QAbstractButton::toggled, this, [this, id, ids](bool checked) {
                if (!checked)
                    return;
                for (int other : ids)
                    if (other != id)
                        CheckDlgButton(other, false);
            });
}

bool CNewDialog::IsDlgButtonChecked(int id) const
{
    const auto *button = Control<QAbstractButton>(id);
    // An id whose control is not a button reads as unchecked.
    return button && button->isChecked();
}

void CNewDialog::SetCaptionFromText(int textId)
{
    SetWindowText(LanguageTexts::Text(textId));
}

void CNewDialog::SetDlgItemTextFromText(int id, int textId)
{
    SetDlgItemText(id, LanguageTexts::Text(textId));
}

void CNewDialog::SetDlgItemTextsFromTexts(std::initializer_list<ControlTextId> texts)
{
    for (const ControlTextId &text : texts)
        SetDlgItemTextFromText(text.id, text.textId);
}

// Every modal run opens the dialog anew, so a dialog kept between runs initialises at each one.
int CNewDialog::DoModal()
{
    m_initialised = false;
    return exec();
}

void CNewDialog::EndDialog(int result)
{
    done(result);
}

// QDialog's own accept is not called: an OnOK override that does not reach EndDialog keeps the
// dialog open, for example after a failed input check.
void CNewDialog::accept()
{
    OnOK();
}

// Escape also arrives here, so it takes the same path as the Cancel button.
void CNewDialog::reject()
{
    OnCancel();
}

void CNewDialog::OnOK()
{
    EndDialog(IDOK);
}

void CNewDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CNewDialog::setVisible(bool visible)
{
    if (visible && !m_initialised) {
        // The flag is set before the call so that a show request made inside OnInitDialog does not
        // start it again. Hiding and showing the dialog within one run does not initialise it a
        // second time either.
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::setVisible(visible);
}

void CNewDialog::OnWindowMessage(WindowMessage &) {}

void CNewDialog::customEvent(QEvent *event)
{
    if (WindowMessage *message = WindowMessage::From(event))
        OnWindowMessage(*message);
    else
        QDialog::customEvent(event);
}
