/*
 * Edits the fields of one person and writes them to the register, either over an existing row or
 * as a new one. The caller sets the public fields and, for an edit, calls SetPersonToEdit before
 * the dialog is shown; OnInitDialog then fills the lists and loads the person. OnOK reads the
 * controls, checks them and picks the way to save: by the known id, or by a search for the same
 * name in the same club. A successful write updates m_person first and the person cache after it,
 * and only then does the dialog close.
 */
#include "ui/register/PersonDlg.h"

#include "competition/CompetitionHost.h"
#include "competition/NameTexts.h"
#include "texts/TextFields.h"
#include "kit/LanguageTexts.h"
#include "platform/Prompts.h"
#include "platform/TextConversion.h"
#include "platform/WaitCursor.h"
#include "register/DatabaseHandler.h"
#include "register/PersonCache.h"
#include "register/RegisterTextIds.h"
#include "ui/register/ClubDlg.h"
#include "ui/register/FindPersonDlg.h"
#include "ui/register/RegisterLists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <optional>

namespace {

// Stands in a register search for a field that must not narrow the result; the same text is also
// the id of a person without a register row.
const char *const kUnused = "-1";

struct ControlText
{
    int id;
    int textId;
};
// The caption and the OK button are not in this table, because their texts depend on the mode;
// SetTexts sets them after the loop.
constexpr ControlText kControlTexts[] = {{1049, RegisterText::NameLabel},
                                         {1050, RegisterText::ClubLabel},
                                         {CPersonDlg::kAddClubId, RegisterText::AddClubButton},
                                         {1061, RegisterText::CardLabel},
                                         {CPersonDlg::kLoanCardId, RegisterText::LoanCard},
                                         {CPersonDlg::kMainCardUserId, RegisterText::MainCardUser},
                                         {1164, RegisterText::PersonType},
                                         {IDCANCEL, RegisterText::CancelButton}};

// The register's club of the id; a club with only the id when the register has none.
CClub ReadClub(int clubId)
{
    CDatabaseHandler handler;
    std::vector<CClub> clubs;
    handler.SearchClubs(clubs, std::to_string(clubId), kUnused, kUnused, kUnused, kUnused);
    // The fallback keeps the id, so a person saved with it still points to the chosen club, though
    // its texts are empty.
    return clubs.empty() ? CClub(std::to_string(clubId), "", "", "", "") : clubs.front();
}

// Names compare whole, case ignored by the Nordic rule.
bool SameName(const std::string &first, const std::string &second)
{
    // Both sides are lowered before the comparison, so "ANNA" equals "Anna", but "Anna" does not
    // equal "Anna B".
    return ToLowerNordicText(first) == ToLowerNordicText(second);
}

} // namespace

CPersonDlg::CPersonDlg(QWidget *parent) : CNewDialog(kDialogId, parent)
{
    // The controls must exist before the connects below look them up by id.
    BuildLayout();
    connect(Control<QPushButton>(kAddClubId), &QPushButton::clicked, this, &CPersonDlg::OnAddClub);
    connect(m_findButton, &QPushButton::clicked, this, &CPersonDlg::OnFindPerson);
    // Uses clicked, which Qt sends for user actions but not for setChecked, so OnLoanCard can
    // write the check boxes back without calling itself again.
    connect(Control<QCheckBox>(kLoanCardId), &QCheckBox::clicked, this, &CPersonDlg::OnLoanCard);
}

