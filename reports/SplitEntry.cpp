/*
 * Orders split entries by index alone; equal indexes leave neither first.
 */
#include "reports/SplitEntry.h"

bool CompareEntryIndex(const CSplitEntry &a, const CSplitEntry &b)
{
    return a.index < b.index;
}
