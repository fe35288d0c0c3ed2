/*
 * Builds, fills and reads back a dialog whose public members carry the data in and out:
 * LoadControls shows most of them and ReadControls copies the widgets back. A register search sits
 * in between. It reads the controls, overwrites some members with what it finds and loads the
 * controls again, so text typed into the other fields survives. The find button calls the search
 * directly, while the Enter key and a search at opening go through a posted message. OnOK reads
 * the controls a last time, refuses commas and, for a card that is not on loan, asks the register
 * host about the person.
 */
#include "ui/preentry/LisaaKasinEnnakkoonDlg.h"

#include "competition/Person.h"
#include "kit/DialogUnits.h"
#include "platform/Messages.h"
#include "platform/Prompts.h"
#include "platform/TextConversion.h"
#include "platform/WindowMessage.h"
#include "register/DatabaseHandler.h"
#include "register/RegisterCheckHost.h"
#include "texts/LanguageString.h"
#include "texts/TextFields.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/HenkiloComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>

namespace {

namespace text {
constexpr int Caption = 63167;
constexpr int EditCaption = 63398;
constexpr int Add = 63168;
constexpr int Modify = 63111;
constexpr int Cancel = 63130;
constexpr int FindTip = 63382;
constexpr int UnknownCourse = 63157;
constexpr int CommaRefused = 63424;
} // namespace text

// Fills every search argument of OnFindPerson except the card.
constexpr const char *kUnused = "-1";

// Reads the number at a fixed position and gives 0 when the text ends before it. The size test
// comes first because substr throws for a position beyond the end. In "09.30.05", position 3 with
// length 2 gives 30.
int NumberFrom(const std::string &text, std::size_t position, std::size_t length)
{
    return position < text.size() ? std::atoi(text.substr(position, length).c_str()) : 0;
}

} // namespace

CLisaaKasinEnnakkoonDlg::CLisaaKasinEnnakkoonDlg(Sources sources, QWidget *parent)
    : CNewDialog(kDialogId, parent), m_sources(std::move(sources))
{
    BuildControls();
}

void CLisaaKasinEnnakkoonDlg::BuildControls()
{
    AddControl<QGroupBox>(1005);
    AddControl<QLabel>(1028);
    m_card = AddControl<QLineEdit>(kCardId);
    // Nine digits stay below the upper limit of a 32-bit int. The edit is the validator's parent
    // and deletes it.
    m_card->setValidator(new QIntValidator(0, 999999999, m_card));
    // Sends the field's key presses through eventFilter first, which needs to see Enter before the
    // dialog does.
    m_card->installEventFilter(this);
    auto *find = AddControl<QPushButton>(kFindPersonId);
    find->setText(QStringLiteral("..."));
    // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one would
    // then take Enter for itself.
    find->setAutoDefault(false);
    connect(find, &QPushButton::clicked, this, [this] { OnFindPerson(); });
    auto *loan = AddControl<QCheckBox>(kLoanCardId);
    // Qt emits clicked for user actions and not for setChecked, so a handler whose effect is
    // needed at opening has to be called by hand, as OnInitDialog does with OnTimeFromComputer.
    connect(loan, &QCheckBox::clicked, this, [this] { OnLoanCard(); });
    AddControl<QCheckBox>(kMainUserId);
    auto *noCard = AddControl<QCheckBox>(kNoCardId);
    connect(noCard, &QCheckBox::clicked, this, [this] { OnNoCard(); });
    AddControl<QLabel>(1019);
    m_name = AddControl<CHenkiloComboBox>(kNameId);
    AddControl<QLabel>(1021);
    m_club = AddControl<QLineEdit>(kClubId);
    AddControl<QLabel>(1023);
    m_course = AddControl<QComboBox>(kCourseId);

    AddControl<QGroupBox>(1006);
    auto *timeFromComputer = AddControl<QCheckBox>(kTimeFromComputerId);
    connect(timeFromComputer, &QCheckBox::clicked, this, [this] { OnTimeFromComputer(); });
    AddControl<QLabel>(1027);
    m_startTime = AddControl<CDateTimeEdit>(kStartTimeId);
    AddControl<QGroupBox>(1052);
    AddControl<QCheckBox>(kNoTimeId);

    AddControl<QPushButton>(IDOK)->setDefault(true);
    AddControl<QPushButton>(IDCANCEL);
    PlaceControls();
}

