/*
 * Checks the competition grid without a view: how courses and competitor rows are added, how
 * results and the course check are worked out, and how rows are sorted, copied and taken out. A
 * fixture gives each test a fresh fake host and an empty grid. The grid finds a competitor's
 * punches through the host by row key, so the person has to be in the host's table before the row
 * is added, or there is nothing to compute from. Expected values are read back from row data, and
 * a separate test covers the plain competitor record.
 */
#include "competition/CompetitorRecord.h"
#include "competition/MainGrid.h"
#include "competition/MainGridIds.h"
#include "tests/competition/FakeCompetitionHost.h"
#include "texts/LanguageString.h"

#include <gtest/gtest.h>

namespace {

using CTreeItem = CSuperGridCtrl::CTreeItem;

// Takes pairs of control code and time in seconds, and keeps their order, which matters to the
// course check.
std::vector<CPunchInfo> Punches(std::initializer_list<std::pair<const char *, int>> pairs)
{
    std::vector<CPunchInfo> punches;
    for (const auto &[code, time] : pairs) {
        punches.emplace_back(code, time);
    }
    return punches;
}

// The default id "-1" makes an unregistered competitor; a test that needs a registered one passes
// another id, such as "12".
CPerson Competitor(const std::string &name, const std::string &club,
                   const std::vector<CPunchInfo> &punches = {}, const std::string &id = "-1")
{
    CPerson person(id, "", "", name, "", "", "", 0, 0, CClub("", club, "", "", ""));
    person.SetPunches(punches);
    return person;
}

std::string Text(int id)
{
    return LoadLanguageString(id);
}

class MainGridTest : public testing::Test
{
protected:
    // Adds a competitor the way card intake does: the person is in the table before the row.
    CTreeItem *AddCard(CTreeItem *course, const std::string &card, const std::vector<CPunchInfo> &punches,
                       const std::string &result = "", const std::string &status = "")
    {
        // A new key for each call keeps a later card from overwriting an earlier person in the
        // host's table, even when both have the same card number.
        const std::string key = "key" + std::to_string(++m_keys);
        CPerson person = Competitor("Name " + card, "OK", punches);
        host.persons[key] = person;
        // With a null course the grid has to choose the course itself from the codes, so fixed
        // codes "31|32|" are passed. With a course given, its own codes are used and match by
        // definition.
        return grid.AddCompetitor(course, card, course != nullptr ? course->GetCourseCodes() : "31|32|", key,
                                  {person}, result, status);
    }

    // Unlike AddCard, this leaves the host's table alone, so the row has no punches and its result
    // is just the text passed in. The course must not be null, since its codes are read here.
    CTreeItem *AddPlain(CTreeItem *course, const std::string &card, const std::string &name,
                        const std::string &club = "", const std::string &result = "")
    {
        return grid.AddCompetitor(course, card, course->GetCourseCodes(), "plain" + std::to_string(++m_keys),
                                  {Competitor(name, club)}, result, "");
    }

    // Reads one column in the current row order, which is how the sort tests see their outcome.
    // Column 0 is the item text and later columns are sub items counted from 0, so column 3, the
    // result, is sub item 2.
    std::vector<std::string> Column(CTreeItem *course, int column)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < course->GetChildCount(); ++i) {
            const CItemInfo *data = course->GetChild(i)->GetData();
            texts.push_back(column == 0 ? data->GetItemText() : data->GetSubItemText(column - 1));
        }
        return texts;
    }

    // Declared before the grid so that it is constructed first and destroyed last, and is there
    // for as long as the grid lives.
    FakeCompetitionHost host;
    CMainGrid grid;
    int m_keys = 0;
};

} // namespace

// The other tests of this fixture do not call InitializeGrid: they work on row data, which does
// not depend on the columns being inserted.
TEST_F(MainGridTest, InitializeGridInsertsTheFiveColumns)
{
    grid.InitializeGrid();
    ASSERT_EQ(grid.GetColumnCount(), 5);
    EXPECT_EQ(grid.GetColumn(0).text, "KORTTI");
    EXPECT_EQ(grid.GetColumn(1).width, 200);
    EXPECT_EQ(grid.GetColumn(3).text, "TULOS");
    EXPECT_EQ(grid.GetColumn(4).alignment, CSuperGridCtrl::Alignment::Centre);
    EXPECT_TRUE(grid.HasGridLines());
    EXPECT_TRUE(grid.ToolTipsEnabled());
}

