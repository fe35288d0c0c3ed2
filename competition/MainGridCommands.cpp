/*
 * Builds the context menu for the current selection and carries out the command picked from it.
 * The selected row and the column of the last click decide which entries appear, and the command
 * handlers look at the selection again before they act. Deleting or moving a row destroys it, so
 * what is needed from it is read beforehand and the selection is then put on a row that still
 * exists. A course that loses its last competitor gets the closed image back.
 */
#include "competition/MainGrid.h"

#include "texts/LanguageString.h"
#include "competition/CompetitionHost.h"
#include "competition/MainGridIds.h"
#include "competition/MainGridMenuIds.h"
#include "platform/Prompts.h"

#include <Qt>

namespace {

namespace cmd = GridMenuCommand;

// The position of a command in the order table is its image index; -1 means the entry has no
// image.
int ImageOf(int command)
{
    for (int index = 0; index < GridMenuImage::Count; ++index) {
        if (GridMenuImage::Order[index] == command) {
            return index;
        }
    }
    return -1;
}

CGridMenuEntry Entry(int command, int textId)
{
    return CGridMenuEntry::Command(command, LoadLanguageString(textId), ImageOf(command));
}

// For these entries the command number is also the number of its text, so the two sets of ids must
// stay aligned.
CGridMenuEntry Entry(int command)
{
    return Entry(command, command);
}

} // namespace

CGridMenu CMainGrid::BuildContextMenu() const
{
    CGridMenu menu;
    const CTreeItem *row = GetSelectedItem();
    if (row == nullptr) {
        menu.entries = {Entry(cmd::NewCourse)};
    } else if (IsRoot(row)) {
        menu.title = LoadLanguageString(GridMenuText::Title);
        // The course entry borrows the text of the competitor's edit entry but keeps its own
        // command and image.
        menu.entries = {Entry(cmd::EditCourse, cmd::EditCompetitor),
                        Entry(cmd::DeleteRow),
                        Entry(cmd::NewCourse),
                        CGridMenuEntry::Separator(),
                        Entry(cmd::RenameCourse),
                        Entry(cmd::NewCompetitor),
                        Entry(cmd::SortCourse)};
    } else if (m_lastClick.column == 3) {
        menu.entries = {Entry(cmd::EditCell), Entry(cmd::RecomputeResult)};
    } else {
        menu.title = LoadLanguageString(GridMenuText::Title);
        AddCompetitorEntries(menu, row);
    }
    return menu;
}

void CMainGrid::AddCompetitorEntries(CGridMenu &menu, const CTreeItem *row) const
{
    menu.entries = {Entry(cmd::EditCompetitor),  Entry(cmd::DeleteRow),        Entry(cmd::CopyCompetitor),
                    CGridMenuEntry::Separator(), Entry(cmd::ShowPunches),      Entry(cmd::SplitReport),
                    CGridMenuEntry::Separator(), Entry(cmd::MarkDisqualified), Entry(cmd::MarkDidNotFinish),
                    Entry(cmd::MarkNoTime)};
    // With a single course there is nowhere to move the competitor, so the submenu is left out.
    if (GetRootCount() < 2) {
        return;
    }
    std::vector<CGridMenuEntry> courses;
    for (int index = 0; index < GetRootCount(); ++index) {
        const CTreeItem *course = GetRootItem(index);
        if (course != GetParentItem(row)) {
            courses.push_back(
                CGridMenuEntry::Command(cmd::MoveToCourseFirst + index, course->GetData()->GetItemText()));
        }
    }
    menu.entries.push_back(CGridMenuEntry::Separator());
    menu.entries.push_back(CGridMenuEntry::Submenu(LoadLanguageString(GridMenuText::MoveToCourse),
                                                   GridMenuImage::MoveToCourse, std::move(courses)));
}

void CMainGrid::OnContextMenu(GridPoint point)
{
    m_lastMenu = BuildContextMenu();
    CTreeItem *row = GetSelectedItem();
    const int command = TrackPopupMenu(m_lastMenu, ClientToScreen(point));
    // The grid can change while the menu is open, so the remembered row is looked up before it is
    // used. A command of 0 means nothing was chosen.
    if (command == 0 || (row != nullptr && !HoldsRow(row))) {
        return;
    }
    // The handlers work on the selection, so it is put back on the row for which the menu was
    // built.
    if (row != GetSelectedItem()) {
        SelectNode(row);
    }
    OnCommand(command);
}

