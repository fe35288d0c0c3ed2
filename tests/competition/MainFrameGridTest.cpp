/*
 * Checks the main frame and its competition grid together in real Qt widgets. Activating the frame
 * puts a grid view into it, and the tests then reach the grid through the frame and the view
 * through its control id or as a child widget. Tests that depend on layout wait until the frame is
 * exposed, since clicks and geometry mean nothing before that.
 */
#include "app/MainFrame.h"
#include "competition/MainGrid.h"
#include "competition/MainGridIds.h"
#include "kit/supergrid/SuperGridView.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using CTreeItem = CSuperGridCtrl::CTreeItem;

CPerson Competitor(const std::string &name)
{
    return CPerson("-1", "", "", name, "", "", "", 0, 0, CClub("", "OK", "", "", ""));
}

// Reads the name cells from top to bottom, which serves as a picture of the current row order.
std::vector<std::string> Names(CTreeItem *course)
{
    std::vector<std::string> names;
    for (int i = 0; i < course->GetChildCount(); ++i) {
        names.push_back(course->GetChild(i)->GetData()->GetSubItemText(CompetitorCell::Name));
    }
    return names;
}

} // namespace

TEST(MainFrameGridTest, ActivatedFrameShowsTheGridAndKeepsItsCount)
{
    CMainFrame frame;
    EXPECT_NE(frame.GetMainGrid(), nullptr) << "the command-line file fills the grid before activation";
    frame.ActivateFrame();
    CMainGrid *grid = frame.GetMainGrid();
    ASSERT_NE(grid, nullptr);
    // The cast gives null both for a missing control and for one of another type, so the assertion
    // below covers both.
    auto *window = dynamic_cast<CSuperGridView *>(frame.GetDlgItem(MainGridControlId));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Grid(), grid);
    EXPECT_EQ(grid->GetColumnCount(), 5);
    EXPECT_TRUE(window->isVisible());

    CTreeItem *course = grid->AddCourse("Rata 1", "31", "");
    frame.m_competitorPersons["k"] = Competitor("Aho Anna");
    grid->AddCompetitor(course, "1", "31|", "k", {Competitor("Aho Anna")}, "", "");
    EXPECT_EQ(frame.m_competitorCount, 1);
    EXPECT_TRUE(frame.IsToolbarButtonEnabled(MainGridCommand::Sort));
    // A second activation has to reuse the existing view; the count of 1 would become 2 if each
    // activation created one.
    frame.ActivateFrame();
    EXPECT_EQ(frame.findChildren<CSuperGridView *>().size(), 1);
}

TEST(MainFrameGridTest, HeaderClickSortsEveryCourseByColumnsZeroToTwo)
{
    CMainFrame frame;
    frame.ActivateFrame();
    CMainGrid *grid = frame.GetMainGrid();
    CTreeItem *first = grid->AddCourse("Rata 1", "31", "");
    CTreeItem *second = grid->AddCourse("Rata 2", "32", "");
    grid->AddCourse("Rata 3", "33", "");
    for (CTreeItem *course : {first, second}) {
        // Card 2 belongs to Aho and card 1 to Virtanen, so sorting by card and sorting by name
        // give opposite orders and cannot be confused. The third course stays empty so that
        // sorting also meets a course without rows.
        grid->AddCompetitor(course, "2", "", "", {Competitor("Aho")}, "", "");
        grid->AddCompetitor(course, "1", "", "", {Competitor("Virtanen")}, "", "");
    }
    auto *window = frame.findChild<CSuperGridView *>();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QHeaderView *header = window->header();
    // The section position is relative to the header's viewport, which is why the click goes there
    // and not to the header itself.
    const auto clickColumn = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };

    // Columns 3 and 4 do not sort, so the rows keep the order in which they were added.
    clickColumn(3);
    clickColumn(4);
    EXPECT_EQ(Names(first), (std::vector<std::string>{"Aho", "Virtanen"}));
    clickColumn(0);
    EXPECT_EQ(Names(first), (std::vector<std::string>{"Virtanen", "Aho"}));
    EXPECT_EQ(Names(second), (std::vector<std::string>{"Virtanen", "Aho"}));
    EXPECT_FALSE(grid->IsCollapsed(first));
    clickColumn(1);
    EXPECT_EQ(Names(second), (std::vector<std::string>{"Aho", "Virtanen"}));
    EXPECT_EQ(frame.OnHeaderItemClick(0), 0);
}

TEST(MainFrameGridTest, GridWindowCoversTheViewWhenTheFrameIsResized)
{
    CMainFrame frame;
    frame.ActivateFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    auto *window = dynamic_cast<CSuperGridView *>(frame.GetDlgItem(MainGridControlId));
    ASSERT_NE(window, nullptr);
    for (const QSize &size : {QSize(900, 600), QSize(500, 350)}) {
        frame.resize(size);
        // Lets the resize reach the view before its geometry is compared.
        QApplication::processEvents();
        EXPECT_EQ(window->geometry(), window->parentWidget()->rect()) << size.width();
        // Two empty rectangles would also be equal, so the check above proves nothing unless the
        // parent has a real size.
        EXPECT_FALSE(window->parentWidget()->rect().isEmpty()) << size.width();
    }
}
