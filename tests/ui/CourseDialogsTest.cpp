/*
 * Exercises the dialogs for adding courses and competitors, setting a mass start, sorting, and
 * ordering courses, by filling controls and clicking buttons as a user would. The fixture supplies
 * a grid with courses A and B, which the course dialogs read, and scripted prompts that collect
 * messages instead of showing them. Results are read from the controls while a dialog is open and
 * from its public fields after OK. Dialogs opened from within another dialog are answered by a
 * callback that must be registered beforehand.
 */
#include "competition/MainGrid.h"
#include "kit/OpenDialogs.h"
#include "kit/supergrid/SuperGridView.h"
#include "platform/Prompts.h"
#include "platform/ScriptedPrompts.h"
#include "ui/controls/HenkiloComboBox.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/competition/KopioitavanRadanValintaDlg.h"
#include "ui/competition/LajitteluDlg.h"
#include "ui/competition/RataJarjDlg.h"
#include "ui/competition/SetMassStartTimeDlg.h"
#include "ui/competition/UudenRadanTiedotDlg.h"
#include "ui/competition/UusiKilpailijaDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using CTreeItem = CMainGrid::CTreeItem;

class CourseDialogsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mainGrid.InitializeGrid();
        mainGrid.AddCourse("A", "031|032|", "");
        mainGrid.AddCourse("B", "069|070|100|", "");
    }

    // Presses the copy button and answers the course list by clicking list row (or nowhere, -1).
    void CopyFromRow(CUudenRadanTiedotDlg &dialog, int listRow)
    {
        // The callback is registered before the copy button is clicked, because the list opens
        // during that click and has to be answered from inside it.
        WhenDialogOpens(CKopioitavanRadanValintaDlg::kDialogId, [listRow](CNewDialog &opened) {
            auto &copy = static_cast<CKopioitavanRadanValintaDlg &>(opened);
            CSuperGridCtrl::HitTest hit;
            hit.row = listRow;
            hit.column = 0;
            // Only a negative row counts as a press on nothing. Row 5 is still sent as a press on
            // an item although the list has two rows, so the dialog has to cope with an index past
            // the end.
            hit.flags = listRow >= 0 ? CSuperGridCtrl::HitOnItem : CSuperGridCtrl::HitNowhere;
            copy.Grid().OnLButtonDown(hit);
            copy.Control<QAbstractButton>(IDOK)->click();
        });
        dialog.Control<QAbstractButton>(CUudenRadanTiedotDlg::kCopyId)->click();
    }

    // Being declared before the grid, the prompts exist before it is built and outlive it.
    ScriptedPrompts prompts;
    CMainGrid mainGrid;
};

TEST_F(CourseDialogsTest, CopyButtonTakesTheCodesOfTheClickedCourseAndKeepsTheTypedFields)
{
    CUudenRadanTiedotDlg dialog(&mainGrid);
    dialog.show();
    EXPECT_TRUE(dialog.GetDlgItem(CUudenRadanTiedotDlg::kCopyId)->isEnabled());
    EXPECT_FALSE(dialog.GetDlgItem(CUudenRadanTiedotDlg::kLegsId)->isEnabled());
    dialog.SetDlgItemText(CUudenRadanTiedotDlg::kNameId, "Typed");
    dialog.SetDlgItemText(CUudenRadanTiedotDlg::kLengthId, "5,2");
    CopyFromRow(dialog, 1);
    // The grid keeps codes as "069|070|100|", while the field shows them separated by commas and
    // without the closing separator.
    EXPECT_EQ(dialog.GetDlgItemText(CUudenRadanTiedotDlg::kCodesId), "069,070,100");
    EXPECT_EQ(dialog.GetDlgItemText(CUudenRadanTiedotDlg::kNameId), "Typed");
    EXPECT_EQ(dialog.GetDlgItemText(CUudenRadanTiedotDlg::kLengthId), "5,2");
    // Accepting the list without a clicked course replaces the codes copied a moment ago with an
    // empty text rather than keeping them.
    CopyFromRow(dialog, -1);
    EXPECT_EQ(dialog.GetDlgItemText(CUudenRadanTiedotDlg::kCodesId), "") << "a press below the rows";
    CopyFromRow(dialog, 5);
    EXPECT_EQ(dialog.GetDlgItemText(CUudenRadanTiedotDlg::kCodesId), "");
    dialog.Control<QAbstractButton>(IDOK)->click();
    // The decimal comma stays in the field as typed and becomes a point only in the details stored
    // by OK.
    EXPECT_EQ(dialog.details.length, "5.2");
    EXPECT_EQ(dialog.details.name, "Typed");
}

