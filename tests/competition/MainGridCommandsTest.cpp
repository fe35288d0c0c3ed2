/*
 * Runs the grid's context menu, its commands, drag and drop, keys and cell edits without a window,
 * by calling the grid's handlers directly. The grid gets persons, panes and lists from a fake host
 * and its yes/no answers from scripted prompts. A row and its person are tied by a key: the grid
 * looks up the person's punches under it when it computes a result. Most tests select or click a
 * row first, because commands act on the selection, and then read cells, row counts and host
 * records.
 */
#include "texts/LanguageString.h"
#include "competition/MainGrid.h"
#include "competition/MainGridIds.h"
#include "competition/MainGridMenuIds.h"
#include "platform/Prompts.h"
#include "platform/ScriptedPrompts.h"
#include "tests/competition/FakeCompetitionHost.h"

#include <Qt>

#include <gtest/gtest.h>

namespace {

using CTreeItem = CSuperGridCtrl::CTreeItem;
namespace cmd = GridMenuCommand;

// Expected texts come from the same language table that the grid uses, so the tests do not depend
// on the wording.
std::string Text(int id)
{
    return LoadLanguageString(id);
}

std::vector<CPunchInfo> Punches(std::initializer_list<std::pair<const char *, int>> pairs)
{
    std::vector<CPunchInfo> punches;
    for (const auto &[code, time] : pairs) {
        punches.emplace_back(code, time);
    }
    return punches;
}

// The commands of the entries, 0 for a separator, -1 before the entries of a submenu.
std::vector<int> Commands(const std::vector<CGridMenuEntry> &entries)
{
    std::vector<int> commands;
    for (const CGridMenuEntry &entry : entries) {
        // A submenu leaves a -1 and then its own entries in the flat list; the command of the
        // parent entry itself is not recorded.
        if (!entry.submenu.empty()) {
            commands.push_back(-1);
            for (int command : Commands(entry.submenu)) {
                commands.push_back(command);
            }
        } else {
            commands.push_back(entry.command);
        }
    }
    return commands;
}

class MainGridCommandsTest : public testing::Test
{
protected:
    void SetUp() override { grid.InitializeGrid(); }

    CTreeItem *Course(const std::string &name, const std::string &codes = "31|32|33|")
    {
        return grid.AddCourse(name, codes, "");
    }

    // Stores the person under the key before adding the row, as the grid finds the punches through
    // that key. The result is passed empty, so the grid works it out from the punches:
    // Course31To33 gives 00.30.
    CTreeItem *Add(CTreeItem *course, const std::string &card, const std::vector<CPunchInfo> &punches,
                   const std::string &status = "")
    {
        const std::string key = "key" + card;
        CPerson person;
        person.SetName("Name " + card);
        person.SetPunches(punches);
        host.persons[key] = person;
        return grid.AddCompetitor(course, card, course->GetCourseCodes(), key, {person}, "", status);
    }

    // Imitates a left click on a cell. The list position is looked up on every click because
    // adding, deleting and moving rows shift it.
    void Click(CTreeItem *row, int column)
    {
        CSuperGridCtrl::HitTest hit;
        hit.row = grid.GetCurIndex(row);
        hit.column = column;
        hit.flags = CSuperGridCtrl::HitOnItem;
        grid.OnLButtonDown(hit);
    }

