/*
 * Gathers a competitor's details for a card that has been read: person, club, course, time and
 * result marks. OnInitDialog fills the dialog's fields from the register, the course grid and the
 * card. After that UpdateData carries values both ways, and the time handlers take the controls
 * in, recompute and write the fields back. m_updating keeps those writes from setting off the
 * course and start time handlers again. SetSources belongs before the dialog runs, since the
 * opening steps use the grid and the register and skip their work without them. Both ways of
 * accepting end in Accept.
 */
#include "ui/competition/KilpailijatiedotDlg.h"

#include "competition/CalculationHandler.h"
#include "competition/CardRegister.h"
#include "competition/IntakeTextIds.h"
#include "competition/MainGrid.h"
#include "competition/Person.h"
#include "competition/TimeTexts.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "platform/TextConversion.h"
#include "register/DatabaseHandler.h"
#include "register/RegisterCheckHost.h"
#include "texts/LanguageString.h"
#include "texts/TextFields.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/HenkiloComboBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kIconSize = 55;
const char *const kUnused = "-1";

// Pairs a control id with the id of its language text; SetTexts walks the table.
struct ControlText
{
    int id;
    int textId;
};
constexpr ControlText kControlTexts[] = {
    {1005, 63141}, {1019, 63144}, {1021, 63145}, {1028, 63146}, {1029, 63154}, {1023, 63147},
    {1025, 63148}, {1006, 63142}, {1009, 63149}, {1027, 63150}, {1015, 63143}, {1012, 63151},
    {1013, 63152}, {1016, 63153}, {4, 63511},    {1, 63155},    {3, 63156},    {2, 63130}};

// The course check's icon: a green square reading OK, or a white square with a red question mark
// in a red frame.
QPixmap CourseIcon(bool passed)
{
    QPixmap icon(kIconSize, kIconSize);
    QPainter painter(&icon);
    painter.fillRect(icon.rect(), passed ? QColor(0, 170, 0) : Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(passed ? 22 : 36);
    painter.setFont(font);
    painter.setPen(passed ? Qt::white : Qt::red);
    painter.drawText(icon.rect(), Qt::AlignCenter, passed ? "OK" : "?");
    if (!passed) {
        painter.setPen(QPen(Qt::red, 3));
        // The 3-pixel pen is centred on its line. In the 55-pixel icon the edges run at 1 and 53,
        // so the frame covers pixels 0 to 2 and 52 to 54 and nothing is clipped.
        painter.drawRect(icon.rect().adjusted(1, 1, -2, -2));
    }
    return icon;
}

double Seconds(std::string timeText)
{
    return TimeTextToSeconds(timeText, 0);
}

} // namespace

CKilpailijatiedotDlg::CKilpailijatiedotDlg(QWidget *parent) : CNewDialog(kDialogId, parent)
{
    // The controls must exist first, because ConnectControls looks them up by id.
    BuildLayout();
    ConnectControls();
}

void CKilpailijatiedotDlg::SetSources(CMainGrid *grid, CardRegister *cardRegister, PunchEditor editPunches)
{
    m_grid = grid;
    m_cardRegister = cardRegister;
    // An empty function is allowed: OnShowPunches then returns without opening anything.
    m_editPunches = std::move(editPunches);
}

