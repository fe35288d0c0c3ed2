#include "competition/CalculationHandler.h"

#include "competition/TextFields.h"

#include <cstdio>

namespace {

std::string FormatLeg(int fromCode, int toCode)
{
    char leg[32];
    std::snprintf(leg, sizeof leg, "%03d-%03d", fromCode, toCode);
    return leg;
}

} // namespace

int CCalculationHandler::FindPunchIndex(const std::string &code, const std::vector<CPunchInfo> &punches,
                                        unsigned firstIndex, bool firstOnly)
{
    const int wanted = TextToInt(code);
    int found = -1;
    for (size_t i = firstIndex; i < punches.size(); ++i) {
        if (TextToInt(punches[i].GetCode()) == wanted) {
            found = static_cast<int>(i);
            if (firstOnly) {
                break;
            }
        }
    }
    return found;
}

std::string CCalculationHandler::NormaliseLeg(const std::string &item)
{
    size_t dash = item.find('-');
    if (dash == std::string::npos) {
        return FormatLeg(0, TextToInt(item));
    }
    return FormatLeg(TextToInt(item.substr(0, dash)), TextToInt(item.substr(dash + 1)));
}

bool CCalculationHandler::IsLegCounted(const std::string &countedLegs, const std::string &fromCode,
                                       const std::string &toCode)
{
    if (countedLegs.empty()) {
        return true;
    }
    const std::string probe = FormatLeg(TextToInt(fromCode), TextToInt(toCode));
    std::string rest = countedLegs;
    for (bool firstItem = true;; firstItem = false) {
        const bool terminated = rest.find('|') != std::string::npos;
        const std::string item = SplitOff(rest, "|", false);
        if (!firstItem && item.empty()) {
            return false;
        }
        if (NormaliseLeg(item) == probe) {
            return true;
        }
        if (!terminated) {
            return false;
        }
    }
}

bool CCalculationHandler::LegEndsCounted(const std::string &countedLegs,
                                         const std::vector<CPunchInfo> &punches, const std::string &toCode)
{
    if (IsLegCounted(countedLegs, "0", toCode)) {
        return true;
    }
    for (size_t i = 0; i + 1 < punches.size(); ++i) {
        if (IsLegCounted(countedLegs, punches[i].GetCode(), toCode)) {
            return true;
        }
    }
    return false;
}

bool CCalculationHandler::FindNextControl(int wantedCode, const std::string &countedLegs,
                                          const std::vector<CPunchInfo> &punches, int &position, int &legSum)
{
    if (position < 0) {
        return false;
    }
    int previousTime = position == 0 || static_cast<size_t>(position) > punches.size()
                           ? 0
                           : punches[static_cast<size_t>(position) - 1].GetTime();
    int runningSum = 0;
    for (size_t i = static_cast<size_t>(position); i < punches.size(); ++i) {
        const CPunchInfo &punch = punches[i];
        if (LegEndsCounted(countedLegs, punches, punch.GetCode())) {
            runningSum += punch.GetTime() - previousTime;
        }
        if (TextToInt(punch.GetCode()) == wantedCode) {
            legSum += runningSum;
            position = static_cast<int>(i) + 1;
            return true;
        }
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
    const int controlCount = CountChars(courseCodes, "|");
    int position = 0;
    int legSum = 0;
    bool allFound = true;
    for (int k = 1; k <= controlCount; ++k) {
        std::string codes = courseCodes;
        if (!FindNextControl(GetFieldInt(codes, k, true, '|'), countedLegs, punches, position, legSum)) {
            allFound = false;
        }
    }
    return allFound;
}
