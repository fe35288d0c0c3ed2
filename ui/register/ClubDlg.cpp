/*
 * Asks for a new club and inserts it into the register. One table ties labels, edits and texts
 * together, and UpdateData uses its order to move text between the edits and the public members.
 * OnOK checks for missing texts, commas and an existing acronym, then completes the club from a
 * built-in list and inserts it. The dialog closes with IDOK only after a successful insert, when
 * the caller can read the members.
 */
#include "ui/register/ClubDlg.h"

#include "competition/NameTexts.h"
#include "kit/LanguageTexts.h"
#include "platform/Prompts.h"
#include "register/ClubRegister.h"
#include "register/DatabaseHandler.h"
#include "register/RegisterTextIds.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char *const kUnused = "-1";

struct Field
{
    int labelId;
    int editId;
    int textId;
};
// The row order must match the member list in UpdateData: acronym, name, area, country.
constexpr Field kFields[] = {{1077, CClubDlg::kAcronymId, RegisterText::AcronymLabel},
                             {1079, CClubDlg::kNameId, RegisterText::ClubLabel},
                             {1083, CClubDlg::kAreaId, RegisterText::AreaLabel},
                             {1081, CClubDlg::kCountryId, RegisterText::CountryLabel}};

// Replaces only the first marker and returns the text unchanged when there is none, so a
// translated text without "%s" still works.
std::string Replaced(std::string text, const std::string &marker, const std::string &value)
{
    if (const size_t at = text.find(marker); at != std::string::npos)
        text.replace(at, marker.size(), value);
    return text;
}

} // namespace

CClubDlg::CClubDlg(QWidget *parent) : CNewDialog(kDialogId, parent)
{
    BuildLayout();
}

void CClubDlg::BuildLayout()
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    for (const Field &field : kFields) {
        auto *edit = AddControl<QLineEdit>(field.editId);
        edit->setMaxLength(kTextLimit);
        form->addRow(AddControl<QLabel>(field.labelId), edit);
    }
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(AddControl<QPushButton>(IDOK));
    buttons->addWidget(AddControl<QPushButton>(IDCANCEL));
    layout->addLayout(buttons);
}

void CClubDlg::OnInitDialog()
{
    for (const Field &field : kFields)
        SetDlgItemTextFromText(field.labelId, field.textId);
    SetDlgItemTextFromText(IDOK, RegisterText::AddButton);
    SetDlgItemTextFromText(IDCANCEL, RegisterText::CancelButton);
    SetCaptionFromText(RegisterText::AddClubCaption);
    UpdateData(false);
}

void CClubDlg::UpdateData(bool fromControls)
{
    std::string *const members[] = {&acronym, &name, &area, &country};
    for (size_t i = 0; i < std::size(kFields); ++i) {
        if (fromControls)
            *members[i] = GetDlgItemText(kFields[i].editId).substr(0, kTextLimit);
        else
            SetDlgItemText(kFields[i].editId, *members[i]);
    }
}

void CClubDlg::OnOK()
{
    // The checks below use the members, so these keep the typed texts even when the input is
    // refused. Area and country may be empty.
    UpdateData(true);
    if (acronym.empty() || name.empty()) {
        ShowMessageBox(LanguageTexts::Text(RegisterText::EnterAcronymAndName), MB_OK, {}, this);
        return;
    }
    if (acronym.find(',') != std::string::npos || name.find(',') != std::string::npos) {
        ShowMessageBox(LanguageTexts::Text(RegisterText::NoCommas), MB_OK, {}, this);
        return;
    }
    if (IsAcronymInRegister()) {
        ShowMessageBox(Replaced(LanguageTexts::Text(RegisterText::ClubExists), "%s", acronym), MB_OK, {},
                       this);
        return;
    }
    CompleteFromBuiltInList();
    if (InsertClub())
        EndDialog(IDOK);
}

bool CClubDlg::IsAcronymInRegister() const
{
    CDatabaseHandler handler;
    std::vector<CClub> clubs;
    // Only the search text is put in upper case; the acronym itself stays as typed.
    handler.SearchClubs(clubs, kUnused, ToUpperNordicText(acronym), kUnused, kUnused, kUnused);
    return !clubs.empty();
}

void CClubDlg::CompleteFromBuiltInList()
{
    const CClubRegister builtIn;
    const CClub *club = builtIn.Find(acronym);
    // The country must match too, or a club with the same acronym elsewhere would replace the
    // typed name and area. An acronym that is not in the list gives null and changes nothing.
    if (club && club->GetCountry() == country) {
        name = club->GetName();
        area = club->GetArea();
    }
    // Shows the completed values, which the user sees if the insert fails.
    UpdateData(false);
}

// A failed insert has been shown by the handler; the dialog then stays open with the texts.
bool CClubDlg::InsertClub()
{
    CDatabaseHandler handler;
    handler.AddPendingClub(CClub(kUnused, acronym, name, country, area));
    return handler.InsertPending() == CDatabaseHandler::RESULT_INSERTED;
}