TEST_F(MainGridTest, AddCourseNormalisesCodes)
{
    CTreeItem *course = grid.AddCourse("A", "69,70,100", "");
    // Commas become bars and a closing bar is added. Codes already in that form, as for course B
    // below, come through unchanged, and counted legs are treated the same way.
    EXPECT_EQ(course->GetCourseCodes(), "69|70|100|");
    EXPECT_EQ(course->GetCountedLegs(), "");
    EXPECT_EQ(grid.GetToolTip(course, 0), "69|70|100|");
    EXPECT_EQ(course->GetData()->GetImage(), RowImage::ClosedCourse);
    // The item text fills the first column, so four sub items complete the five columns.
    EXPECT_EQ(course->GetData()->GetSubItemCount(), 4);
    EXPECT_EQ(grid.AddCourse("B", "69|70|", "0-69,87-88")->GetCourseCodes(), "69|70|");
    EXPECT_EQ(grid.FindCourseByName("B")->GetCountedLegs(), "0-69|87-88|");
    // Course names are matched with case, so "b" does not find "B".
    EXPECT_EQ(grid.FindCourseByName("b"), nullptr);
    EXPECT_TRUE(host.enabledButtons.count(MainGridCommand::Save));
    EXPECT_TRUE(host.enabledButtons.count(MainGridCommand::CourseOrder));
}

TEST_F(MainGridTest, UnknownCodesMakeTheNextFreeCourseName)
{
    grid.AddCourse("Rata 2", "31|", "");
    CTreeItem *row = AddCard(nullptr, "55", Punches({{"41", 100}}));
    ASSERT_NE(row, nullptr);
    CTreeItem *course = grid.GetParentItem(row);
    // The new name continues after the existing "Rata 2" instead of using the unused number 1.
    EXPECT_EQ(course->GetData()->GetItemText(), "Rata 3");
    // The codes come from the codes argument, not from the punches: the card's only punch is 41,
    // which appears nowhere in the course.
    EXPECT_EQ(course->GetCourseCodes(), "31|32|");
    EXPECT_EQ(course->GetData()->GetImage(), -1);
    EXPECT_EQ(grid.GetToolTip(course, 0), "31|32|");
    EXPECT_EQ(grid.GetToolTip(row, 1), "31|32|");

    // The course made for the first card now has the codes, so a second card with the same codes
    // joins it and no further course appears.
    CTreeItem *again = AddCard(nullptr, "56", Punches({{"41", 100}}));
    EXPECT_EQ(grid.GetParentItem(again), course);
}

TEST_F(MainGridTest, DuplicateRowsAreNotAdded)
{
    CTreeItem *course = grid.AddCourse("A", "31", "");
    ASSERT_NE(AddPlain(course, "123", "Aho Anna", "OK", "45.30"), nullptr);
    // A row is refused, with null returned, when card, name, club and result all match an existing
    // one. The next call differs only in its empty result and is accepted.
    EXPECT_EQ(AddPlain(course, "123", "Aho Anna", "OK", "45.30"), nullptr);
    EXPECT_NE(AddPlain(course, "123", "Aho Anna", "OK", ""), nullptr);
    // Rows without a card number are exempt from the duplicate test, so two identical hand-added
    // rows both stay.
    EXPECT_NE(AddPlain(course, "", "Hand Added", "", "45.30"), nullptr);
    EXPECT_NE(AddPlain(course, "", "Hand Added", "", "45.30"), nullptr);
    // Five calls were made and one was refused, so both the course and the host count 4.
    EXPECT_EQ(course->GetChildCount(), 4);
    EXPECT_EQ(host.competitorCount, 4);
}

TEST_F(MainGridTest, DuplicateTestFollowsAnEditedCard)
{
    CTreeItem *course = grid.AddCourse("A", "31", "");
    CTreeItem *row = AddPlain(course, "12", "Aho Anna", "OK", "45.30");
    // The duplicate test has to read the card now in the cell, not the one the row was added with.
    // After this edit 12 is free again and 13 is taken.
    row->GetData()->SetItemText("13");
    EXPECT_NE(AddPlain(course, "12", "Aho Anna", "OK", "45.30"), nullptr);
    EXPECT_EQ(AddPlain(course, "13", "Aho Anna", "OK", "45.30"), nullptr);
}

