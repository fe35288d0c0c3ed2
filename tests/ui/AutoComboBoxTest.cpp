/*
 * Types into a shown auto-completing combo box with simulated keys and checks which item becomes
 * current and what its line edit holds. The fixture fills it with two rows that share the
 * beginning "Virta", so tests can move between an ambiguous and a unique beginning. The last tests
 * call the row functions directly, without typing.
 */
#include "ui/controls/AutoComboBox.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class AutoComboBoxTest : public testing::Test
{
protected:
    void SetUp() override
    {
        combo.AddRow({"Virtanen Matti", "ABC"});
        combo.AddRow({"Virtala Pekka", "XYZ"});
        combo.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    }

    void Type(const char *text) { QTest::keyClicks(combo.lineEdit(), text); }

    CAutoComboBox combo;
};

TEST_F(AutoComboBoxTest, CompletesOnlyAUniqueBeginning)
{
    Type("Virta");
    // "Virta" begins both rows, so nothing is completed; the "n" then leaves only row 0.
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.lineEdit()->text(), "Virta");
    Type("n");
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.lineEdit()->text(), "Virtanen Matti");
    EXPECT_EQ(combo.lineEdit()->selectedText(), "en Matti");
}

TEST_F(AutoComboBoxTest, ExactTextInAnyCaseSelectsTheItem)
{
    // With this row the typed text is also the beginning of a longer item, so only the exact match
    // can decide for row 0.
    combo.AddRow({"Virtanen Matti Juhani", "ABC"});
    Type("VIRTANEN MATTI");
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST_F(AutoComboBoxTest, BackspacePausesCompletionForOneChange)
{
    Type("Virtan");
    ASSERT_EQ(combo.currentIndex(), 0);
    // The completed "en Matti" is selected, so Backspace removes just that. Completing again at
    // once would make it impossible to delete.
    QTest::keyClick(combo.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(combo.lineEdit()->text(), "Virtan");
    Type("e");
    EXPECT_EQ(combo.lineEdit()->text(), "Virtanen Matti");
}

TEST_F(AutoComboBoxTest, EmptyTextClearsTheSelection)
{
    Type("Virtan");
    combo.lineEdit()->selectAll();
    QTest::keyClick(combo.lineEdit(), Qt::Key_Delete);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.lineEdit()->text(), "");
}

TEST_F(AutoComboBoxTest, ItemsCarryTheirColumns)
{
    EXPECT_EQ(combo.GetColumnCount(), 2);
    EXPECT_EQ(combo.DisplayText(0), "Virtanen Matti, ABC");
    EXPECT_EQ(combo.GetItemText(5), "");
    combo.DeleteItem(0);
    EXPECT_EQ(combo.DisplayText(0), "Virtala Pekka, XYZ");
    EXPECT_EQ(combo.AddRow({}), -1);
}

TEST_F(AutoComboBoxTest, FirstItemWithoutColumnCountFixesItAndClearsTheList)
{
    CAutoComboBox fresh;
    // This item has no columns and must be gone after the first AddItem, which sets the count to
    // one text plus two extras, 3.
    fresh.addItem("left over");
    EXPECT_EQ(fresh.AddItem("Lahti Liisa", {"OK", "Uusimaa"}), 0);
    EXPECT_EQ(fresh.count(), 1);
    EXPECT_EQ(fresh.GetColumnCount(), 3);
    EXPECT_EQ(fresh.DisplayText(0), "Lahti Liisa, OK, Uusimaa");
    fresh.AddItem("Aho Anna", {"SK"});
    EXPECT_EQ(fresh.DisplayText(1), "Aho Anna, SK, ");
}

} // namespace
