#pragma once

#include "reports/SplitReportJob.h"

#include <QDateTime>

#include <string>

// The personal split report: who, which course, the result, and every punch of the card with its
// cumulative and leg time, written to "personReport.txt" in the program folder and printed.

// "" when the job has no program folder.
std::string SplitReportPath(const SplitReportJob &job);
// The report's lines, each ended by CR LF, as printed at the given time.
std::string SplitReportText(const SplitReportJob &job, const QDateTime &printedAt);
// Replaces the report file and prints it; nothing is printed when the file cannot be written.
// Safe on a worker thread: it reads only the job. Always 0.
int WriteSplitReport(const SplitReportJob &job);