TEST_F(MainGridTest, RepeatedCardLineAddsNoSecondRow)
{
    // The incoming text carries a prefix that the cell does not show, and in the counted course
    // the cell even holds another time, 05.00. Comparing incoming text with the cell would
    // therefore miss a repeat.
    const std::string timeText = Text(MainGridText::TimePrefix) + "15.00";
    CTreeItem *plain = grid.AddCourse("A", "31|32|", "");
    CTreeItem *counted = grid.AddCourse("B", "31|32|", "0-31|");
    const std::vector<CPunchInfo> punches = Punches({{"31", 300}, {"32", 600}, {"100", 900}, {"250", 950}});
    for (CTreeItem *course : {plain, counted}) {
        CTreeItem *first = AddCard(course, "77", punches, timeText);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(AddCard(course, "77", punches, timeText), nullptr) << course->GetData()->GetItemText();
        // The same card and time text with other punches is a new reading and gets its own row.
        // After that, a repeat of either reading must be recognised, not just a repeat of the
        // first.
        EXPECT_NE(AddCard(course, "77", Punches({{"31", 10}, {"32", 20}}), timeText), nullptr);
        EXPECT_EQ(AddCard(course, "77", Punches({{"31", 10}, {"32", 20}}), timeText), nullptr)
            << "a repeat of the second reading of the card";
    }
    EXPECT_EQ(grid.GetResultCell(plain->GetChild(0)), "15.00");
    // Only the leg from the start to 31 counts here, and 31 was punched at 300 seconds, which is 5
    // minutes.
    EXPECT_EQ(grid.GetResultCell(counted->GetChild(0)), "05.00");
}

TEST_F(MainGridTest, ResultsComputedFromPunches)
{
    struct Case
    {
        const char *name;
        std::string legs;
        std::vector<CPunchInfo> punches;
        std::string result;
    } cases[] = {
        {"punches without times take the reading time", "", Punches({{"31", 0}, {"32", 0}, {"250", 1234}}),
         "20.34"},
        {"counted legs only", "0-31|", Punches({{"31", 300}, {"32", 600}, {"100", 900}, {"250", 950}}),
         "05.00"},
        {"every leg counts", "", Punches({{"31", 300}, {"32", 600}, {"100", 900}, {"250", 950}}), "15.00"},
        {"an hour and more", "", Punches({{"31", 3907}}), "1.05.07"},
    };
    for (const Case &c : cases) {
        CTreeItem *course = grid.AddCourse(c.name, "31|32|", c.legs);
        CTreeItem *row = AddCard(course, "1", c.punches);
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(grid.GetResultCell(row), c.result) << c.name;
    }
}

TEST_F(MainGridTest, StatusIsKeptUnlessForced)
{
    CTreeItem *course = grid.AddCourse("A", "31|32|", "");
    const std::string disqualified = Text(MainGridText::Disqualified);
    CTreeItem *row = AddCard(course, "5", Punches({{"31", 60}, {"32", 120}}), "", disqualified);
    EXPECT_EQ(grid.GetResultCell(row), disqualified);
    // Without force a status stays even though the punches would give a time. With force, the 120
    // seconds of the last punch replace it as 02.00.
    grid.RecomputeResult(row, course, false);
    EXPECT_EQ(grid.GetResultCell(row), disqualified);
    grid.RecomputeResult(row, course, true);
    EXPECT_EQ(grid.GetResultCell(row), "02.00");
}

TEST_F(MainGridTest, CheckCellShowsTheCourseCheck)
{
    CTreeItem *course = grid.AddCourse("A", "31|32|", "");
    CTreeItem *passed = AddCard(course, "1", Punches({{"31", 60}, {"32", 120}}));
    CTreeItem *failed = AddCard(course, "2", Punches({{"32", 60}, {"31", 120}}));
    // Control 31 is missing, but the no time status makes the check pass regardless of the
    // punches.
    CTreeItem *noTime = AddCard(course, "3", Punches({{"32", 60}}), "", Text(MainGridText::NoTime));
    // Has no punches at all; a result given by hand is accepted without a course to check.
    CTreeItem *givenResult = AddPlain(course, "4", "Aho Anna", "OK", "33.00");
    struct Case
    {
        const char *name;
        CTreeItem *row;
        int check;
        CellColour colour;
    } cases[] = {
        {"course in order", passed, MainGridText::CheckOk, MainGridColour::CheckOk},
        {"wrong order", failed, MainGridText::CheckFailed, MainGridColour::CheckFailed},
        {"no time status", noTime, MainGridText::CheckOk, MainGridColour::CheckOk},
        {"given result without punches", givenResult, MainGridText::CheckOk, MainGridColour::CheckOk},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.row->GetData()->GetSubItemText(CompetitorCell::Check), Text(c.check)) << c.name;
        EXPECT_EQ(c.row->GetData()->GetBkColour(CompetitorCell::Check), c.colour) << c.name;
    }
    // Setting a result also redoes the check. This status leaves the wrong order as a failure,
    // while the no time status below turns the same row to OK.
    grid.SetResultText(Text(MainGridText::DidNotFinish), failed);
    EXPECT_EQ(failed->GetData()->GetSubItemText(CompetitorCell::Check), Text(MainGridText::CheckFailed));
    grid.SetResultText(Text(MainGridText::NoTime), failed);
    EXPECT_EQ(failed->GetData()->GetSubItemText(CompetitorCell::Check), Text(MainGridText::CheckOk));
    // SetResultText also selects the row it was given and leaves its course expanded.
    EXPECT_EQ(grid.GetSelectedItem(), failed);
    EXPECT_FALSE(grid.IsCollapsed(course));
}

