/*
 * Tests the grid as a plain tree with no view attached: which rows are in the list, how selection,
 * copying, sorting and deletion treat whole subtrees, and which hooks input reaches. The fixture
 * builds one small tree and keeps raw pointers to its rows, while the grid owns the rows
 * themselves. RecordingGrid overrides the hooks to log clicks and closed editors and to accept or
 * refuse new labels. The last tests cover the item data and the lookup of children by text, which
 * must follow each way a text can change.
 */
#include "kit/supergrid/SuperGridCtrl.h"

#include <gtest/gtest.h>

#include <Qt>

namespace {

using CTreeItem = CSuperGridCtrl::CTreeItem;

// The caller hands the result to the grid, which takes ownership. No sub item is added, so reading
// one gives an empty text.
std::unique_ptr<CItemInfo> Row(const std::string &text)
{
    auto data = std::make_unique<CItemInfo>();
    data->SetItemText(text);
    return data;
}

// A grid of two roots: A with children a1, a2 (a2 with child a21), and B with child b1.
class SuperGridCtrlTest : public testing::Test
{
protected:
    // Nothing is expanded here, so each test starts with only A and B in the list. The pointers
    // stay usable only until a test deletes the row or one of its ancestors.
    void SetUp() override
    {
        a = grid.InsertRootItem(Row("A"));
        a1 = grid.InsertItem(a, Row("a1"));
        a2 = grid.InsertItem(a, Row("a2"));
        a21 = grid.InsertItem(a2, Row("a21"));
        b = grid.InsertRootItem(Row("B"));
        b1 = grid.InsertItem(b, Row("b1"));
    }

    // Reads the rows by list position, from 0 up to GetItemCount, so the result shows display
    // order and leaves out hidden rows.
    std::vector<std::string> ListRows()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < grid.GetItemCount(); ++i) {
            texts.push_back(grid.GetTreeItem(i)->GetData()->GetItemText());
        }
        return texts;
    }

    CSuperGridCtrl grid;
    CTreeItem *a = nullptr, *a1 = nullptr, *a2 = nullptr, *a21 = nullptr, *b = nullptr, *b1 = nullptr;
};

class RecordingGrid : public CSuperGridCtrl
{
public:
    void OnItemClick(unsigned, int, int, const HitTest &hitTest) override
    {
        clickedRows.push_back(hitTest.row);
    }
    // The text is stored first and the verdict returned afterwards. For column 0 a false verdict
    // still leaves the old label in place, as the end edit test shows.
    bool OnEndLabelEdit(const EndEditRecord &record) override
    {
        StoreEditedText(record);
        return keepLabels;
    }
    void OnEditorClosed() override { ++editorsClosed; }

    std::vector<int> clickedRows;
    bool keepLabels = true;
    int editorsClosed = 0;
};

} // namespace

TEST_F(SuperGridCtrlTest, ListRowsSkipTheChildrenOfCollapsedRows)
{
    EXPECT_EQ(ListRows(), (std::vector<std::string>{"A", "B"}));
    grid.Expand(a);
    EXPECT_EQ(ListRows(), (std::vector<std::string>{"A", "a1", "a2", "B"}));
    // Expand(a) opened A alone and left a2 closed; ExpandAll is what brings a21 into the list.
    grid.ExpandAll(a);
    grid.Expand(b);
    EXPECT_EQ(ListRows(), (std::vector<std::string>{"A", "a1", "a2", "a21", "B", "b1"}));
    EXPECT_EQ(grid.GetCurIndex(b1), 5);
    EXPECT_EQ(grid.GetCurIndex(a21), 3);
    // Closing a2 removes a21 from the list, so its position becomes -1 and B moves up from 4 to 3.
    grid.Collapse(a2);
    EXPECT_EQ(grid.GetCurIndex(a21), -1);
    EXPECT_EQ(grid.GetCurIndex(b), 3);
    // Five rows are left, at positions 0 to 4. Positions past the end and negative ones both give
    // null.
    EXPECT_EQ(grid.GetTreeItem(9), nullptr);
    EXPECT_EQ(grid.GetTreeItem(-1), nullptr);
}

TEST_F(SuperGridCtrlTest, TreeQueries)
{
    EXPECT_TRUE(grid.IsRoot(a));
    EXPECT_FALSE(grid.IsRoot(a1));
    EXPECT_EQ(grid.GetParentItem(a21), a2);
    EXPECT_TRUE(grid.ItemHasChildren(a2));
    EXPECT_FALSE(grid.ItemHasChildren(a1));
    EXPECT_TRUE(grid.IsCollapsed(a));
    EXPECT_EQ(grid.GetRootIndex(b), 1);
    EXPECT_EQ(grid.GetSiblingIndex(a2), 1);
}

