/*
 * Collects the name, club, result and three marks of one competitor in details. OnInitDialog shows
 * the record and ties the name combo to the name text and the club field. OnOK reads the controls
 * back, refuses commas in the name or club, offers the person to the register check if one is set,
 * and only then ends the dialog.
 */
#include "ui/competition/UusiKilpailijaDlg.h"

#include "platform/Prompts.h"
#include "platform/TextConversion.h"
#include "texts/LanguageString.h"
#include "ui/controls/HenkiloComboBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kCaptionText = 63218;
constexpr int kNoCommasText = 63424;

bool HasComma(const std::string &text)
{
    return text.find(',') != std::string::npos;
}

} // namespace

CUusiKilpailijaDlg::CUusiKilpailijaDlg(QWidget *parent) : CNewDialog(kDialogId, parent)
{
    BuildLayout();
}

void CUusiKilpailijaDlg::BuildLayout()
{
    auto *layout = new QGridLayout(this);
    layout->addWidget(AddControl<QLabel>(1049), 0, 0);
    // The combo and the club field are kept as members because OnInitDialog connects the two and
    // ReadControls takes the name from the combo itself.
    m_nameCombo = AddControl<CHenkiloComboBox>(kNameId);
    m_nameCombo->setMinimumWidth(240);
    layout->addWidget(m_nameCombo, 0, 1);
    layout->addWidget(AddControl<QLabel>(1050), 1, 0);
    m_clubEdit = AddControl<QLineEdit>(kClubId);
    layout->addWidget(m_clubEdit, 1, 1);
    layout->addWidget(AddControl<QLabel>(1051), 2, 0);
    layout->addWidget(AddControl<QLineEdit>(kResultId), 2, 1);
    auto *marks = AddControl<QGroupBox>(1052);
    auto *marksLayout = new QHBoxLayout(marks);
    // The group box is the parent of the check boxes, so they move and hide with it.
    for (int id : {kDisqualifiedId, kDidNotFinishId, kNoTimeId}) {
        marksLayout->addWidget(AddControl<QCheckBox>(id, marks));
    }
    layout->addWidget(marks, 3, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    auto *ok = AddControl<QPushButton>(IDOK);
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(AddControl<QPushButton>(IDCANCEL));
    layout->addLayout(buttons, 4, 0, 1, 2);
}

void CUusiKilpailijaDlg::OnInitDialog()
{
    SetCaptionFromText(kCaptionText);
    SetDlgItemTextsFromTexts({{1049, 63219},
                              {1050, 63220},
                              {1051, 63221},
                              {1052, 63222},
                              {1012, 63223},
                              {1013, 63224},
                              {1016, 63225},
                              {1, 63168},
                              {2, 63130}});
    m_nameCombo->ResetContent(2);
    m_nameCombo->SetExtendedUI(true);
    // The combo receives the address of details.name and the club field itself, so both must stay
    // valid for as long as the combo can use them.
    m_nameCombo->BindNameText(&details.name);
    m_nameCombo->BindClubWindow(m_clubEdit);
    m_nameCombo->setEditText(ToQString(details.name));
    SetDlgItemText(kClubId, details.club);
    SetDlgItemText(kResultId, details.result);
    CheckDlgButton(kNoTimeId, details.noTime);
    CheckDlgButton(kDisqualifiedId, details.disqualified);
    CheckDlgButton(kDidNotFinishId, details.didNotFinish);
    m_nameCombo->setFocus();
}

void CUusiKilpailijaDlg::ReadControls()
{
    // The current text of an editable combo is what its edit shows, so a name that is not in the
    // list is accepted too. It is stored in code page 1252.
    details.name = ToCp1252(m_nameCombo->currentText());
    details.club = GetDlgItemText(kClubId);
    details.result = GetDlgItemText(kResultId);
    details.noTime = IsDlgButtonChecked(kNoTimeId);
    details.disqualified = IsDlgButtonChecked(kDisqualifiedId);
    details.didNotFinish = IsDlgButtonChecked(kDidNotFinishId);
}

void CUusiKilpailijaDlg::OnOK()
{
    ReadControls();
    // A club such as "Club,2" brings up the message and leaves the dialog open with the typed
    // texts in place. The result is not checked for commas.
    if (HasComma(details.name) || HasComma(details.club)) {
        ShowMessageBox(LoadLanguageString(kNoCommasText), MB_OK, {}, this);
        return;
    }
    // The check is optional, and calling an empty std::function would throw. It runs after the
    // comma test, so a refused entry does not reach it.
    if (m_registerCheck) {
        m_registerCheck(details.name, details.club, std::to_string(m_nameCombo->GetSelectedPersonId()));
    }
    CNewDialog::OnOK();
}