TEST_F(MainGridTest, SetResultTextWithoutRowUsesTheSelection)
{
    CTreeItem *course = grid.AddCourse("A", "31|", "");
    CTreeItem *row = AddPlain(course, "1", "Aho Anna");
    grid.SelectNode(nullptr);
    // A null row means the selected one, and with nothing selected the call changes no row.
    grid.SetResultText("10.00", nullptr);
    EXPECT_EQ(grid.GetResultCell(row), "");
    grid.SelectNode(row);
    grid.SetResultText("10.00", nullptr);
    EXPECT_EQ(grid.GetResultCell(row), "10.00");
    grid.SetCompetitorCell("Aho Anni", nullptr, CompetitorCell::Name);
    EXPECT_EQ(row->GetData()->GetSubItemText(CompetitorCell::Name), "Aho Anni");
}

TEST_F(MainGridTest, SortByResultPutsStatusesLast)
{
    CTreeItem *course = grid.AddCourse("A", "31|", "");
    for (const std::string &result :
         {Text(MainGridText::Disqualified), std::string("1.02.03"), std::string(""), std::string("59.59"),
          Text(MainGridText::NoTime), std::string(" 5.00 ")}) {
        // The child count is read before the row is added, so the cards run from 1 to 6. Distinct
        // cards keep rows from being refused as duplicates; a refused row would be null, and the
        // text would then go to the selected row.
        grid.SetResultText(result, AddPlain(course, std::to_string(course->GetChildCount() + 1), "X"));
    }
    grid.SortChildren(course, 3);
    const std::vector<std::string> results = Column(course, 3);
    // Spaces are ignored for the comparison but stay in the cell. Times compare by value, so 59.59
    // comes before 1.02.03, although as text it would come after. Empty results follow the times,
    // and statuses come last.
    EXPECT_EQ(results[0], " 5.00 ");
    EXPECT_EQ(results[1], "59.59");
    EXPECT_EQ(results[2], "1.02.03");
    EXPECT_EQ(results[3], "");
    EXPECT_TRUE(CMainGrid::IsStatusText(results[4]));
    EXPECT_TRUE(CMainGrid::IsStatusText(results[5]));
    EXPECT_EQ(results[4], Text(MainGridText::Disqualified)) << "equal rows keep their order";
}

TEST_F(MainGridTest, SortByCardPutsZeroCardsLast)
{
    CTreeItem *course = grid.AddCourse("A", "31|", "");
    for (const char *card : {"abc", "12", "0", "7", "1299"}) {
        AddPlain(course, card, "X");
    }
    grid.SortChildren(course, 0);
    // Cards compare as numbers, so 7 precedes 12. "abc" sorts with the zero card at the end, and
    // those two keep the order they were added in.
    EXPECT_EQ(Column(course, 0), (std::vector<std::string>{"7", "12", "1299", "abc", "0"}));
    EXPECT_LT(CMainGrid::CompareByCard(*course->GetChild(0)->GetData(), *course->GetChild(1)->GetData()), 0);
}

