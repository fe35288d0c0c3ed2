/*
 * Runs the grid, its Qt model and its view together and checks both directions: calls on the grid
 * must show up in the model and view, and mouse and key events must end in the grid and its hooks.
 * TestGrid supplies two columns and records drops and edits. Tests that send mouse events or
 * measure rows first show the view and wait until it is exposed, since positions come from the
 * laid out rows. The later tests use persistent indexes, signal spies and a count of full layouts
 * to prove that a change to one course leaves the rest of the view undisturbed.
 */
#include "kit/supergrid/SuperGridView.h"
#include "tests/kit/LayoutCountingView.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using CTreeItem = CSuperGridCtrl::CTreeItem;

// Sub item 0 is added even when empty, so column 1 always has a text behind it.
std::unique_ptr<CItemInfo> Row(const std::string &text, const std::string &sub = "")
{
    auto data = std::make_unique<CItemInfo>();
    data->SetItemText(text);
    data->AddSubItemText(sub);
    return data;
}

// The columns are inserted in the constructor, so they exist before a view is built on the grid.
// The edit hook logs the record and then calls the base, so that edits still take effect.
class TestGrid : public CSuperGridCtrl
{
public:
    TestGrid()
    {
        InsertColumn(0, "FIRST", Alignment::Left, 120);
        InsertColumn(1, "SECOND", Alignment::Centre, 80);
    }
    void OnDrop(CTreeItem *dragged, CTreeItem *target) override { drops.emplace_back(dragged, target); }
    bool OnEndLabelEdit(const EndEditRecord &record) override
    {
        edits.push_back(record);
        return CSuperGridCtrl::OnEndLabelEdit(record);
    }

    std::vector<std::pair<CTreeItem *, CTreeItem *>> drops;
    std::vector<EndEditRecord> edits;
};

// Gives viewport coordinates, as the mouse helpers expect. The row must not be under a collapsed
// parent, because visualRect is then empty.
QPoint CentreOf(CSuperGridView &view, const CTreeItem *row, int column)
{
    return view.visualRect(view.Model()->IndexOf(row, column)).center();
}

// Expanded courses of the names, each with the given number of children named after it.
std::vector<CTreeItem *> ExpandedCourses(TestGrid &grid, std::initializer_list<const char *> names,
                                         int children)
{
    std::vector<CTreeItem *> courses;
    for (const char *course : names) {
        courses.push_back(grid.InsertRootItem(Row(course)));
        for (int child = 0; child < children; ++child)
            grid.InsertItem(courses.back(), Row(course + std::to_string(child)));
        grid.Expand(courses.back());
    }
    return courses;
}

} // namespace

