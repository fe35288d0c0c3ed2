/*
 * Exercises the combo cell, first as a bare object with options, item values and a selected index,
 * then in a shown grid where an in-place list edits it. The fixture opens the list through
 * EditCell, the tests drive it with key events, and WaitForClose lets the closing finish before
 * the results are read. Notices from the grid are recorded together with the index selected at
 * that moment, which shows the order of storing and notifying. The last test covers cells that
 * share one option list.
 */
#include "kit/gridctrl/GridCellCombo.h"
#include "kit/gridctrl/ComboEdit.h"
#include "kit/gridctrl/GridCtrl.h"
#include "kit/gridctrl/InPlaceList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(GridCellComboOptions, ItemValuesSelectionAndEmptying)
{
    CGridCellCombo cell;
    EXPECT_EQ(cell.GetSelectedIndex(), -1);
    EXPECT_EQ(cell.GetItemData(-1), -1);
    EXPECT_EQ(cell.AddOption("A"), 0);
    EXPECT_EQ(cell.AddOption("B"), 1);
    EXPECT_EQ(cell.AddOption("C"), 2);
    cell.SetItemData(0, 7);
    cell.SetItemData(1, 9);
    cell.SetItemData(2, 9);
    // Indexes 3 and -2 lie outside the three options, so neither call may store anything; index 3
    // still reads as -1 afterwards.
    cell.SetItemData(3, 11);
    cell.SetItemData(-2, 11);
    EXPECT_EQ(cell.GetItemData(1), 9);
    EXPECT_EQ(cell.GetItemData(3), -1);

    cell.SelectByItemData(9);
    EXPECT_EQ(cell.GetSelectedIndex(), 1) << "the first option with the value";
    EXPECT_EQ(cell.GetText(), "B");
    // No option has the value 5, so both the selection and the text stay as they were.
    cell.SelectByItemData(5);
    EXPECT_EQ(cell.GetSelectedIndex(), 1);
    EXPECT_EQ(cell.GetText(), "B");

    cell.SetSelectedIndex(3);
    cell.SetSelectedIndex(-4);
    EXPECT_EQ(cell.GetSelectedIndex(), 1) << "indexes outside the options are ignored";

    cell.ClearOptions();
    EXPECT_EQ(cell.GetOptionCount(), 0);
    EXPECT_EQ(cell.GetSelectedIndex(), -1);
    EXPECT_EQ(cell.GetItemData(0), -1);
    EXPECT_EQ(cell.GetText(), "B") << "the shown text stays until something else is chosen";
    EXPECT_EQ(cell.AddOption("D"), 0);
    // An option added without a value reads as 0, unlike the -1 of an option that does not exist.
    EXPECT_EQ(cell.GetItemData(0), 0);
}

class GridCellComboTest : public testing::Test
{
protected:
    void SetUp() override
    {
        grid.resize(400, 300);
        grid.SetColumnCount(2);
        grid.SetFixedRowCount(1);
        grid.InsertRow("Anna");
        grid.InsertRow("Ben");
        grid.SetItemText(1, 1, "KOO");
        // The cell gets its type after its text and must keep KOO. Adding an option with that text
        // selects nothing, so the index is still -1 when a test begins.
        combo = grid.SetCellType<CGridCellCombo>(1, 1);
        for (const char *club : {"", "ASK", "KOO", "TuS"})
            combo->AddOption(club);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        // Connected last, so that notices sent during the setup stay out of the record.
        QObject::connect(&grid, &CGridCtrl::Notification, [this](int code, int, int) {
            codes.push_back(code);
            selectedWhenNotified.push_back(combo->GetSelectedIndex());
        });
    }

    // Returns null when no list was created, which the tests check before they use it.
    CInPlaceList *OpenEditor()
    {
        EXPECT_TRUE(grid.EditCell(1, 1));
        QApplication::processEvents();
        return grid.viewport()->findChild<CInPlaceList *>();
    }