TEST_F(CourseDialogsTest, CopyButtonIsDisabledWithAnEmptyGridAndTheListIsReadOnly)
{
    CMainGrid empty;
    CUudenRadanTiedotDlg dialog(&empty);
    dialog.show();
    EXPECT_FALSE(dialog.GetDlgItem(CUudenRadanTiedotDlg::kCopyId)->isEnabled());

    CKopioitavanRadanValintaDlg copy(&mainGrid);
    copy.show();
    ASSERT_EQ(copy.Grid().GetRootCount(), 2);
    EXPECT_EQ(copy.Grid().GetRootItem(1)->GetCourseCodes(), "069|070|100|");
    EXPECT_EQ(copy.Grid().GetColumnCount(), 1);
    // A node is selected first so that Delete has something to act on. Deleting, dragging and
    // editing must all be refused, without a prompt, and the main grid must keep both courses.
    copy.Grid().SelectNode(copy.Grid().GetRootItem(0));
    copy.Grid().OnKeyDown({Qt::Key_Delete, false});
    CSuperGridCtrl::HitTest hit;
    hit.row = 0;
    hit.column = 0;
    EXPECT_FALSE(copy.Grid().OnBeginDrag(hit));
    EXPECT_FALSE(copy.Grid().EditCell(0, 0));
    EXPECT_EQ(copy.Grid().GetRootCount(), 2);
    EXPECT_TRUE(prompts.Messages().empty());
    EXPECT_EQ(mainGrid.GetRootCount(), 2);
}

TEST_F(CourseDialogsTest, CountedLegsFollowTheCodes)
{
    struct Case
    {
        const char *codes;
        const char *legs;
    };
    // Each code ends one leg that starts at the code before it, and the first leg starts at 0. An
    // empty code keeps its place, so "1,,2" gives "0-1", "1-" and "-2", and an empty field still
    // gives the single leg "0-".
    const Case cases[] = {{"69,70", "0-69,69-70"}, {"", "0-"}, {"69,70,71", "0-69,69-70,70-71"}, {"1,,2", "0-1,1-,-2"}};
    for (const Case &test : cases) {
        SCOPED_TRACE(test.codes);
        CUudenRadanTiedotDlg dialog(&mainGrid);
        dialog.show();
        dialog.SetDlgItemText(CUudenRadanTiedotDlg::kCodesId, test.codes);
        dialog.Control<QAbstractButton>(CUudenRadanTiedotDlg::kLegsOnlyId)->click();
        EXPECT_EQ(dialog.GetDlgItemText(CUudenRadanTiedotDlg::kLegsId), test.legs);
        EXPECT_TRUE(dialog.GetDlgItem(CUudenRadanTiedotDlg::kLegsId)->isEnabled());
        // The second click unticks the box, which must both empty the legs and disable their field
        // again.
        dialog.Control<QAbstractButton>(CUudenRadanTiedotDlg::kLegsOnlyId)->click();
        EXPECT_EQ(dialog.GetDlgItemText(CUudenRadanTiedotDlg::kLegsId), "");
        EXPECT_FALSE(dialog.GetDlgItem(CUudenRadanTiedotDlg::kLegsId)->isEnabled());
    }
}

TEST_F(CourseDialogsTest, NewCompetitorRefusesCommasAndPassesTheChosenId)
{
    struct Case
    {
        const char *name;
        const char *club;
        bool accepted;
    };
    // A comma in either the name or the club blocks OK; the last case shows that the same values
    // without commas pass.
    const Case cases[] = {{"Aho, Anna", "ASK", false}, {"Aho Anna", "A,SK", false}, {",", "", false},
                          {"Aho Anna", "ASK", true}};
    for (const Case &test : cases) {
        SCOPED_TRACE(std::string(test.name) + "/" + test.club);
        std::vector<std::string> checked;
        CUusiKilpailijaDlg dialog;
        // The check is replaced by one that only notes the name and id, so an empty list proves
        // that a refused entry never reached it.
        dialog.SetRegisterCheck([&](const std::string &name, const std::string &, const std::string &id) {
            checked = {name, id};
        });
        dialog.show();
        dialog.NameCombo()->setEditText(test.name);
        dialog.SetDlgItemText(CUusiKilpailijaDlg::kClubId, test.club);
        dialog.CheckDlgButton(CUusiKilpailijaDlg::kDisqualifiedId, true);
        dialog.CheckDlgButton(CUusiKilpailijaDlg::kNoTimeId, true);
        // The prompts are shared by the whole loop, so each case compares with the number of
        // messages before its own click.
        const size_t shown = prompts.Messages().size();
        dialog.Control<QAbstractButton>(IDOK)->click();
        EXPECT_EQ(dialog.isVisible(), !test.accepted);
        EXPECT_EQ(prompts.Messages().size(), shown + (test.accepted ? 0 : 1));
        if (test.accepted) {
            // The name was typed and not picked from the list, so there is no person behind it and
            // the id passed on is "-1".
            EXPECT_EQ(checked, (std::vector<std::string>{"Aho Anna", "-1"}));
            EXPECT_TRUE(dialog.details.noTime);
            EXPECT_TRUE(dialog.details.disqualified) << "the marks do not clear each other";
        } else {
            EXPECT_TRUE(checked.empty());
        }
    }
}

