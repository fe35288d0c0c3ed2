// The main grid's "Muokkaa" on a competitor row opens the person dialog through the frame.
#include "app/MainFrame.h"
#include "competition/MainGrid.h"
#include "competition/MainGridIds.h"
#include "competition/MainGridMenuIds.h"
#include "kit/OpenDialogs.h"
#include "tests/ui/register/RegisterDialogFixture.h"
#include "ui/register/PersonDlg.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using CTreeItem = CSuperGridCtrl::CTreeItem;

// Runs the command on a selected row and follows the result into three places: the row's cells,
// the frame's m_competitorPersons and the register's person table.
class EditCompetitorCommandTest : public RegisterDialogFixture
{
protected:
    void SetUp() override
    {
        RegisterDialogFixture::SetUp();
        // The cache is published by address and belongs to this frame, so it is valid only while
        // the frame lives.
        PersonCache::Publish(&frame.m_personCache);
        frame.ActivateFrame(false);
        grid = frame.GetMainGrid();
        course = grid->AddCourse("Rata 1", "031|", "");
    }

    // Stores the person under the row's key and also builds the row from it, so the frame and the
    // grid start out agreeing. The returned row is already selected.
    CTreeItem *AddCompetitor(const std::string &key, const CPerson &person)
    {
        CPerson withPunches = person;
        withPunches.SetPunches({{"031", 100}, {"250", 300}});
        frame.m_competitorPersons[key] = withPunches;
        grid->AddCompetitor(course, person.GetCardNumber(), "031|", key, {withPunches}, "", "");
        // Relies on a new competitor being added as the course's last child.
        CTreeItem *row = course->GetChild(course->GetChildCount() - 1);
        // The edit command is given no row, so it has to find its target through the selection.
        grid->SelectNode(row);
        return row;
    }

    CMainFrame frame;
    CMainGrid *grid = nullptr;
    CTreeItem *course = nullptr;
};

TEST_F(EditCompetitorCommandTest, ARegisterPersonIsEditedAndKeepsThePunches)
{
    CTreeItem *row = AddCompetitor("k1", CPerson("1", "", "12", "Virtanen Matti", "", "", "3", 0, 1,
                                                 CClub("1", "AOK", "", "", "")));
    // Must be armed before OnCommand, since the dialog opens and closes within that call.
    WhenDialogOpens(CPersonDlg::kDialogId, [](CNewDialog &dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(CPersonDlg::kNameId), "Virtanen Matti");
        EXPECT_TRUE(dialog.GetDlgItem(CPersonDlg::kFindId)->isVisible());
        dialog.SetDlgItemText(CPersonDlg::kNameId, "Virtanen Matti Juhani");
        dialog.Control<QPushButton>(IDOK)->click();
    });
    grid->OnCommand(GridMenuCommand::EditCompetitor);
    EXPECT_EQ(row->GetData()->GetSubItemText(CompetitorCell::Name), "Virtanen Matti Juhani");
    EXPECT_EQ(row->GetData()->GetSubItemText(CompetitorCell::Club), "AOK");
    // The first 21 characters are exactly the new name; the remaining fields of the row are left
    // unchecked.
    EXPECT_EQ(PersonRow(1).substr(0, 21), "Virtanen Matti Juhani");
    // The edit replaces the person's data, yet the two punches set in AddCompetitor must still be
    // there.
    EXPECT_EQ(frame.m_competitorPersons["k1"].GetPunches().size(), 2u);
    EXPECT_EQ(grid->GetRowImage(row), RowImage::RegisteredCompetitor);
}

TEST_F(EditCompetitorCommandTest, CancelChangesNothing)
{
    CTreeItem *row = AddCompetitor("k2", CPerson("-1", "", "55", "Aho Anna", "", "", "", 0, 0,
                                                 CClub("-1", "HS", "", "", "")));
    // With the stored person gone, the row's own cells are the remaining source for the dialog's
    // name and card.
    frame.m_competitorPersons.erase("k2");
    WhenDialogOpens(CPersonDlg::kDialogId, [](CNewDialog &dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(CPersonDlg::kNameId), "Aho Anna") << "preset from the row";
        EXPECT_EQ(dialog.GetDlgItemText(CPersonDlg::kCardId), "55");
        dialog.Control<QPushButton>(IDCANCEL)->click();
    });
    grid->OnCommand(GridMenuCommand::EditCompetitor);
    EXPECT_EQ(row->GetData()->GetSubItemText(CompetitorCell::Name), "Aho Anna");
    // The register held four persons before the command, so Cancel must not have added Aho Anna.
    EXPECT_EQ(PersonCount(), 4);
}

} // namespace
