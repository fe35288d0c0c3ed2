/*
 * Asks for one time of day, with startTime as both preset and result. OnInitDialog parses it into
 * the edit, and OnOK reads the field back before the base class ends the dialog. An empty preset
 * leaves the edit as it was created.
 */
#include "ui/competition/SetMassStartTimeDlg.h"

#include "platform/Prompts.h"
#include "texts/TextFields.h"
#include "ui/controls/DateTimeEdit.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kCaptionText = 63444;
constexpr int kLabelId = 1027;
constexpr int kLabelText = 63150;
constexpr int kCancelText = 63130;

int NumberAt(const std::string &text, size_t position, size_t length)
{
    // substr throws for a position past the end, so a short preset gives 0 here instead.
    return position < text.size() ? TextToInt(text.substr(position, length)) : 0;
}

} // namespace

CSetMassStartTimeDlg::CSetMassStartTimeDlg(QWidget *parent)
    : CNewDialog(kDialogId, parent), m_edit(AddControl<CDateTimeEdit>(kStartTimeId))
{
    auto *layout = new QGridLayout(this);
    layout->addWidget(AddControl<QLabel>(kLabelId), 0, 0);
    layout->addWidget(m_edit, 0, 1);
    auto *ok = AddControl<QPushButton>(IDOK);
    ok->setText(QStringLiteral("OK"));
    ok->setDefault(true);
    layout->addWidget(ok, 1, 0);
    layout->addWidget(AddControl<QPushButton>(IDCANCEL), 1, 1);
}

void CSetMassStartTimeDlg::ParsePreset(const std::string &preset, int &hours, int &minutes, int &seconds)
{
    // "09.05.30" gives 9, 5 and 30; the separators are skipped, not checked.
    hours = NumberAt(preset, 0, 2);
    minutes = NumberAt(preset, 3, 2);
    seconds = NumberAt(preset, 6, std::string::npos);
}

void CSetMassStartTimeDlg::OnInitDialog()
{
    SetCaptionFromText(kCaptionText);
    SetDlgItemTextFromText(kLabelId, kLabelText);
    SetDlgItemTextFromText(IDCANCEL, kCancelText);
    m_edit->SetMask("hh.mm.ss");
    m_edit->setEnabled(true);
    if (startTime.empty()) {
        return;
    }
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    ParsePreset(startTime, hours, minutes, seconds);
    // QTime is invalid outside its ranges, so the remainders wrap the numbers: 25.61.00 becomes
    // 01.01.00.
    m_edit->SetDateTime(QDateTime(QDate::currentDate(), QTime(hours % 24, minutes % 60, seconds % 60)));
}

void CSetMassStartTimeDlg::OnOK()
{
    startTime = GetDlgItemText(kStartTimeId);
    CNewDialog::OnOK();
}