void CMainGrid::OnCommand(int command)
{
    switch (command) {
    case cmd::EditCell:
        OnEditCell();
        break;
    case cmd::RecomputeResult:
        OnRecomputeResult();
        break;
    case cmd::EditCourse:
        OnEditCourse();
        break;
    case cmd::EditCompetitor:
        OnEditCompetitor();
        break;
    case cmd::DeleteRow:
        OnDeleteRow();
        break;
    case cmd::NewCourse:
        OnNewCourse();
        break;
    case cmd::RenameCourse:
        OnRenameCourse();
        break;
    case cmd::NewCompetitor:
        OnNewCompetitor();
        break;
    case cmd::SortCourse:
        OnSortCourse();
        break;
    case cmd::CopyCompetitor:
        OnCopyCompetitor();
        break;
    case cmd::ShowPunches:
        OnShowPunches();
        break;
    case cmd::SplitReport:
        OnSplitReport();
        break;
    case cmd::MarkDisqualified:
        SetResultText(LoadLanguageString(MainGridText::Disqualified), CompetitorRow(GetSelectedItem()));
        break;
    case cmd::MarkDidNotFinish:
        SetResultText(LoadLanguageString(MainGridText::DidNotFinish), CompetitorRow(GetSelectedItem()));
        break;
    case cmd::MarkNoTime:
        SetResultText(LoadLanguageString(MainGridText::NoTime), CompetitorRow(GetSelectedItem()));
        break;
    default:
        // Course moves have a range of numbers instead of one case. Numbers outside the range of
        // present courses are ignored by OnMoveToCourse.
        OnMoveToCourse(command);
        break;
    }
}

CSuperGridCtrl::CTreeItem *CMainGrid::CompetitorRow(CTreeItem *row) const
{
    return row != nullptr && !IsRoot(row) ? row : nullptr;
}

CSuperGridCtrl::CTreeItem *CMainGrid::CourseRow(CTreeItem *row) const
{
    return row != nullptr && IsRoot(row) ? row : nullptr;
}

// Compares addresses only and never reads through the given pointer, so it can be asked about a
// row that may have been deleted.
bool CMainGrid::HoldsRow(const CTreeItem *row) const
{
    for (int index = 0; index < GetRootCount(); ++index) {
        const CTreeItem *course = GetRootItem(index);
        if (course == row) {
            return true;
        }
        for (int child = 0; child < course->GetChildCount(); ++child) {
            if (course->GetChild(child) == row) {
                return true;
            }
        }
    }
    return false;
}

void CMainGrid::OnEditCell()
{
    CTreeItem *row = CompetitorRow(GetSelectedItem());
    if (row != nullptr && m_editorOpen == 0) {
        // The row comes from the selection but the column from the last click; ReselectRow sets
        // that column to 0.
        EditCell(GetCurIndex(row), m_lastClick.column);
    }
}

void CMainGrid::OnRenameCourse()
{
    CTreeItem *course = CourseRow(GetSelectedItem());
    if (course == nullptr || m_editorOpen != 0) {
        return;
    }
    // Set before the editor opens, so code running during the opening already sees a rename. It is
    // taken back if the editor does not open.
    m_rename = true;
    if (!EditCell(GetCurIndex(course), 0)) {
        m_rename = false;
    }
}

void CMainGrid::OnSplitReport()
{
    CTreeItem *row = CompetitorRow(GetSelectedItem());
    CCompetitionHost *host = CCompetitionHost::Get();
    if (row != nullptr && host != nullptr) {
        host->PrintSplitReport(row);
    }
}

void CMainGrid::OnDeleteRow()
{
    // Goes through the key handler so that the menu and the Delete key share one path.
    OnKeyDown({Qt::Key_Delete, false});
}

bool CMainGrid::AskToDelete(CTreeItem *row) const
{
    int question = GridMenuText::ConfirmDeletePerson;
    if (IsRoot(row)) {
        question = ItemHasChildren(row) ? GridMenuText::ConfirmDeleteCourseWithRows
                                        : GridMenuText::ConfirmDeleteCourse;
    }
    return ShowMessageBox(LoadLanguageString(question), MB_YESNO | MB_ICONERROR) == IDYES;
}

