/*
 * Lets the user choose a date range, a report kind and the categories to count, then hands the
 * choice to the grid, which runs the search and shows the result. The constructor builds and
 * connects the widgets, and OnInitDialog gives them their texts and starting values. Mode, dates
 * and minimum pass through members: DoDataExchange(true) copies them from the widgets and
 * DoDataExchange(false) writes them back. Edit and delete requests go to the grid along with the
 * dialog itself, so that the grid can call OnSearch again once an event has changed.
 */
#include "ui/reports/StatisticsDlg.h"

#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "ui/reports/StatisticsGrid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstdio>
#include <utility>

namespace {

constexpr int kTitleText = 63346;
constexpr int kMinimumMaximum = 999;

// Pairs a control with the language text it shows. SetTexts walks the table, so a new control with
// a caption needs a row here as well as an AddControl call in BuildLayout.
struct ControlText
{
    int id;
    int textId;
};
constexpr ControlText kControlTexts[] = {
    {CStatisticsDlg::kMenCheckId, 63334},      {CStatisticsDlg::kWomenCheckId, 63335},
    {CStatisticsDlg::kBoysCheckId, 63336},     {CStatisticsDlg::kGirlsCheckId, 63337},
    {CStatisticsDlg::kPersonsCheckId, 63333},  {CStatisticsDlg::kClubsCheckId, 63338},
    {CStatisticsDlg::kMinimumLabelId, 63360},  {CStatisticsDlg::kSettingsGroupId, 63342},
    {CStatisticsDlg::kCriteriaGroupId, 63293}, {CStatisticsDlg::kRangeGroupId, 63329},
    {CStatisticsDlg::kReportGroupId, 63343},   {CStatisticsDlg::kSearchId, 63274},
    {IDOK, 63122},                             {CStatisticsDlg::kSaveToFileId, 63344},
    {CStatisticsDlg::kPrintId, 63345},         {CStatisticsDlg::kEditId, 63347},
    {CStatisticsDlg::kDeleteId, 63080},        {CStatisticsDlg::kSummaryRadioId, 63361},
    {CStatisticsDlg::kPersonRadioId, 63362},
};

// Men, women, boys, girls, persons, clubs: the order of the grid's columns.
constexpr int kCategoryChecks[] = {CStatisticsDlg::kMenCheckId,     CStatisticsDlg::kWomenCheckId,
                                   CStatisticsDlg::kBoysCheckId,    CStatisticsDlg::kGirlsCheckId,
                                   CStatisticsDlg::kPersonsCheckId, CStatisticsDlg::kClubsCheckId};

// Gives the date in the form the grid passes to the database search, zero-padded to a fixed width:
// 7 May 2024 becomes "2024-05-07". The grid's own cells use another form, so the two must not be
// mixed.
std::string SearchDateText(const QDate &date)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year(), date.month(), date.day());
    return text;
}

} // namespace

CStatisticsDlg::CStatisticsDlg(QWidget *parent) : CNewDialog(kDialogId, parent)
{
    BuildLayout();
}

// Creates the widgets before connecting them, because the connections at the end look the buttons
// up by id.
void CStatisticsDlg::BuildLayout()
{
    auto *layout = new QHBoxLayout(this);
    auto *criteria = AddControl<QGroupBox>(kCriteriaGroupId);
    auto *criteriaLayout = new QVBoxLayout(criteria);

    auto *range = AddControl<QGroupBox>(kRangeGroupId, criteria);
    auto *rangeLayout = new QVBoxLayout(range);
    m_fromDate = AddControl<QDateEdit>(kFromDateId, range);
    m_toDate = AddControl<QDateEdit>(kToDateId, range);
    for (QDateEdit *date : {m_fromDate, m_toDate}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat("d.M.yyyy");
        rangeLayout->addWidget(date);
    }
    criteriaLayout->addWidget(range);

    auto *settings = AddControl<QGroupBox>(kSettingsGroupId, criteria);
    auto *settingsLayout = new QVBoxLayout(settings);
    // Both radio buttons get the same parent, which makes Qt treat them as mutually exclusive
    // without a button group.
    for (int id : {kSummaryRadioId, kPersonRadioId})
        settingsLayout->addWidget(AddControl<QRadioButton>(id, settings));
    for (int id : kCategoryChecks)
        settingsLayout->addWidget(AddControl<QCheckBox>(id, settings));
    auto *minimumRow = new QHBoxLayout;
    minimumRow->addWidget(AddControl<QLabel>(kMinimumLabelId, settings));
    m_minimumSpin = AddControl<QSpinBox>(kMinimumSpinId, settings);
    // The spin box creates its line edit itself, so that inner child is fetched and registered to
    // make it reachable under an id of its own.
    RegisterControl(kMinimumEditId, m_minimumSpin->findChild<QLineEdit *>());
    minimumRow->addWidget(m_minimumSpin);
    settingsLayout->addLayout(minimumRow);
    criteriaLayout->addWidget(settings);
    criteriaLayout->addWidget(AddControl<QPushButton>(kSearchId, criteria));
    criteriaLayout->addStretch();
    criteriaLayout->addWidget(AddControl<QPushButton>(IDOK, criteria));
    layout->addWidget(criteria);

    auto *report = AddControl<QGroupBox>(kReportGroupId);
    auto *reportLayout = new QVBoxLayout(report);
    m_grid = AddControl<CStatisticsGrid>(kGridId, report);
    m_grid->setMinimumSize(520, 360);
    reportLayout->addWidget(m_grid);
    auto *buttons = new QHBoxLayout;
    for (int id : {kSaveToFileId, kPrintId, kEditId, kDeleteId})
        buttons->addWidget(AddControl<QPushButton>(id, report));
    reportLayout->addLayout(buttons);
    // The stretch factor of 1 gives extra width to the report when the dialog grows, while the
    // criteria column keeps its size.
    layout->addWidget(report, 1);

    // The handlers hang on clicked, which Qt emits for a user's click but not for setChecked, so a
    // state set from code does not start them.
    connect(Control<QPushButton>(kSearchId), &QPushButton::clicked, this, &CStatisticsDlg::OnSearch);
    connect(Control<QPushButton>(kPrintId), &QPushButton::clicked, this, &CStatisticsDlg::OnPrint);
    connect(Control<QPushButton>(kSaveToFileId), &QPushButton::clicked, this, &CStatisticsDlg::OnSaveToFile);
    connect(Control<QPushButton>(kEditId), &QPushButton::clicked, this, &CStatisticsDlg::OnEditEvent);
    connect(Control<QPushButton>(kDeleteId), &QPushButton::clicked, this, &CStatisticsDlg::OnDeleteEvent);
    connect(Control<QRadioButton>(kSummaryRadioId), &QRadioButton::clicked, this,
            &CStatisticsDlg::OnSummaryStatistics);
    connect(Control<QRadioButton>(kPersonRadioId), &QRadioButton::clicked, this,
            &CStatisticsDlg::OnPersonStatistics);
}