void CPersonDlg::BuildLayout()
{
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    fields->addWidget(AddControl<QLabel>(1049), 0, 0);
    auto *nameRow = new QHBoxLayout;
    m_nameEdit = AddControl<QLineEdit>(kNameId);
    m_nameEdit->setMaxLength(kNameLimit);
    m_nameEdit->setMinimumWidth(260);
    nameRow->addWidget(m_nameEdit);
    m_findButton = AddControl<QPushButton>(kFindId);
    m_findButton->setText("...");
    m_findButton->setFixedWidth(36);
    // Stays hidden until OnInitDialog applies the choice made through ShowFindButton.
    m_findButton->hide();
    nameRow->addWidget(m_findButton);
    fields->addLayout(nameRow, 0, 1, 1, 2);
    fields->addWidget(AddControl<QLabel>(1050), 1, 0);
    m_clubList = AddControl<QComboBox>(kClubListId);
    fields->addWidget(m_clubList, 1, 1);
    fields->addWidget(AddControl<QPushButton>(kAddClubId), 1, 2);
    fields->addWidget(AddControl<QLabel>(1061), 2, 0);
    auto *card = AddControl<QLineEdit>(kCardId);
    // Lets in digits only; an empty field is valid too, as a person may have no card. The edit
    // owns the validator.
    card->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), card));
    fields->addWidget(card, 2, 1);
    fields->addWidget(AddControl<QCheckBox>(kLoanCardId), 3, 1, 1, 2);
    fields->addWidget(AddControl<QCheckBox>(kMainCardUserId), 4, 1, 1, 2);
    fields->addWidget(AddControl<QLabel>(1164), 5, 0);
    m_typeList = AddControl<QComboBox>(kTypeListId);
    fields->addWidget(m_typeList, 5, 1);
    layout->addLayout(fields);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(AddControl<QPushButton>(IDOK));
    buttons->addWidget(AddControl<QPushButton>(IDCANCEL));
    layout->addLayout(buttons);
}

// Only stores what to edit. It must be called before the dialog is shown, since OnInitDialog reads
// the mode and loads the person.
void CPersonDlg::SetPersonToEdit(int personId, const std::string &competitorKey)
{
    m_personId = personId;
    m_competitorKey = competitorKey;
    m_editMode = true;
}

void CPersonDlg::SetTexts()
{
    for (const ControlText &text : kControlTexts)
        SetDlgItemTextFromText(text.id, text.textId);
    SetCaptionFromText(m_editMode ? RegisterText::EditPersonCaption : RegisterText::AddPersonCaption);
    SetDlgItemTextFromText(IDOK, m_editMode ? RegisterText::EditButton : RegisterText::AddButton);
}

void CPersonDlg::OnInitDialog()
{
    // Shows the caller's values first. Both lists must be filled before anything is selected in
    // them, so loading the person comes last.
    UpdateData(false);
    SetTexts();
    RegisterLists::FillSorted(*m_typeList, RegisterLists::PersonTypeItems(false));
    FillClubs();
    if (m_editMode) {
        LoadPersonToEdit();
    } else {
        // A new person starts with the first type, or with no selection when the list is empty.
        m_typeList->setCurrentIndex(m_typeList->count() > 0 ? 0 : -1);
        SelectClubByPrefix(presetClub);
        // When presetClub selects nothing, the first club is taken, so an add starts without a
        // club only if the list has none.
        if (m_clubList->currentIndex() < 0 && m_clubList->count() > 0)
            m_clubList->setCurrentIndex(0);
    }
    m_findButton->setVisible(m_showFindButton);
}

// Moves name, card and the two flags between members and controls: true reads the controls, false
// writes them. The club and type lists are not covered and are read in OnOK.
void CPersonDlg::UpdateData(bool fromControls)
{
    if (fromControls) {
        // In code page 1252 each character is one byte, so the cut at kNameLimit counts characters
        // and cannot split one.
        name = ToCp1252(m_nameEdit->text()).substr(0, kNameLimit);
        cardNumber = GetDlgItemText(kCardId);
        loanCard = IsDlgButtonChecked(kLoanCardId);
        mainCardUser = IsDlgButtonChecked(kMainCardUserId);
        return;
    }
    m_nameEdit->setText(ToQString(name));
    SetDlgItemText(kCardId, cardNumber);
    CheckDlgButton(kLoanCardId, loanCard);
    CheckDlgButton(kMainCardUserId, mainCardUser);
}

void CPersonDlg::FillClubs()
{
    WaitCursor wait;
    std::vector<RegisterLists::Item> items;
    CDatabaseHandler handler;
    handler.AddClubOrderBy("acronym", "asc");
    std::vector<CClub> clubs;
    handler.SearchClubs(clubs, kUnused, kUnused, kUnused, kUnused, kUnused);
    // Each item shows the acronym and carries the club id as its data; OnOK reads that id back as
    // m_clubId.
    for (const CClub &club : clubs)
        items.emplace_back(club.GetAcronym(), TextToInt(club.GetId()));
    RegisterLists::FillSorted(*m_clubList, std::move(items));
}

