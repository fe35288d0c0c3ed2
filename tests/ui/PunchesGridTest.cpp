/*
 * Checks how the grid matches punches to the controls of a course, carries edits through the times
 * and writes them back to the competitor. Fill stores the punches and then sets up the grid on the
 * same competitor, and Row and Punches turn both sides into text for comparison. Edits change the
 * rows first, and ApplyToPerson carries them to the competitor. Row 0 is the header, so the first
 * control is on row 1.
 */
#include "ui/competition/PunchesGrid.h"

#include "competition/Person.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class PunchesGridTest : public testing::Test
{
protected:
    void Fill(const std::string &codes, const std::string &legs, std::vector<CPunchInfo> punches)
    {
        // The punches must be stored before Setup, which builds the rows from them.
        competitor.SetPunches(punches);
        grid.Setup(codes, legs, &competitor);
    }

    void FillExample(const std::string &legs = "")
    {
        Fill("31|32|33|", legs, {{"031", 100}, {"045", 150}, {"033", 300}, {"250", 320}});
    }

    std::string Row(int row) const
    {
        std::string text;
        for (int column = 0; column < CPunchesGrid::kColumns; ++column)
            text += grid.GetItemText(row, column) + (column + 1 < CPunchesGrid::kColumns ? " " : "");
        return text;
    }

    std::string Punches() const
    {
        std::string text;
        for (const CPunchInfo &punch : competitor.GetPunches())
            text += punch.GetCode() + "/" + std::to_string(punch.GetTime()) + " ";
        return text;
    }

    // Declared before the grid, so it is still alive when the grid, which was given its address,
    // is destroyed.
    CPerson competitor;
    CPunchesGrid grid;
};

TEST_F(PunchesGridTest, RowsShowControlsExtraAndMissingPunchesInTheirColours)
{
    FillExample();
    ASSERT_EQ(grid.GetRowCount(), 5);
    EXPECT_EQ(grid.GetItemText(0, 0), "J\xE4rjestys");
    EXPECT_EQ(Row(1), "1 31 031 01:40 01:40");
    // An extra punch has no order number or control but still takes a leg: 150 - 100 = 50 s. The
    // missing control 32 adds nothing, so the leg to 33 is 300 - 150 = 150 s.
    EXPECT_EQ(Row(2), "- - 045 00:50 02:30");
    EXPECT_EQ(Row(3), "2 32 - 00:00 02:30");
    EXPECT_EQ(Row(4), "3 33 033 02:30 05:00");
    EXPECT_EQ(grid.GetItemBkColour(1, 4), CPunchesGrid::kCountedColour);
    EXPECT_EQ(grid.GetItemBkColour(2, 0), CPunchesGrid::kExtraColour);
    EXPECT_EQ(grid.GetItemBkColour(3, 2), CPunchesGrid::kMissingColour);
    EXPECT_EQ(grid.GetItemBkColour(4, 0), CPunchesGrid::kCountedColour);
    EXPECT_TRUE(grid.IsItemReadOnly(1, 2));
    EXPECT_FALSE(grid.IsItemReadOnly(1, 3));
    EXPECT_FALSE(grid.IsItemReadOnly(1, 4));
}

TEST_F(PunchesGridTest, LegsOutsideTheCountedListAreWhite)
{
    // Just the leg from 31 to 32 is counted, so the one from the start to 31 and the one to 33 are
    // white.
    FillExample("31-32|");
    EXPECT_EQ(grid.GetItemBkColour(1, 0), CPunchesGrid::kNotCountedColour);
    EXPECT_EQ(grid.GetItemBkColour(4, 0), CPunchesGrid::kNotCountedColour);
}