    // A widget given to deleteLater is destroyed only when its DeferredDelete event is handled, so
    // that event is sent by hand here. Without it a closed list could still be found under the
    // viewport.
    void WaitForClose()
    {
        QTest::qWait(0);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CGridCtrl grid;
    CGridCellCombo *combo = nullptr;
    std::vector<int> codes;
    // Runs parallel to codes: entry n is the index that was selected when notice n arrived.
    std::vector<int> selectedWhenNotified;
};

TEST_F(GridCellComboTest, EditorOffersTheOptionsAndStartsOnTheCellsText)
{
    combo->SetStyle(CBS_DROPDOWNLIST);
    CInPlaceList *list = OpenEditor();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(list->currentIndex(), 2);
    EXPECT_FALSE(list->isEditable());
    EXPECT_EQ(list->maxVisibleItems(), CInPlaceList::kVisibleLines);
    EXPECT_TRUE(combo->IsEditing());
    EXPECT_TRUE(list->view()->isVisible()) << "the drop-down opens";
}

TEST_F(GridCellComboTest, ChoosingAnOptionStoresItBetweenTheTwoNoticesAndEndsTheEdit)
{
    combo->SetStyle(CBS_DROPDOWNLIST);
    CInPlaceList *list = OpenEditor();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->view()->isVisible());
    // The list starts on KOO at index 2, so one step down reaches TuS at index 3.
    QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), Qt::Key_Return);
    WaitForClose();
    EXPECT_EQ(codes, (std::vector<int>{GVN_COMBOSELCHANGING, GVN_COMBOSELCHANGED}));
    // The first notice still finds the old index and the second one the new, so the choice is
    // stored between them.
    EXPECT_EQ(selectedWhenNotified, (std::vector<int>{-1, 3}));
    EXPECT_EQ(combo->GetSelectedIndex(), 3);
    EXPECT_EQ(grid.GetItemText(1, 1), "TuS");
    EXPECT_TRUE(grid.GetModified());
    EXPECT_FALSE(combo->IsEditing());
    EXPECT_EQ(grid.viewport()->findChild<CInPlaceList *>(), nullptr);
}

TEST_F(GridCellComboTest, EscapeGivesBackTheInitialTextAndKeepsTheSelection)
{
    // The options were added without values and all read 0, so this selects the first, empty one.
    // The text KO set next matches no option, which lets the test tell the text and the selection
    // apart.
    combo->SelectByItemData(0);
    grid.SetItemText(1, 1, "KO");
    CInPlaceList *list = OpenEditor();
    ASSERT_NE(list, nullptr);
    list->hidePopup();
    ASSERT_NE(list->GetEdit(), nullptr);
    EXPECT_EQ(list->GetEdit()->objectName(), QString::number(CInPlaceList::kEditId));
    list->GetEdit()->setText("Typed");
    QTest::keyClick(list->GetEdit(), Qt::Key_Escape);
    WaitForClose();
    EXPECT_EQ(grid.GetItemText(1, 1), "KO");
    EXPECT_EQ(combo->GetSelectedIndex(), 0);
    EXPECT_FALSE(grid.GetModified());
    EXPECT_TRUE(codes.empty());
}

TEST_F(GridCellComboTest, TypingChangesTheTextButNotTheSelectedIndex)
{
    CInPlaceList *list = OpenEditor();
    ASSERT_NE(list, nullptr);
    list->hidePopup();
    list->GetEdit()->setText("NEW");
    // Tab ends the edit and keeps the typed text, while Escape in the test above drops it.
    QTest::keyClick(list->GetEdit(), Qt::Key_Tab);
    WaitForClose();
    EXPECT_EQ(grid.GetItemText(1, 1), "NEW");
    EXPECT_EQ(combo->GetSelectedIndex(), -1);
    EXPECT_EQ(combo->GetOptionCount(), 4) << "the typed text is not added to the options";
}

