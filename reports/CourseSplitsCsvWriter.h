#pragma once

class CCourseSplits;
class CReportStream;

// One course of the split-time list as delimited lines: per competitor a line of cumulative times
// and the result, and a line of leg times, each time as "hh:mm:ss".
class CCourseSplitsCsvWriter
{
public:
    static void Write(CReportStream &out, const CCourseSplits &course);
};
