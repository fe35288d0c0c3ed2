#pragma once

#include "competition/PunchInfo.h"

#include <string>
#include <utility>
#include <vector>

// The course check: whether punches visit a course's controls ("31|32|33|") in order, and the sum
// of the legs that count ("0-31|87-88|"; empty: every leg counts). Codes compare as numbers.
class CCalculationHandler
{
public:
    CCalculationHandler() = delete;
    virtual ~CCalculationHandler() = default;

    // Index of the first (firstOnly) or last punch from firstIndex on with the code; -1 for none.
    static int FindPunchIndex(const std::string &code, const std::vector<CPunchInfo> &punches,
                              unsigned firstIndex, bool firstOnly);
    static bool IsLegCounted(const std::string &countedLegs, const std::string &fromCode,
                             const std::string &toCode);
    // Finds the wanted code from position on; on a match moves position past it and adds the counted
    // legs up to it to legSum. Nothing changes without a match.
    static bool FindNextControl(int wantedCode, const std::string &countedLegs,
                                const std::vector<CPunchInfo> &punches, int &position, int &legSum);
    static bool CheckCourse(const std::string &courseCodes, const std::string &countedLegs,
                            const std::vector<CPunchInfo> &punches);

private:
    // The items of a counted-leg list as code pairs, as the leg test scans them.
    static const std::vector<std::pair<int, int>> &ReadCountedLegs(const std::string &countedLegs);
    static bool LegEndsCounted(const std::string &countedLegs, const std::vector<CPunchInfo> &punches,
                               int to);
};