TEST_F(CourseDialogsTest, MassStartPresetShowsWhatItCan)
{
    struct Case
    {
        const char *preset;
        int hours;
        int minutes;
        int seconds;
    };
    // Parts left out count as 0, so "7" is 7:00:00. Parts that are not numbers also become 0, and
    // a fourth part is ignored.
    const Case cases[] = {{"10.00.00", 10, 0, 0}, {"09.30", 9, 30, 0}, {"7", 7, 0, 0},
                          {"ab.cd.ef", 0, 0, 0},  {"12.34.56.78", 12, 34, 56}, {"", 0, 0, 0}};
    for (const Case &test : cases) {
        SCOPED_TRACE(test.preset);
        // Starting from -1 shows that the parser writes all three values, even for an empty
        // preset.
        int hours = -1;
        int minutes = -1;
        int seconds = -1;
        CSetMassStartTimeDlg::ParsePreset(test.preset, hours, minutes, seconds);
        EXPECT_EQ(hours, test.hours);
        EXPECT_EQ(minutes, test.minutes);
        EXPECT_EQ(seconds, test.seconds);
    }
    CSetMassStartTimeDlg dialog;
    dialog.startTime = "10.00.00";
    dialog.show();
    EXPECT_EQ(dialog.GetDlgItemText(CSetMassStartTimeDlg::kStartTimeId), "10.00.00");
    dialog.SetDlgItemText(CSetMassStartTimeDlg::kStartTimeId, "11.15.00");
    dialog.Control<QAbstractButton>(IDOK)->click();
    EXPECT_EQ(dialog.startTime, "11.15.00");
}

TEST_F(CourseDialogsTest, SortDialogOpensOnCardNumberEveryTime)
{
    // The first run ends with another choice, so the second one shows that a new dialog does not
    // remember it.
    for (int run = 0; run < 2; ++run) {
        CLajitteluDlg dialog;
        // Until the dialog is shown the choice is -1, meaning none; showing it ticks the card
        // number and sets 0.
        EXPECT_EQ(dialog.choice, -1);
        dialog.show();
        EXPECT_EQ(dialog.choice, 0);
        EXPECT_TRUE(dialog.IsDlgButtonChecked(CLajitteluDlg::kByCardId));
        dialog.Control<QAbstractButton>(CLajitteluDlg::kByTimeId)->click();
        dialog.Control<QAbstractButton>(IDOK)->click();
        EXPECT_EQ(dialog.choice, 3);
    }
}

TEST_F(CourseDialogsTest, CourseOrderMovesTheCurrentCourseOnly)
{
    mainGrid.AddCourse("C", "033|", "");
    CRataJarjDlg dialog(&mainGrid);
    dialog.show();
    // Every name in the order text is followed by "#", the last one too.
    EXPECT_EQ(dialog.orderText, "A#B#C#");
    EXPECT_EQ(dialog.GetCurrentIndex(), 0) << "nothing selected";
    dialog.OnUp();
    EXPECT_EQ(dialog.orderText, "A#B#C#") << "up on the first";
    dialog.OnDown();
    EXPECT_EQ(dialog.orderText, "B#A#C#");
    // After the move A is current at index 1. If the arrow key changed the current course, the
    // next OnDown would move C instead of A.
    dialog.Grid().OnKeyDown({Qt::Key_Down, false});
    EXPECT_EQ(dialog.GetCurrentIndex(), 1) << "arrow keys move the highlight, not the current course";
    dialog.OnDown();
    EXPECT_EQ(dialog.orderText, "B#C#A#");
    dialog.OnDown();
    EXPECT_EQ(dialog.orderText, "B#C#A#") << "down on the last";
    // The order holds original row numbers in their new sequence: B was row 1, C row 2 and A row
    // 0.
    EXPECT_EQ(dialog.GetOrder(), (std::vector<int>{1, 2, 0}));
    // A hit left at its defaults stands for a press outside the rows. It clears the current
    // course, so OnUp has nothing to move.
    CSuperGridCtrl::HitTest outside;
    dialog.Grid().OnLButtonDown(outside);
    dialog.OnUp();
    EXPECT_EQ(dialog.orderText, "B#C#A#") << "no current course after a press outside the rows";
    EXPECT_EQ(dialog.courseMap.size(), 3u);
    EXPECT_EQ(dialog.courseMap["B"].codes, "069|070|100|");
}

} // namespace
