/*
 * Shows one competitor's punches in a grid, with a colour legend and three status checkboxes, and
 * lets the operator correct them. Opening hands the course and competitor to the grid, which
 * builds the rows, and loads the checkboxes from the public mark fields; OK copies the checkboxes
 * back. A right click, in the grid or elsewhere in the dialog, is posted as WM_PUNCH_MENU and
 * comes back to open the popup, whose actions call the grid. Corrections stay in the grid until
 * ApplyToPerson is called, so OK alone leaves the competitor's punches as they were.
 */
#include "ui/competition/PunchesDlg.h"

#include "competition/MainGridIds.h"
#include "competition/Person.h"
#include "competition/TimeTexts.h"
#include "kit/LanguageTexts.h"
#include "platform/Messages.h"
#include "platform/Prompts.h"
#include "platform/Sleep.h"
#include "platform/TextConversion.h"
#include "platform/WindowMessage.h"
#include "texts/LanguageString.h"
#include "ui/competition/PunchesGrid.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kCaptionText = 63501;
constexpr int kLegendLabelId = 1201;
constexpr int kMarksGroupId = 1015;
constexpr int kLegendWidth = 170;
constexpr int kLegendHeaderText = 63504;
constexpr int kSaveText = 63292;
constexpr int kCancelText = 63130;

struct LegendRow
{
    int textId;
    uint32_t colour;
};
// The colours are the grid's own constants, so a colour changed there changes in the legend too.
constexpr LegendRow kLegendRows[] = {{63505, CPunchesGrid::kCountedColour},
                                     {63506, CPunchesGrid::kNotCountedColour},
                                     {63507, CPunchesGrid::kExtraColour},
                                     {63508, CPunchesGrid::kMissingColour}};

// The popup's item texts; the language table has no built-in text for them.
std::string CommandText(int command, const char *defaultText)
{
    const std::string text = LoadLanguageString(command);
    return text.empty() ? defaultText : text;
}

// The time of the punch just before the first reading-unit record, "Aika: ..."; "" when there is
// no such punch.
std::string ReadTimeText(const CPerson &competitor)
{
    // The reading record's own time is not used: with code 31 at 60 s and 250 at 65 s, the text
    // shows 60 s.
    const std::vector<CPunchInfo> punches = competitor.GetPunches();
    for (size_t i = 0; i < punches.size(); ++i)
        if (punches[i].GetCode() == "250")
            return i == 0 ? ""
                          : FormatElapsedTime(LoadLanguageString(MainGridText::TimePrefix),
                                              punches[i - 1].GetTime(), '.');
    return "";
}

} // namespace

// The codes and legs are copied, but the competitor is kept as a plain pointer that is not deleted
// here; it has to live until the last ApplyToPerson call. It may be null, which leaves the header
// unset.
CPunchesDlg::CPunchesDlg(const std::string &courseCodes, const std::string &countedLegs, CPerson *competitor,
                         QWidget *parent)
    : CNewDialog(kDialogId, parent), m_courseCodes(courseCodes), m_countedLegs(countedLegs),
      m_competitor(competitor), m_grid(nullptr), m_legend(nullptr), m_punchMenu(new QMenu(this))
{
    BuildLayout();
}

void CPunchesDlg::BuildLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(AddControl<QLabel>(kHeaderId));
    m_grid = AddControl<CPunchesGrid>(kPunchGridId);
    m_grid->setMinimumSize(420, 260);
    layout->addWidget(m_grid);
    auto *lower = new QHBoxLayout;
    auto *legendColumn = new QVBoxLayout;
    legendColumn->addWidget(AddControl<QLabel>(kLegendLabelId));
    m_legend = AddControl<CGridCtrl>(kLegendGridId);
    m_legend->SetEditable(false);
    m_legend->setFixedWidth(kLegendWidth + 4);
    legendColumn->addWidget(m_legend);
    lower->addLayout(legendColumn);
    auto *marks = AddControl<QGroupBox>(kMarksGroupId);
    marks->setTitle("Merkkaa");
    auto *marksLayout = new QVBoxLayout(marks);
    for (int id : {kDisqualifiedId, kDidNotFinishId, kNoTimeId})
        marksLayout->addWidget(AddControl<QCheckBox>(id, marks));
    lower->addWidget(marks);
    layout->addLayout(lower);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(AddControl<QPushButton>(IDOK, buttons), QDialogButtonBox::AcceptRole);
    buttons->addButton(AddControl<QPushButton>(IDCANCEL, buttons), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    // Comes after the loop that creates the checkboxes, because it refers to them by id.
    MakeChecksExclusive({kNoTimeId, kDisqualifiedId, kDidNotFinishId});
    // An edited time in the grid sends its new text straight to the header.
    connect(m_grid, &CPunchesGrid::HeaderTimeChanged, this, &CPunchesDlg::SetHeaderText);
    connect(m_grid, &CPunchesGrid::PunchMenuRequested, this, &CPunchesDlg::PostPunchMenu);
    // The actions are created without text, and SetTexts labels them by position, so this order of
    // delete first and add second has to match it.
    m_punchMenu->addAction(QString(), this, &CPunchesDlg::OnDeletePunch);
    m_punchMenu->addAction(QString(), this, &CPunchesDlg::OnAddMissingPunch);
}