TEST_F(MainGridTest, SortByNameAndClubUsesNordicLetterOrder)
{
    CTreeItem *course = grid.AddCourse("A", "31|", "");
    // The letters are single bytes in strings of their own because a hex escape takes in every hex
    // digit that follows: written together, the b and e of "berg" would become part of it.
    const std::string aUmlaut = "\xC4", aRing = "\xC5", oUmlaut = "\xD6", oSlash = "\xF8";
    AddPlain(course, "1", oUmlaut + "berg", "b");
    AddPlain(course, "2", aRing + "kerlund", "a");
    AddPlain(course, "3", "zetterberg", "C");
    AddPlain(course, "4", aUmlaut + "ij" + oSlash, "d");
    AddPlain(course, "5", "Aho", "B");
    grid.SortChildren(course, 1);
    EXPECT_EQ(Column(course, 0), (std::vector<std::string>{"5", "3", "4", "2", "1"}));
    grid.SortChildren(course, 2);
    // Clubs compare without case, so "B" and "b" are equal. Card 5 comes before card 1 because the
    // preceding name sort left them so, not because of the order they were added in.
    EXPECT_EQ(Column(course, 0), (std::vector<std::string>{"2", "5", "1", "3", "4"}));
    grid.SortChildren(course, 9);
    EXPECT_EQ(Column(course, 0), (std::vector<std::string>{"2", "5", "1", "3", "4"}))
        << "mode 9 keeps the club order";
}

TEST_F(MainGridTest, FirstSortOutsideTheModesComparesItemTexts)
{
    CTreeItem *course = grid.AddCourse("A", "31|", "");
    for (const char *card : {"9", "10", "1"}) {
        AddPlain(course, card, "X");
    }
    // With no earlier sort whose order could be kept, a mode outside the range falls back to
    // comparing the card column as text, which puts "10" before "9".
    grid.SortChildren(course, -1);
    EXPECT_EQ(Column(course, 0), (std::vector<std::string>{"1", "10", "9"}));
}

TEST_F(MainGridTest, SeveralCandidatesOfferTheirNames)
{
    CTreeItem *course = grid.AddCourse("A", "31|", "");
    std::vector<CPerson> candidates = {Competitor(" Virtanen Matti ", " OK ", {}, "12"),
                                       Competitor("Virtanen Mika", "SK"), Competitor("Virtanen Maija", "AS")};
    CTreeItem *row = grid.AddCompetitor(course, "1299", "31|", "k", candidates, "", "");
    const CItemInfo *data = row->GetData();
    // The first candidate fills the cells, with outer spaces trimmed, while the list offered in
    // the combo below keeps the names as they were given.
    EXPECT_EQ(data->GetSubItemText(CompetitorCell::Name), "Virtanen Matti");
    EXPECT_EQ(data->GetSubItemText(CompetitorCell::Club), "OK");
    EXPECT_EQ(data->GetControlType(CompetitorCell::Name), CItemInfo::ControlType::Combo);
    EXPECT_EQ(data->GetListData(CompetitorCell::Name),
              (std::vector<std::string>{" Virtanen Matti ", "Virtanen Mika", "Virtanen Maija"}));
    EXPECT_EQ(row->GetKey(), "k");
    // The image follows the first candidate's id, here 12. The single candidate below has id "-1",
    // so it gets the plain image, and no combo since there is nothing to choose.
    EXPECT_EQ(data->GetImage(), RowImage::RegisteredCompetitor);

    CTreeItem *single = grid.AddCompetitor(course, "5", "31|", "k2", {Competitor("Aho Anna", "OK")}, "", "");
    EXPECT_EQ(single->GetData()->GetControlType(CompetitorCell::Name), CItemInfo::ControlType::None);
    EXPECT_EQ(grid.GetRowImage(single), RowImage::Competitor);
}

TEST_F(MainGridTest, RowImagesFollowTheRows)
{
    CTreeItem *empty = grid.AddCourse("A", "31|", "");
    CTreeItem *course = grid.AddCourse("B", "32|", "");
    AddPlain(course, "1", "X");
    EXPECT_EQ(grid.GetRowImage(empty), RowImage::ClosedCourse);
    // Adding a competitor expands the course, so it shows as open without an Expand call. An empty
    // course shows as closed.
    EXPECT_EQ(grid.GetRowImage(course), RowImage::OpenCourse);
    grid.Collapse(course);
    EXPECT_EQ(grid.GetRowImage(course), RowImage::ClosedCourse);
}

TEST_F(MainGridTest, AddingCompetitorsKeepsTheCountAndButtons)
{
    CTreeItem *course = grid.AddCourse("A", "31|", "");
    AddPlain(course, "1", "X");
    AddPlain(course, "2", "Y");
    EXPECT_EQ(host.competitorCount, 2);
    EXPECT_EQ(host.shownCount, 2);
    for (int command : {MainGridCommand::Save, MainGridCommand::Results, MainGridCommand::CourseOrder,
                        MainGridCommand::Sort}) {
        EXPECT_TRUE(host.enabledButtons.count(command)) << command;
    }
    grid.DeleteAllRows();
    EXPECT_EQ(grid.GetRootCount(), 0);
    // DeleteAllRows does not touch the host's count, so a caller that empties the grid must reset
    // the count itself if it should follow.
    EXPECT_EQ(host.competitorCount, 2);
}