// The two drop-downs get the height of their closed box; the template's heights include the lists.
void CLisaaKasinEnnakkoonDlg::PlaceControls()
{
    const CDialogUnits units(font());
    // Sizes and rectangles {x, y, width, height} are in dialog units, which are converted with the
    // current font. Group 1005 starts at 7 and is 233 wide, so it ends at 240, just left of group
    // 1006 at 244.
    units.SetClientSize(*this, 406, 164);
    units.PlaceControls(*this, {{1005, {7, 6, 233, 126}},
                                {1028, {14, 19, 36, 8}},
                                {kCardId, {52, 17, 46, 14}},
                                {kFindPersonId, {100, 17, 16, 14}},
                                {kLoanCardId, {124, 19, 105, 10}},
                                {kMainUserId, {52, 38, 179, 10}},
                                {kNoCardId, {52, 54, 179, 10}},
                                {1019, {13, 71, 65, 8}},
                                {kNameId, {13, 81, 219, 14}},
                                {1021, {13, 101, 37, 8}},
                                {kClubId, {13, 110, 94, 14}},
                                {1023, {135, 101, 36, 8}},
                                {kCourseId, {135, 111, 96, 14}},
                                {1006, {244, 6, 155, 84}},
                                {kTimeFromComputerId, {250, 21, 142, 10}},
                                {1027, {250, 40, 142, 8}},
                                {kStartTimeId, {249, 52, 51, 14}},
                                {1052, {244, 97, 155, 35}},
                                {kNoTimeId, {253, 113, 136, 10}},
                                {IDOK, {283, 140, 56, 17}},
                                {IDCANCEL, {346, 140, 53, 17}}});
}

// The order matters: the course list must be filled before LoadControls can select a row, and
// LoadControls must set the time box before OnTimeFromComputer reads it. The texts for editing
// come later than those for adding because they replace them.
void CLisaaKasinEnnakkoonDlg::OnInitDialog()
{
    GetDlgItem(kFindPersonId)->setToolTip(ToQString(LoadLanguageString(text::FindTip)));
    SetDlgItemTextsFromTexts({{1005, 63141},
                              {1028, 63272},
                              {kLoanCardId, 63154},
                              {kMainUserId, 63494},
                              {kNoCardId, 63437},
                              {1019, 63144},
                              {1021, 63145},
                              {1023, 63147},
                              {1006, 63142},
                              {kTimeFromComputerId, 63149},
                              {1027, 63150},
                              {1052, 63143},
                              {kNoTimeId, 63153},
                              {IDOK, text::Add},
                              {IDCANCEL, text::Cancel}});
    SetCaptionFromText(text::Caption);
    m_name->ClearList();
    m_name->SetExtendedUI(true);
    m_name->BindNameText(&name);
    m_name->BindClubWindow(m_club);
    // The unknown course takes row 0, which stays selected when the member course is empty or
    // matches no row.
    m_course->addItem(ToQString(LoadLanguageString(text::UnknownCourse)));
    for (const std::string &courseName : m_sources.courses)
        m_course->addItem(ToQString(courseName));
    m_course->setCurrentIndex(0);
    LoadControls();
    OnTimeFromComputer();
    if (editing) {
        SetCaptionFromText(text::EditCaption);
        SetDlgItemTextFromText(IDOK, text::Modify);
    }
    m_startTime->SetMask("hh.mm.ss");
    ShowStartTime();
    // The search is posted instead of called, so it runs when the message is handled and not in
    // the middle of this method. Posting is repeated until it succeeds.
    if (searchAtOpen)
        while (!PostMessage(this, WM_FIND_PERSON))
            ;
}

void CLisaaKasinEnnakkoonDlg::ShowStartTime()
{
    if (startTime.empty())
        return;
    // Positions 0, 3 and 6 each step over a one-character separator. "12.45" gives 12:45:00
    // because the seconds lie beyond the end, and the remainders wrap numbers that are too large,
    // so "25.61.00" gives 01:01:00.
    const QTime time(NumberFrom(startTime, 0, 2) % 24, NumberFrom(startTime, 3, 2) % 60,
                     NumberFrom(startTime, 6, std::string::npos) % 60);
    // The date only completes the QDateTime; the mask has hours, minutes and seconds alone.
    m_startTime->SetDateTime(QDateTime(QDate::currentDate(), time));
}

// Leaves out the start time, so a search that reloads the controls does not touch the time field.
// OnInitDialog shows it separately through ShowStartTime.
void CLisaaKasinEnnakkoonDlg::LoadControls()
{
    m_card->setText(ToQString(card));
    m_name->setEditText(ToQString(name));
    m_club->setText(ToQString(club));
    CheckDlgButton(kTimeFromComputerId, timeFromComputer != 0);
    CheckDlgButton(kLoanCardId, loanCard != 0);
    CheckDlgButton(kNoCardId, runsWithoutCard != 0);
    CheckDlgButton(kNoTimeId, noTime != 0);
    CheckDlgButton(kMainUserId, mainUser != 0);
    // Selects the first row that begins with course, so the order of the rows decides between
    // several matches. An empty text is kept out because it would match row 0 at once. Without a
    // match the current selection stays.
    if (!course.empty())
        for (int i = 0; i < m_course->count(); ++i)
            if (ToCp1252(m_course->itemText(i)).rfind(course, 0) == 0) {
                m_course->setCurrentIndex(i);
                break;
            }
}

