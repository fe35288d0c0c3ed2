/*
 * Fills a one-column grid with copies of the main grid's root rows and narrows the inherited input
 * handling to selection. A press records its row before the base class acts on it, while right
 * presses, drags and cell editing end here.
 */
#include "ui/competition/CourseListGrid.h"

#include "competition/MainGridIds.h"
#include "texts/LanguageString.h"

#include <Qt>

namespace {
constexpr int kCourseColumnWidth = 150;
}

void CCourseListGrid::InsertColumns()
{
    InsertColumn(0, LoadLanguageString(MainGridText::Course), Alignment::Left, kCourseColumnWidth);
}

void CCourseListGrid::AddCourseRows()
{
    if (m_mainGrid == nullptr) {
        return;
    }
    for (int index = 0; index < m_mainGrid->GetRootCount(); ++index) {
        std::unique_ptr<CItemInfo> data = CopyItemData(*m_mainGrid->GetRootItem(index)->GetData());
        data->SetImage(RowImage::ClosedCourse);
        InsertRootItem(std::move(data));
    }
}

void CCourseListGrid::OnLButtonDown(const HitTest &hitTest)
{
    // A press with no item under it stores -1, so an earlier row does not linger.
    m_clickedRow = GetTreeItem(hitTest.row) != nullptr ? hitTest.row : -1;
    CMainGrid::OnLButtonDown(hitTest);
}

void CCourseListGrid::OnRButtonDown(const HitTest &) {}

void CCourseListGrid::OnDoubleClick(const HitTest &hitTest)
{
    // Goes straight to CSuperGridCtrl, past CMainGrid's own double-click handling.
    CSuperGridCtrl::OnDoubleClick(hitTest);
}

bool CCourseListGrid::OnBeginDrag(const HitTest &)
{
    return false;
}

bool CCourseListGrid::EditCell(int, int)
{
    return false;
}

bool CCourseListGrid::OpenCellControl()
{
    return false;
}

void CCourseListGrid::OnKeyDown(const KeyRecord &key)
{
    if (key.key == Qt::Key_Up || key.key == Qt::Key_Down) {
        CMainGrid::OnKeyDown(key);
    }
}
