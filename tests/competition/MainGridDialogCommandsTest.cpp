/*
 * Covers the grid commands that open a dialog, with callbacks queued on a fake host in place of
 * the dialogs. A callback receives the details the grid has filled in, may check or change them,
 * and returns true to accept; with nothing queued the command counts as cancelled. The answer
 * therefore has to be queued before OnCommand, which runs the whole dialog. The tests then check
 * the rows, the persons stored under the rows' keys and the host's competitor count.
 */
#include "texts/LanguageString.h"
#include "competition/MainGrid.h"
#include "competition/MainGridIds.h"
#include "competition/MainGridMenuIds.h"
#include "platform/Prompts.h"
#include "platform/ScriptedPrompts.h"
#include "tests/competition/FakeCompetitionHost.h"

#include <Qt>

#include <gtest/gtest.h>

namespace {

using CTreeItem = CSuperGridCtrl::CTreeItem;
namespace cmd = GridMenuCommand;

std::string Text(int id)
{
    return LoadLanguageString(id);
}

class MainGridDialogCommandsTest : public testing::Test
{
protected:
    void SetUp() override { grid.InitializeGrid(); }

    // Adds a course through the command and returns the last root row, since new courses go to the
    // end. Nothing is selected beforehand, so the command does not depend on an earlier row. The
    // last field is true exactly when counted legs are given.
    CTreeItem *NewCourse(const std::string &codes, const std::string &name, const std::string &length,
                         const std::string &legs = "")
    {
        grid.SelectNode(nullptr);
        // Captures by value, so the queued answer holds its own copies of the texts.
        host.courseAnswers.push_back([=](CourseDetails &details) {
            details = CourseDetails{codes, name, length, legs, !legs.empty()};
            return true;
        });
        grid.OnCommand(cmd::NewCourse);
        return grid.GetRootItem(grid.GetRootCount() - 1);
    }

    // The new row becomes the last child of the selected course, which is how it is found again.
    CTreeItem *NewCompetitor(CTreeItem *course, const NewCompetitorDetails &answer)
    {
        grid.SelectNode(course);
        host.competitorAnswers.push_back([=](NewCompetitorDetails &details) {
            details = answer;
            return true;
        });
        grid.OnCommand(cmd::NewCompetitor);
        return course->GetChild(course->GetChildCount() - 1);
    }

