/*
 * Copies the competition's grid, start times and pre-entered persons into values a writer can use
 * without touching the live objects. Take stores the tree's records as text, then walks the course
 * rows in grid order. Each child row goes through CompetitorOf, which joins its cell texts with
 * the person found by the row's key. When neither punches nor a status text exist, the result cell
 * is turned into one finish record, so that a result typed by hand survives.
 */
#include "competition/WorkspaceSnapshot.h"

#include "competition/BPreinputTree.h"
#include "competition/MainGrid.h"
#include "competition/MainGridIds.h"
#include "competition/TimeTexts.h"
#include "texts/LanguageString.h"

#include <cmath>
#include <sstream>

namespace {

using CTreeItem = CSuperGridCtrl::CTreeItem;

// The status texts a result cell may hold, in the current language, read once per snapshot.
std::vector<std::string> StatusTexts()
{
    return {LoadLanguageString(MainGridText::Disqualified), LoadLanguageString(MainGridText::DidNotFinish),
            LoadLanguageString(MainGridText::NoTime)};
}

// A result given without punches is stored as the reading unit's record alone, which reads back
// as that finish time.
std::vector<CPunchInfo> FinishRecordOf(std::string result)
{
    // A fraction of a second is cut toward zero, so 3725.8 is stored as 3725; zero or less gives
    // an empty list instead of a record.
    const int seconds = static_cast<int>(std::trunc(TimeTextToSeconds(result, 0)));
    if (seconds <= 0)
        return {};
    return {CPunchInfo("250", seconds)};
}

WorkspaceCompetitor CompetitorOf(const CTreeItem &row, const std::vector<std::string> &statusTexts,
                                 const WorkspaceSnapshot::PersonLookup &findPerson)
{
    const CItemInfo &data = *row.GetData();
    WorkspaceCompetitor competitor;
    const std::string result = data.GetSubItemText(CompetitorCell::Result);
    // Only an exact match counts as a status; any other cell text leaves the status empty.
    for (const std::string &status : statusTexts)
        if (result == status)
            competitor.status = status;
    competitor.name = data.GetSubItemText(CompetitorCell::Name);
    competitor.club = data.GetSubItemText(CompetitorCell::Club);
    competitor.card = data.GetItemText();
    // A row without a person, or with a person whose id is empty, keeps the default register id
    // "-1".
    if (const CPerson *person = findPerson(row.GetKey())) {
        if (!person->GetId().empty())
            competitor.registerId = person->GetId();
        competitor.punches = person->GetPunches();
    }
    // Real punches win over the result cell, and a row with a status gets no finish record.
    if (competitor.punches.empty() && competitor.status.empty())
        competitor.punches = FinishRecordOf(result);
    return competitor;
}

} // namespace

WorkspaceSnapshot WorkspaceSnapshot::Take(const CMainGrid &grid,
                                          const std::map<int, std::string> &cardStartTimes,
                                          CBPreinputTree &preEnteredPersons, const PersonLookup &findPerson)
{
    WorkspaceSnapshot snapshot;
    snapshot.cardStartTimes = cardStartTimes;
    std::ostringstream records;
    preEnteredPersons.WriteAll(records);
    snapshot.preEnteredRecords = records.str();

    const std::vector<std::string> statusTexts = StatusTexts();
    snapshot.courses.reserve(static_cast<size_t>(grid.GetRootCount()));
    for (int index = 0; index < grid.GetRootCount(); ++index) {
        const CTreeItem &courseRow = *grid.GetRootItem(index);
        WorkspaceCourse course;
        course.name = courseRow.GetData()->GetItemText();
        course.length = courseRow.GetCourseLength();
        course.codes = courseRow.GetCourseCodes();
        course.countedLegs = courseRow.GetCountedLegs();
        course.competitors.reserve(static_cast<size_t>(courseRow.GetChildCount()));
        for (int child = 0; child < courseRow.GetChildCount(); ++child)
            course.competitors.push_back(CompetitorOf(*courseRow.GetChild(child), statusTexts, findPerson));
        snapshot.courses.push_back(std::move(course));
    }
    return snapshot;
}