bool CMainGrid::DeleteRow(CTreeItem *row)
{
    // While a course is being replaced, the question is skipped and the competitor count is left
    // alone.
    if (!m_courseReplacing && !AskToDelete(row)) {
        return false;
    }
    // The parent, the number of competitors and the list position are read now because the row is
    // gone after DeleteItem. A course with five competitors counts as 5, an empty one as 0, a
    // competitor as 1.
    CTreeItem *course = GetParentItem(row);
    const int removedCompetitors = course == nullptr ? row->GetChildCount() : 1;
    const int listRow = GetCurIndex(row);
    DeleteItem(row);
    if (course != nullptr && !ItemHasChildren(course)) {
        course->GetData()->SetImage(RowImage::ClosedCourse);
        RefreshItem(course);
    }
    CCompetitionHost *host = CCompetitionHost::Get();
    if (host != nullptr && !m_courseReplacing && removedCompetitors > 0) {
        host->AddToCompetitorCount(-removedCompetitors);
    }
    // The row that moved up into the freed position is selected, or the one above if the last row
    // was deleted.
    CTreeItem *next = GetTreeItem(listRow);
    if (next == nullptr) {
        next = GetTreeItem(listRow - 1);
    }
    if (next != nullptr) {
        SelectNode(next);
        ReselectRow();
    }
    return true;
}

void CMainGrid::ReselectRow()
{
    if (const CTreeItem *row = GetSelectedItem()) {
        ClickRow(row);
    }
}

// Imitates a click on the row's first cell, which also resets the remembered click column to 0. A
// row with no position in the list is left alone.
void CMainGrid::ClickRow(const CTreeItem *row)
{
    HitTest hit;
    hit.row = GetCurIndex(row);
    if (hit.row < 0) {
        return;
    }
    const GridRect cell = GetCellRect(const_cast<CTreeItem *>(row), 0);
    hit.x = cell.left;
    hit.y = cell.top;
    hit.flags = HitOnItem;
    hit.column = 0;
    // The qualified name calls this class's handler directly, even if a derived class overrides
    // it.
    CMainGrid::OnLButtonDown(hit);
}

// Reads the result cell, so it has to run after the result has been written.
void CMainGrid::WriteCheckOfRow(CTreeItem *row, CTreeItem *course)
{
    const bool passed =
        course != nullptr && (GetResultCell(row) == LoadLanguageString(MainGridText::NoTime) ||
                              CheckCompetitorCourse(course, row));
    SetCheckCell(LoadLanguageString(passed ? MainGridText::CheckOk : MainGridText::CheckFailed), row,
                 passed ? MainGridColour::CheckOk : MainGridColour::CheckFailed);
}

void CMainGrid::OnRecomputeResult()
{
    CTreeItem *row = CompetitorRow(GetSelectedItem());
    if (row == nullptr) {
        return;
    }
    CTreeItem *course = GetParentItem(row);
    // Forced, so a time replaces even a status such as disqualified. Without punches the old text
    // stays, and the check below then judges that text.
    RecomputeResult(row, course, true);
    WriteCheckOfRow(row, course);
    SelectNode(row);
}

void CMainGrid::OnMoveToCourse(int command)
{
    const int index = command - GridMenuCommand::MoveToCourseFirst;
    CTreeItem *row = CompetitorRow(GetSelectedItem());
    if (row == nullptr || index < 0 || index >= GetRootCount()) {
        return;
    }
    CTreeItem *course = GetRootItem(index);
    if (course == GetParentItem(row)) {
        return;
    }
    MoveCompetitor(row, course);
    SelectNode(course);
}

// The course must not be null. The row is copied under it and then deleted, so callers must not
// use the row pointer afterwards.
void CMainGrid::MoveCompetitor(CTreeItem *row, CTreeItem *course)
{
    CTreeItem *oldCourse = GetParentItem(row);
    SetRedraw(false);
    const bool passed =
        GetResultCell(row) == LoadLanguageString(MainGridText::NoTime) || CheckCompetitorCourse(course, row);
    // Written directly because SetCheckCell would refresh the row, turning drawing back on too
    // early and changing the selection.
    row->GetData()->SetSubItemTextAndColour(
        CompetitorCell::Check, LoadLanguageString(passed ? MainGridText::CheckOk : MainGridText::CheckFailed),
        passed ? MainGridColour::CheckOk : MainGridColour::CheckFailed);
    // Must come before CopyItem so that the copy takes along the result for the new course's
    // counted legs. A status text is kept.
    RecomputeResult(row, course, false);
    CopyItem(row, course);
    DeleteItem(row);
    if (oldCourse != nullptr && !ItemHasChildren(oldCourse)) {
        oldCourse->GetData()->SetImage(RowImage::ClosedCourse);
        RefreshItem(oldCourse);
    }
    SetRedraw(true);
}
