/*
 * Checks how an in-place combo box for a grid cell ends its life and what it reports to the grid.
 * The fixture opens the combo for row 3, column 1 next to a second line edit, and the tests either
 * move the focus there or press Escape. ChoiceGrid stores what arrives, so a test can compare the
 * record and the chosen index afterwards.
 */
#include "ui/controls/ComboInListView.h"

#include "competition/MainGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Records the choices reported to the grid.
class ChoiceGrid : public CMainGrid
{
public:
    void OnPersonChosen(const EndEditRecord &record, int chosenIndex) override
    {
        records.push_back(record);
        indexes.push_back(chosenIndex);
    }
    std::vector<EndEditRecord> records;
    std::vector<int> indexes;
};

class ComboInListViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(300, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The window is the parent, and the QPointer turns null once the combo is deleted, which
        // is how the tests see that it closed.
        combo = new CComboInListView(grid, 3, 1, {"Aho Anna", "Aho Kalle"}, &window);
        QApplication::processEvents();
    }

    void FocusElsewhere()
    {
        other->setFocus();
        // Posted events must be handled before the grid's records or the pointer are examined.
        QApplication::processEvents();
        QApplication::processEvents();
    }

    QWidget window;
    QLineEdit *other = new QLineEdit(&window);
    ChoiceGrid grid;
    QPointer<CComboInListView> combo;
};

TEST_F(ComboInListViewTest, LosingTheFocusReportsTheChoiceAndCloses)
{
    ASSERT_EQ(combo->count(), 2);
    combo->setCurrentIndex(1);
    FocusElsewhere();
    ASSERT_EQ(grid.records.size(), 1u);
    EXPECT_EQ(grid.records[0].row, 3);
    EXPECT_EQ(grid.records[0].column, 1);
    EXPECT_EQ(grid.records[0].text.value_or("none"), "Aho Kalle");
    EXPECT_EQ(grid.indexes[0], 1);
    EXPECT_TRUE(combo.isNull());
}

TEST_F(ComboInListViewTest, EscapeReportsNoText)
{
    combo->setCurrentIndex(0);
    QTest::keyClick(combo, Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_EQ(grid.records.size(), 1u);
    // Escape still sends a record, even with an item chosen; the missing text tells the grid that
    // the edit was cancelled.
    EXPECT_FALSE(grid.records[0].text.has_value());
}

TEST_F(ComboInListViewTest, LeftWithoutAChoiceReportsNothing)
{
    EXPECT_EQ(combo->currentIndex(), -1);
    FocusElsewhere();
    EXPECT_TRUE(grid.records.empty());
    EXPECT_TRUE(combo.isNull());
}

} // namespace
