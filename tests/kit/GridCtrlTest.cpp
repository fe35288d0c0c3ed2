/*
 * Tests the grid both through its own cell calls and through the Qt model and view beneath them,
 * which must agree. Each test starts from a shown grid of three columns with one fixed row and the
 * data rows 31 and 32. Grid rows count the fixed row as row 0, while model rows begin at the first
 * data row, so ModelIndex converts between the two. Edits and clicks go through the real editor
 * and viewport, and the last test follows typed cells through changes of the grid's shape.
 */
#include "kit/gridctrl/GridCtrl.h"
#include "kit/gridctrl/GridCellCheck.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class GridCtrlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        grid.resize(400, 300);
        grid.SetColumnCount(3);
        grid.SetFixedRowCount(1);
        grid.SetItemText(0, 0, "Code");
        grid.InsertRow("31");
        grid.InsertRow("32");
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    // Takes a grid row from 1 up: grid row 1 is model row 0. The fixed row is a header in the
    // model and has no index.
    QModelIndex ModelIndex(int row, int column) const { return grid.model()->index(row - 1, column); }

    CGridCtrl grid;
};

TEST_F(GridCtrlTest, FixedRowIsTheHeaderAndDataRowsFollowIt)
{
    EXPECT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.model()->rowCount(), 2);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Code");
    EXPECT_TRUE(grid.horizontalHeader()->isVisible());
    EXPECT_EQ(grid.model()->data(ModelIndex(2, 0)).toString(), "32");
    // Nothing can be inserted before the fixed row: position 0 is refused with -1, and 1 is the
    // first one allowed.
    EXPECT_EQ(grid.InsertRow("x", 0), -1);
    EXPECT_EQ(grid.InsertRow("30", 1), 1);
    EXPECT_EQ(grid.GetItemText(2, 0), "31");
    EXPECT_TRUE(grid.DeleteRow(1));
    EXPECT_FALSE(grid.DeleteRow(0));
    grid.DeleteNonFixedRows();
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(grid.GetItemText(0, 0), "Code");
}

TEST_F(GridCtrlTest, CellTextsColoursAndDataReachTheView)
{
    // In Windows-1252 these two bytes are Ä and €, but in UTF-8 they would be one single letter,
    // so reading the text in the wrong encoding shows at once.
    grid.SetItemText(1, 1, "\xC4\x80");
    // Red is in the lowest byte: 0x7DE18C is blue 0x7D, green 0xE1 and red 0x8C, which is the
    // colour 140, 225, 125 expected below.
    grid.SetItemBkColour(1, 1, 0x7DE18C);
    grid.SetItemData(1, 2, 42);
    EXPECT_EQ(grid.model()->data(ModelIndex(1, 1)).toString(), QString::fromUtf8("Ä€"));
    EXPECT_EQ(grid.model()->data(ModelIndex(1, 1), Qt::BackgroundRole).value<QColor>(),
              QColor(140, 225, 125));
    EXPECT_FALSE(grid.model()->data(ModelIndex(1, 0), Qt::BackgroundRole).isValid());
    EXPECT_EQ(grid.GetItemBkColour(1, 1), 0x7DE18Cu);
    EXPECT_EQ(grid.GetItemData(1, 2), 42);
    // Outside the grid a text reads as empty and setting one fails; column 3 is one past the last.
    EXPECT_EQ(grid.GetItemText(9, 9), "");
    EXPECT_FALSE(grid.SetItemText(1, 3, "x"));
}

TEST_F(GridCtrlTest, InPlaceEditEndsInTheHookAndMarksModified)
{
    ASSERT_TRUE(grid.EditCell(1, 1));
    auto *editor = grid.viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QString::fromUtf8("Ö"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    // The editor holds Unicode and the cell single bytes, so Ö comes back as 0xD6.
    EXPECT_EQ(grid.GetItemText(1, 1), "\xD6");
    EXPECT_TRUE(grid.GetModified());
}

TEST_F(GridCtrlTest, ReadOnlyCellOpensNoEditor)
{
    grid.SetItemReadOnly(1, 1, true);
    EXPECT_TRUE(grid.IsItemReadOnly(1, 1));
    EXPECT_FALSE(grid.model()->flags(ModelIndex(1, 1)).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(grid.EditCell(1, 1));
    // This closes the whole grid to editing, so even cell 1, 2, which was not made read-only
    // itself, opens no editor.
    grid.SetEditable(false);
    EXPECT_FALSE(grid.EditCell(1, 2));
}

TEST_F(GridCtrlTest, CheckCellClickNotifiesBeforeAndAfterTheToggle)
{
    grid.SetItemText(2, 2, "Loan");
    CGridCellCheck *cell = grid.SetCellType<CGridCellCheck>(2, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetText(), "Loan");
    std::vector<std::pair<int, bool>> seen;
    QObject::connect(&grid, &CGridCtrl::Notification, [&](int code, int row, int column) {
        EXPECT_EQ(row, 2);
        EXPECT_EQ(column, 2);
        // The check is read inside the handler, which shows whether the toggle had happened when
        // each notice was sent.
        seen.emplace_back(code, grid.GetCheck(2, 2));
    });
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(ModelIndex(2, 2)).center());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(GVN_CHECKCHANGING, false));
    EXPECT_EQ(seen[1], std::make_pair(GVN_CHECKCHANGED, true));
    EXPECT_EQ(grid.model()->data(ModelIndex(2, 2), Qt::CheckStateRole).toInt(), Qt::Checked);
    // Cell 1, 1 is a plain cell, so there is nothing to toggle and the click is refused.
    EXPECT_FALSE(grid.ClickCheckCell(1, 1));
}

