#pragma once

#include "platform/JobWorker.h"
#include "reports/SplitReportJob.h"

#include <functional>

// Writes and prints automatic split reports on a worker thread, one after another in the order
// they were asked for, so that two reports never rewrite the file at once.
class CSplitReportWorker : public JobWorker<SplitReportJob>
{
public:
    using ReportFunction = std::function<int(const SplitReportJob &)>;

    explicit CSplitReportWorker(ReportFunction report);
    CSplitReportWorker();
};
