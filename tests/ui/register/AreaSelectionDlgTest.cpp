/*
 * The dialog shows a club map as a two-level tree, with areas as roots and their clubs as
 * children, and edits that same map in place. Each test fills a map, hands it to a dialog, opens
 * it and then compares the map's keys, the tree rows and the title after removing or adding clubs.
 * These three can differ: one way of removing leaves the title behind, and an area can outlive its
 * last club.
 */
#include "ui/register/AreaSelectionDlg.h"

#include "kit/OpenDialogs.h"
#include "kit/supergrid/SuperGridView.h"
#include "platform/TextConversion.h"
#include "tests/ui/register/RegisterDialogFixture.h"
#include "ui/register/AreaSelectionGrid.h"
#include "ui/register/ClubDlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using ClubMap = std::map<std::string, CClub>;
using CTreeItem = CSuperGridCtrl::CTreeItem;

// Every club gets the id "1", so the tests tell clubs apart by acronym and area, not by id.
CClub Club(const std::string &acronym, const std::string &area)
{
    return CClub("1", acronym, acronym + " ry", "Suomi", area);
}

// The map sorts by byte value, capitals before small letters: AOK, HS, OK77, hs2. The areas
// Uusimaa and uusimaa differ only in case, to show that area texts are compared exactly.
ClubMap FourClubs()
{
    return {{"AOK", Club("AOK", "FSO")},
            {"OK77", Club("OK77", "FSO")},
            {"HS", Club("HS", "Uusimaa")},
            {"hs2", Club("hs2", "uusimaa")}};
}

class AreaSelectionDlgTest : public RegisterDialogFixture
{
protected:
    // The grid may not exist yet when show() returns, so events are run until it does. Call this
    // before using the grid in a test.
    CAreaSelectionGrid &Open(CAreaSelectionDlg &dialog)
    {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.Grid() != nullptr; }));
        return *dialog.Grid();
    }

    // Flattens the tree in display order, with two leading spaces marking a club below its area,
    // so one comparison checks both order and nesting.
    static std::vector<std::string> Rows(const CAreaSelectionGrid &grid)
    {
        std::vector<std::string> rows;
        for (int index = 0; index < grid.GetItemCount(); ++index) {
            const CTreeItem *row = grid.GetTreeItem(index);
            rows.push_back((grid.IsRoot(row) ? "" : "  ") + row->GetData()->GetItemText());
        }
        return rows;
    }

    // Matches the exact text, case included. Without a match the selection stays as it was; with
    // several, the last one ends up selected.
    static void Select(CAreaSelectionGrid &grid, const std::string &text)
    {
        for (int index = 0; index < grid.GetItemCount(); ++index)
            if (grid.GetTreeItem(index)->GetData()->GetItemText() == text)
                grid.SelectNode(grid.GetTreeItem(index));
    }

    static std::vector<std::string> Keys(const ClubMap &clubs)
    {
        std::vector<std::string> keys;
        for (const auto &entry : clubs)
            keys.push_back(entry.first);
        return keys;
    }

    using Strings = std::vector<std::string>;
};

TEST_F(AreaSelectionDlgTest, FillsAreasInTheOrderOfTheirFirstClubWithExactAreaTexts)
{
    // The dialog works on this map itself, so it is declared first and outlives the dialog.
    ClubMap clubs = FourClubs();
    CAreaSelectionDlg dialog(clubs, false);
    CAreaSelectionGrid &grid = Open(dialog);
    // Walking the map gives AOK (FSO), HS (Uusimaa), OK77 (FSO again) and hs2 (uusimaa). OK77
    // therefore joins the first root instead of opening a new one after Uusimaa.
    EXPECT_EQ(Rows(grid), (Strings{"FSO", "  AOK", "  OK77", "Uusimaa", "  HS", "uusimaa", "  hs2"}));
    EXPECT_EQ(grid.GetRowImage(grid.GetRootItem(0)), 6);
    EXPECT_EQ(grid.GetRowImage(grid.GetRootItem(0)->GetChild(0)), 7);
    EXPECT_EQ(dialog.GetWindowText(), "Alueiden ja seurojen valinta (4 kpl)");
    EXPECT_EQ(grid.GetColumn(0).text, "Alueet ja seurat");
    EXPECT_EQ(grid.GetColumn(0).width, 200);
    EXPECT_FALSE(dialog.GetDlgItem(CAreaSelectionDlg::kAddClubId)->isVisible());
    EXPECT_FALSE(dialog.GetDlgItem(CAreaSelectionDlg::kPlaceholderId)->isVisible());
    EXPECT_TRUE(dialog.GetDlgItem(CAreaSelectionDlg::kGridId)->isVisible());
    EXPECT_EQ(dialog.GetDlgItemText(CAreaSelectionDlg::kHintId).substr(0, 26), "Voit poistaa alueita tai s");
}