void CStatisticsDlg::OnInitDialog()
{
    m_grid->SetUp();
    m_from = m_to = LocalNow().date();
    SetTexts();
    for (int id : kCategoryChecks)
        CheckDlgButton(id, true);
    // Qt's default spin box range ends at 99 and would clamp larger values, so the range is set
    // before a value is written.
    m_minimumSpin->setRange(0, kMinimumMaximum);
    m_minimum = 0;
    m_rememberedMinimum = 0;
    m_mode = 0;
    // Last, so that the widgets show the starting values assigned above: today for both ends of
    // the range, minimum 0 and the summary mode.
    DoDataExchange(false);
}

void CStatisticsDlg::SetTexts()
{
    for (const ControlText &control : kControlTexts)
        SetDlgItemTextFromText(control.id, control.textId);
    SetCaptionFromText(kTitleText);
}

// With true the widgets are the source, with false the members are. A handler that changes a
// member must take the widgets first, or the final write-back would undo what the user has entered
// since the last exchange.
void CStatisticsDlg::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate) {
        m_minimum = m_minimumSpin->value();
        m_from = m_fromDate->date();
        m_to = m_toDate->date();
        // Mode is 1 for the person report, 0 for the summary and -1 when neither radio is checked;
        // OnSearch fills nothing for -1.
        m_mode = IsDlgButtonChecked(kPersonRadioId) ? 1 : IsDlgButtonChecked(kSummaryRadioId) ? 0 : -1;
        return;
    }
    m_minimumSpin->setValue(m_minimum);
    m_fromDate->setDate(m_from);
    m_toDate->setDate(m_to);
    CheckDlgButton(kSummaryRadioId, m_mode == 0);
    CheckDlgButton(kPersonRadioId, m_mode == 1);
}

// Hiding a check box leaves its state alone, so the chosen categories are still there when the
// summary is selected again.
void CStatisticsDlg::ShowCategoryChecks(bool show)
{
    for (int id : kCategoryChecks)
        GetDlgItem(id)->setVisible(show);
}

void CStatisticsDlg::OnSummaryStatistics()
{
    DoDataExchange(true);
    ShowCategoryChecks(true);
    DoDataExchange(false);
}

// The categories have no columns in the person report and are hidden. The minimum is exchanged
// with the remembered one between the two data exchanges: with 5 in the box and 0 remembered, the
// box then shows 0 and 5 is remembered.
void CStatisticsDlg::OnPersonStatistics()
{
    DoDataExchange(true);
    ShowCategoryChecks(false);
    std::swap(m_minimum, m_rememberedMinimum);
    DoDataExchange(false);
}

// Runs for the search button and is also called by the grid after an edit or a delete. It reads
// the widgets anew, so a date changed since the last search takes effect then too.
void CStatisticsDlg::OnSearch()
{
    DoDataExchange(true);
    const std::string from = SearchDateText(m_from);
    const std::string to = SearchDateText(m_to);
    // The columns are set before the fill, since both the headings and the count cells of the
    // summary are laid out from these flags.
    m_grid->SetColumns(IsDlgButtonChecked(kMenCheckId), IsDlgButtonChecked(kWomenCheckId),
                       IsDlgButtonChecked(kBoysCheckId), IsDlgButtonChecked(kGirlsCheckId),
                       IsDlgButtonChecked(kPersonsCheckId), IsDlgButtonChecked(kClubsCheckId));
    if (m_mode == 0)
        m_grid->FillSummary(from, to);
    else if (m_mode == 1)
        m_grid->FillPersonStatistics(from, to, m_minimum);
}

void CStatisticsDlg::OnPrint()
{
    m_grid->PrintReport();
}

void CStatisticsDlg::OnSaveToFile()
{
    m_grid->SaveToFile();
}

void CStatisticsDlg::OnEditEvent()
{
    m_grid->EditSelectedEvent(*this);
}

void CStatisticsDlg::OnDeleteEvent()
{
    m_grid->DeleteSelectedEvent(*this);
}