void CKilpailijatiedotDlg::BuildLayout()
{
    auto *layout = new QVBoxLayout(this);
    auto *person = AddControl<QGroupBox>(1005);
    auto *personGrid = new QGridLayout(person);
    personGrid->addWidget(AddControl<QLabel>(1019, person), 0, 0);
    m_nameCombo = AddControl<CHenkiloComboBox>(kNameId, person);
    m_nameCombo->setMinimumWidth(260);
    personGrid->addWidget(m_nameCombo, 0, 1, 1, 2);
    personGrid->addWidget(AddControl<QLabel>(1021, person), 1, 0);
    m_clubEdit = AddControl<QLineEdit>(kClubId, person);
    personGrid->addWidget(m_clubEdit, 1, 1);
    personGrid->addWidget(AddControl<QLabel>(1028, person), 2, 0);
    auto *card = AddControl<QLineEdit>(kCardId, person);
    card->setReadOnly(true);
    personGrid->addWidget(card, 2, 1);
    personGrid->addWidget(AddControl<QCheckBox>(kLoanCardId, person), 3, 0, 1, 2);
    auto *mainUser = AddControl<QCheckBox>(kMainCardUserId, person);
    mainUser->setText(QString::fromUtf8("Kortin omistaja/pääkäyttäjä"));
    personGrid->addWidget(mainUser, 4, 0, 1, 2);
    layout->addWidget(person);

    auto *courseRow = new QGridLayout;
    courseRow->addWidget(AddControl<QLabel>(1023), 0, 0);
    m_courseList = AddControl<QComboBox>(kCourseId);
    courseRow->addWidget(m_courseList, 0, 1);
    m_statusIconLabel = AddControl<QLabel>(kStatusIconId);
    m_statusIconLabel->setFixedSize(kIconSize, kIconSize);
    // The icon spans the course row and the time row.
    courseRow->addWidget(m_statusIconLabel, 0, 2, 2, 1);
    courseRow->addWidget(AddControl<QLabel>(1025), 1, 0);
    auto *time = AddControl<QLineEdit>(kTimeId);
    time->setReadOnly(true);
    courseRow->addWidget(time, 1, 1);
    layout->addLayout(courseRow);

    auto *more = AddControl<QGroupBox>(1006);
    auto *moreLayout = new QGridLayout(more);
    moreLayout->addWidget(AddControl<QCheckBox>(kTimeFromComputerId, more), 0, 0, 1, 2);
    moreLayout->addWidget(AddControl<QLabel>(1027, more), 1, 0);
    m_startEdit = AddControl<CDateTimeEdit>(kStartTimeId, more);
    moreLayout->addWidget(m_startEdit, 1, 1);
    layout->addWidget(more);

    auto *marks = AddControl<QGroupBox>(1015);
    auto *marksLayout = new QHBoxLayout(marks);
    for (int id : {kDisqualifiedId, kDidNotFinishId, kNoTimeId})
        marksLayout->addWidget(AddControl<QCheckBox>(id, marks));
    layout->addWidget(marks);

    auto *buttons = new QHBoxLayout;
    for (int id : {kShowPunchesId, kAcceptFinishedId, kAcceptStartedId, static_cast<int>(IDCANCEL)})
        buttons->addWidget(AddControl<QPushButton>(id));
    layout->addLayout(buttons);
}

void CKilpailijatiedotDlg::ConnectControls()
{
    // Selecting a course by hand updates the field and the icon at once; UpdateData's own
    // selection is ignored.
    connect(m_courseList, &QComboBox::currentIndexChanged, this, [this] {
        if (m_updating)
            return;
        course = ToCp1252(m_courseList->currentText());
        RefreshStatusIcon();
    });
    connect(Control<QCheckBox>(kTimeFromComputerId), &QCheckBox::clicked, this,
            &CKilpailijatiedotDlg::OnTimeFromComputer);
    // textChanged also fires when the program sets the text. Without the guard, OnStartTimeChanged
    // would be called again from inside its own UpdateData.
    connect(m_startEdit, &QLineEdit::textChanged, this, [this] {
        if (!m_updating)
            OnStartTimeChanged();
    });
    MakeChecksExclusive({kNoTimeId, kDisqualifiedId, kDidNotFinishId});
    // toggled, unlike clicked, also fires when UpdateData sets the box, so the main user box is
    // cleared then too.
    connect(Control<QCheckBox>(kLoanCardId), &QCheckBox::toggled, this, [this](bool checked) {
        if (checked)
            CheckDlgButton(kMainCardUserId, false);
    });
    connect(Control<QPushButton>(kShowPunchesId), &QPushButton::clicked, this,
            &CKilpailijatiedotDlg::OnShowPunches);
    // Only the started choice is connected here; the finished one comes through OnOK.
    connect(Control<QPushButton>(kAcceptStartedId), &QPushButton::clicked, this,
            [this] { Accept(kChoiceStarted); });
}

void CKilpailijatiedotDlg::SetTexts()
{
    SetCaptionFromText(63140);
    for (const ControlText &text : kControlTexts)
        SetDlgItemTextFromText(text.id, text.textId);
}

void CKilpailijatiedotDlg::OnInitDialog()
{
    SetTexts();
    m_nameCombo->ResetContent(2);
    m_nameCombo->SetExtendedUI(true);
    m_nameCombo->BindNameText(&name);
    m_nameCombo->BindClubWindow(m_clubEdit);
    SearchRegisterByCard();
    timeText = FormatElapsedTime("", cardResult, '.');
    FillCourses();
    // The fields must reach the controls before OnTimeFromComputer runs, because that begins by
    // reading the controls and would replace the name, club and course just found with whatever
    // they held.
    UpdateData(false);
    RefreshStatusIcon();
    OnTimeFromComputer();
    PresetStartTime();
}