TEST_F(GridCtrlTest, FocusSelectionAndCellUnderPoint)
{
    grid.SetFocusCell(2, 1);
    EXPECT_EQ(grid.GetFocusCell().row, 2);
    EXPECT_EQ(grid.GetFocusCell().col, 1);
    grid.SetSelectedRange(1, 0, 2, 2);
    const CCellRange range = grid.GetSelectedRange();
    EXPECT_EQ(range.minRow, 1);
    EXPECT_EQ(range.maxRow, 2);
    EXPECT_EQ(range.maxCol, 2);
    EXPECT_TRUE(grid.IsCellSelected(2, 1));
    // visualRect gives viewport coordinates but GetCellFromPt takes those of the grid, which also
    // has the header above the viewport, so the point is mapped first.
    const QPoint inGrid = grid.viewport()->mapTo(&grid, grid.visualRect(ModelIndex(2, 1)).center());
    EXPECT_EQ(grid.GetCellFromPt(inGrid).row, 2);
    EXPECT_EQ(grid.GetCellFromPt(inGrid).col, 1);
    // This point is inside the 400 by 300 grid but beyond its last cell.
    EXPECT_FALSE(grid.GetCellFromPt(QPoint(390, 290)).IsValid());
    grid.SetSelectedRange(-1, -1, -1, -1);
    EXPECT_FALSE(grid.GetSelectedRange().IsValid());
}

TEST_F(GridCtrlTest, AutoSizeFitsTheTexts)
{
    grid.SetItemText(1, 1, std::string(60, 'W'));
    grid.AutoSizeColumns();
    EXPECT_GT(grid.GetColumnWidth(1), grid.fontMetrics().horizontalAdvance(QString(60, 'W')));
    grid.SetColumnWidth(0, 33);
    EXPECT_EQ(grid.GetColumnWidth(0), 33);
}

} // namespace

namespace {

// Typed cells stay with their rows and columns while the grid grows, shrinks, inserts and sorts,
// and a column or row made anew holds plain, empty cells.
TEST_F(GridCtrlTest, CellsKeepTheirTypeAndContentsThroughRowAndColumnChanges)
{
    auto *check = grid.SetCellType<CGridCellCheck>(2, 1);
    ASSERT_NE(check, nullptr);
    check->SetCheck(true);
    grid.SetItemText(2, 1, "typed");
    grid.SetItemData(2, 2, 77);
    // The row is a parameter because the steps below move the typed row; the step's name tells
    // which of them failed.
    auto expectTyped = [&](int row, const char *step) {
        EXPECT_TRUE(grid.GetCell(row, 1)->IsCheckCell()) << step;
        EXPECT_TRUE(grid.GetCheck(row, 1)) << step;
        EXPECT_EQ(grid.GetItemText(row, 1), "typed") << step;
        EXPECT_EQ(grid.GetItemData(row, 2), 77) << step;
    };
    expectTyped(2, "set");

    grid.SetColumnCount(5);
    expectTyped(2, "more columns");
    EXPECT_EQ(grid.GetItemText(2, 0), "32") << "more columns";
    EXPECT_EQ(grid.GetItemText(2, 4), "");

    // Inserting at row 1 pushes the typed row from 2 to 3, and the new row must not take over its
    // check cell.
    grid.InsertRow("30", 1);
    expectTyped(3, "a row inserted before");
    EXPECT_FALSE(grid.GetCell(1, 1)->IsCheckCell());

    // In falling order the first column reads 32, 31, 30, so the typed row moves from 3 to 1.
    grid.SortTextItems(0, false);
    EXPECT_EQ(grid.GetItemText(1, 0), "32");
    expectTyped(1, "sorted");

    // Shrinking to one column drops the check cell and the value 77 for good; growing again must
    // not bring them back.
    grid.SetColumnCount(1);
    grid.SetColumnCount(3);
    EXPECT_EQ(grid.GetItemText(1, 0), "32") << "the first column stays";
    EXPECT_FALSE(grid.GetCell(1, 1)->IsCheckCell()) << "a column made anew is plain";
    EXPECT_EQ(grid.GetItemText(1, 1), "");
    EXPECT_EQ(grid.GetItemData(1, 2), 0);

    grid.SetCellType<CGridCellCheck>(3, 2);
    // The count includes the fixed row, so 3 cuts off row 3 with its new check cell, and 5 makes
    // rows 3 and 4 anew, leaving 4 rows in the model.
    grid.SetRowCount(3);
    grid.SetRowCount(5);
    EXPECT_EQ(grid.GetItemText(3, 0), "") << "a row made anew is empty";
    EXPECT_FALSE(grid.GetCell(3, 2)->IsCheckCell()) << "and plain";
    EXPECT_EQ(grid.model()->rowCount(), 4);
}

} // namespace