void CPersonDlg::SelectClubByPrefix(const std::string &prefix)
{
    // An empty prefix counts as not found, and then the current selection stays as it is.
    const int found = prefix.empty() ? -1 : RegisterLists::FindStringPrefix(*m_clubList, prefix);
    if (found >= 0)
        m_clubList->setCurrentIndex(found);
}

bool CPersonDlg::LoadPersonToEdit()
{
    std::optional<CPerson> loaded;
    // A person with id -1 has no register row to search for, so the copy comes from the
    // competition by its key. Without a host or a held person, nothing is loaded.
    if (m_personId == -1) {
        CCompetitionHost *host = CCompetitionHost::Get();
        if (const CPerson *held = host ? host->FindCompetitorPerson(m_competitorKey) : nullptr)
            loaded = *held;
    } else {
        CDatabaseHandler handler;
        std::vector<CPerson> found;
        handler.SearchPersons(found, kUnused, kUnused, kUnused, kUnused, kUnused, std::to_string(m_personId),
                              kUnused, kUnused, kUnused, kUnused);
        if (!found.empty())
            loaded = found.front();
    }
    if (!loaded)
        return false;
    // A card number or name set by the caller wins over the stored one; the two flags below are
    // always taken from the loaded person.
    if (cardNumber.empty())
        cardNumber = loaded->GetCardNumber();
    if (name.empty())
        name = loaded->GetName();
    loanCard = loaded->GetLoanCard() != 0;
    mainCardUser = loaded->GetMainCardUser() != 0;
    UpdateData(false);
    // The club is chosen in this order: the caller's preset, the person's club id, then the
    // acronym when the id is "-1".
    if (!presetClub.empty())
        SelectClubByPrefix(presetClub);
    else if (loaded->GetClubId() != "-1")
        RegisterLists::SelectItemByData(*m_clubList, TextToInt(loaded->GetClubId()));
    else
        SelectClubByPrefix(loaded->GetClubAcronym());
    if (!loaded->GetPersonType().empty())
        RegisterLists::SelectItemByData(*m_typeList, TextToInt(loaded->GetPersonType()));
    // Kept as the base record for a save; OnOK updates by id only when m_personLoaded is set.
    m_person = *loaded;
    m_personLoaded = true;
    return true;
}

std::string CPersonDlg::InputError() const
{
    // Works on the members OnOK has just filled, not on the controls. The first failing check
    // gives the message; an empty text means the input is accepted.
    if (m_clubId == -1)
        return LanguageTexts::Text(RegisterText::ClubEmpty);
    // A name needs two characters: "A" is refused, "Al" passes.
    if (name.size() < 2)
        return LanguageTexts::Text(RegisterText::EnterName);
    if (name.find(',') != std::string::npos || m_clubAcronym.find(',') != std::string::npos)
        return LanguageTexts::Text(RegisterText::NoCommas);
    return {};
}

void CPersonDlg::OnOK()
{
    // All members must be read from the controls before InputError and the save use them.
    UpdateData(true);
    m_personType = RegisterLists::SelectedData(*m_typeList);
    m_clubId = RegisterLists::SelectedData(*m_clubList);
    m_clubAcronym = RegisterLists::SelectedText(*m_clubList);
    if (const std::string error = InputError(); !error.empty()) {
        ShowMessageBox(error, MB_OK, {}, this);
        return;
    }
    // A loaded person with a register id is written over its own row. For example, id 57 in edit
    // mode goes to UpdatePerson, while id -1, a failed load or add mode goes through the search by
    // name.
    const bool saved =
        m_editMode && m_personId != -1 && m_personLoaded ? UpdatePerson(m_person) : AddOrUpdateByName();
    // After a failed save the dialog stays open with the input intact.
    if (saved)
        EndDialog(IDOK);
}

CPerson CPersonDlg::PersonFromFields(const CPerson &base) const
{
    // Card, name, type and flags come from the dialog; id, licence number, birth year, sex, club
    // and punches are carried over from the base, so an edit does not lose them. UpdatePerson
    // replaces the club afterwards.
    CPerson person(base.GetId(), base.GetLicenceNumber(), cardNumber, name, base.GetBirthYear(),
                   base.GetSex(), std::to_string(m_personType), loanCard ? 1 : 0, mainCardUser ? 1 : 0,
                   base.GetClub());
    person.SetPunches(base.GetPunches());
    return person;
}