TEST_F(MainGridTest, TakenRowsLeaveTheGridInTheirOrderWithTheirCompetitors)
{
    CTreeItem *first = grid.AddCourse("A", "31|", "");
    AddPlain(first, "1", "X");
    AddPlain(first, "2", "Y");
    AddPlain(grid.AddCourse("B", "32|", ""), "3", "Z");
    grid.SelectNode(first->GetChild(1));

    const std::vector<std::unique_ptr<CTreeItem>> taken = grid.TakeAllRows();
    EXPECT_EQ(grid.GetRootCount(), 0);
    EXPECT_EQ(grid.GetSelectedItem(), nullptr);
    EXPECT_TRUE(grid.IsRedrawOn());
    ASSERT_EQ(taken.size(), 2u);
    // The very same row objects are handed over, not copies, so pointers such as first stay valid
    // while the returned vector lives. The selection is cleared because its row is no longer in
    // the grid.
    EXPECT_EQ(taken[0].get(), first);
    EXPECT_EQ(taken[0]->GetChildCount(), 2);
    EXPECT_EQ(taken[1]->GetData()->GetItemText(), "B");
    EXPECT_EQ(taken[1]->GetChild(0)->GetData()->GetItemText(), "3");
}

TEST_F(MainGridTest, WithoutMainWindowRowsAreAddedButNothingIsComputed)
{
    CTreeItem *course = grid.AddCourse("A", "31|", "");
    // Without a host the row still goes in, but its result, check, count and image are left alone.
    CCompetitionHost::Set(nullptr);
    CTreeItem *row = grid.AddCompetitor(course, "1", "31|", "k",
                                        {Competitor("X", "Y", Punches({{"31", 5}}), "3")}, "", "");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(grid.GetResultCell(row), "");
    EXPECT_FALSE(grid.CheckCompetitorCourse(course, row));
    EXPECT_EQ(host.competitorCount, 0);
    EXPECT_EQ(row->GetData()->GetImage(), -1);
    // Puts the host back so that the fixture is torn down in the state it was set up in.
    CCompetitionHost::Set(&host);
}

TEST_F(MainGridTest, CopiesCarryEveryRowField)
{
    CTreeItem *course = grid.AddCourse("A", "31|", "0-31|");
    course->SetCourseLength("5.2");
    course->GetData()->SetImage(RowImage::OpenCourse);
    CTreeItem *row = AddCard(course, "1", Punches({{"31", 60}}));
    row->SetStartTime("10.00.00");

    std::unique_ptr<CItemInfo> data = grid.CopyItemData(*row->GetData());
    EXPECT_EQ(data->GetKey(), row->GetKey());
    EXPECT_EQ(data->GetStartTime(), "10.00.00");
    EXPECT_EQ(data->GetBkColour(CompetitorCell::Check), MainGridColour::CheckOk);

    std::unique_ptr<CTreeItem> copy = grid.CopyCourseItem(course);
    EXPECT_EQ(copy->GetParent(), nullptr);
    // The copy starts out closed although the source's image was set to open above; the other
    // course fields are carried over.
    EXPECT_EQ(copy->GetData()->GetImage(), RowImage::ClosedCourse);
    EXPECT_EQ(copy->GetCourseLength(), "5.2");
    EXPECT_EQ(copy->GetCountedLegs(), "0-31|");
    ASSERT_EQ(copy->GetChildCount(), 1);
    EXPECT_EQ(copy->GetChild(0)->GetKey(), row->GetKey());
    // Children are copied too and point to the new course. The copy has no parent and is not
    // inserted in the grid, so the caller owns it and the root count stays 1.
    EXPECT_EQ(copy->GetChild(0)->GetParent(), copy.get());
    EXPECT_EQ(grid.GetRootCount(), 1);
}

TEST(CompetitorRecordTest, StartsAndClearsEmpty)
{
    CompetitorRecord record;
    // The joined text is empty only if each of the fields is, so one comparison covers them all.
    EXPECT_EQ(record.name + record.club + record.card + record.result + record.status + record.key +
                  record.course,
              "");
    record.name = "Aho Anna";
    record.course = "Rata 1";
    record.Clear();
    EXPECT_EQ(record.name, "");
    EXPECT_EQ(record.course, "");
}
