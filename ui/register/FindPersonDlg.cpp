/*
 * Lets the user pick one person in a name combo and reads that person's full record from the
 * register by id. OnInitDialog prepares the combo, OnOK runs the search and GetFoundPerson hands
 * over the result. The dialog closes with OK whether or not a record came back, so a caller must
 * look at the person's id.
 */
#include "ui/register/FindPersonDlg.h"

#include "platform/Prompts.h"
#include "register/DatabaseHandler.h"
#include "ui/controls/HenkiloComboBox.h"
#include "register/RegisterTextIds.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kLabelId = 1134;
// Passed for each search field that must not narrow the result.
const char *const kUnused = "-1";

} // namespace

CFindPersonDlg::CFindPersonDlg(QWidget *parent) : CNewDialog(kDialogId, parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(AddControl<QLabel>(kLabelId));
    m_nameCombo = AddControl<CHenkiloComboBox>(kNameComboId);
    m_nameCombo->setMinimumWidth(300);
    layout->addWidget(m_nameCombo);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(AddControl<QPushButton>(IDOK));
    buttons->addWidget(AddControl<QPushButton>(IDCANCEL));
    layout->addLayout(buttons);
}

void CFindPersonDlg::OnInitDialog()
{
    SetCaptionFromText(RegisterText::FindPersonCaption);
    SetDlgItemTextFromText(kLabelId, RegisterText::FindPersonLabel);
    SetDlgItemTextFromText(IDOK, RegisterText::ChooseButton);
    SetDlgItemTextFromText(IDCANCEL, RegisterText::CancelButton);
    m_nameCombo->ResetContent(2);
    m_nameCombo->SetExtendedUI(true);
    m_nameCombo->BindNameText(&m_nameText);
}

void CFindPersonDlg::OnOK()
{
    const std::string personId = std::to_string(m_nameCombo->GetSelectedPersonId());
    CDatabaseHandler handler;
    std::vector<CPerson> found;
    // Only the id narrows this search; when it finds nothing, m_foundPerson keeps the value it
    // had.
    if (handler.SearchPersons(found, kUnused, kUnused, kUnused, kUnused, kUnused, personId, kUnused, kUnused,
                              kUnused, kUnused) == CDatabaseHandler::RESULT_FOUND &&
        !found.empty())
        m_foundPerson = found.front();
    EndDialog(IDOK);
}