void CKilpailijatiedotDlg::SearchRegisterByCard()
{
    CDatabaseHandler *handler = m_cardRegister ? m_cardRegister->Handler() : nullptr;
    if (!handler)
        return;
    std::vector<CPerson> found;
    // The card number is the one real criterion; the other nine arguments are all -1.
    const int result = handler->SearchPersons(found, cardNumber, kUnused, kUnused, kUnused, kUnused, kUnused,
                                              kUnused, kUnused, kUnused, kUnused);
    // Called before the result is looked at, so that a failed search gets here as well as an empty
    // one.
    m_cardRegister->CheckHandler();
    if (result != CDatabaseHandler::RESULT_FOUND || found.empty())
        return;
    for (const CPerson &person : found)
        m_nameCombo->AddPerson(person);
    // The first match is preselected, and the others stay in the list for the user to pick.
    m_nameCombo->setCurrentIndex(0);
    name = m_nameCombo->GetItemText(0);
    club = m_nameCombo->GetItemClub(0);
    // With several persons on one card the two flags keep their values, as it is not yet settled
    // whose they would be.
    if (found.size() == 1) {
        loanCard = found.front().GetLoanCard() != 0;
        mainCardUser = found.front().GetMainCardUser() != 0;
    }
}

void CKilpailijatiedotDlg::FillCourses()
{
    const std::string unknown = LoadLanguageString(IntakeText::UnknownCourse);
    m_courseList->addItem(ToQString(unknown));
    // Stands unless a course below matches, and is also the entry at index 0 that UpdateData falls
    // back to.
    course = unknown;
    if (!m_grid)
        return;
    for (int index = 0; index < m_grid->GetRootCount(); ++index) {
        const CMainGrid::CTreeItem *row = m_grid->GetRootItem(index);
        const std::string courseName = row->GetData()->GetItemText();
        // All courses are listed, but one is preselected only when its codes equal the punched
        // ones. If several are equal, the last one wins.
        m_courseList->addItem(ToQString(courseName));
        if (row->GetCourseCodes() == punchedCodes)
            course = courseName;
    }
}

void CKilpailijatiedotDlg::UpdateData(bool fromControls)
{
    // The two arrays run in step, check i belonging to flag i, so a new box must be added at the
    // same place in both.
    QCheckBox *const checks[] = {
        Control<QCheckBox>(kTimeFromComputerId), Control<QCheckBox>(kNoTimeId),
        Control<QCheckBox>(kDisqualifiedId),     Control<QCheckBox>(kDidNotFinishId),
        Control<QCheckBox>(kLoanCardId),         Control<QCheckBox>(kMainCardUserId)};
    bool *const flags[] = {&timeFromComputer, &noTime,   &disqualified,
                           &didNotFinish,     &loanCard, &mainCardUser};
    if (fromControls) {
        name = ToCp1252(m_nameCombo->currentText());
        club = ToCp1252(m_clubEdit->text());
        course = ToCp1252(m_courseList->currentText());
        startTime = ToCp1252(m_startEdit->text());
        for (size_t i = 0; i < std::size(checks); ++i)
            *flags[i] = checks[i]->isChecked();
        return;
    }
    m_updating = true;
    m_nameCombo->setEditText(ToQString(name));
    SetDlgItemText(kCardId, cardNumber);
    m_clubEdit->setText(ToQString(club));
    // findText gives -1 for a name not in the list, which is raised to 0, the unknown course.
    m_courseList->setCurrentIndex(std::max(0, m_courseList->findText(ToQString(course), Qt::MatchExactly)));
    m_startEdit->setText(ToQString(startTime));
    SetDlgItemText(kTimeId, timeText);
    for (size_t i = 0; i < std::size(checks); ++i)
        checks[i]->setChecked(*flags[i]);
    m_updating = false;
}

void CKilpailijatiedotDlg::RefreshStatusIcon()
{
    // A name without a grid row, such as the unknown course, cannot be checked, and the icon stays
    // as it was.
    CMainGrid::CTreeItem *row = m_grid ? m_grid->FindCourseByName(course) : nullptr;
    if (!row)
        return;
    const bool passed =
        CCalculationHandler::CheckCourse(row->GetCourseCodes(), row->GetCountedLegs(), punches);
    m_statusIcon = passed ? kCourseOkIcon : kCourseFailedIcon;
    m_statusIconLabel->setPixmap(CourseIcon(passed));
}

