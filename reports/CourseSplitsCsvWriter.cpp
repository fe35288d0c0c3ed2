#include "reports/CourseSplitsCsvWriter.h"

#include "reports/CourseSplits.h"
#include "reports/ReportStream.h"
#include "reports/ResultsCsvWriter.h"

namespace {

std::string TimeCell(const CCourseSplits::Competitor &competitor, int32_t time)
{
    return competitor.IsDash(time) ? "-" : CResultsCsvWriter::FormatClock(time, true);
}

} // namespace

void CCourseSplitsCsvWriter::Write(CReportStream &out, const CCourseSplits &course)
{
    if (!course.HasCompetitors()) {
        return;
    }
    const std::string &delimiter = out.GetDelimiter();
    out.EndLine().Text(course.GetCourseName()).EndLine(2);
    out.Markup(delimiter + delimiter);
    const std::vector<std::string> &items = course.GetLegendItems();
    for (std::size_t item = 0; item < items.size(); ++item) {
        out.Text(std::to_string(item + 1) + ". [" + items[item] + "]").Markup(delimiter);
    }
    out.Text(course.GetTexts().result).EndLine(2);
    for (const CCourseSplits::Competitor &competitor : course.GetCompetitors()) {
        out.Text(std::to_string(competitor.rank)).Markup(delimiter).Text(competitor.name).Markup(delimiter);
        for (const CSplitEntry *entry : competitor.countedLegs) {
            out.Text(TimeCell(competitor, entry->cumulativeTime)).Markup(delimiter);
        }
        out.Text(CResultsCsvWriter::FormatClock(competitor.result, true)).EndLine();
        out.Markup(delimiter + delimiter);
        for (const CSplitEntry *entry : competitor.countedLegs) {
            out.Text(TimeCell(competitor, entry->legTime)).Markup(delimiter);
        }
        out.EndLine(2);
    }
}