// Writes the person over its register row; false when the write failed (shown by the handler).
bool CPersonDlg::UpdatePerson(CPerson loaded)
{
    CPerson person = PersonFromFields(loaded);
    person.SetClub(ReadClub(m_clubId));
    CDatabaseHandler handler;
    handler.Reset();
    handler.AddPendingPerson(person);
    if (handler.UpdatePending() == CDatabaseHandler::RESULT_FAILURE)
        return false;
    // OnOK passes m_person itself, so the parameter has to be a copy: it still holds the old
    // values here, and the cache needs them beside the new ones.
    m_person = person;
    UpdatePersonCache(&loaded);
    return true;
}

// A register person of this club with the whole name (and the card, when one is given) gets the
// dialog's fields; any other is a new person.
bool CPersonDlg::AddOrUpdateByName()
{
    CDatabaseHandler handler;
    std::vector<CPerson> found;
    const int result =
        handler.SearchPersons(found, cardNumber.empty() ? kUnused : cardNumber, name, kUnused, kUnused,
                              kUnused, kUnused, std::to_string(m_clubId), kUnused, kUnused, kUnused);
    // A failed search must not fall through to the insert, which could add a person the register
    // already has.
    if (result == CDatabaseHandler::RESULT_FAILURE)
        return false;
    // The first person with the same whole name is updated; other hits of the search are passed
    // over.
    for (const CPerson &person : found)
        if (SameName(person.GetName(), name))
            return UpdatePerson(person);
    return InsertNewPerson();
}

bool CPersonDlg::InsertNewPerson()
{
    // The id stays "-1" until the register has given one; licence number, birth year and sex start
    // empty.
    CPerson person("-1", "", cardNumber, name, "", "", std::to_string(m_personType), loanCard ? 1 : 0,
                   mainCardUser ? 1 : 0, ReadClub(m_clubId));
    CDatabaseHandler handler;
    handler.Reset();
    handler.AddPendingPerson(person);
    if (handler.InsertPending() != CDatabaseHandler::RESULT_INSERTED)
        return false;
    int newId = -1;
    if (handler.GetLastPersonId(newId) != CDatabaseHandler::RESULT_FOUND)
        return false;
    m_newPersonId = newId;
    m_personId = newId;
    // The id must be set before the cache gets the person, or the entry would carry "-1".
    person.SetId(std::to_string(newId));
    m_person = person;
    UpdatePersonCache(nullptr);
    return true;
}

// A null pointer means a new person to insert; otherwise it gives the old values of the entry that
// m_person replaces. Does nothing without a published cache or with an empty name.
void CPersonDlg::UpdatePersonCache(const CPerson *loaded)
{
    PersonCache *cache = PersonCache::Published();
    if (!cache || m_person.GetName().empty())
        return;
    if (loaded)
        cache->UpdatePerson(*loaded, m_person);
    else
        cache->InsertPerson(m_person);
}

void CPersonDlg::OnAddClub()
{
    CClubDlg dialog;
    // The new club is in the register by now, so reading the clubs again brings it into the list.
    if (dialog.DoModal() == IDOK)
        FillClubs();
}

void CPersonDlg::OnFindPerson()
{
    CFindPersonDlg dialog;
    if (dialog.DoModal() != IDOK)
        return;
    const CPerson found = dialog.GetFoundPerson();
    // Reads the controls first, because the write back below sets all four fields and would
    // otherwise undo flags the user has just changed.
    UpdateData(true);
    cardNumber = found.GetCardNumber();
    name = found.GetName();
    UpdateData(false);
    RegisterLists::SelectItemByData(*m_clubList, TextToInt(found.GetClubId()));
    if (!found.GetPersonType().empty())
        RegisterLists::SelectItemByData(*m_typeList, TextToInt(found.GetPersonType()));
    // The found person becomes the base record, so in edit mode with a register id a save writes
    // to that person's row.
    m_person = found;
    // A default person or one with id "-1" has no row to update, so the save then goes by name.
    m_personLoaded = !found.GetId().empty() && found.GetId() != kUnused;
}

void CPersonDlg::OnLoanCard()
{
    // Reads the controls first so that a typed name and card survive the write back. Ticking the
    // loan card clears the main user flag; unticking it does not set the flag again.
    UpdateData(true);
    if (loanCard)
        mainCardUser = false;
    UpdateData(false);
}
