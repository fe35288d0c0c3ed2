#pragma once

#include <cstdint>
#include <limits>

// One competitor on one leg of a course: the leg time into the leg's control, the cumulative time
// at it, and the rank of each among the course's competitors.
class CSplitEntry
{
public:
    static constexpr int32_t kMissingTime = std::numeric_limits<int32_t>::max();

    int32_t index = 0;
    int32_t legTime = 0;
    int32_t legRank = 0;
    int32_t cumulativeTime = 0;
    int32_t cumulativeRank = 0;
    int32_t counted = 1;
};

bool CompareEntryIndex(const CSplitEntry &a, const CSplitEntry &b);