TEST_F(GridCellComboTest, CtrlArrowEndsTheEditWithItsKey)
{
    CInPlaceList *list = OpenEditor();
    ASSERT_NE(list, nullptr);
    list->hidePopup();
    QSignalSpy destroyed(list, &QObject::destroyed);
    QTest::keyClick(list->GetEdit(), Qt::Key_Down, Qt::ControlModifier);
    // The key is read before WaitForClose, because the list no longer exists after it.
    EXPECT_EQ(list->GetEndKey(), Qt::Key_Down);
    WaitForClose();
    EXPECT_EQ(destroyed.count(), 1);
    EXPECT_EQ(grid.GetItemText(1, 1), "KOO");
}

TEST_F(GridCellComboTest, UnmatchedTextStaysShownInTheEditPart)
{
    grid.SetItemText(1, 1, "XYZ");
    CInPlaceList *list = OpenEditor();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentText(), "XYZ");
    EXPECT_EQ(list->GetEditorText(), "XYZ");
}

TEST_F(GridCellComboTest, DropDownIsNeverWiderThanTheLimit)
{
    // One option of 300 wide letters would need more room than the limit, so the limit decides the
    // width.
    combo->AddOption(std::string(300, 'W'));
    CInPlaceList *list = OpenEditor();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->DropDownWidth(), CInPlaceList::kMaxDropDownWidth);
    combo->ClearOptions();
    list->hidePopup();
    QTest::keyClick(list->GetEdit(), Qt::Key_Escape);
    // The first list must be gone before the editor is opened again, or findChild could return it
    // instead of the new one.
    WaitForClose();
    CInPlaceList *emptyList = OpenEditor();
    ASSERT_NE(emptyList, nullptr);
    EXPECT_EQ(emptyList->count(), 0);
    EXPECT_LT(emptyList->DropDownWidth(), CInPlaceList::kMaxDropDownWidth);
}

TEST_F(GridCellComboTest, ComboCellIsWiderThanItsText)
{
    grid.SetItemText(2, 1, "KOO");
    // Model rows leave out the fixed row: model row 1 is grid row 2 with a plain cell, and model
    // row 0 is grid row 1 with the combo cell. Both show KOO, so the difference in width comes
    // from the cell type.
    const QSize plain = grid.sizeHintForIndex(grid.model()->index(1, 1));
    const QSize withButton = grid.sizeHintForIndex(grid.model()->index(0, 1));
    EXPECT_GT(withButton.width(), plain.width());
}

} // namespace

TEST(GridCellComboOptionsTest, CellsShareOneListUntilOneOfThemChangesIt)
{
    // Texts and values are matched by position: AOK has 7 and HS has 9.
    auto shared = std::make_shared<CComboOptions>(CComboOptions{{"", "AOK", "HS"}, {-1, 7, 9}});
    CGridCellCombo first;
    CGridCellCombo second;
    first.ShareOptions(shared);
    second.ShareOptions(shared);
    first.SelectByItemData(9);
    EXPECT_EQ(first.GetSelectedIndex(), 2);
    EXPECT_EQ(first.GetText(), "HS");
    EXPECT_EQ(second.GetSelectedIndex(), -1);
    // Equal addresses prove that selecting an option makes no copy of the list.
    EXPECT_EQ(&first.GetOptions(), &second.GetOptions());

    // The first change gives this cell a list of its own, so the other cell and the shared list
    // keep 7 and three options.
    second.SetItemData(1, 8);
    second.AddOption("KR");
    EXPECT_EQ(second.GetItemData(1), 8);
    EXPECT_EQ(second.GetOptionCount(), 4);
    EXPECT_EQ(first.GetItemData(1), 7);
    EXPECT_EQ(first.GetOptionCount(), 3);
    EXPECT_EQ(shared->values[1], 7);

    // Emptying a cell that still uses the shared list must not empty the list itself.
    first.ClearOptions();
    EXPECT_EQ(first.GetOptionCount(), 0);
    EXPECT_EQ(shared->texts.size(), 3u);
}
