/*
 * Checks a runner's punches against a course and sums the time of the counted legs. CheckCourse
 * takes the course codes in order and has FindNextControl look for each one from where the last
 * was found. That search asks LegEndsCounted, for every punch it passes, whether the time to it
 * counts. The leg list is parsed by ReadCountedLegs, and an empty list means that every leg
 * counts.
 */
#include "competition/CalculationHandler.h"

#include "texts/TextFields.h"

#include <algorithm>
#include <climits>

namespace {

// A counted-leg item as its two codes; an item without "-" is the leg from the start (0).
std::pair<int, int> LegCodes(const std::string &item)
{
    size_t dash = item.find('-');
    if (dash == std::string::npos) {
        return {0, TextToInt(item)};
    }
    return {TextToInt(item.substr(0, dash)), TextToInt(item.substr(dash + 1))};
}

} // namespace

// Returns -1 when nothing matches. For punches 31, 32, 31 and code 31 from index 0, the result is
// 0 with firstOnly and 2 without it, as the loop then runs on to the last match.
int CCalculationHandler::FindPunchIndex(const std::string &code, const std::vector<CPunchInfo> &punches,
                                        unsigned firstIndex, bool firstOnly)
{
    const int wanted = TextToInt(code);
    int found = -1;
    for (size_t i = firstIndex; i < punches.size(); ++i) {
        if (punches[i].GetCodeNumber() == wanted) {
            found = static_cast<int>(i);
            if (firstOnly) {
                break;
            }
        }
    }
    return found;
}

const std::vector<std::pair<int, int>> &CCalculationHandler::ReadCountedLegs(const std::string &countedLegs)
{
    // A course is checked control by control with one list: the last list read is kept per thread.
    thread_local std::string lastList;
    // Callers get a reference to this list, so it is overwritten when the same thread reads a
    // different one.
    thread_local std::vector<std::pair<int, int>> legs;
    // The emptiness test matters on the first call: an empty list text equals the initial lastList
    // although nothing has been parsed yet.
    if (countedLegs == lastList && !legs.empty()) {
        return legs;
    }
    lastList = countedLegs;
    legs.clear();
    std::string rest = countedLegs;
    // "31-32|33|" gives the pairs (31, 32) and (0, 33); the empty item after the final bar ends
    // the loop.
    for (bool firstItem = true;; firstItem = false) {
        const bool terminated = rest.find('|') != std::string::npos;
        const std::string item = SplitOff(rest, "|", false);
        if (!firstItem && item.empty()) {
            break;
        }
        legs.push_back(LegCodes(item));
        if (!terminated) {
            break;
        }
    }
    return legs;
}

bool CCalculationHandler::IsLegCounted(const std::string &countedLegs, const std::string &fromCode,
                                       const std::string &toCode)
{
    if (countedLegs.empty()) {
        return true;
    }
    // Direction matters: a listed 31-32 does not match a leg from 32 to 31.
    const std::pair<int, int> probe(TextToInt(fromCode), TextToInt(toCode));
    const std::vector<std::pair<int, int>> &legs = ReadCountedLegs(countedLegs);
    return std::find(legs.begin(), legs.end(), probe) != legs.end();
}

bool CCalculationHandler::LegEndsCounted(const std::string &countedLegs,
                                         const std::vector<CPunchInfo> &punches, int to)
{
    if (countedLegs.empty()) {
        return true;
    }
    const std::vector<std::pair<int, int>> &legs = ReadCountedLegs(countedLegs);
    std::vector<int> fromCodes;
    for (const auto &[from, legTo] : legs) {
        if (legTo == to) {
            fromCodes.push_back(from);
        }
    }
    if (fromCodes.empty()) {
        return false;
    }
    // A leg from the start needs no earlier punch, so it counts at once.
    if (std::find(fromCodes.begin(), fromCodes.end(), 0) != fromCodes.end()) {
        return true;
    }
    // The last punch is left out because no leg begins there.
    for (size_t i = 0; i + 1 < punches.size(); ++i) {
        if (std::find(fromCodes.begin(), fromCodes.end(), punches[i].GetCodeNumber()) != fromCodes.end()) {
            return true;
        }
    }
    return false;
}

// On success, position becomes the index after the found punch and legSum grows by the counted
// time. On failure both stay as they were, so the next control is searched from the same place.
bool CCalculationHandler::FindNextControl(int wantedCode, const std::string &countedLegs,
                                          const std::vector<CPunchInfo> &punches, int &position, int &legSum)
{
    if (position < 0) {
        return false;
    }
    // The first leg is measured from time 0, later ones from the punch before position.
    int previousTime = position == 0 || static_cast<size_t>(position) > punches.size()
                           ? 0
                           : punches[static_cast<size_t>(position) - 1].GetTime();
    // Summed in a wider type and clamped when stored, so extreme times cannot overflow an int.
    long long runningSum = 0;
    for (size_t i = static_cast<size_t>(position); i < punches.size(); ++i) {
        const CPunchInfo &punch = punches[i];
        if (LegEndsCounted(countedLegs, punches, punch.GetCodeNumber())) {
            runningSum += static_cast<long long>(punch.GetTime()) - previousTime;
        }
        if (punch.GetCodeNumber() == wantedCode) {
            legSum = static_cast<int>(std::clamp<long long>(legSum + runningSum, INT_MIN, INT_MAX));
            position = static_cast<int>(i) + 1;
            return true;
        }
        // Moves on even when the leg was not counted, which leaves its time out. With times 100,
        // 200 and 300 and the middle leg uncounted, the sum is 100 + 100 = 200.
        previousTime = punch.GetTime();
    }
    return false;
}

bool CCalculationHandler::CheckCourse(const std::string &courseCodes, const std::string &countedLegs,
                                      const std::vector<CPunchInfo> &punches)
{
    if (courseCodes.empty()) {
        return true;
    }
    int position = 0;
    int legSum = 0;
    bool allFound = true;
    size_t codeStart = 0;
    // Each code is read up to its bar, so text after the last bar is not checked.
    for (size_t bar = courseCodes.find('|'); bar != std::string::npos;
         bar = courseCodes.find('|', codeStart)) {
        const int code = TextToInt(courseCodes.substr(codeStart, bar - codeStart));
        codeStart = bar + 1;
        // The order of punches matters: for course 31|32| and punches 32, 31, code 31 is found at
        // index 1 and nothing remains for 32, so the result is false.
        if (!FindNextControl(code, countedLegs, punches, position, legSum)) {
            allFound = false;
        }
    }
    return allFound;
}
