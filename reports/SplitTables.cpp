/*
 * Builds a table of split times for each course, one list per leg with one entry per competitor,
 * and ranks the entries by leg time and by cumulative time. The constructor reads the legs from
 * the course codes and walks each competitor's punches along them, leaving the ranks at 0.
 * RankCourse or RankLeg must run before the ranks mean anything. Ranking sorts positions rather
 * than entries, so a leg in row order stays in row order.
 */
#include "reports/SplitTables.h"

#include "competition/CalculationHandler.h"
#include "reports/ResultsInput.h"
#include "texts/TextFields.h"

#include <algorithm>
#include <array>
#include <numeric>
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
    // "0" stands for the start, so codes "31|32|" are tested as the legs 0 to 31 and 31 to 32. The
    // bars are counted, so a last code without one would not be read.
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
    // Without a person the row is missing even on a course without controls. Otherwise controls
    // are required before the punches matter, and the empty test must come before front().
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
    // FindNextControl carries punchPosition and countedSum from leg to leg, so the legs must be
    // visited in course order.
    int punchPosition = 0;
    int countedSum = 0;
    int previousTime = 0;
    int uncountedSum = 0;
    bool allFound = true;
    for (std::size_t leg = 0; leg < legs.size(); ++leg) {
        CSplitEntry entry;
        entry.index = rowPosition;
        entry.counted = legs[leg].counted ? 1 : 0;
        // Both times start as missing, and the entry is added in any case; thus a leg's position
        // equals the row position for all competitors.
        entry.legTime = CSplitEntry::kMissingTime;
        entry.cumulativeTime = CSplitEntry::kMissingTime;
        if (!missing && CCalculationHandler::FindNextControl(legs[leg].code, course.countedLegs, punches,
                                                             punchPosition, countedSum)) {
            // After a match punchPosition is one past the punch found. The leg runs from the time
            // reached so far, not necessarily from the punch just before it on the card.
            entry.legTime = punches[punchPosition - 1].GetTime() - previousTime;
            if (!legs[leg].counted) {
                uncountedSum += entry.legTime;
            }
            // Once a control has not been found, later cumulative times stay missing, while later
            // leg times can still be given.
            entry.cumulativeTime = allFound ? countedSum : CSplitEntry::kMissingTime;
        } else if (!missing) {
            allFound = false;
        }
        table[leg].push_back(entry);
        // Punch times include uncounted legs but countedSum does not, so both sums are needed:
        // with 60 counted and 90 uncounted, the next leg is measured from 150.
        previousTime = countedSum + uncountedSum;
    }
}

// Sorts keys that start in the order of their low bits by their bits from lowBit up: a stable
// radix sort a byte at a time, passing over a byte that every key shares.
void SortByHighBits(std::vector<uint64_t> &keys, int lowBit)
{
    constexpr int kDigitBits = 8;
    constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;
    std::vector<uint64_t> sorted(keys.size());
    for (int shift = lowBit; shift < 64; shift += kDigitBits) {
        std::array<std::size_t, kDigits> starts{};
        for (uint64_t key : keys) {
            ++starts[(key >> shift) & (kDigits - 1)];
        }
        // One digit holding all the keys means this byte cannot change the order. An empty list
        // also stops here, as its size matches the zero counts.
        if (std::find(starts.begin(), starts.end(), keys.size()) != starts.end()) {
            continue;
        }
        // Turns counts into first places: counts 2, 0, 3 become 0, 2, 2.
        std::exclusive_scan(starts.begin(), starts.end(), starts.begin(), std::size_t{0});
        for (uint64_t key : keys) {
            // Filling upwards in the present order keeps equal digits stable, which the result of
            // the earlier passes depends on.
            sorted[starts[(key >> shift) & (kDigits - 1)]++] = key;
        }
        keys.swap(sorted);
    }
}

