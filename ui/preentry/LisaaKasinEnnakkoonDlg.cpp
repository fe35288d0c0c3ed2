#include "ui/preentry/LisaaKasinEnnakkoonDlg.h"

#include "competition/Person.h"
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
#include <QGridLayout>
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

constexpr const char *kUnused = "-1";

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
    auto *layout = new QGridLayout(this);
    auto *person = AddControl<QGroupBox>(1005);
    auto *personLayout = new QGridLayout(person);
    personLayout->addWidget(AddControl<QLabel>(1028, person), 0, 0);
    m_card = AddControl<QLineEdit>(kCardId, person);
    m_card->setValidator(new QIntValidator(0, 999999999, m_card));
    m_card->installEventFilter(this);
    personLayout->addWidget(m_card, 0, 1);
    auto *find = AddControl<QPushButton>(kFindPersonId, person);
    find->setText(QStringLiteral("..."));
    find->setAutoDefault(false);
    connect(find, &QPushButton::clicked, this, [this] { OnFindPerson(); });
    personLayout->addWidget(find, 0, 2);
    auto *loan = AddControl<QCheckBox>(kLoanCardId, person);
    connect(loan, &QCheckBox::clicked, this, [this] { OnLoanCard(); });
    personLayout->addWidget(loan, 0, 3);
    personLayout->addWidget(AddControl<QCheckBox>(kMainUserId, person), 1, 1, 1, 3);
    auto *noCard = AddControl<QCheckBox>(kNoCardId, person);
    connect(noCard, &QCheckBox::clicked, this, [this] { OnNoCard(); });
    personLayout->addWidget(noCard, 2, 1, 1, 3);
    personLayout->addWidget(AddControl<QLabel>(1019, person), 3, 0);
    m_name = AddControl<CHenkiloComboBox>(kNameId, person);
    personLayout->addWidget(m_name, 4, 0, 1, 4);
    personLayout->addWidget(AddControl<QLabel>(1021, person), 5, 0);
    personLayout->addWidget(AddControl<QLabel>(1023, person), 5, 2);
    m_club = AddControl<QLineEdit>(kClubId, person);
    personLayout->addWidget(m_club, 6, 0, 1, 2);
    m_course = AddControl<QComboBox>(kCourseId, person);
    personLayout->addWidget(m_course, 6, 2, 1, 2);
    layout->addWidget(person, 0, 0, 2, 1);

    auto *more = AddControl<QGroupBox>(1006);
    auto *moreLayout = new QGridLayout(more);
    auto *timeFromComputer = AddControl<QCheckBox>(kTimeFromComputerId, more);
    connect(timeFromComputer, &QCheckBox::clicked, this, [this] { OnTimeFromComputer(); });
    moreLayout->addWidget(timeFromComputer, 0, 0);
    moreLayout->addWidget(AddControl<QLabel>(1027, more), 1, 0);
    m_startTime = AddControl<CDateTimeEdit>(kStartTimeId, more);
    moreLayout->addWidget(m_startTime, 2, 0);
    layout->addWidget(more, 0, 1);
    auto *mark = AddControl<QGroupBox>(1052);
    auto *markLayout = new QGridLayout(mark);
    markLayout->addWidget(AddControl<QCheckBox>(kNoTimeId, mark), 0, 0);
    layout->addWidget(mark, 1, 1);

    auto *ok = AddControl<QPushButton>(IDOK);
    ok->setDefault(true);
    layout->addWidget(ok, 2, 0, Qt::AlignRight);
    layout->addWidget(AddControl<QPushButton>(IDCANCEL), 2, 1, Qt::AlignLeft);
}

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
    if (searchAtOpen)
        while (!PostMessage(this, WM_FIND_PERSON))
            ;
}

void CLisaaKasinEnnakkoonDlg::ShowStartTime()
{
    if (startTime.empty())
        return;
    const QTime time(NumberFrom(startTime, 0, 2) % 24, NumberFrom(startTime, 3, 2) % 60,
                     NumberFrom(startTime, 6, std::string::npos) % 60);
    m_startTime->SetDateTime(QDateTime(QDate::currentDate(), time));
}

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
    ReadControls();
    CDatabaseHandler handler;
    std::vector<CPerson> found;
    const int result = handler.SearchPersons(found, card, kUnused, kUnused, kUnused, kUnused, kUnused,
                                             kUnused, kUnused, kUnused, kUnused);
    if (result != CDatabaseHandler::RESULT_NOTHING_FOUND)
        m_name->ClearList();
    if (result == CDatabaseHandler::RESULT_FOUND && !found.empty()) {
        for (const CPerson &person : found)
            m_name->AddPerson(person);
        m_name->setCurrentIndex(0);
        name = found.front().GetName();
        club = found.front().GetClubAcronym();
        if (found.size() == 1) {
            personId = found.front().GetId();
            loanCard = found.front().GetLoanCard() != 0 ? 1 : 0;
            mainUser = found.front().GetMainCardUser() != 0 ? 1 : 0;
        }
    }
    LoadControls();
    if (!editing && !card.empty() && !name.empty())
        GetDlgItem(IDOK)->setFocus();
}

void CLisaaKasinEnnakkoonDlg::OnTimeFromComputer()
{
    m_startTime->setEnabled(IsDlgButtonChecked(kTimeFromComputerId));
}

void CLisaaKasinEnnakkoonDlg::OnNoCard()
{
    const bool noCard = IsDlgButtonChecked(kNoCardId);
    m_card->setEnabled(!noCard);
    if (noCard && m_sources.takeFreeNumber)
        m_card->setText(ToQString(m_sources.takeFreeNumber()));
}

void CLisaaKasinEnnakkoonDlg::OnLoanCard()
{
    if (IsDlgButtonChecked(kLoanCardId))
        CheckDlgButton(kMainUserId, false);
}

void CLisaaKasinEnnakkoonDlg::OnOK()
{
    ReadControls();
    if (name.find(',') != std::string::npos || club.find(',') != std::string::npos) {
        ShowMessageBox(LoadLanguageString(text::CommaRefused), MB_OK, {}, this);
        return;
    }
    const int selectedId = m_name->GetSelectedPersonId();
    personId = selectedId < 0 ? "-1" : std::to_string(selectedId);
    CRegisterCheckHost *registerCheck = CRegisterCheckHost::Get();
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
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            PostMessage(this, WM_FIND_PERSON);
            return true;
        }
    }
    return CNewDialog::eventFilter(watched, event);
}
