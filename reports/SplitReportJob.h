#pragma once

#include "competition/PunchInfo.h"
#include "reports/SplitReportRecord.h"

#include <string>
#include <vector>

// What one personal split report needs, copied on the user-interface thread, so that the writer
// reads nothing of the frame: the record's texts, the punches of the person stored under its
// competitor key, the program folder (none: nothing to write) and [Settings] Language.
struct SplitReportJob
{
    CompetitorRecord competitor;
    CSplitReportRecord::Captions captions;
    std::vector<CPunchInfo> punches;
    std::string programFolder;
    std::string language = "1";
};