TEST_F(AreaSelectionDlgTest, RemovingAnAreaTakesOutExactlyTheClubsOfThatText)
{
    ClubMap clubs = FourClubs();
    CAreaSelectionDlg dialog(clubs, false);
    CAreaSelectionGrid &grid = Open(dialog);
    Select(grid, "Uusimaa");
    const std::unique_ptr<QMenu> menu = grid.BuildContextMenu();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(ToCp1252(menu->actions().front()->text()), "Poista alue");
    grid.OnRemoveCommand();
    // hs2 stays because its area is spelled uusimaa; a comparison that ignored case would have
    // taken it too.
    EXPECT_EQ(Keys(clubs), (Strings{"AOK", "OK77", "hs2"}));
    EXPECT_EQ(Rows(grid), (Strings{"FSO", "  AOK", "  OK77", "uusimaa", "  hs2"}));
    EXPECT_EQ(dialog.GetWindowText(), "Alueiden ja seurojen valinta (3 kpl)");
    // After the selected area is gone, the selection has to land on a row that still exists, here
    // the first root.
    ASSERT_NE(grid.GetSelectedItem(), nullptr);
    EXPECT_EQ(grid.GetSelectedItem()->GetData()->GetItemText(), "FSO");
}

TEST_F(AreaSelectionDlgTest, TheDeleteKeyRemovesAClubAndKeepsTheTitleUntilTheMenuIsUsed)
{
    ClubMap clubs = FourClubs();
    CAreaSelectionDlg dialog(clubs, false);
    CAreaSelectionGrid &grid = Open(dialog);
    Select(grid, "OK77");
    // The temporary menu lives until the end of this statement, long enough for its text to be
    // converted.
    EXPECT_EQ(ToCp1252(grid.BuildContextMenu()->actions().front()->text()), "Poista seura");
    dialog.GridWindow()->setFocus();
    QTest::keyClick(dialog.GridWindow(), Qt::Key_Delete);
    EXPECT_EQ(Keys(clubs), (Strings{"AOK", "HS", "hs2"}));
    // Three clubs are left, but the Delete key path does not refresh the title, so it still says
    // 4.
    EXPECT_EQ(dialog.GetWindowText(), "Alueiden ja seurojen valinta (4 kpl)");
    Select(grid, "hs2");
    grid.OnRemoveCommand();
    // The command path recounts the map: four clubs less OK77 and hs2 gives 2.
    EXPECT_EQ(dialog.GetWindowText(), "Alueiden ja seurojen valinta (2 kpl)");
    // The area uusimaa stays as an empty root after its last club is removed.
    EXPECT_EQ(Rows(grid), (Strings{"FSO", "  AOK", "Uusimaa", "  HS", "uusimaa"}));
}

TEST_F(AreaSelectionDlgTest, TheRightPressSelectsAndItsMenuRemoves)
{
    ClubMap clubs = FourClubs();
    CAreaSelectionDlg dialog(clubs, false);
    CAreaSelectionGrid &grid = Open(dialog);
    CSuperGridView *view = dialog.GridWindow();
    // Root 1 is Uusimaa and its first child is HS, the row to be pressed.
    const QRect hsRow = view->visualRect(view->Model()->IndexOf(grid.GetRootItem(1)->GetChild(0)));
    // Queued before the click so that it can run while the menu is open. A failed assertion in
    // here leaves the lambda, not the test itself.
    QTimer::singleShot(0, [] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        menu->setActiveAction(menu->actions().front());
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, hsRow.center());
    EXPECT_EQ(Keys(clubs), (Strings{"AOK", "OK77", "hs2"}));
    EXPECT_EQ(dialog.GetWindowText(), "Alueiden ja seurojen valinta (3 kpl)");
}

