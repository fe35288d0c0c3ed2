#include "reports/SplitTables.h"

#include "competition/CalculationHandler.h"
#include "reports/ResultsInput.h"
#include "texts/TextFields.h"

#include <algorithm>
#include <utility>

namespace {

struct CourseLeg
{
    int code = 0;
    bool counted = true;
};

std::vector<CourseLeg> ReadCourseLegs(const CResultsInput::Course &course)
{
    std::vector<CourseLeg> legs;
    std::string codes = course.codes;
    std::string previousCode = "0";
    int controlCount = CountChars(codes, "|");
    for (int control = 1; control <= controlCount; ++control) {
        std::string code = GetField(codes, control, true, '|');
        legs.push_back(
            {TextToInt(code), CCalculationHandler::IsLegCounted(course.countedLegs, previousCode, code)});
        previousCode = code;
    }
    return legs;
}

bool IsMissingCompetitor(const CResultsInput::Row &row, std::size_t controlCount,
                         const std::string &noTimeText)
{
    if (!row.personFound) {
        return true;
    }
    return controlCount > 0 &&
           (row.punches.empty() || row.result == noTimeText || row.punches.front().GetTime() == 0);
}

void AddCompetitor(CSplitTables::Course &table, const std::vector<CourseLeg> &legs,
                   const CResultsInput::Course &course, int rowPosition, const std::string &noTimeText)
{
    const CResultsInput::Row &row = course.rows[rowPosition];
    const std::vector<CPunchInfo> &punches = row.punches;
    bool missing = IsMissingCompetitor(row, legs.size(), noTimeText);
    int punchPosition = 0;
    int countedSum = 0;
    int previousTime = 0;
    int uncountedSum = 0;
    bool allFound = true;
    for (std::size_t leg = 0; leg < legs.size(); ++leg) {
        CSplitEntry entry;
        entry.index = rowPosition;
        entry.counted = legs[leg].counted ? 1 : 0;
        entry.legTime = CSplitEntry::kMissingTime;
        entry.cumulativeTime = CSplitEntry::kMissingTime;
        if (!missing && CCalculationHandler::FindNextControl(legs[leg].code, course.countedLegs, punches,
                                                             punchPosition, countedSum)) {
            entry.legTime = punches[punchPosition - 1].GetTime() - previousTime;
            if (!legs[leg].counted) {
                uncountedSum += entry.legTime;
            }
            entry.cumulativeTime = allFound ? countedSum : CSplitEntry::kMissingTime;
        } else if (!missing) {
            allFound = false;
        }
        table[leg].push_back(entry);
        previousTime = countedSum + uncountedSum;
    }
}

void RankBy(CSplitTables::Leg &leg, int32_t CSplitEntry::*time, int32_t CSplitEntry::*rank)
{
    int skipped = 0;
    int32_t previousTime = 0;
    int32_t previousRank = 0;
    for (std::size_t position = 0; position < leg.size(); ++position) {
        CSplitEntry &entry = leg[position];
        if (entry.*time == CSplitEntry::kMissingTime || (entry.cumulativeTime == 0 && entry.legTime == 0)) {
            ++skipped;
            continue;
        }
        if (position > 0 && entry.*time == previousTime) {
            int32_t rankBefore = leg[position - 1].*rank;
            entry.*rank = rankBefore != 0 ? rankBefore : previousRank;
        } else {
            entry.*rank = static_cast<int32_t>(position) + 1 - skipped;
        }
        previousTime = entry.*time;
        previousRank = entry.*rank;
    }
}

// Back in row order. A course's legs hold one entry per row, indexed by row position, so each entry
// goes straight to its place; a leg indexed otherwise is sorted.
void PutBackInRowOrder(CSplitTables::Leg &leg)
{
    CSplitTables::Leg ordered(leg.size());
    std::vector<bool> placed(leg.size(), false);
    for (const CSplitEntry &entry : leg) {
        const auto position = static_cast<std::size_t>(entry.index);
        if (entry.index < 0 || position >= leg.size() || placed[position]) {
            std::stable_sort(leg.begin(), leg.end(), CompareEntryIndex);
            return;
        }
        ordered[position] = entry;
        placed[position] = true;
    }
    leg = std::move(ordered);
}

} // namespace

CSplitTables::CSplitTables(const CResultsInput &input)
{
    for (const CResultsInput::Course &course : input.courses) {
        Course &table = m_courses.emplace_back();
        if (course.rows.empty()) {
            continue;
        }
        std::vector<CourseLeg> legs = ReadCourseLegs(course);
        table.resize(legs.size());
        for (Leg &leg : table) {
            leg.reserve(course.rows.size());
        }
        for (std::size_t row = 0; row < course.rows.size(); ++row) {
            AddCompetitor(table, legs, course, static_cast<int>(row), input.texts.noTime);
        }
    }
}

void CSplitTables::RankCourse(std::size_t position)
{
    for (Leg &leg : m_courses.at(position)) {
        RankLeg(leg);
    }
}

void CSplitTables::RankLeg(Leg &leg)
{
    std::stable_sort(leg.begin(), leg.end(), CompareCumulativeTime);
    RankCumulativeTimes(leg);
    std::stable_sort(leg.begin(), leg.end(), CompareLegTime);
    RankLegTimes(leg);
    PutBackInRowOrder(leg);
}

void CSplitTables::RankCumulativeTimes(Leg &leg)
{
    RankBy(leg, &CSplitEntry::cumulativeTime, &CSplitEntry::cumulativeRank);
}

void CSplitTables::RankLegTimes(Leg &leg)
{
    RankBy(leg, &CSplitEntry::legTime, &CSplitEntry::legRank);
}