TEST(SuperGridViewTest, ModelFollowsEveryChangeOfTheGrid)
{
    TestGrid grid;
    CSuperGridView view(grid);
    // The tester checks the model's consistency at its change signals and aborts on the first
    // breach, so each grid call below is a check even without an expectation after it.
    QAbstractItemModelTester tester(view.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    CTreeItem *a = grid.InsertRootItem(Row("A"));
    CTreeItem *b = grid.InsertRootItem(Row("B"));
    for (const char *text : {"c", "a", "b"}) {
        grid.InsertItem(a, Row(text, text));
    }
    // Gives B a child, so that deleting B further down removes a root with something under it.
    grid.CopyItem(a->GetChild(1), b);
    grid.Expand(a);
    EXPECT_TRUE(view.isExpanded(view.Model()->IndexOf(a)));
    grid.SortChildrenByItemText(a);
    // The children are now a, b, c, and column 1 shows sub item 0, which was given the same text
    // as the row.
    EXPECT_EQ(view.Model()->index(0, 1, view.Model()->IndexOf(a)).data().toString(), "a");
    // Removes the child named a, leaving b and c, which are the 2 rows counted below.
    grid.DeleteItem(a->GetChild(0));
    grid.DeleteItem(b);
    EXPECT_EQ(view.Model()->rowCount(), 1);
    EXPECT_EQ(view.Model()->rowCount(view.Model()->IndexOf(a)), 2);
    EXPECT_EQ(view.Model()->headerData(1, Qt::Horizontal).toString(), "SECOND");
    EXPECT_EQ(view.columnWidth(0), 120);
}

TEST(SuperGridViewTest, PressesReachTheGrid)
{
    TestGrid grid;
    CSuperGridView view(grid);
    view.resize(400, 300);
    view.show();
    CTreeItem *a = grid.InsertRootItem(Row("A"));
    CTreeItem *a1 = grid.InsertItem(a, Row("a1", "x"));
    CTreeItem *b = grid.InsertRootItem(Row("B"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    // A starts collapsed. The double click has to open it in the grid and in the view alike, and
    // only then does a1 have a place that can be clicked.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, CentreOf(view, a, 1));
    EXPECT_FALSE(grid.IsCollapsed(a));
    EXPECT_TRUE(view.isExpanded(view.Model()->IndexOf(a)));

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, CentreOf(view, a1, 1));
    EXPECT_EQ(grid.GetSelectedItem(), a1);
    EXPECT_EQ(grid.GetFocusedColumn(), 1);
    EXPECT_EQ(view.currentIndex(), view.Model()->IndexOf(a1, 1));

    // B follows a1 in display order, so Down leaves the children of A and reaches the next root.
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(grid.GetSelectedItem(), b);
    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_EQ(grid.GetSelectedItem(), a);
    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_EQ(grid.GetSelectedItem(), b);

    QSignalSpy headerClicks(&view, &CSuperGridView::headerItemClicked);
    // Five pixels into the second section, measured from its left edge in the header's viewport.
    QTest::mouseClick(view.header()->viewport(), Qt::LeftButton, {},
                      QPoint(view.header()->sectionViewportPosition(1) + 5, 5));
    ASSERT_EQ(headerClicks.count(), 1);
    EXPECT_EQ(headerClicks.at(0).at(0).toInt(), 1);
}

TEST(SuperGridViewTest, PressOnTheSignExpandsAndCollapses)
{
    TestGrid grid;
    CSuperGridView view(grid);
    view.resize(400, 300);
    view.show();
    CTreeItem *a = grid.InsertRootItem(Row("A"));
    grid.InsertItem(a, Row("a1"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QRect cell = view.visualRect(view.Model()->IndexOf(a, 0));
    // The sign is drawn in the indentation left of the cell, so its middle is half an indentation
    // before the cell's edge. With an indentation of 20 and a cell starting at 20, x is 10.
    const QPoint sign(cell.left() - view.indentation() / 2, cell.center().y());
    EXPECT_NE(view.HitTestAt(sign).flags & CSuperGridCtrl::HitOnExpandSign, 0u);
    EXPECT_EQ(view.HitTestAt(cell.center()).flags & CSuperGridCtrl::HitOnExpandSign, 0u);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, sign);
    EXPECT_FALSE(grid.IsCollapsed(a));
    // The same point works again because expanding A adds rows below it and does not move A.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, sign);
    EXPECT_TRUE(grid.IsCollapsed(a));
    // Only A is listed after the collapse, so this height is far below the last row, and a hit on
    // no row reports -1.
    EXPECT_EQ(view.HitTestAt(QPoint(cell.center().x(), 280)).row, -1);
}

TEST(SuperGridViewTest, EnterOpensTheEditorAndItsTextReachesTheGrid)
{
    TestGrid grid;
    CSuperGridView view(grid);
    view.show();
    CTreeItem *a = grid.InsertRootItem(Row("A", "old"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The click chooses the row and also the column that Return will edit.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, CentreOf(view, a, 1));
    QTest::keyClick(&view, Qt::Key_Return);
    auto *editor = view.findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText("new");
    // Sent to the editor and not to the view, because the editor has to end the edit itself.
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets work queued by the key press run before the recorded edits are read.
    QCoreApplication::processEvents();
    ASSERT_EQ(grid.edits.size(), 1u);
    EXPECT_EQ(grid.edits[0].column, 1);
    EXPECT_EQ(a->GetData()->GetSubItemText(0), "new");
    // Editors closed with deleteLater may survive processEvents. Delivering the deletions here
    // keeps findChild from returning the first editor when the second one is wanted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QTest::keyClick(&view, Qt::Key_Return);
    editor = view.findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_EQ(grid.edits.size(), 2u);
    // Escape also ends in an edit record, but one without a text, which tells a cancelled edit
    // from one that was confirmed unchanged.
    EXPECT_FALSE(grid.edits[1].text.has_value());
}

TEST(SuperGridViewTest, DragEndsInTheDropHook)
{
    TestGrid grid;
    CSuperGridView view(grid);
    view.resize(400, 300);
    view.show();
    CTreeItem *a = grid.InsertRootItem(Row("A"));
    CTreeItem *b = grid.InsertRootItem(Row("B"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Both points are taken before the press, while the rows are at rest.
    const QPoint from = CentreOf(view, a, 1);
    const QPoint to = CentreOf(view, b, 1);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
    // Built by hand so that it looks like a drag: no button caused the event, yet the left button
    // is held.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), view.viewport()->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    // The target must be known during the move already, before the release delivers the drop.
    EXPECT_EQ(view.DropTarget(), b);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
    ASSERT_EQ(grid.drops.size(), 1u);
    EXPECT_EQ(grid.drops[0].first, a);
    EXPECT_EQ(grid.drops[0].second, b);
}

TEST(SuperGridViewTest, GridGoingFirstLeavesAnEmptyView)
{
    // Held by pointer so that the grid can be destroyed while the view still exists, the reverse
    // of the order in the other tests.
    auto grid = std::make_unique<TestGrid>();
    CSuperGridView view(*grid);
    grid->InsertRootItem(Row("A"));
    grid.reset();
    EXPECT_EQ(view.Model()->rowCount(), 0);
    // Nothing is left to select. The check is that the key press does not reach the destroyed
    // grid.
    QTest::keyClick(&view, Qt::Key_Down);
}

TEST(SuperGridViewTest, SortingOneCourseLeavesTheOtherCoursesAlone)
{
    TestGrid grid;
    LayoutCountingView view(grid);
    view.resize(400, 200);
    std::vector<CTreeItem *> courses;
    for (const char *course : {"A", "B", "C"}) {
        courses.push_back(grid.InsertRootItem(Row(course)));
        // Counts down, so the texts run from A130 to A101 and sorting reverses each course
        // completely. Adding 100 gives all numbers three digits, which makes text order equal to
        // number order.
        for (int child = 30; child > 0; --child) {
            grid.InsertItem(courses.back(), Row(course + std::to_string(100 + child)));
        }
        grid.Expand(courses.back());
    }
    CTreeItem *b = courses[1];
    // B130 is first now and must be last after the sort, at row 29 of 30.
    CTreeItem *movingRow = b->GetChild(0);
    CTreeItem *selectedRow = courses[2]->GetChild(3);
    CSuperGridModel &model = *view.Model();
    // Persistent indexes are the ones Qt keeps up to date. One is in a course that is not sorted,
    // the other on the row that travels furthest.
    QPersistentModelIndex otherCourseRow = model.IndexOf(courses[0]->GetChild(5), 1);
    QPersistentModelIndex sortedRow = model.IndexOf(movingRow, 1);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    grid.SelectNode(selectedRow);
    // A scroll position other than 0 is needed, or a view that jumped back to the top would go
    // unnoticed.
    view.scrollToBottom();
    QCoreApplication::processEvents();
    const int scrolled = view.verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    // Reset only after showing, selecting and scrolling, which may lay out the view themselves.
    view.fullLayouts = 0;

    QSignalSpy layoutChanges(&model, &QAbstractItemModel::layoutChanged);
    QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy collapses(&view, &QTreeView::collapsed);
    grid.SortChildrenByItemText(b);
    // Gives a delayed layout the chance to run, so that it would be counted.
    QCoreApplication::processEvents();

    EXPECT_EQ(view.fullLayouts, 0);
    // Counts cannot be negative, so a sum of 0 means that none of the four signals was sent. The
    // sort must still update the persistent indexes, as the checks below demand.
    EXPECT_EQ(layoutChanges.count() + moves.count() + resets.count() + changes.count(), 0);
    EXPECT_EQ(collapses.count(), 0);
    EXPECT_EQ(movingRow, b->GetChild(29));
    EXPECT_EQ(sortedRow.row(), 29);
    EXPECT_EQ(model.RowAt(sortedRow), movingRow);
    EXPECT_EQ(model.RowAt(otherCourseRow), courses[0]->GetChild(5));
    EXPECT_EQ(model.RowAt(view.currentIndex()), selectedRow);
    EXPECT_TRUE(view.selectionModel()->isRowSelected(3, model.IndexOf(courses[2])));
    EXPECT_TRUE(view.isExpanded(model.IndexOf(b)));
    EXPECT_EQ(view.verticalScrollBar()->value(), scrolled);
    const QModelIndex firstOfB = model.index(0, 1, model.IndexOf(b));
    // Goes from the index to a position and back to a row, so the view's own record of the rows
    // must match the new order although no signal announced it.
    EXPECT_EQ(model.RowAt(view.indexAt(view.visualRect(firstOfB).center())), b->GetChild(0));

    CTreeItem *otherRow = model.RowAt(otherCourseRow);
    // The same sort in a course that is closed in the view must keep its persistent index right as
    // well.
    grid.Collapse(courses[0]);
    grid.SortChildrenByItemText(courses[0]);
    EXPECT_EQ(model.RowAt(otherCourseRow), otherRow);
    // Child 5 was A125. Counting up from A101 at row 0, it ends at row 24.
    EXPECT_EQ(otherCourseRow.row(), 24);
}

TEST(SuperGridViewTest, AddingOneChildAnnouncesThatRowAlone)
{
    TestGrid grid;
    CSuperGridView view(grid);
    CTreeItem *a = grid.InsertRootItem(Row("A"));
    CTreeItem *b = grid.InsertRootItem(Row("B"));
    grid.InsertItem(a, Row("a1"));
    grid.InsertItem(b, Row("b1"));
    // Created after the setup, so only the insertion of b2 is recorded. The signal carries the
    // parent, the first row and the last row.
    QSignalSpy inserts(view.Model(), &QAbstractItemModel::rowsAboutToBeInserted);
    QSignalSpy layoutChanges(view.Model(), &QAbstractItemModel::layoutChanged);
    grid.InsertItem(b, Row("b2"));
    ASSERT_EQ(inserts.count(), 1);
    EXPECT_EQ(inserts.at(0).at(0).value<QModelIndex>(), view.Model()->IndexOf(b));
    // First and last are both 1: a single new row directly after b1 at row 0.
    EXPECT_EQ(inserts.at(0).at(1).toInt(), 1);
    EXPECT_EQ(inserts.at(0).at(2).toInt(), 1);
    EXPECT_EQ(layoutChanges.count(), 0);
}

TEST(SuperGridViewTest, RowsComeAndGoUnderAShownCourseWithoutAFullRelayout)
{
    TestGrid grid;
    LayoutCountingView view(grid);
    view.resize(400, 200);
    const std::vector<CTreeItem *> courses = ExpandedCourses(grid, {"A", "B"}, 20);
    CSuperGridModel &model = *view.Model();
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Stands below the row that will be deleted, so it has to move up from 15 to 14 and keep the
    // selection.
    CTreeItem *laterRow = courses[0]->GetChild(15);
    QPersistentModelIndex later = model.IndexOf(laterRow, 1);
    QPersistentModelIndex removed = model.IndexOf(courses[0]->GetChild(4), 0);
    QPersistentModelIndex otherCourse = model.IndexOf(courses[1]->GetChild(2), 0);
    grid.SelectNode(laterRow);
    QCoreApplication::processEvents();
    view.fullLayouts = 0;

    // Removing A4 leaves 19 children and the new row is appended as number 20, so the count ends
    // where it began.
    grid.DeleteItem(courses[0]->GetChild(4));
    CTreeItem *added = grid.InsertItem(courses[0], Row("A99"));
    QCoreApplication::processEvents();

    EXPECT_EQ(view.fullLayouts, 0);
    // An index to the deleted row must become invalid and not slide to the row that takes its
    // place.
    EXPECT_FALSE(removed.isValid());
    EXPECT_EQ(later.row(), 14);
    EXPECT_EQ(model.RowAt(later), laterRow);
    EXPECT_EQ(model.RowAt(otherCourse), courses[1]->GetChild(2));
    EXPECT_EQ(model.RowAt(view.currentIndex()), laterRow);
    EXPECT_TRUE(view.isExpanded(model.IndexOf(courses[0])));
    EXPECT_EQ(model.rowCount(model.IndexOf(courses[0])), 20);
    // The new row is child 19 and must touch child 18. QRect::bottom is the last pixel inside the
    // rectangle, so the next row starts one further down.
    EXPECT_EQ(view.visualRect(model.IndexOf(added)).top(),
              view.visualRect(model.IndexOf(courses[0]->GetChild(18))).bottom() + 1);
}

TEST(SuperGridViewTest, ExpansionChangesWhileRedrawIsOffReachTheViewOnlyAsTheirLastState)
{
    TestGrid grid;
    LayoutCountingView view(grid);
    view.resize(400, 200);
    const std::vector<CTreeItem *> courses = ExpandedCourses(grid, {"A", "B", "C"}, 20);
    CSuperGridModel &model = *view.Model();
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    view.fullLayouts = 0;
    // Counts what the view is told. A course that ends as it began must not add to it.
    QSignalSpy collapsed(&view, &QTreeView::collapsed);

    // A refresh of a course: collapsed and expanded again while nothing is drawn.
    grid.SetRedraw(false);
    grid.Collapse(courses[0]);
    grid.Expand(courses[0]);
    grid.Collapse(courses[1]);
    grid.SetRedraw(true);
    // Needs course A to be open in the view again, since the selected row is one of its children.
    grid.SelectNode(courses[0]->GetChild(3));
    QCoreApplication::processEvents();
    // The single signal is for B. A was collapsed and expanded while redraw was off, so for the
    // view nothing changed.
    EXPECT_EQ(collapsed.count(), 1);
    EXPECT_TRUE(view.isExpanded(model.IndexOf(courses[0])));
    EXPECT_FALSE(view.isExpanded(model.IndexOf(courses[1])));
    EXPECT_TRUE(view.isExpanded(model.IndexOf(courses[2])));
    EXPECT_EQ(model.RowAt(view.currentIndex()), courses[0]->GetChild(3));

    // A course that waits goes before the redraw comes back; so does the view's model.
    grid.SetRedraw(false);
    grid.Collapse(courses[2]);
    grid.DeleteItem(courses[2]);
    grid.Collapse(courses[0]);
    // Without a model the view hears nothing of the next deletion, while the collapse of A is
    // still waiting to be applied.
    view.setModel(nullptr);
    grid.DeleteItem(courses[0]);
    view.setModel(&model);
    // Both waiting courses are destroyed by now, C with the model attached and A without it, so
    // turning redraw on must touch neither. Only B is left.
    grid.SetRedraw(true);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_FALSE(view.isExpanded(model.IndexOf(courses[1])));
}