    FakeCompetitionHost host;
    ScriptedPrompts prompts;
    CMainGrid grid;
};

TEST(MainGridCodes, TypedCodesAreNormalised)
{
    struct Case
    {
        const char *typed;
        bool keepEveryPiece;
        const char *codes;
    };
    // Text is split at commas, each piece is filled with leading zeros to three characters and
    // closed with a bar. Without keepEveryPiece, pieces such as an empty one, " 0" or "abc" are
    // dropped; with it an empty piece becomes 000. Bars are not separators: "1|2" already has
    // three characters and stays, while " 7" has two and gets one zero in front, space included.
    const Case cases[] = {
        {"69,70, 0,abc,100", false, "069|070|100|"},
        {"69,,70", true, "069|000|070|"},
        {"", false, ""},
        {",,,", false, ""},
        {",", true, "000|000|"},
        {"1|2,3", false, "1|2|003|"},
        {" 7", false, "0 7|"},
        {"1234", false, "1234|"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.typed);
        EXPECT_EQ(CMainGrid::NormaliseCodes(test.typed, test.keepEveryPiece), test.codes);
    }
    // The 5000 digits stay one piece and gain one bar, hence 5001; the empty pieces after them add
    // nothing.
    EXPECT_EQ(CMainGrid::NormaliseCodes(std::string(5000, '9') + "," + std::string(3000, ','), false).size(),
              5001u);
    // The way back for the dialog: bars become commas and the closing one disappears, while the
    // leading zeros stay.
    EXPECT_EQ(CMainGrid::CodesForDialog("069|070|100|"), "069,070,100");
    EXPECT_EQ(CMainGrid::CodesForDialog(""), "");
    EXPECT_EQ(CMainGrid::NameWithoutLength("A 5.2 km", "5.2"), "A");
    EXPECT_EQ(CMainGrid::NameWithoutLength("5.2 km", "5.2"), "") << "a length that opens the name";
    // Only the length at the end is removed, so an equal number inside the name survives. A name
    // that does not end in the length is returned unchanged.
    EXPECT_EQ(CMainGrid::NameWithoutLength("A 5 5 km", "5"), "A 5");
    EXPECT_EQ(CMainGrid::NameWithoutLength("Short", "7"), "Short");
}

TEST_F(MainGridDialogCommandsTest, NewAndEditedCourses)
{
    // The length is stored separately but also shown in the row text, so editing has to take it
    // off the name again, as the callback for course A checks below.
    CTreeItem *course = NewCourse("69,70, 0,abc,100", "A", "5.2");
    EXPECT_EQ(course->GetCourseCodes(), "069|070|100|");
    EXPECT_EQ(course->GetData()->GetItemText(), "A 5.2 km");
    EXPECT_EQ(course->GetCourseLength(), "5.2");
    CTreeItem *other = NewCourse("31", "B", "", "0-31");
    EXPECT_EQ(other->GetCountedLegs(), "0-31|");
    CPerson runner;
    host.persons["k"] = runner;
    grid.AddCompetitor(course, "5", course->GetCourseCodes(), "k", {runner}, "1.00.00", "");
    const int count = host.competitorCount;

    grid.SelectNode(other);
    // Accepts the dialog without changing anything. The course must not be replaced then, or it
    // would lose its place in the order.
    host.courseAnswers.push_back([](CourseDetails &details) {
        EXPECT_EQ(details.codes, "031");
        EXPECT_EQ(details.countedLegs, "0-31");
        EXPECT_TRUE(details.legsOnly);
        return true;
    });
    grid.OnCommand(cmd::EditCourse);
    EXPECT_EQ(grid.GetRootItem(1), other) << "unchanged: the course stays where it is";

    grid.SelectNode(course);
    host.courseAnswers.push_back([](CourseDetails &details) {
        EXPECT_EQ(details.name, "A");
        EXPECT_EQ(details.codes, "069,070,100");
        EXPECT_EQ(details.length, "5.2");
        // Changed codes replace the course: the new one goes to the end and takes over the
        // competitor with key and result. Editing keeps the empty piece as 000, unlike the new
        // course above, where unusable pieces were dropped.
        details.codes = "69,,70";
        return true;
    });
    grid.OnCommand(cmd::EditCourse);
    ASSERT_EQ(grid.GetRootCount(), 2);
    // The edited course is a new row, so it is fetched again by its position and the earlier
    // pointer is not used any more.
    CTreeItem *edited = grid.GetRootItem(1);
    EXPECT_EQ(grid.GetRootItem(0), other);
    EXPECT_EQ(edited->GetCourseCodes(), "069|000|070|");
    EXPECT_EQ(edited->GetData()->GetItemText(), "A 5.2 km");
    ASSERT_EQ(edited->GetChildCount(), 1);
    EXPECT_EQ(edited->GetChild(0)->GetKey(), "k");
    EXPECT_EQ(grid.GetResultCell(edited->GetChild(0)), "1.00.00");
    ASSERT_FALSE(prompts.Messages().empty());
    EXPECT_EQ(prompts.Messages().back().text, Text(GridMenuText::CourseCodesChanged));
    EXPECT_EQ(host.competitorCount, count) << "replacing a course keeps the count";
    EXPECT_FALSE(grid.IsCourseReplacing());

    const size_t rootsBefore = static_cast<size_t>(grid.GetRootCount());
    grid.SelectNode(edited);
    // No answer is queued, so the dialog counts as cancelled and the courses stay.
    grid.OnCommand(cmd::EditCourse);
    EXPECT_EQ(static_cast<size_t>(grid.GetRootCount()), rootsBefore) << "cancelled";
}

TEST_F(MainGridDialogCommandsTest, HandTypedCompetitorsGetPunchesThatReproduceTheirTime)
{
    CTreeItem *course = NewCourse("31,32,33", "A", "");
    CTreeItem *timed = NewCompetitor(course, {"Aho Anna", "ASK", "1.02.03"});
    EXPECT_EQ(grid.GetResultCell(timed), "1.02.03");
    EXPECT_EQ(timed->GetData()->GetSubItemText(CompetitorCell::Check), Text(MainGridText::CheckOk));
    const std::vector<CPunchInfo> punches = host.persons[timed->GetKey()].GetPunches();
    std::vector<std::pair<std::string, int>> seen;
    for (const CPunchInfo &punch : punches) {
        seen.emplace_back(punch.GetCode(), punch.GetTime());
    }
    // 1.02.03 is 3600 + 120 + 3 = 3723 seconds. The punches before the last control get 0, the
    // last control and 250 get 3723, so computing the result from them gives the typed time again.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"031", 0}, {"032", 0}, {"033", 3723}, {"250", 3723}}));
    EXPECT_EQ(host.persons[timed->GetKey()].GetClubAcronym(), "ASK");

    // With neither a time nor a mark there is nothing to build a result from; it stays empty and
    // the check fails.
    CTreeItem *untimed = NewCompetitor(course, {"Ben", "", ""});
    EXPECT_EQ(grid.GetResultCell(untimed), "");
    EXPECT_EQ(untimed->GetData()->GetSubItemText(CompetitorCell::Check), Text(MainGridText::CheckFailed));

    NewCompetitorDetails marked{"Cid", "", "", false, true, false};
    marked.noTime = true;
    CTreeItem *noTime = NewCompetitor(course, marked);
    EXPECT_EQ(grid.GetResultCell(noTime), Text(MainGridText::NoTime)) << "no time wins over disqualified";
    // A marked competitor gets no made-up punches.
    EXPECT_TRUE(host.persons[noTime->GetKey()].GetPunches().empty());
    EXPECT_EQ(host.competitorCount, 3);
}

TEST_F(MainGridDialogCommandsTest, CopyTakesTheLowestFreeCardAndTheCopiedResult)
{
    CTreeItem *course = NewCourse("31,32", "A", "");
    CPerson runner;
    runner.SetPunches({CPunchInfo("031", 10), CPunchInfo("032", 20), CPunchInfo("250", 30)});
    host.persons["k"] = runner;
    CTreeItem *row = grid.AddCompetitor(course, "7", course->GetCourseCodes(), "k", {runner}, "", "");
    // Numbers 0 and 1 are taken, so the copy gets card 2; the card 7 of the copied row plays no
    // part.
    host.usedNumbers = {0, 1};
    host.registerIdOfResolved = "12";
    grid.SelectNode(row);
    host.competitorAnswers.push_back([](NewCompetitorDetails &details) {
        EXPECT_EQ(details.result, "00.20");
        // Name and club are accepted with their outer spaces removed. The typed result and the
        // three marks are ignored, because the copy takes over the punches and result of its
        // source.
        details = {" Copy Name ", " CLB ", "9.99.99", true, true, true};
        return true;
    });
    grid.OnCommand(cmd::CopyCompetitor);
    ASSERT_EQ(course->GetChildCount(), 2);
    CTreeItem *copy = course->GetChild(1);
    EXPECT_EQ(copy->GetData()->GetItemText(), "2");
    EXPECT_EQ(copy->GetData()->GetSubItemText(CompetitorCell::Name), "Copy Name");
    EXPECT_EQ(copy->GetData()->GetSubItemText(CompetitorCell::Club), "CLB");
    EXPECT_EQ(grid.GetResultCell(copy), "00.20") << "the copied row's result, not the dialog's";
    EXPECT_EQ(copy->GetData()->GetImage(), RowImage::RegisteredCompetitor);
    EXPECT_EQ(copy->GetData()->GetSubItemText(CompetitorCell::Check), Text(MainGridText::CheckOk));
    EXPECT_EQ(host.persons[copy->GetKey()].GetPunches().size(), 3u);
    EXPECT_EQ(grid.GetSelectedItem(), copy);
    EXPECT_EQ(host.competitorCount, 2);
    EXPECT_FALSE(grid.IsCollapsed(course));
}

TEST_F(MainGridDialogCommandsTest, SortShowPunchesAndEditCompetitor)
{
    CTreeItem *course = NewCourse("31", "A", "");
    // The result text doubles as the key, which gives the three rows different keys.
    for (const char *result : {"Hylätty", "1.02.03", "59.59"}) {
        grid.AddCompetitor(course, "", course->GetCourseCodes(), result, {CPerson()}, result, "");
    }
    course->GetChild(0)->GetData()->SetSubItemText(CompetitorCell::Result, Text(MainGridText::Disqualified));
    grid.SelectNode(course);
    grid.OnCommand(cmd::SortCourse);
    // No sort answer is queued yet, so the rows keep the order in which they were added.
    EXPECT_EQ(grid.GetResultCell(course->GetChild(2)), "59.59") << "cancelled";
    host.sortAnswers.push_back(3);
    grid.OnCommand(cmd::SortCourse);
    // Results sort as times: 59.59 is 3599 seconds and comes before 1.02.03 with 3723, although
    // plain text order would put the 1 first. The disqualified row goes last.
    EXPECT_EQ(grid.GetResultCell(course->GetChild(0)), "59.59");
    EXPECT_EQ(grid.GetResultCell(course->GetChild(1)), "1.02.03");
    EXPECT_EQ(grid.GetResultCell(course->GetChild(2)), Text(MainGridText::Disqualified));
    EXPECT_EQ(grid.GetSelectedItem(), course);

    CTreeItem *row = course->GetChild(1);
    CPerson runner;
    runner.SetId("-1");
    runner.SetPunches({CPunchInfo("031", 5)});
    // Stored under the row's key, where both commands below look for the person.
    host.persons[row->GetKey()] = runner;
    grid.SelectNode(row);
    // The marks that come back from the punch dialog replace the time in the result cell with the
    // disqualified text.
    host.punchMarks = {true, false, true, false};
    grid.OnCommand(cmd::ShowPunches);
    ASSERT_EQ(host.punchesAsked.size(), 1u);
    EXPECT_EQ(host.punchesAsked[0].course, course) << "the row's own course";
    EXPECT_EQ(host.punchesAsked[0].result, "1.02.03");
    EXPECT_EQ(grid.GetResultCell(row), Text(MainGridText::Disqualified));

    host.personAnswers.push_back([](CompetitorPersonDetails &details) {
        EXPECT_TRUE(details.personFound);
        EXPECT_EQ(details.registerId, -1);
        details.name = "New Name";
        details.club = "NEW";
        details.person.SetId("44");
        return true;
    });
    grid.OnCommand(cmd::EditCompetitor);
    EXPECT_EQ(row->GetData()->GetSubItemText(CompetitorCell::Name), "New Name");
    EXPECT_EQ(row->GetData()->GetSubItemText(CompetitorCell::Club), "NEW");
    EXPECT_EQ(host.persons[row->GetKey()].GetId(), "44");
    EXPECT_EQ(host.persons[row->GetKey()].GetPunches().size(), 1u) << "the old person's punches go along";
    EXPECT_EQ(row->GetData()->GetImage(), RowImage::RegisteredCompetitor);
    EXPECT_EQ(grid.GetSelectedItem(), row);
}

TEST_F(MainGridDialogCommandsTest, CommandEndsWhenItsRowWentAwayDuringTheDialog)
{
    CTreeItem *course = NewCourse("31", "A", "");
    CTreeItem *other = NewCourse("32", "B", "");
    grid.SelectNode(course);
    host.competitorAnswers.push_back([&](NewCompetitorDetails &details) {
        details.name = "Late";
        // Changes the selection while the dialog is open. The competitor must still go to the
        // course that was selected when the command began.
        grid.SelectNode(other);
        return true;
    });
    grid.OnCommand(cmd::NewCompetitor);
    EXPECT_EQ(course->GetChildCount(), 1) << "the course selected when the command started";
    EXPECT_EQ(other->GetChildCount(), 0);

    grid.SelectNode(other);
    host.courseAnswers.push_back([&](CourseDetails &details) {
        details.codes = "99";
        grid.SelectNode(course);
        // Answers the question about deleting course A, which happens while the dialog for course
        // B is still open. The edit then has to find B although its position has changed, so it
        // cannot rely on an index remembered from the start.
        prompts.QueueAnswer(IDYES);
        grid.OnKeyDown({Qt::Key_Delete, false});
        return true;
    });
    grid.OnCommand(cmd::EditCourse);
    ASSERT_EQ(grid.GetRootCount(), 1);
    EXPECT_EQ(grid.GetRootItem(0)->GetCourseCodes(), "099|") << "the edited course replaced as itself";
}

} // namespace
