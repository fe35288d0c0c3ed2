#include "reports/SplitEntry.h"

#include <tuple>

namespace {

// 0 real time, 1 zero, 2 missing.
int TimeClass(int32_t time)
{
    if (time == CSplitEntry::kMissingTime) {
        return 2;
    }
    return time == 0 ? 1 : 0;
}

bool TimeBefore(int32_t a, int32_t b)
{
    return std::tuple(TimeClass(a), a) < std::tuple(TimeClass(b), b);
}

} // namespace

bool CompareCumulativeTime(const CSplitEntry &a, const CSplitEntry &b)
{
    return TimeBefore(a.cumulativeTime, b.cumulativeTime);
}

bool CompareLegTime(const CSplitEntry &a, const CSplitEntry &b)
{
    return TimeBefore(a.legTime, b.legTime);
}

bool CompareEntryIndex(const CSplitEntry &a, const CSplitEntry &b)
{
    return a.index < b.index;
}