void CKilpailijatiedotDlg::OnTimeFromComputer()
{
    // The controls are taken in first, so that text typed but not yet stored survives the write at
    // the end.
    UpdateData(true);
    ComputeTimes();
    // The start time can be edited only while the time is computed from the clock.
    m_startEdit->setEnabled(timeFromComputer);
    UpdateData(false);
}

void CKilpailijatiedotDlg::OnStartTimeChanged()
{
    UpdateData(true);
    ComputeTimes();
    UpdateData(false);
}

void CKilpailijatiedotDlg::ComputeTimes()
{
    // Eight characters make a full hh.mm.ss; with a shorter text the card's own time is used.
    if (timeFromComputer && startTime.size() >= 8) {
        // With a reading at 45000 seconds, a delay of 60 and a start at 43200, elapsed is 1740. A
        // card result of 1700 then gives the offset text -40, negative when the card shows less
        // than the clock.
        const double elapsed = Seconds(readingClock) - readingDelay - Seconds(startTime);
        startOffsetText = std::to_string(static_cast<int>(cardResult - elapsed));
        timeText = FormatElapsedTime("", static_cast<int>(elapsed), '.');
        return;
    }
    // The card's own result counts, and an offset from an earlier computation must not remain.
    timeText = FormatElapsedTime("", cardResult, '.');
    startOffsetText.clear();
}

void CKilpailijatiedotDlg::PresetStartTime()
{
    // Setting the mask changes the edit's text, and with it the start time field.
    const std::string preset = startTime;
    m_startEdit->SetMask("hh.mm.ss");
    if (preset.empty())
        return;
    // The text 09.05.30 is read at positions 0, 3 and 6 as 9, 5 and 30. The std::min calls hold
    // the position within a short text, where substr would otherwise throw.
    const QTime clock(TextToInt(preset.substr(0, 2)),
                      TextToInt(preset.substr(std::min<size_t>(3, preset.size()), 2)),
                      TextToInt(preset.substr(std::min<size_t>(6, preset.size()))));
    // An impossible time such as 25.00.00 gives an invalid QTime and is not preset. The date is
    // today's, added because the edit takes a date and time.
    if (clock.isValid())
        m_startEdit->SetDateTime(QDateTime(LocalNow().date(), clock));
}

int CKilpailijatiedotDlg::GetSelectedPersonId() const
{
    return m_nameCombo->GetSelectedPersonId();
}

void CKilpailijatiedotDlg::OnShowPunches()
{
    // The person below is built from the fields, so what the user has typed must be taken in
    // first.
    UpdateData(true);
    if (course.empty()) {
        ShowMessageBox(LoadLanguageString(IntakeText::SelectCourse), MB_OK, {}, this);
        return;
    }
    // The unknown course has no grid row to compare the punches with, so the editor does not open
    // for it.
    if (!m_grid || !m_grid->FindCourseByName(course) || !m_editPunches)
        return;
    CPerson person(std::to_string(GetSelectedPersonId()), "-1", cardNumber, name, "", "", "",
                   loanCard ? 1 : 0, mainCardUser ? 1 : 0, CClub("-1", club, "", "", ""));
    person.SetPunches(punches);
    m_editPunches(person, timeText, course, noTime, disqualified, didNotFinish);
    // Writes the fields back, so that a time, course or mark changed by the editor would show in
    // the controls.
    UpdateData(false);
}

void CKilpailijatiedotDlg::OnOK()
{
    // The base OnOK is not called, as Accept closes the dialog itself.
    Accept(kChoiceFinished);
}

void CKilpailijatiedotDlg::Accept(int acceptedChoice)
{
    // The choice and the fields are set before EndDialog, so they are complete when the caller
    // sees IDOK.
    choice = acceptedChoice;
    UpdateData(true);
    // A register that failed for this card has shown its message; the check would show it again.
    CRegisterCheckHost *host = CRegisterCheckHost::Get();
    // When the check is skipped, foundInRegister keeps its earlier value and the dialog still
    // closes with IDOK.
    if (host && !(m_cardRegister && m_cardRegister->FailedForCard()))
        foundInRegister = host->EnsurePersonInRegister(cardNumber, 0, loanCard ? 1 : 0, mainCardUser ? 1 : 0,
                                                       name, club, std::to_string(GetSelectedPersonId()));
    EndDialog(IDOK);
}
