/*
 * Offers four radio buttons and turns the checked one into a number in choice. Opening the dialog
 * checks the first button, and OK looks the checked button up in kChoiceIds, whose positions are
 * the values the caller reads.
 */
#include "ui/competition/LajitteluDlg.h"

#include "platform/Prompts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kGroupId = 1030;
// The order is the meaning of choice, and kChoiceTexts runs parallel to it: kByClubId stands at
// index 2, so it gives choice 2 and the text 63165.
constexpr int kChoiceIds[] = {CLajitteluDlg::kByCardId, CLajitteluDlg::kByNameId, CLajitteluDlg::kByClubId,
                              CLajitteluDlg::kByTimeId};
constexpr int kChoiceTexts[] = {63163, 63164, 63165, 63166};

} // namespace

CLajitteluDlg::CLajitteluDlg(QWidget *parent) : CNewDialog(kDialogId, parent)
{
    auto *layout = new QHBoxLayout(this);
    auto *group = AddControl<QGroupBox>(kGroupId);
    auto *groupLayout = new QVBoxLayout(group);
    for (int id : kChoiceIds) {
        groupLayout->addWidget(AddControl<QRadioButton>(id, group));
    }
    layout->addWidget(group);
    auto *buttons = new QVBoxLayout;
    auto *ok = AddControl<QPushButton>(IDOK);
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(AddControl<QPushButton>(IDCANCEL));
    buttons->addStretch();
    layout->addLayout(buttons);
}

void CLajitteluDlg::OnInitDialog()
{
    SetCaptionFromText(63160);
    SetDlgItemTextFromText(kGroupId, 63161);
    SetDlgItemTextFromText(IDOK, 63162);
    SetDlgItemTextFromText(IDCANCEL, 63130);
    for (size_t index = 0; index < std::size(kChoiceIds); ++index) {
        SetDlgItemTextFromText(kChoiceIds[index], kChoiceTexts[index]);
    }
    // From here choice is 0 even if the dialog is cancelled, so the caller has to check the
    // dialog's result before using it.
    choice = 0;
    CheckDlgButton(kByCardId, true);
}

void CLajitteluDlg::OnOK()
{
    // Stays -1 if no button is checked.
    choice = -1;
    for (size_t index = 0; index < std::size(kChoiceIds); ++index) {
        if (IsDlgButtonChecked(kChoiceIds[index])) {
            choice = static_cast<int>(index);
        }
    }
    CNewDialog::OnOK();
}