void CLisaaKasinEnnakkoonDlg::ReadControls()
{
    card = ToCp1252(m_card->text());
    name = ToCp1252(m_name->currentText());
    club = ToCp1252(m_club->text());
    // Takes the whole row text, even if course held only its beginning when the dialog opened. Row
    // 0 gives the text for the unknown course.
    course = ToCp1252(m_course->currentText());
    startTime = GetDlgItemText(kStartTimeId);
    timeFromComputer = IsDlgButtonChecked(kTimeFromComputerId) ? 1 : 0;
    loanCard = IsDlgButtonChecked(kLoanCardId) ? 1 : 0;
    runsWithoutCard = IsDlgButtonChecked(kNoCardId) ? 1 : 0;
    noTime = IsDlgButtonChecked(kNoTimeId) ? 1 : 0;
    mainUser = IsDlgButtonChecked(kMainUserId) ? 1 : 0;
}

void CLisaaKasinEnnakkoonDlg::OnFindPerson()
{
    // Must come before the search: it supplies the card to look for, and LoadControls below would
    // otherwise put old member values over what the user has typed.
    ReadControls();
    CDatabaseHandler handler;
    std::vector<CPerson> found;
    const int result = handler.SearchPersons(found, card, kUnused, kUnused, kUnused, kUnused, kUnused,
                                             kUnused, kUnused, kUnused, kUnused);
    // When nothing is found the names already in the list stay; every other result empties it.
    if (result != CDatabaseHandler::RESULT_NOTHING_FOUND)
        m_name->ClearList();
    if (result == CDatabaseHandler::RESULT_FOUND && !found.empty()) {
        for (const CPerson &person : found)
            m_name->AddPerson(person);
        m_name->setCurrentIndex(0);
        name = found.front().GetName();
        club = found.front().GetClubAcronym();
        // Name and club come from the first person even when there are several. The id and the two
        // card flags are taken only from a single hit; with more hits they keep their values.
        if (found.size() == 1) {
            personId = found.front().GetId();
            loanCard = found.front().GetLoanCard() != 0 ? 1 : 0;
            mainUser = found.front().GetMainCardUser() != 0 ? 1 : 0;
        }
    }
    LoadControls();
    // When adding, a complete card and name move the focus to the OK button. One Enter in the card
    // field thus searches, and the next one accepts.
    if (!editing && !card.empty() && !name.empty())
        GetDlgItem(IDOK)->setFocus();
}

void CLisaaKasinEnnakkoonDlg::OnTimeFromComputer()
{
    // The start time can be edited only while the box is checked.
    m_startTime->setEnabled(IsDlgButtonChecked(kTimeFromComputerId));
}

void CLisaaKasinEnnakkoonDlg::OnNoCard()
{
    const bool noCard = IsDlgButtonChecked(kNoCardId);
    m_card->setEnabled(!noCard);
    // Each time the box is checked a new number is requested, and clearing the box unlocks the
    // field but leaves the number there. The callback is tested because calling an empty
    // std::function throws.
    if (noCard && m_sources.takeFreeNumber)
        m_card->setText(ToQString(m_sources.takeFreeNumber()));
}

void CLisaaKasinEnnakkoonDlg::OnLoanCard()
{
    // Works in one direction only: clearing the loan box does not check the main user again.
    if (IsDlgButtonChecked(kLoanCardId))
        CheckDlgButton(kMainUserId, false);
}

void CLisaaKasinEnnakkoonDlg::OnOK()
{
    ReadControls();
    // A refusal keeps the dialog open, but the members already hold the typed values at this
    // point.
    if (name.find(',') != std::string::npos || club.find(',') != std::string::npos) {
        ShowMessageBox(LoadLanguageString(text::CommaRefused), MB_OK, {}, this);
        return;
    }
    // The row selected in the name list decides the id and replaces the one stored by a search.
    // Row id 42 becomes "42", and a negative id becomes "-1".
    const int selectedId = m_name->GetSelectedPersonId();
    personId = selectedId < 0 ? "-1" : std::to_string(selectedId);
    CRegisterCheckHost *registerCheck = CRegisterCheckHost::Get();
    // The tests run from left to right, so a loan card or a null host skips the register call and
    // leaves inRegister false. The outcome is only recorded here; the dialog closes either way.
    inRegister = loanCard == 0 && registerCheck &&
                 registerCheck->EnsurePersonInRegister(card, runsWithoutCard, loanCard, mainUser, name, club,
                                                       personId);
    CNewDialog::OnOK();
}

void CLisaaKasinEnnakkoonDlg::OnWindowMessage(WindowMessage &message)
{
    if (message.Message() == WM_FIND_PERSON)
        OnFindPerson();
}

bool CLisaaKasinEnnakkoonDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_card && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter. Returning
        // true consumes the key, so it cannot press the default button and close the dialog while
        // the user is searching.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            PostMessage(this, WM_FIND_PERSON);
            return true;
        }
    }
    return CNewDialog::eventFilter(watched, event);
}
