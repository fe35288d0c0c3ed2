#include "reports/SplitReportWorker.h"

#include "reports/SplitReportWriter.h"

#include <utility>

CSplitReportWorker::CSplitReportWorker(ReportFunction report)
    : JobWorker([report = std::move(report)](const SplitReportJob &job) { report(job); },
                Queueing::EveryJobInOrder)
{
}

CSplitReportWorker::CSplitReportWorker() : CSplitReportWorker(WriteSplitReport) {}
