/*
 * Lets the user rearrange the courses with up and down buttons in a list of its own, while the
 * main grid is only read. m_order holds main grid positions in the order shown; a move swaps two
 * of them, rebuilds the rows and writes the names to orderText. Opening has to fill the list
 * before m_order is sized and the starting row is chosen. It also copies each course and its
 * competitors into records for courseMap.
 */
#include "ui/competition/RataJarjDlg.h"

#include "competition/MainGrid.h"
#include "competition/MainGridIds.h"
#include "kit/supergrid/SuperGridView.h"
#include "platform/Prompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <numeric>

namespace {
constexpr int kLabelId = 1142;
} // namespace

CRataJarjDlg::CRataJarjDlg(const CMainGrid *mainGrid, QWidget *parent)
    : CNewDialog(kDialogId, parent), m_mainGrid(mainGrid), m_grid(mainGrid)
{
    BuildLayout();
    // The buttons are looked up by id, so BuildLayout has to run first.
    connect(Control<QPushButton>(kUpId), &QPushButton::clicked, this, &CRataJarjDlg::OnUp);
    connect(Control<QPushButton>(kDownId), &QPushButton::clicked, this, &CRataJarjDlg::OnDown);
}

void CRataJarjDlg::BuildLayout()
{
    auto *layout = new QHBoxLayout(this);
    auto *listColumn = new QVBoxLayout;
    listColumn->addWidget(AddControl<QLabel>(kLabelId));
    AddControl<QWidget>(kFrameId)->hide();
    m_gridWindow = new CSuperGridView(m_grid, this);
    RegisterControl(kListId, m_gridWindow);
    m_gridWindow->setMinimumSize(230, 200);
    listColumn->addWidget(m_gridWindow);
    layout->addLayout(listColumn);
    auto *buttons = new QVBoxLayout;
    auto *up = AddControl<QPushButton>(kUpId);
    up->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    auto *down = AddControl<QPushButton>(kDownId);
    down->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    auto *ok = AddControl<QPushButton>(IDOK);
    ok->setDefault(true);
    for (QPushButton *button : {up, down, ok, AddControl<QPushButton>(IDCANCEL)}) {
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
}

void CRataJarjDlg::OnInitDialog()
{
    SetCaptionFromText(63395);
    SetDlgItemTextsFromTexts({{kLabelId, 63396}, {IDOK, 63397}, {IDCANCEL, 63130}});
    CollectRecords();
    m_grid.InitializeGrid();
    m_grid.FillCourses(orderText);
    // Starts as the main grid's own order: three courses give 0, 1, 2.
    m_order.resize(static_cast<size_t>(m_grid.GetRootCount()));
    std::iota(m_order.begin(), m_order.end(), 0);
    // With no courses this is -1, so MoveSelection turns down any row index from 0 up.
    m_lastIndex = m_grid.GetRootCount() - 1;
    // Opens on the course that is selected in the main grid, so the user can move it at once.
    const int current = SelectedCourseIndex();
    m_grid.SetClickedRow(current);
    if (CMainGrid::CTreeItem *row = m_grid.GetTreeItem(current)) {
        m_grid.SelectNode(row);
    }
}

void CRataJarjDlg::CollectRecords()
{
    // Without a main grid there is nothing to copy and courseMap gets no records.
    if (m_mainGrid == nullptr) {
        return;
    }
    for (int index = 0; index < m_mainGrid->GetRootCount(); ++index) {
        const CMainGrid::CTreeItem *course = m_mainGrid->GetRootItem(index);
        CCourseOrderRecord record;
        record.name = course->GetData()->GetItemText();
        record.codes = course->GetCourseCodes();
        record.countedLegs = course->GetCountedLegs();
        record.length = course->GetCourseLength();
        for (int child = 0; child < course->GetChildCount(); ++child) {
            const CItemInfo *data = course->GetChild(child)->GetData();
            CompetitorRecord competitor;
            competitor.name = data->GetSubItemText(CompetitorCell::Name);
            competitor.club = data->GetSubItemText(CompetitorCell::Club);
            competitor.card = data->GetItemText();
            competitor.result = data->GetResultText();
            // The status repeats the result only when the result is a status text; an ordinary
            // time leaves it empty.
            competitor.status = CMainGrid::IsStatusText(competitor.result) ? competitor.result : "";
            competitor.key = data->GetKey();
            record.competitors.push_back(competitor);
        }
        courseMap.emplace(record.name, std::move(record));
    }
}

int CRataJarjDlg::SelectedCourseIndex() const
{
    const CMainGrid::CTreeItem *selected = m_mainGrid != nullptr ? m_mainGrid->GetSelectedItem() : nullptr;
    if (selected == nullptr) {
        return 0;
    }
    // A selected competitor row stands for its course, which is its parent.
    const CMainGrid::CTreeItem *course = m_mainGrid->IsRoot(selected) ? selected : selected->GetParent();
    // A course that is not found among the roots falls back to the first row.
    return std::max(0, m_mainGrid->GetRootIndex(course));
}

std::string CRataJarjDlg::CourseName(int position) const
{
    // The position is an index in the main grid, not a row of this list; the two differ after the
    // first move.
    return m_mainGrid->GetRootItem(position)->GetData()->GetItemText();
}

void CRataJarjDlg::OnUp()
{
    MoveSelection(GetCurrentIndex() - 1);
}

void CRataJarjDlg::OnDown()
{
    MoveSelection(GetCurrentIndex() + 1);
}

void CRataJarjDlg::MoveSelection(int target)
{
    const int current = GetCurrentIndex();
    // Both rows have to lie in range before the swap indexes m_order, so Up on the first row and
    // Down on the last do nothing.
    if (current < m_firstIndex || current > m_lastIndex || target < m_firstIndex || target > m_lastIndex) {
        return;
    }
    // With the order 0, 1, 2, moving the last row up swaps entries 2 and 1 and gives 0, 2, 1.
    std::swap(m_order[static_cast<size_t>(current)], m_order[static_cast<size_t>(target)]);
    ShowOrder();
    // Selecting comes after ShowOrder, which deletes all rows and the selected one with them. The
    // moved course keeps the selection, so repeated clicks carry it further.
    m_grid.SelectNode(m_grid.GetTreeItem(target));
    m_grid.SetClickedRow(target);
}

void CRataJarjDlg::ShowOrder()
{
    m_grid.DeleteAllRows();
    // Rebuilt from nothing on each move, or the names would pile up.
    orderText.clear();
    for (int position : m_order) {
        const std::string name = CourseName(position);
        m_grid.AddCourseRow(name);
        // Every name ends with "#", the last one too: courses A, C and B give "A#C#B#".
        orderText += name + "#";
    }
}