TEST_F(PunchesGridTest, EditedLegMovesItsTotalAndEveryLaterTotal)
{
    FillExample();
    QSignalSpy header(&grid, &CPunchesGrid::HeaderTimeChanged);
    // The leg goes from 100 s to 90 s, and the later totals lose 10 s: 150 becomes 140 and 300
    // becomes 290.
    grid.OnEndEditCell(1, 3, "01:30");
    EXPECT_EQ(Row(1), "1 31 031 01:30 01:30");
    EXPECT_EQ(Row(2), "- - 045 00:50 02:20");
    EXPECT_EQ(Row(4), "3 33 033 02:30 04:50");
    EXPECT_TRUE(grid.GetModified());
    ASSERT_EQ(header.count(), 1);
    EXPECT_EQ(header.at(0).at(0).value<std::string>(), "Aika: 04.50");
    // Editing a total recomputes its leg instead: 3900 s less the previous total of 140 s leaves
    // 3760 s, or 1:02:40.
    grid.OnEndEditCell(4, 4, "1:05:00");
    EXPECT_EQ(Row(4), "3 33 033 1:02:40 1:05:00");
}

TEST_F(PunchesGridTest, DeletedPunchTurnsRedAndTakesItsLegOffTheTotals)
{
    FillExample();
    // DeletePunch takes no argument and works on the focused row, so the focus must be set first.
    grid.SetFocusCell(4, 0);
    grid.DeletePunch();
    EXPECT_EQ(Row(4), "3 33 - 00:00 02:30");
    EXPECT_EQ(grid.GetItemBkColour(4, 3), CPunchesGrid::kMissingColour);
}

TEST_F(PunchesGridTest, AddedMissingPunchTakesThePreviousTotal)
{
    FillExample();
    grid.SetFocusCell(3, 0);
    grid.AddMissingPunch();
    EXPECT_EQ(Row(3), "2 32 32 00:00 02:30");
    EXPECT_EQ(grid.GetItemBkColour(3, 1), CPunchesGrid::kCountedColour);
    grid.ApplyToPerson();
    // The added punch has the code as the course writes it, without the leading zero, and the
    // total of the row above. The rebuilt reading record takes the last total, 300, in place of
    // 320.
    EXPECT_EQ(Punches(), "031/100 045/150 32/150 033/300 250/300 ");
}

TEST_F(PunchesGridTest, ApplyWithoutAnEditKeepsThePunches)
{
    // A missed control on a course whose finish code is not a control: the finish stays 05.00.
    Fill("31|32|", "", {{"031", 100}, {"100", 250}, {"250", 300}});
    // With nothing edited the punches stay as read. A rebuild from the rows would have changed the
    // finish, as the edited case below shows.
    grid.ApplyToPerson();
    EXPECT_EQ(Punches(), "031/100 100/250 250/300 ");
    Fill("", "", {{"031", 100}, {"250", 200}});
    grid.ApplyToPerson();
    EXPECT_EQ(Punches(), "031/100 250/200 ");
}

TEST_F(PunchesGridTest, ApplyAfterAnEditRebuildsThePunchesFromTheRows)
{
    Fill("31|32|", "", {{"031", 100}, {"032", 200}, {"100", 250}, {"250", 260}});
    grid.OnEndEditCell(1, 3, "01:30");
    grid.ApplyToPerson();
    // The edit takes 10 s off both controls. Code 100, after the last control, is not carried
    // over, and the reading record moves from 260 to the last total, 190.
    EXPECT_EQ(Punches(), "031/90 032/190 250/190 ");
}

TEST_F(PunchesGridTest, CourseWithoutControlsLeavesOnlyTheReadingRecord)
{
    Fill("", "", {{"031", 100}, {"250", 200}});
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(Punches(), "031/100 250/200 ");
    // The header is the only row left to focus, and deleting there must do nothing.
    grid.SetFocusCell(0, 0);
    grid.DeletePunch();
    EXPECT_EQ(grid.GetRowCount(), 1);
}

TEST_F(PunchesGridTest, ControlRepeatedAtOnceFindsBothPunches)
{
    // Each punch serves one control only: the second 31 takes the punch at 180 s, a leg of 80 s,
    // rather than the first one again.
    Fill("31|31|", "", {{"031", 100}, {"031", 180}, {"250", 200}});
    EXPECT_EQ(Row(1), "1 31 031 01:40 01:40");
    EXPECT_EQ(Row(2), "2 31 031 01:20 03:00");
}

TEST_F(PunchesGridTest, PunchesWithoutReadingRecordStillMatch)
{
    // The last punch must not be dropped as a reading record merely because of its place.
    Fill("31|", "", {{"031", 100}});
    EXPECT_EQ(Row(1), "1 31 031 01:40 01:40");
}

} // namespace