// The leg's positions in time order: real times ascending, then times of 0, then missing times;
// equal times keep their position order. A key holds the time's class, the time and the position
// (a leg holds far fewer than 2^30 entries).
std::vector<std::size_t> TimeOrder(const CSplitTables::Leg &leg, int32_t CSplitEntry::*time)
{
    constexpr int kPositionBits = 30;
    constexpr uint64_t kPositionMask = (uint64_t{1} << kPositionBits) - 1;
    std::vector<uint64_t> keys;
    keys.reserve(leg.size());
    for (std::size_t position = 0; position < leg.size(); ++position) {
        const int32_t value = leg[position].*time;
        // The class sits above the time in the key, so times 50, 0, 40 and missing give the
        // positions 2, 0, 1, 3.
        const uint64_t timeClass = value == CSplitEntry::kMissingTime ? 2 : value == 0 ? 1 : 0;
        // Flipping the sign bit makes unsigned order match signed order: -1 becomes 0x7FFFFFFF and
        // 1 becomes 0x80000001.
        const uint64_t orderedTime = static_cast<uint32_t>(value) ^ 0x80000000U;
        // The position takes bits 0 to 29, the time 30 to 61 and the class 62 and 63, so the
        // fields do not overlap.
        keys.push_back((timeClass << 62) | (orderedTime << kPositionBits) | position);
    }
    // Positions were added in ascending order, so the low bits are already sorted, as the sort
    // requires.
    SortByHighBits(keys, kPositionBits);
    std::vector<std::size_t> order;
    order.reserve(keys.size());
    for (uint64_t key : keys) {
        order.push_back(static_cast<std::size_t>(key & kPositionMask));
    }
    return order;
}

// Equal times share the rank of the first of them; missing times, and entries whose two times are
// both 0, get no rank (0). Gives the order it ranked in.
std::vector<std::size_t> RankBy(CSplitTables::Leg &leg, int32_t CSplitEntry::*time,
                                int32_t CSplitEntry::*rank)
{
    std::vector<std::size_t> order = TimeOrder(leg, time);
    int skipped = 0;
    int32_t previousTime = 0;
    int32_t previousRank = 0;
    for (std::size_t position = 0; position < order.size(); ++position) {
        CSplitEntry &entry = leg[order[position]];
        if (entry.*time == CSplitEntry::kMissingTime || (entry.cumulativeTime == 0 && entry.legTime == 0)) {
            // Skipped entries must not use up a rank, so their number is taken off the position
            // below.
            ++skipped;
            continue;
        }
        // Times 40, 50, 50, 60 get ranks 1, 2, 2, 4: a tie copies the rank before it, and the next
        // time counts by position.
        if (position > 0 && entry.*time == previousTime) {
            int32_t rankBefore = leg[order[position - 1]].*rank;
            // A neighbour with rank 0 was passed over, so the last rank given is used instead.
            entry.*rank = rankBefore != 0 ? rankBefore : previousRank;
        } else {
            entry.*rank = static_cast<int32_t>(position) + 1 - skipped;
        }
        previousTime = entry.*time;
        previousRank = entry.*rank;
    }
    return order;
}

bool IsInRowOrder(const CSplitTables::Leg &leg)
{
    for (std::size_t position = 0; position < leg.size(); ++position) {
        if (leg[position].index != static_cast<int32_t>(position)) {
            return false;
        }
    }
    return true;
}

// A leg indexed otherwise than by position: into leg-time order, then stably by index.
void SortByIndex(CSplitTables::Leg &leg, const std::vector<std::size_t> &legTimeOrder)
{
    CSplitTables::Leg sorted;
    sorted.reserve(leg.size());
    for (std::size_t position : legTimeOrder) {
        sorted.push_back(leg[position]);
    }
    std::stable_sort(sorted.begin(), sorted.end(), CompareEntryIndex);
    leg = std::move(sorted);
}

} // namespace

CSplitTables::CSplitTables(const CResultsInput &input)
{
    for (const CResultsInput::Course &course : input.courses) {
        // A course without rows still gets an empty table, so positions here match those in
        // input.courses.
        Course &table = m_courses.emplace_back();
        if (course.rows.empty()) {
            continue;
        }
        std::vector<CourseLeg> legs = ReadCourseLegs(course);
        // The legs must exist before AddCompetitor, which indexes them without growing the table.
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
    // A position outside the courses makes at() throw std::out_of_range.
    for (Leg &leg : m_courses.at(position)) {
        RankLeg(leg);
    }
}

void CSplitTables::RankLeg(Leg &leg)
{
    RankBy(leg, &CSplitEntry::cumulativeTime, &CSplitEntry::cumulativeRank);
    // The order holds positions in the leg as it stands, so it must be used before the entries are
    // moved. SortByIndex needs it to put entries with the same index in leg-time order.
    const std::vector<std::size_t> legTimeOrder = RankBy(leg, &CSplitEntry::legTime, &CSplitEntry::legRank);
    // Legs built by the constructor pass this test and are left as they are.
    if (!IsInRowOrder(leg)) {
        SortByIndex(leg, legTimeOrder);
    }
}