TEST_F(SuperGridCtrlTest, DeleteTakesTheChildrenAndTheSelection)
{
    grid.SelectNode(a21);
    // The selected a21 goes with its parent, so the selection must become null and not point at a
    // destroyed row. Neither a2 nor a21 may be used after this.
    grid.DeleteItem(a2);
    EXPECT_EQ(a->GetChildCount(), 1);
    EXPECT_EQ(grid.GetSelectedItem(), nullptr);
    grid.SelectNode(b1);
    // The selection lies under the other root, so deleting A must not disturb it.
    grid.DeleteItem(a);
    EXPECT_EQ(grid.GetRootCount(), 1);
    EXPECT_EQ(grid.GetSelectedItem(), b1);
}

TEST_F(SuperGridCtrlTest, CopyGoesThroughTheCopyHookWithChildren)
{
    a2->GetData()->SetKey("key");
    a2->SetToolTip(1, "tip");
    CTreeItem *copy = grid.CopyItem(a2, b);
    EXPECT_EQ(copy->GetParent(), b);
    EXPECT_EQ(b->GetChildCount(), 2);
    EXPECT_EQ(copy->GetKey(), "key");
    EXPECT_EQ(copy->GetToolTip(1), "tip");
    // An assertion, because the next lines read child 0 and cannot go on without it.
    ASSERT_EQ(copy->GetChildCount(), 1);
    // The child must be a new row with the same text, not the original shared by two parents.
    EXPECT_NE(copy->GetChild(0), a21);
    EXPECT_EQ(copy->GetChild(0)->GetData()->GetItemText(), "a21");

    // The detached copy belongs to the caller until it is moved into the grid, where it becomes
    // the third root beside A and B.
    std::unique_ptr<CTreeItem> detached = grid.CopyDetached(a);
    CTreeItem *root = grid.InsertRootItem(std::move(detached));
    EXPECT_EQ(grid.GetRootCount(), 3);
    // Child 1 is the copy of a2, and its own child must name that copy as parent and not the
    // original a2.
    EXPECT_EQ(root->GetChild(1)->GetChild(0)->GetParent(), root->GetChild(1));
}

