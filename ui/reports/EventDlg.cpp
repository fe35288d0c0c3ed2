/*
 * Asks for an event's name, organizer and date, either for a new event or for one given through
 * SetEvent. The values live in members, and DoDataExchange moves them to the controls at the start
 * and back on OK. Only an edited event is written to the register here; for a new one the values
 * just stay in the members.
 */
#include "ui/reports/EventDlg.h"

#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "platform/TextConversion.h"
#include "register/DatabaseHandler.h"
#include "register/Event.h"
#include "texts/LanguageString.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

namespace {

constexpr int kAddTitleText = 63349;
constexpr int kEditTitleText = 63350;
constexpr int kNameLabelText = 63351;
constexpr int kOrganizerLabelText = 63352;
constexpr int kDateLabelText = 63353;
constexpr int kGroupText = 63392;
constexpr int kOkText = 63188;
constexpr int kCancelText = 63130;
constexpr int kNameMissingText = 63355;

// "yyyymmdd" without zero fill of the year, as the edit writes the date.
std::string EditedDateText(const QDate &date)
{
    // 7 March 2024 becomes "20240307": month and day are always filled to two digits so that the
    // parts keep their places.
    char text[32];
    std::snprintf(text, sizeof text, "%d%02d%02d", date.year(), date.month(), date.day());
    return text;
}

} // namespace

CEventDlg::CEventDlg(QWidget *parent) : CNewDialog(kDialogId, parent)
{
    BuildLayout();
}

void CEventDlg::BuildLayout()
{
    auto *layout = new QVBoxLayout(this);
    auto *group = AddControl<QGroupBox>(kGroupId);
    auto *form = new QFormLayout(group);
    m_nameEdit = AddControl<QLineEdit>(kNameId, group);
    m_nameEdit->setMaxLength(kNameLength);
    m_organizerEdit = AddControl<QLineEdit>(kOrganizerId, group);
    m_organizerEdit->setMaxLength(kOrganizerLength);
    m_dateEdit = AddControl<QDateEdit>(kDateId, group);
    m_dateEdit->setCalendarPopup(true);
    m_dateEdit->setDisplayFormat("d.M.yyyy");
    form->addRow(AddControl<QLabel>(kNameLabelId, group), m_nameEdit);
    form->addRow(AddControl<QLabel>(kOrganizerLabelId, group), m_organizerEdit);
    form->addRow(AddControl<QLabel>(kDateLabelId, group), m_dateEdit);
    layout->addWidget(group);
    auto *buttons = new QDialogButtonBox(this);
    // The buttons are created without texts, which OnInitDialog sets along with the labels.
    buttons->addButton(AddControl<QPushButton>(IDOK, buttons), QDialogButtonBox::AcceptRole);
    buttons->addButton(AddControl<QPushButton>(IDCANCEL, buttons), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
}

// Must be called before the dialog is initialised, because OnInitDialog chooses the title by
// m_editMode and would otherwise replace the date with the current time.
void CEventDlg::SetEvent(int eventId, const std::string &name, const std::string &organizer, const QDateTime &date)
{
    m_eventId = eventId;
    m_name = name;
    m_organizer = organizer;
    m_date = date;
    m_editMode = true;
}

void CEventDlg::OnInitDialog()
{
    SetDlgItemTextFromText(kNameLabelId, kNameLabelText);
    SetDlgItemTextFromText(kOrganizerLabelId, kOrganizerLabelText);
    SetDlgItemTextFromText(kDateLabelId, kDateLabelText);
    SetDlgItemTextFromText(kGroupId, kGroupText);
    SetDlgItemTextFromText(IDOK, kOkText);
    SetDlgItemTextFromText(IDCANCEL, kCancelText);
    if (m_editMode) {
        SetCaptionFromText(kEditTitleText);
    } else {
        SetCaptionFromText(kAddTitleText);
        m_date = LocalNow();
    }
    // Comes last, when m_date has its final value for either mode.
    DoDataExchange(false);
}

// True reads the controls into the members, false shows the members in the controls.
void CEventDlg::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate) {
        m_name = ToCp1252(m_nameEdit->text());
        m_organizer = ToCp1252(m_organizerEdit->text());
        // The control edits only the day, so the time of day is carried over: 3 May 14:30 moved to
        // 5 May gives 5 May 14:30. Without a valid earlier date it becomes midnight.
        m_date = QDateTime(m_dateEdit->date(), m_date.isValid() ? m_date.time() : QTime(0, 0));
    } else {
        m_nameEdit->setText(ToQString(m_name));
        m_organizerEdit->setText(ToQString(m_organizer));
        // An invalid date is not shown, and the control keeps the date it already has.
        if (m_date.isValid())
            m_dateEdit->setDate(m_date.date());
    }
}

void CEventDlg::OnOK()
{
    // The check below works on the members, so the controls are read first. With an empty name the
    // dialog stays open and nothing is stored.
    DoDataExchange(true);
    if (m_name.empty()) {
        ShowMessageBox(LoadLanguageString(kNameMissingText), MB_OK, {}, this);
        return;
    }
    if (m_editMode)
        StoreEdit();
    CNewDialog::OnOK();
}

// Queues the event under the id from SetEvent and writes it at once. The date goes in as text
// without the time of day.
void CEventDlg::StoreEdit() const
{
    CDatabaseHandler database;
    database.AddPendingEvent(CEvent(m_eventId, EditedDateText(m_date.date()), m_name, m_organizer));
    database.UpdatePending();
}
