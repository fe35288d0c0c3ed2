/*
 * Runs row and course commands on a filled competition grid while a view shows it, and checks that
 * none of them makes the view lay out everything again. The grid is filled and expanded before the
 * view exists, and pending events are drained first, so the layouts of the setup are not counted.
 * The commands share one grid and run in list order, each starting from the rows the one before it
 * left behind. Answers to dialogs are queued before the loop starts.
 */
#include "competition/MainGrid.h"
#include "competition/MainGridMenuIds.h"
#include "kit/supergrid/SuperGridView.h"
#include "platform/Prompts.h"
#include "platform/ScriptedPrompts.h"
#include "tests/competition/FakeCompetitionHost.h"
#include "tests/kit/LayoutCountingView.h"

#include <QApplication>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

using CTreeItem = CSuperGridCtrl::CTreeItem;
namespace cmd = GridMenuCommand;

TEST(MainGridLayoutTest, CommandsOnRowsLayOutOnlyTheirCourses)
{
    // Locals are destroyed in reverse order, so the view goes before the grid it shows, and the
    // grid before the prompts and the host.
    FakeCompetitionHost host;
    ScriptedPrompts prompts;
    CMainGrid grid;
    grid.InitializeGrid();
    for (int course = 0; course < 3; ++course) {
        CTreeItem *row = grid.AddCourse("Course " + std::to_string(course), "031|", "");
        for (int card = 0; card < 20; ++card) {
            const std::string key = std::to_string(course) + "-" + std::to_string(card);
            CPerson person;
            person.SetPunches({CPunchInfo("031", 60 + card), CPunchInfo("250", 90)});
            host.persons[key] = person;
            grid.AddCompetitor(row, std::to_string(100 * course + card), "031|", key, {person}, "", "");
        }
    }
    for (int course = 0; course < 3; ++course)
        grid.Expand(grid.GetRootItem(course));
    LayoutCountingView view(grid);
    view.resize(500, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QApplication::processEvents();

    // Looks the row up when a command runs, not when the list is built: earlier commands delete,
    // move and sort rows, so a stored pointer could be stale or name another competitor.
    auto competitor = [&](int course, int index) { return grid.GetRootItem(course)->GetChild(index); };
    // Two answers are queued because two commands below ask for competitor details, the copy and
    // the new competitor.
    host.competitorAnswers.push_back([](NewCompetitorDetails &details) {
        details.name = "Copy";
        return true;
    });
    host.competitorAnswers.push_back([](NewCompetitorDetails &details) {
        details.name = "New";
        return true;
    });
    host.sortAnswers.push_back(1);
    const std::vector<std::pair<const char *, std::function<void()>>> commands = {
        {"delete",
         [&] {
             grid.SelectNode(competitor(0, 3));
             prompts.QueueAnswer(IDYES);
             grid.OnCommand(cmd::DeleteRow);
         }},
        {"drop", [&] { grid.OnDrop(competitor(0, 4), grid.GetRootItem(1)); }},
        {"move by menu",
         [&] {
             grid.SelectNode(competitor(1, 0));
             grid.OnCommand(cmd::MoveToCourseFirst + 2);
         }},
        {"mark",
         [&] {
             grid.SelectNode(competitor(2, 1));
             grid.OnCommand(cmd::MarkNoTime);
         }},
        {"recompute",
         [&] {
             grid.SelectNode(competitor(2, 1));
             grid.OnCommand(cmd::RecomputeResult);
         }},
        {"copy",
         [&] {
             grid.SelectNode(competitor(2, 2));
             grid.OnCommand(cmd::CopyCompetitor);
         }},
        {"new competitor",
         [&] {
             grid.SelectNode(grid.GetRootItem(1));
             grid.OnCommand(cmd::NewCompetitor);
         }},
        {"sort course",
         [&] {
             grid.SelectNode(grid.GetRootItem(1));
             grid.OnCommand(cmd::SortCourse);
         }},
        {"sort every course", [&] { grid.SortEveryCourse(3); }},
        {"keys",
         [&] {
             grid.SelectNode(competitor(0, 0));
             grid.OnKeyDown({Qt::Key_Down, false});
             grid.OnKeyDown({Qt::Key_Up, false});
         }},
    };
    for (const auto &[name, command] : commands) {
        SCOPED_TRACE(name);
        view.fullLayouts = 0;
        command();
        // Layout work may be posted instead of done inside the command, so events must run before
        // the counter is read.
        QApplication::processEvents();
        EXPECT_EQ(view.fullLayouts, 0);
    }
    // Three courses of 20 rows make 60. The delete removes one, the copy and the new competitor
    // add one each, and moves and sorts change nothing: 60 - 1 + 2 = 61.
    EXPECT_EQ(host.competitorCount, 61);
    int shownRows = 0;
    for (int course = 0; course < 3; ++course)
        shownRows += 1 + grid.GetRootItem(course)->GetChildCount();
    // Counts a line for each course plus its children, so with 61 competitors both sides are 64.
    EXPECT_EQ(grid.GetItemCount(), shownRows);
}

} // namespace
