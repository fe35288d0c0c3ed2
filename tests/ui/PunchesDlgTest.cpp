/*
 * Opens the punch dialog on a competitor with three controls to visit and checks the header,
 * legend, result marks, editing and punch menu. The constructor prepares the competitor, Open
 * shows the dialog on it, and tests then act through its controls or its grid. The dialog works on
 * a pointer to the competitor, who must therefore outlive it. Changes reach the competitor's
 * punches through ApplyToPerson.
 */
#include "ui/competition/PunchesDlg.h"

#include "competition/Person.h"
#include "kit/LanguageTexts.h"
#include "platform/Prompts.h"
#include "texts/LanguageString.h"
#include "ui/competition/PunchesGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PunchesDlgTest : public testing::Test
{
protected:
    PunchesDlgTest()
    {
        LanguageTexts::SetSource([](int textId) { return LoadLanguageString(textId); });
        competitor =
            CPerson("-1", "", "123", "Virtanen Matti", "", "", "", 0, 0, CClub("-1", "ABC", "", "", ""));
        // Control 31 is punched at 100 s, 45 is not on the course, 32 is missing and 33 is punched
        // at 300 s. The last record, 250, is the reading of the card.
        competitor.SetPunches({{"031", 100}, {"045", 150}, {"033", 300}, {"250", 320}});
    }

    void Open()
    {
        dialog = std::make_unique<CPunchesDlg>("31|32|33|", "", &competitor);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    QCheckBox *Check(int id) const { return dialog->Control<QCheckBox>(id); }

    CPerson competitor;
    std::unique_ptr<CPunchesDlg> dialog;
};

TEST_F(PunchesDlgTest, OpensWithHeaderGridAndLegend)
{
    Open();
    EXPECT_EQ(dialog->GetWindowText(), "Leimaustiedot");
    // The time is that of the last control, 300 s or 05.00, and not the 320 s of the reading
    // record.
    EXPECT_EQ(dialog->GetDlgItemText(CPunchesDlg::kHeaderId), "Virtanen Matti, ABC,  Aika: 05.00");
    EXPECT_EQ(dialog->GetDlgItemText(IDOK), "Tallenna");
    EXPECT_EQ(dialog->GetDlgItemText(CPunchesDlg::kNoTimeId), "Ei aikaa");
    auto *grid = dialog->Control<CPunchesGrid>(CPunchesDlg::kPunchGridId);
    ASSERT_NE(grid, nullptr);
    // One header row, the three controls and the extra punch make five.
    EXPECT_EQ(grid->GetRowCount(), 5);
    auto *legend = dialog->Control<CGridCtrl>(CPunchesDlg::kLegendGridId);
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->GetItemText(0, 0), "Selite");
    EXPECT_EQ(legend->GetItemText(1, 0), "Oikea leima");
    EXPECT_EQ(legend->GetItemBkColour(4, 0), CPunchesGrid::kMissingColour);
    EXPECT_EQ(legend->GetColumnWidth(0), 170);
}

TEST_F(PunchesDlgTest, MarksExcludeEachOtherAndReachTheCallerOnOk)
{
    Open();
    // Each click must clear the mark set before it, so only the last one is left when OK copies
    // the marks to the fields.
    Check(CPunchesDlg::kDisqualifiedId)->click();
    Check(CPunchesDlg::kNoTimeId)->click();
    EXPECT_FALSE(Check(CPunchesDlg::kDisqualifiedId)->isChecked());
    Check(CPunchesDlg::kDidNotFinishId)->click();
    EXPECT_FALSE(Check(CPunchesDlg::kNoTimeId)->isChecked());
    dialog->Control<QPushButton>(IDOK)->click();
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_TRUE(dialog->didNotFinish);
    EXPECT_FALSE(dialog->noTime);
    EXPECT_FALSE(dialog->disqualified);
}

TEST_F(PunchesDlgTest, PresetMarkIsShown)
{
    dialog = std::make_unique<CPunchesDlg>("31|32|33|", "", &competitor);
    // The mark is set between construction and show, which is why Open is not used here.
    dialog->disqualified = true;
    dialog->show();
    EXPECT_TRUE(Check(CPunchesDlg::kDisqualifiedId)->isChecked());
    dialog->Control<QPushButton>(IDCANCEL)->click();
    EXPECT_EQ(dialog->result(), IDCANCEL);
}

TEST_F(PunchesDlgTest, EditedLegRewritesTheHeader)
{
    Open();
    // The first leg drops from 01:40 to 01:30, so the header loses the same 10 s: 05.00 becomes
    // 04.50.
    dialog->GetPunchesGrid()->OnEndEditCell(1, 3, "01:30");
    EXPECT_EQ(dialog->GetDlgItemText(CPunchesDlg::kHeaderId), "Virtanen Matti, ABC,  Aika: 04.50");
}

TEST_F(PunchesDlgTest, RightClickOpensThePunchMenuOnTheRow)
{
    Open();
    CPunchesGrid *grid = dialog->GetPunchesGrid();
    // The model does not count the header row, so its row 3 is row 4 of the grid, the punch at
    // control 33.
    const QRect cell = grid->visualRect(grid->model()->index(3, 0));
    QContextMenuEvent click(QContextMenuEvent::Mouse, cell.center(),
                            grid->viewport()->mapToGlobal(cell.center()));
    // The event is sent to the viewport because its position is given in viewport coordinates.
    QApplication::sendEvent(grid->viewport(), &click);
    QApplication::processEvents();
    QMenu *menu = dialog->GetPunchMenu();
    ASSERT_TRUE(menu->isVisible());
    // The click was in column 0 and column 4 is selected too, so the selection spans the row.
    EXPECT_TRUE(grid->IsCellSelected(4, 4));
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Poista leimaus");
    menu->actions()[0]->trigger();
    menu->hide();
    EXPECT_EQ(grid->GetItemText(4, 2), "-");
    dialog->Control<QPushButton>(IDOK)->click();
    dialog->ApplyToPerson();
    // Without the punch at 33 the last total is 02:30, and the closing record takes it: 150 s
    // instead of 320 s.
    EXPECT_EQ(competitor.GetPunches().back().GetTime(), 150);
}

} // namespace
