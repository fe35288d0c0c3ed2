/*
 * Checks what happens to the competitors in the main grid once the person register has been opened
 * and closed from the frame. SetUp puts three competitors on one course, each stored under its key
 * both in the grid and in the frame's map. The test runs the frame command, closes the register
 * dialog at once, and then compares the row images and the map entries by key.
 */
#include "app/MainFrame.h"
#include "competition/MainGrid.h"
#include "competition/MainGridIds.h"
#include "kit/OpenDialogs.h"
#include "tests/ui/register/RegisterDialogFixture.h"
#include "ui/register/PersonsDlg.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using CTreeItem = CSuperGridCtrl::CTreeItem;

// Builds a competitor known by name and club alone; the id "-1" is what an unlinked person still
// has at the end of the test.
CPerson Competitor(const std::string &name, const std::string &club)
{
    return CPerson("-1", "", "", name, "", "", "", 0, 0, CClub("-1", club, "", "", ""));
}

class PersonRegisterCommandTest : public RegisterDialogFixture
{
protected:
    void SetUp() override
    {
        RegisterDialogFixture::SetUp();
        PersonCache::Publish(&frame.m_personCache);
        frame.ActivateFrame(false);
        grid = frame.GetMainGrid();
        CTreeItem *course = grid->AddCourse("Rata 1", "031|", "");
        // k1 matches the register by name and club, k2 is not in it, and k3 has a registered name
        // but another club.
        AddCompetitor(course, "12", "k1", "Virtanen Matti", "AOK");
        AddCompetitor(course, "99", "k2", "Aho Anna", "AOK");
        AddCompetitor(course, "77", "k3", "Korhonen Kalle", "KR");
    }
    void AddCompetitor(CTreeItem *course, const std::string &card, const std::string &key,
                       const std::string &name, const std::string &club)
    {
        CPerson person = Competitor(name, club);
        person.SetPunches({{"031", 100}, {"250", 300}});
        frame.m_competitorPersons[key] = person;
        grid->AddCompetitor(course, card, "031|", key, {person}, "", "");
    }
    // Looks among the rows of the first course. -99 comes back when no row has the key, so a lost
    // row shows up as a failed comparison.
    int ImageOf(const std::string &key)
    {
        CTreeItem *course = grid->GetRootItem(0);
        for (int index = 0; index < course->GetChildCount(); ++index)
            if (course->GetChild(index)->GetKey() == key)
                return grid->GetRowImage(course->GetChild(index));
        return -99;
    }

    CMainFrame frame;
    CMainGrid *grid = nullptr;
};

TEST_F(PersonRegisterCommandTest, ClosingTheRegisterLinksRowsOfRegisteredNameAndClub)
{
    WhenDialogOpens(CPersonsDlg::kDialogId,
                    [](CNewDialog &dialog) { dialog.Control<QPushButton>(IDOK)->click(); });
    // Returns after the dialog has closed, so the cache and the rows can be checked straight away.
    frame.OnCommandRange(30088);
    EXPECT_FALSE(frame.m_personCache.IsEmpty());
    EXPECT_EQ(ImageOf("k1"), RowImage::RegisteredCompetitor);
    const CPerson &linked = frame.m_competitorPersons.at("k1");
    // Linking fills in the id and licence number from the register but keeps the punches, which
    // exist in the competition data alone.
    EXPECT_EQ(linked.GetId(), "1");
    EXPECT_EQ(linked.GetLicenceNumber(), "501");
    ASSERT_EQ(linked.GetPunches().size(), 2u);
    EXPECT_EQ(linked.GetPunches()[1].GetCode(), "250");
    EXPECT_EQ(ImageOf("k2"), RowImage::Competitor) << "not in the register";
    EXPECT_EQ(ImageOf("k3"), RowImage::Competitor) << "in the register under another club";
    EXPECT_EQ(frame.m_competitorPersons.at("k3").GetId(), "-1");
    // Updating the rows must not fold up the course.
    EXPECT_FALSE(grid->IsCollapsed(grid->GetRootItem(0)));
}

} // namespace