    // Times rise by 10 from punch to punch, so a single leg counts as 00.10.
    std::vector<CPunchInfo> Course31To33 = Punches({{"031", 10}, {"032", 20}, {"033", 30}, {"250", 40}});
    FakeCompetitionHost host;
    ScriptedPrompts prompts;
    CMainGrid grid;
};

TEST_F(MainGridCommandsTest, MenuFollowsTheSelectedRowTheClickedColumnAndTheCourseCount)
{
    // The full menu of a competitor row, with 0 for the separators. With a second course it is
    // extended by a separator, the submenu mark and one entry for course B, whose command is
    // MoveToCourseFirst plus B's root index 1. The row's own course A is not offered.
    const std::vector<int> competitorEntries = {cmd::EditCompetitor, cmd::DeleteRow,        cmd::CopyCompetitor, 0,
                                                cmd::ShowPunches,    cmd::SplitReport,      0,
                                                cmd::MarkDisqualified, cmd::MarkDidNotFinish, cmd::MarkNoTime};
    std::vector<int> withSubmenu = competitorEntries;
    for (int command : {0, -1, cmd::MoveToCourseFirst + 1}) {
        withSubmenu.push_back(command);
    }
    struct Case
    {
        const char *name;
        int courses;
        int select; // -1 none, 0 course, 1 competitor
        int column;
        std::vector<int> entries;
        bool titled;
    };
    // The result cell has a short menu of its own without a title, even when two courses exist.
    // The other competitor cells get the long menu, whose submenu depends on the number of
    // courses.
    const std::vector<Case> cases = {
        {"nothing selected", 1, -1, 0, {cmd::NewCourse}, false},
        {"course row", 1, 0, 1,
         {cmd::EditCourse, cmd::DeleteRow, cmd::NewCourse, 0, cmd::RenameCourse, cmd::NewCompetitor, cmd::SortCourse},
         true},
        {"result cell", 2, 1, 3, {cmd::EditCell, cmd::RecomputeResult}, false},
        {"club cell, one course", 1, 1, 2, competitorEntries, true},
        {"club cell, two courses", 2, 1, 2, withSubmenu, true},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // One grid serves all cases, so the rows of the previous case have to go first.
        grid.DeleteAllRows();
        CTreeItem *first = Course("A");
        CTreeItem *row = Add(first, "1", Course31To33);
        if (test.courses == 2) {
            Course("B");
        }
        if (test.select == -1) {
            grid.SelectNode(nullptr);
        } else {
            Click(test.select == 0 ? first : row, test.column);
        }
        grid.OnContextMenu({5, 5});
        const CGridMenu &menu = grid.GetLastMenu();
        EXPECT_EQ(Commands(menu.entries), test.entries);
        EXPECT_EQ(menu.title, test.titled ? Text(GridMenuText::Title) : "");
    }
    // Reads the menu left by the last case, the only kind with a submenu at its end. Another case
    // placed last would break these checks.
    const CGridMenuEntry &submenu = grid.GetLastMenu().entries.back();
    EXPECT_EQ(submenu.text, Text(GridMenuText::MoveToCourse));
    EXPECT_EQ(submenu.image, GridMenuImage::MoveToCourse);
    EXPECT_EQ(submenu.submenu.front().text, "B");
    EXPECT_EQ(grid.GetLastMenu().entries[1].text, Text(cmd::DeleteRow));
    EXPECT_EQ(grid.GetLastMenu().entries[1].image, 0);
}

TEST_F(MainGridCommandsTest, DeleteAsksByRowKindAndKeepsCountImagesAndSelection)
{
    struct Case
    {
        const char *name;
        int target; // 0 course with rows, 1 course without rows and codes, 2 first competitor, 3 last competitor
        int answer;
        bool replacing;
        int question;
        int rowsLeft;
        int countChange;
    };
    const std::vector<Case> cases = {
        {"course with rows, yes", 0, IDYES, false, GridMenuText::ConfirmDeleteCourseWithRows, 1, -2},
        {"course with rows, no", 0, IDNO, false, GridMenuText::ConfirmDeleteCourseWithRows, 4, 0},
        {"course without codes or rows", 1, IDYES, false, GridMenuText::ConfirmDeleteCourse, 3, 0},
        {"competitor, yes", 2, IDYES, false, GridMenuText::ConfirmDeletePerson, 3, -1},
        {"competitor, no", 2, IDNO, false, GridMenuText::ConfirmDeletePerson, 4, 0},
        {"last competitor, yes", 3, IDYES, false, GridMenuText::ConfirmDeletePerson, 3, -1},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        grid.DeleteAllRows();
        host.competitorCount = 2;
        CTreeItem *course = Course("A");
        Add(course, "1", Course31To33);
        Add(course, "2", Course31To33);
        // Adding the two rows has changed the host's count, so it is set back to 2 to give
        // countChange a known base.
        host.competitorCount = 2;
        CTreeItem *empty = Course("B", "");
        // The list now reads course A, its two competitors and course B at positions 0 to 3, which
        // makes the target positions below definite.
        grid.ExpandAll(course);
        CTreeItem *targets[] = {course, empty, course->GetChild(0), course->GetChild(1)};
        CTreeItem *target = targets[test.target];
        // Taken before the command, because the target no longer exists after a confirmed
        // deletion.
        const int listRow = grid.GetCurIndex(target);
        grid.SelectNode(target);
        const size_t shown = prompts.Messages().size();
        // The answer has to be queued first, since the question is asked inside OnCommand.
        prompts.QueueAnswer(test.answer);
        grid.OnCommand(cmd::DeleteRow);
        ASSERT_EQ(prompts.Messages().size(), shown + 1);
        EXPECT_EQ(prompts.Messages().back().text, Text(test.question));
        EXPECT_EQ(prompts.Messages().back().type, MB_YESNO | MB_ICONERROR);
        EXPECT_EQ(grid.GetItemCount(), test.rowsLeft);
        EXPECT_EQ(host.competitorCount, 2 + test.countChange);
        if (test.answer == IDYES && test.rowsLeft > 0) {
            // Deleting the competitor at position 2 moves course B there, and B is selected.
            // Deleting B at position 3 leaves nothing in its place, so the row at position 2 is
            // selected.
            CTreeItem *expected = grid.GetTreeItem(listRow) ? grid.GetTreeItem(listRow) : grid.GetTreeItem(listRow - 1);
            EXPECT_EQ(grid.GetSelectedItem(), expected) << "the row now at its place, else the one above";
        }
    }
    // The last case left course A with one competitor. Removing it with the Delete key takes the
    // same confirmed path, and a course without rows falls back to the closed image.
    CTreeItem *course = grid.GetRootItem(0);
    grid.SelectNode(course->GetChild(0));
    prompts.QueueAnswer(IDYES);
    grid.OnKeyDown({Qt::Key_Delete, false});
    EXPECT_FALSE(grid.ItemHasChildren(course));
    EXPECT_EQ(course->GetData()->GetImage(), RowImage::ClosedCourse);
}

TEST_F(MainGridCommandsTest, MoveByDropAndByMenuRefusesWhatItMustAndRecomputesOnlyTheMovedRow)
{
    CTreeItem *first = Course("A", "031|032|033|");
    CTreeItem *second = Course("B", "031|033|");
    // Course B counts only the leg from 032 to 033, although 032 is not among its codes. A moved
    // competitor therefore gets a result that differs visibly from the one in course A.
    second->SetCountedLegs("032-033|");
    CTreeItem *moved = Add(first, "1", Course31To33);
    CTreeItem *stays = Add(first, "2", Course31To33);
    CTreeItem *other = Add(second, "3", Punches({{"031", 5}, {"033", 9}, {"250", 12}}));
    const std::string otherResult = grid.GetResultCell(other);

    // Five drops that must change nothing: on itself, on a row of the same course, a course on a
    // course, on its own course, and on no row.
    grid.OnDrop(moved, moved);
    grid.OnDrop(moved, stays);
    grid.OnDrop(first, second);
    grid.OnDrop(moved, first);
    grid.OnDrop(moved, nullptr);
    EXPECT_EQ(first->GetChildCount(), 2);
    EXPECT_EQ(second->GetChildCount(), 1);
    CSuperGridCtrl::HitTest nameColumn;
    nameColumn.row = grid.GetCurIndex(first);
    nameColumn.column = 1;
    // A drag may start in column 3 but not in columns 1 and 2.
    EXPECT_FALSE(grid.OnBeginDrag(nameColumn));
    nameColumn.column = 2;
    EXPECT_FALSE(grid.OnBeginDrag(nameColumn));
    nameColumn.column = 3;
    EXPECT_TRUE(grid.OnBeginDrag(nameColumn));

    grid.OnDrop(moved, second);
    ASSERT_EQ(second->GetChildCount(), 2);
    // The moved row is fetched from its new course, as the last child, and the old pointer is not
    // used after the drop.
    CTreeItem *arrived = second->GetChild(1);
    EXPECT_EQ(arrived->GetKey(), "key1");
    // Punches 032 at 20 and 033 at 30 give 30 - 20 = 10 seconds.
    EXPECT_EQ(grid.GetResultCell(arrived), "00.10") << "the counted leg 32-33 only";
    EXPECT_EQ(arrived->GetData()->GetSubItemText(CompetitorCell::Check), Text(MainGridText::CheckOk));
    EXPECT_EQ(grid.GetSelectedItem(), second);
    EXPECT_EQ(first->GetChildCount(), 1);
    EXPECT_EQ(first->GetChild(0), stays);
    // The row already in the target course keeps its result, and the count stays at 3 because a
    // move neither adds nor removes a competitor.
    EXPECT_EQ(grid.GetResultCell(other), otherResult);
    EXPECT_EQ(host.competitorCount, 3);

    // A competitor marked as without time and without punches has to keep that mark when moved;
    // computing from the empty punch list would lose it.
    grid.SetResultText(Text(MainGridText::NoTime), stays);
    host.persons["key2"].SetPunches({});
    grid.SelectNode(stays);
    // The command carries the target as an offset, so +1 means the course at root index 1. Below,
    // +1 then names the row's own course and +7 a course that does not exist.
    grid.OnCommand(cmd::MoveToCourseFirst + 1);
    EXPECT_FALSE(grid.ItemHasChildren(first));
    EXPECT_EQ(first->GetData()->GetImage(), RowImage::ClosedCourse);
    CTreeItem *noTime = second->GetChild(2);
    EXPECT_EQ(grid.GetResultCell(noTime), Text(MainGridText::NoTime));
    EXPECT_EQ(noTime->GetData()->GetSubItemText(CompetitorCell::Check), Text(MainGridText::CheckOk));
    grid.SelectNode(noTime);
    grid.OnCommand(cmd::MoveToCourseFirst + 1);
    grid.OnCommand(cmd::MoveToCourseFirst + 7);
    EXPECT_EQ(second->GetChildCount(), 3) << "own course and a course that is not there do nothing";
}

TEST_F(MainGridCommandsTest, MarksAndRecomputingTheResult)
{
    CTreeItem *course = Course("A", "031|032|033|");
    CTreeItem *row = Add(course, "1", Course31To33);
    grid.SelectNode(row);
    const std::pair<int, int> marks[] = {{cmd::MarkDisqualified, MainGridText::Disqualified},
                                         {cmd::MarkDidNotFinish, MainGridText::DidNotFinish},
                                         {cmd::MarkNoTime, MainGridText::NoTime}};
    // Each mark overwrites the one before it, and recomputing then replaces the last one with the
    // time from the punches.
    for (const auto &[command, text] : marks) {
        grid.OnCommand(command);
        EXPECT_EQ(grid.GetResultCell(row), Text(text));
    }
    grid.OnCommand(cmd::RecomputeResult);
    EXPECT_EQ(grid.GetResultCell(row), "00.30");
    EXPECT_EQ(row->GetData()->GetSubItemText(CompetitorCell::Check), Text(MainGridText::CheckOk));
    // Without a person under the row's key there are no punches to compute from. The result text
    // stays as it was, but the check cell turns to failed.
    host.persons.erase("key1");
    grid.SetResultText(Text(MainGridText::Disqualified), row);
    grid.OnCommand(cmd::RecomputeResult);
    EXPECT_EQ(grid.GetResultCell(row), Text(MainGridText::Disqualified)) << "no person: nothing to compute";
    EXPECT_EQ(row->GetData()->GetSubItemText(CompetitorCell::Check), Text(MainGridText::CheckFailed));
    grid.SelectNode(course);
    grid.OnCommand(cmd::MarkNoTime);
    grid.OnCommand(cmd::SplitReport);
    EXPECT_TRUE(host.splitReports.empty()) << "a course row is no competitor";
    grid.SelectNode(row);
    grid.OnCommand(cmd::SplitReport);
    EXPECT_EQ(host.splitReports, std::vector<CTreeItem *>{row});
}

TEST_F(MainGridCommandsTest, EndOfAnEditStoresTheTextAsTyped)
{
    CTreeItem *course = Course("A");
    CTreeItem *row = Add(course, "1", Course31To33);
    grid.ExpandAll(course);
    Click(row, 3);
    grid.OnCommand(cmd::EditCell);
    // An edit ends with row, column and optional text. Text is stored even if it is no time, no
    // text means the edit was cancelled, and column 0 refuses a change this way.
    grid.EndEdit({grid.GetCurIndex(row), 3, std::string("abc")});
    EXPECT_EQ(grid.GetResultCell(row), "abc") << "kept as typed";
    grid.EndEdit({grid.GetCurIndex(row), 2, std::nullopt});
    EXPECT_EQ(row->GetData()->GetSubItemText(CompetitorCell::Club), "") << "Escape keeps the cell";
    grid.EndEdit({grid.GetCurIndex(row), 0, std::string("77")});
    EXPECT_EQ(row->GetData()->GetItemText(), "1") << "column 0 only changes through a rename";
}

TEST_F(MainGridCommandsTest, UpAndDownClickTheNextRowAndShowItInThePanes)
{
    CTreeItem *course = Course("A");
    CTreeItem *row = Add(course, "17", Course31To33);
    grid.ExpandAll(course);
    grid.SelectNode(course);
    grid.OnKeyDown({Qt::Key_Down, false});
    EXPECT_EQ(grid.GetSelectedItem(), row);
    EXPECT_EQ(host.panes[63071], Text(GridMenuText::Card) + ": 17");
    EXPECT_EQ(host.panes[63372], Text(MainGridText::TimePrefix) + "00.30");
    // Down on the last row and Up afterwards show that the selection stops at the end instead of
    // wrapping round.
    grid.OnKeyDown({Qt::Key_Down, false});
    EXPECT_EQ(grid.GetSelectedItem(), row);
    grid.OnKeyDown({Qt::Key_Up, false});
    EXPECT_EQ(grid.GetSelectedItem(), course);
    // A course has no card number, so the pane shows the prefix alone and the number 17 of the
    // previous row is gone.
    EXPECT_EQ(host.panes[63071], Text(GridMenuText::Card) + ": ");
    grid.OnKeyDown({Qt::Key_Minus, true});
    EXPECT_TRUE(grid.IsCollapsed(course));
    grid.OnKeyDown({Qt::Key_Plus, true});
    EXPECT_FALSE(grid.IsCollapsed(course));
}

TEST_F(MainGridCommandsTest, CandidateNamesOpenTheListThroughTheFrame)
{
    CTreeItem *course = Course("A");
    CPerson first;
    first.SetName("Aho Anna");
    CPerson second;
    second.SetName("Aho Aino");
    // Two candidate persons make the name cell a choice. The first one is shown, and the list
    // offers both in the order given.
    CTreeItem *row = grid.AddCompetitor(course, "5", course->GetCourseCodes(), "k", {first, second}, "", "");
    grid.ExpandAll(course);
    Click(row, 1);
    ASSERT_EQ(host.candidateLists.size(), 1u) << "without a window the drop-down zone is the whole cell";
    EXPECT_EQ(host.candidateLists[0].names, (std::vector<std::string>{"Aho Anna", "Aho Aino"}));
    EXPECT_EQ(host.candidateLists[0].currentText, "Aho Anna");
    grid.SetFocusedColumn(1);
    EXPECT_TRUE(grid.OpenCellControl());
    // Only the name column opens a list, so the total stays at two: one from the click and one
    // from OpenCellControl.
    grid.SetFocusedColumn(2);
    EXPECT_FALSE(grid.OpenCellControl());
    EXPECT_EQ(host.candidateLists.size(), 2u);
}

} // namespace