TEST_F(SuperGridCtrlTest, SortIsStableAndRecursive)
{
    CTreeItem *root = grid.InsertRootItem(Row("R"));
    // Sub item 0 holds just the first letter, so a2 and a1 have equal keys. A stable sort has to
    // keep a2 first, as inserted.
    for (const char *text : {"c", "a2", "b", "a1"}) {
        grid.InsertItem(root, Row(text))->GetData()->AddSubItemText(std::string(1, text[0]));
    }
    // Child 0 is still c at this point. Its children z and y have no sub items, so both give an
    // empty key in the first sort.
    grid.InsertItem(root->GetChild(0), Row("z"));
    grid.InsertItem(root->GetChild(0), Row("y"));
    grid.SortChildrenBy(root, [](const CItemInfo &data) { return data.GetSubItemText(0); });
    std::vector<std::string> order;
    for (int i = 0; i < root->GetChildCount(); ++i) {
        order.push_back(root->GetChild(i)->GetData()->GetItemText());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a2", "a1", "b", "c"}));
    EXPECT_EQ(root->GetChild(3)->GetChild(0)->GetData()->GetSubItemText(0), "");
    grid.SortChildrenByItemText(root);
    EXPECT_EQ(root->GetChild(0)->GetData()->GetItemText(), "a1");
    // By item text c is last, at index 3, and y now precedes z, which proves that the sort went
    // down a level.
    EXPECT_EQ(root->GetChild(3)->GetChild(0)->GetData()->GetItemText(), "y");
}

TEST(SuperGridInputTest, ClickSelectsTogglesTheSignAndCallsTheHook)
{
    RecordingGrid grid;
    CTreeItem *root = grid.InsertRootItem(Row("A"));
    grid.InsertItem(root, Row("a1"));
    CSuperGridCtrl::HitTest hit;
    hit.row = 0;
    hit.column = 2;
    // Both flags are set, so one press has to select the row and toggle it.
    hit.flags = CSuperGridCtrl::HitOnItem | CSuperGridCtrl::HitOnExpandSign;
    grid.OnLButtonDown(hit);
    EXPECT_EQ(grid.GetSelectedItem(), root);
    EXPECT_FALSE(grid.IsCollapsed(root));
    EXPECT_EQ(grid.GetFocusedColumn(), 2);
    EXPECT_EQ(grid.clickedRows, std::vector<int>{0});
    // No row has position 7, so the hook must not be called and the log stays at one entry.
    hit.row = 7;
    grid.OnLButtonDown(hit);
    EXPECT_EQ(grid.clickedRows.size(), 1u);

    grid.OnKeyDown({Qt::Key_Down, false});
    EXPECT_EQ(grid.GetSelectedItem(), root->GetChild(0));
    // Goes back to the root first, because the next two keys act on the selected row.
    grid.OnKeyDown({Qt::Key_Up, false});
    grid.OnKeyDown({Qt::Key_Minus, true});
    EXPECT_TRUE(grid.IsCollapsed(root));
    grid.OnKeyDown({Qt::Key_Plus, true});
    EXPECT_FALSE(grid.IsCollapsed(root));
}

TEST(SuperGridInputTest, EndEditStoresTheTextOrKeepsTheOldLabel)
{
    RecordingGrid grid;
    CTreeItem *root = grid.InsertRootItem(Row("A"));
    root->GetData()->AddSubItemText("x");
    // Column 0 is the item text and column n is sub item n - 1, so column 2 writes sub item 1 and
    // the row grows from one sub item to two.
    grid.EndEdit({0, 2, std::string("sub")});
    EXPECT_EQ(root->GetData()->GetSubItemText(1), "sub");
    // No text means that the edit was cancelled: the old value stays, but the editor still counts
    // as closed.
    grid.EndEdit({0, 1, std::nullopt});
    EXPECT_EQ(root->GetData()->GetSubItemText(0), "x");
    grid.keepLabels = false;
    grid.EndEdit({0, 0, std::string("renamed")});
    EXPECT_EQ(root->GetData()->GetItemText(), "A");
    grid.keepLabels = true;
    grid.EndEdit({0, 0, std::string("renamed")});
    EXPECT_EQ(root->GetData()->GetItemText(), "renamed");
    EXPECT_EQ(grid.editorsClosed, 4);
}

TEST(ItemInfoTest, SubItemsGrowAndMissingOnesReadEmpty)
{
    CItemInfo data;
    EXPECT_EQ(data.GetSubItemText(0), "");
    EXPECT_EQ(data.GetResultText(), "");
    EXPECT_EQ(data.AddSubItemText("a"), 0);
    // Writing index 3 when only index 0 exists fills 1 and 2 with empty texts, giving a count of
    // 4.
    data.SetSubItemText(3, "d");
    EXPECT_EQ(data.GetSubItemCount(), 4);
    EXPECT_EQ(data.GetSubItemText(2), "");
    data.SetSubItemText(-1, "ignored");
    EXPECT_EQ(data.GetSubItemCount(), 4);
    data.SetSubItemTextAndColour(2, "45.30", ColourRgb(1, 2, 3));
    EXPECT_EQ(data.GetResultText(), "45.30");
    // The first colour component is in the lowest byte, so 1, 2, 3 becomes 0x030201.
    EXPECT_EQ(data.GetBkColour(2), 0x030201u);
    EXPECT_FALSE(data.GetBkColour(1).has_value());
}

TEST_F(SuperGridCtrlTest, ChildrenAreFoundByTheirCurrentItemText)
{
    // Adds the parent's text to each match and sorts, so the checks don't depend on the order of
    // the matches. Each row passed in needs a parent.
    const auto texts = [](const std::vector<CTreeItem *> &rows) {
        std::vector<std::string> found;
        for (const CTreeItem *row : rows) {
            found.push_back(row->GetData()->GetItemText() + "@" + row->GetParent()->GetData()->GetItemText());
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ(texts(a->FindChildrenByText("a1")), std::vector<std::string>{"a1@A"});
    EXPECT_TRUE(b->FindChildrenByText("a1").empty());

    // The text is changed directly through the row's data, without a grid call, and the lookup
    // must still see it.
    a2->GetData()->SetItemText("a1");
    EXPECT_EQ(texts(a->FindChildrenByText("a1")), (std::vector<std::string>{"a1@A", "a1@A"}));
    EXPECT_TRUE(a->FindChildrenByText("a2").empty());

    // The edit record addresses a row by list position, and a1 has none while A is collapsed.
    grid.Expand(a);
    grid.EndEdit({grid.GetCurIndex(a1), 0, std::string("edited")});
    EXPECT_EQ(texts(a->FindChildrenByText("edited")), std::vector<std::string>{"edited@A"});

    CTreeItem *copy = grid.CopyItem(a2, b);
    EXPECT_EQ(b->FindChildrenByText("a1"), std::vector<CTreeItem *>{copy});
    EXPECT_EQ(copy->FindChildrenByText("a21").size(), 1u);
    grid.SortChildrenByItemText(a);
    EXPECT_EQ(a->FindChildrenByText("a1"), std::vector<CTreeItem *>{a2});

    grid.DeleteItem(a2);
    EXPECT_TRUE(a->FindChildrenByText("a1").empty());
    // A copy of the data belongs to no row, so changing its text must leave the lookup of b1 as it
    // was.
    std::unique_ptr<CItemInfo> detached = std::make_unique<CItemInfo>(*b1->GetData());
    detached->SetItemText("not a row");
    EXPECT_EQ(b->FindChildrenByText("b1"), std::vector<CTreeItem *>{b1});
}
