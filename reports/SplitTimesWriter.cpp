/*
 * Turns the competition into one split-time list. The overload that takes a path opens the file
 * and hands it to the stream overload, which builds the tables, writes the head, then ranks and
 * writes one course after another and, for HTML, closes the page. The tables are local to that
 * call, but the input is held by reference and must outlive the writer.
 */
#include "reports/SplitTimesWriter.h"

#include "reports/CourseSplits.h"
#include "reports/CourseSplitsCsvWriter.h"
#include "reports/CourseSplitsWriter.h"
#include "reports/HtmlPage.h"
#include "reports/SplitTables.h"

#include <fstream>

CSplitTimesWriter::CSplitTimesWriter(const CResultsInput &input, bool firstNameFirst)
    : m_input(input), m_firstNameFirst(firstNameFirst)
{
}

void CSplitTimesWriter::Write(const std::string &path, const std::string &caption, ReportFormat format,
                              const std::string &delimiter) const
{
    std::ofstream file;
    if (OpenReportFile(file, path)) {
        Write(file, caption, format, delimiter);
    }
}

void CSplitTimesWriter::Write(std::ostream &out, const std::string &caption, ReportFormat format,
                              const std::string &delimiter) const
{
    CReportStream stream(out, format, delimiter);
    CSplitTables tables(m_input);
    WriteHead(stream, caption);
    for (std::size_t position = 0; position < tables.GetCourseCount(); ++position) {
        // Ranks the legs in place before CCourseSplits is given the tables, so the course never
        // reaches a writer unranked.
        tables.RankCourse(position);
        CCourseSplits course(m_input, tables, position, m_firstNameFirst);
        if (format == ReportFormat::Csv) {
            CCourseSplitsCsvWriter::Write(stream, course);
        } else {
            // Text and HTML share this writer, since the stream itself carries the format.
            CCourseSplitsWriter::Write(stream, course);
        }
    }
    if (stream.IsHtml()) {
        CHtmlPage::WriteEnd(stream);
    }
}

void CSplitTimesWriter::WriteHead(CReportStream &out, const std::string &caption) const
{
    switch (out.GetFormat()) {
    case ReportFormat::Html:
        CHtmlPage::WriteHead(out, caption, m_input.writtenAt, m_input.programVersion);
        break;
    case ReportFormat::Text:
        out.Markup(" ").Text(caption).EndLine();
        break;
    case ReportFormat::Csv:
        out.Text(caption).EndLine();
        break;
    }
}