TEST_F(AreaSelectionDlgTest, AClickOpensNoEditorAndStartsNoDrag)
{
    ClubMap clubs = FourClubs();
    CAreaSelectionDlg dialog(clubs, false);
    CAreaSelectionGrid &grid = Open(dialog);
    CSuperGridView *view = dialog.GridWindow();
    const QRect aokRow = view->visualRect(view->Model()->IndexOf(grid.GetRootItem(0)->GetChild(0)));
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, aokRow.center());
    // Forty pixels is well past Qt's default drag distance of ten, so a grid that allowed dragging
    // would start here.
    QTest::mouseMove(view->viewport(), aokRow.center() + QPoint(0, 40));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, aokRow.center() + QPoint(0, 40));
    EXPECT_EQ(grid.GetSelectedItem()->GetData()->GetItemText(), "AOK");
    // An in-place editor would show up as a line edit below the view.
    EXPECT_EQ(view->findChild<QLineEdit *>(), nullptr);
    EXPECT_EQ(Rows(grid), (Strings{"FSO", "  AOK", "  OK77", "Uusimaa", "  HS", "uusimaa", "  hs2"}));
}

TEST_F(AreaSelectionDlgTest, AnEmptyMapGivesTheBareTitleAndAnEmptyTree)
{
    ClubMap clubs;
    CAreaSelectionDlg dialog(clubs, true);
    CAreaSelectionGrid &grid = Open(dialog);
    // With no clubs the title drops the count altogether instead of showing zero.
    EXPECT_EQ(dialog.GetWindowText(), "Alueiden ja seurojen valinta");
    EXPECT_EQ(grid.GetItemCount(), 0);
    // Both ways of removing must be harmless when there is no row to remove, and the menu below is
    // null rather than empty.
    grid.OnRemoveCommand();
    QTest::keyClick(dialog.GridWindow(), Qt::Key_Delete);
    EXPECT_EQ(grid.BuildContextMenu(), nullptr);
    EXPECT_TRUE(dialog.GetDlgItem(CAreaSelectionDlg::kAddClubId)->isVisible());
}

TEST_F(AreaSelectionDlgTest, AnAddedClubGoesIntoRegisterAndMapAndAKnownAcronymKeepsItsClub)
{
    ClubMap clubs = FourClubs();
    CAreaSelectionDlg dialog(clubs, true);
    CAreaSelectionGrid &grid = Open(dialog);
    // The handler refers to the caller's strings, which is fine because click() returns only after
    // the club dialog has been answered.
    auto add = [&](const std::string &acronym, const std::string &area) {
        WhenDialogOpens(CClubDlg::kDialogId, [&](CNewDialog &club) {
            club.Control<QLineEdit>(CClubDlg::kAcronymId)->setText(ToQString(acronym));
            club.Control<QLineEdit>(CClubDlg::kNameId)->setText("Uusi seura");
            club.Control<QLineEdit>(CClubDlg::kAreaId)->setText(ToQString(area));
            club.Control<QPushButton>(IDOK)->click();
        });
        dialog.Control<QPushButton>(CAreaSelectionDlg::kAddClubId)->click();
    };
    add("OK77", "Uusimaa");
    // The typed area Uusimaa is dropped: an acronym already in the map keeps its existing entry.
    EXPECT_EQ(clubs.at("OK77").GetArea(), "FSO");
    add("ZZ", "Lappi");
    ASSERT_EQ(clubs.count("ZZ"), 1u);
    // The map entry carries the id "-1" and not one from the register, so the stored row is looked
    // up by acronym.
    EXPECT_EQ(clubs.at("ZZ").GetId(), "-1");
    EXPECT_EQ(QueryText("select acronym, area from club where acronym = 'ZZ'"), "ZZ|Lappi");
    // ZZ sorts before hs2 because capitals come first, which puts Lappi ahead of uusimaa rather
    // than at the end.
    EXPECT_EQ(Rows(grid),
              (Strings{"FSO", "  AOK", "  OK77", "Uusimaa", "  HS", "Lappi", "  ZZ", "uusimaa", "  hs2"}));
}

} // namespace
