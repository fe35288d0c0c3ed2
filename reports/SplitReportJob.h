#pragma once

#include "competition/PunchInfo.h"
#include "reports/SplitReportRecord.h"

#include <string>
#include <vector>

// What one personal split report needs, copied on the user-interface thread, so that the writer
// reads nothing of the frame.
struct SplitReportJob
{
    // The record's texts, the punches of the person stored under its competitor key, the program
    // folder and [Settings] Language; no folder (nothing to write) when the record has no frame.
    static SplitReportJob FromRecord(const CSplitReportRecord &record);

    CompetitorRecord competitor;
    CSplitReportRecord::Captions captions;
    std::vector<CPunchInfo> punches;
    std::string programFolder;
    std::string language = "1";
};
