/*
 * Lays out a course as a delimited table in which heading, cumulative line and leg line share
 * their columns. Write() emits the heading, then fills one reused string with a competitor's time
 * fields twice, first from the cumulative times and then from the leg times. The pointer to member
 * chooses which of the two times is read.
 */
#include "reports/CourseSplitsCsvWriter.h"

#include "reports/CourseSplits.h"
#include "reports/ReportStream.h"
#include "reports/ResultsCsvWriter.h"

namespace {

// Each time of the counted legs as a field followed by the delimiter: a dash, or the clock with two-digit
// hours.
void MakeTimeFields(std::string &fields, const CCourseSplits::Competitor &competitor,
                    int32_t CSplitEntry::*time, const std::string &delimiter)
{
    // The string is shared by all lines, so the previous line's fields must go first.
    fields.clear();
    char clock[32];
    for (const CSplitEntry *entry : competitor.countedLegs) {
        char *end = clock;
        if (competitor.IsDash(entry->*time)) {
            *end++ = '-';
        } else {
            end = CResultsCsvWriter::WriteClock(clock, entry->*time, true);
        }
        CReportStream::AppendCsvField(fields, std::string_view(clock, static_cast<std::size_t>(end - clock)),
                                      delimiter);
        // Every field ends in the delimiter, so the result can follow directly on the cumulative
        // line.
        fields += delimiter;
    }
}

} // namespace

void CCourseSplitsCsvWriter::Write(CReportStream &out, const CCourseSplits &course)
{
    if (!course.HasCompetitors()) {
        return;
    }
    const std::string &delimiter = out.GetDelimiter();
    out.EndLine().Text(course.GetCourseName()).EndLine(2);
    // Two empty fields stand above rank and name. With ";" and controls 31 and 32 the heading is
    // ";;1. [31];2. [32];" and then the result text.
    out.Markup(delimiter + delimiter);
    const std::vector<std::string> &items = course.GetLegendItems();
    for (std::size_t item = 0; item < items.size(); ++item) {
        out.Text(std::to_string(item + 1) + ". [" + items[item] + "]").Markup(delimiter);
    }
    out.Text(course.GetTexts().result).EndLine(2);
    std::string fields;
    for (const CCourseSplits::Competitor &competitor : course.GetCompetitors()) {
        out.Text(std::to_string(competitor.rank)).Markup(delimiter).Text(competitor.name).Markup(delimiter);
        MakeTimeFields(fields, competitor, &CSplitEntry::cumulativeTime, delimiter);
        // The fields have already been through AppendCsvField and contain real delimiters, so they
        // go out as markup, not as text.
        out.Markup(fields).Text(CResultsCsvWriter::FormatClock(competitor.result, true)).EndLine();
        MakeTimeFields(fields, competitor, &CSplitEntry::legTime, delimiter);
        // The two leading delimiters skip rank and name, which puts each leg time under its
        // cumulative time.
        out.Markup(delimiter + delimiter).Markup(fields).EndLine(2);
    }
}