void CPunchesDlg::OnInitDialog()
{
    SetCaptionFromText(kCaptionText);
    // An empty text makes the header take its time from the competitor's stored punches, which no
    // edit has changed yet.
    SetHeaderText("");
    m_grid->Setup(m_courseCodes, m_countedLegs, m_competitor);
    FillLegend();
    SetTexts();
    // The caller sets the three marks before opening the dialog; values set later do not reach the
    // checkboxes.
    CheckDlgButton(kNoTimeId, noTime);
    CheckDlgButton(kDisqualifiedId, disqualified);
    CheckDlgButton(kDidNotFinishId, didNotFinish);
}

void CPunchesDlg::FillLegend()
{
    m_legend->SetColumnCount(1);
    m_legend->SetFixedRowCount(1);
    m_legend->SetItemText(0, 0, LanguageTexts::Text(kLegendHeaderText));
    for (const LegendRow &legend : kLegendRows) {
        // InsertRow returns the index of the new row, which the colour and the read-only flag
        // need; row 0 is the fixed header.
        const int row = m_legend->InsertRow(LanguageTexts::Text(legend.textId));
        m_legend->SetItemBkColour(row, 0, legend.colour);
        m_legend->SetItemReadOnly(row, 0, true);
    }
    m_legend->SetColumnWidth(0, kLegendWidth);
}

void CPunchesDlg::SetTexts()
{
    SetDlgItemTextFromText(kLegendLabelId, 63510);
    SetDlgItemTextFromText(IDOK, kSaveText);
    SetDlgItemTextFromText(IDCANCEL, kCancelText);
    SetDlgItemTextFromText(kDisqualifiedId, 63151);
    SetDlgItemTextFromText(kDidNotFinishId, 63152);
    SetDlgItemTextFromText(kNoTimeId, 63153);
    // Index 0 is the delete action and index 1 the add action, as BuildLayout added them.
    const QList<QAction *> actions = m_punchMenu->actions();
    actions[0]->setText(ToQString(CommandText(kDeletePunchCommand, "Poista leimaus")));
    actions[1]->setText(ToQString(CommandText(kAddMissingPunchCommand, "Lis\xE4\xE4 puuttuva leimaus")));
}

void CPunchesDlg::SetHeaderText(const std::string &timeText)
{
    if (!m_competitor)
        return;
    // A text from the grid wins; only an empty one falls back to the stored punches, which do not
    // know of edits still waiting in the grid.
    const std::string time = timeText.empty() ? ReadTimeText(*m_competitor) : timeText;
    SetDlgItemText(kHeaderId, m_competitor->GetName() + ", " + m_competitor->GetClubAcronym() + ",  " + time);
}

void CPunchesDlg::OnOK()
{
    // The marks are read before the base class finishes the dialog. Cancel skips this, so the
    // fields keep the values the caller gave.
    noTime = IsDlgButtonChecked(kNoTimeId);
    disqualified = IsDlgButtonChecked(kDisqualifiedId);
    didNotFinish = IsDlgButtonChecked(kDidNotFinishId);
    CNewDialog::OnOK();
}

void CPunchesDlg::ApplyToPerson()
{
    // The grid writes nothing back if no row was edited.
    m_grid->ApplyToPerson();
}

void CPunchesDlg::OnDeletePunch()
{
    m_grid->DeletePunch();
}

void CPunchesDlg::OnAddMissingPunch()
{
    m_grid->AddMissingPunch();
}

void CPunchesDlg::PostPunchMenu(const QPoint &screenPoint)
{
    // Repeats until the message is accepted, giving up the time slice between tries, so a menu
    // request is not lost when posting fails. The screen point travels in the two message
    // parameters.
    while (!PostMessage(this, WM_PUNCH_MENU, screenPoint.x(), screenPoint.y()))
        Sleep(0);
}

void CPunchesDlg::ShowPunchMenu(const QPoint &screenPoint)
{
    // popup returns at once, and the chosen action runs later through its connection.
    m_punchMenu->popup(screenPoint);
}

void CPunchesDlg::OnWindowMessage(WindowMessage &message)
{
    // The casts to int bring back negative coordinates, which occur on a screen left of or above
    // the primary one.
    if (message.Message() == WM_PUNCH_MENU)
        ShowPunchMenu(QPoint(static_cast<int>(message.WParam()), static_cast<int>(message.LParam())));
}

void CPunchesDlg::contextMenuEvent(QContextMenuEvent *event)
{
    // Handles right clicks outside the grid, since the grid accepts its own. No row is selected
    // here, so the menu's commands act on the row that already has the focus.
    PostPunchMenu(event->globalPos());
    event->accept();
}
