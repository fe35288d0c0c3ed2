/*
 * Fills the dialog's course list and builds the order text from its rows: FillCourses adds the
 * rows first, then appends each root item's text.
 */
#include "ui/competition/RataJarjGrid.h"

#include "competition/MainGridIds.h"

void CRataJarjGrid::InitializeGrid()
{
    SetGridLines(true);
    SetToolTipsEnabled(false);
    InsertCourseColumn();
}

void CRataJarjGrid::OnItemClick(unsigned flags, int x, int y, const HitTest &hitTest)
{
    // Calls CSuperGridCtrl by name, so any click handling in CCourseListGrid is skipped.
    CSuperGridCtrl::OnItemClick(flags, x, y, hitTest);
}

void CRataJarjGrid::FillCourses(std::string &orderText)
{
    AddCourseRows();
    for (int index = 0; index < GetRootCount(); ++index) {
        // Appends without clearing: rows A and B add "A#B#".
        orderText += GetRootItem(index)->GetData()->GetItemText() + "#";
    }
}

void CRataJarjGrid::AddCourseRow(const std::string &name)
{
    auto data = std::make_unique<CItemInfo>();
    data->SetItemText(name);
    data->SetImage(RowImage::ClosedCourse);
    InsertRootItem(std::move(data));
}
