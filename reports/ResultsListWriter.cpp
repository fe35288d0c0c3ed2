/*
 * Writes the normal result list through one CReportStream, which carries both the text and the
 * HTML form. Write puts out the head or caption, then passes the courses that have rows to
 * WriteCourse, which adds the heading, the status counts and the competitor lines. Ranks and times
 * behind are built up while the rows pass in grid order, so the rows must already be sorted by
 * result. The options and texts come from the shared CResultsInput.
 */
#include "reports/ResultsListWriter.h"

#include "reports/HtmlPage.h"
#include "reports/TimeBehind.h"

#include <fstream>

namespace {

constexpr std::size_t kCourseLinksLineLength = 90;
constexpr std::size_t kRankWidth = 5;
constexpr std::size_t kNameWidth = 28;
constexpr std::size_t kClubWidth = 15;
constexpr std::size_t kLongClubWidth = 25;
constexpr std::size_t kResultWidth = 10;

// With longest 13 and kept 10, a club of 13 characters stays whole, while one of 14 becomes 10
// characters plus "...", again 13. Lengths are in bytes, so a multi-byte character counts more
// than once.
std::string Shortened(const std::string &club, std::size_t longest, std::size_t kept)
{
    return club.size() > longest ? club.substr(0, kept) + "..." : club;
}

} // namespace

// The input is held by reference and must outlive the writer.
CResultsListWriter::CResultsListWriter(const CResultsInput &input, bool firstNameFirst)
    : m_input(input), m_firstNameFirst(firstNameFirst)
{
}

void CResultsListWriter::Write(const std::string &path, const std::string &caption, ReportFormat format) const
{
    std::ofstream file;
    if (OpenReportFile(file, path)) {
        Write(file, caption, format);
    }
}

void CResultsListWriter::Write(std::ostream &out, const std::string &caption, ReportFormat format) const
{
    CReportStream stream(out, format);
    if (stream.IsHtml()) {
        // The time comes from the input, not from the clock, so lists written from one input name
        // the same moment.
        CHtmlPage::WriteHead(stream, caption, m_input.writtenAt, m_input.programVersion);
    } else {
        stream.Markup("  ").Text(caption).EndLine(2);
    }
    for (const CResultsInput::Course &course : m_input.courses) {
        if (!course.rows.empty()) {
            WriteCourse(stream, course);
        }
    }
    if (stream.IsHtml()) {
        CHtmlPage::WriteEnd(stream);
    }
}

CResultsListWriter::StatusCounts
CResultsListWriter::CountCourseStatuses(const CResultsInput::Course &course,
                                        const CResultsInput::ListTexts &texts)
{
    // Rows without a time are in neither count, though they also show a status rank.
    StatusCounts counts;
    for (const CResultsInput::Row &row : course.rows) {
        counts.didNotFinish += row.result == texts.didNotFinish ? 1 : 0;
        counts.disqualified += row.result == texts.disqualified ? 1 : 0;
    }
    return counts;
}

void CResultsListWriter::WriteCourseLinks(CReportStream &out) const
{
    out.Markup("<BR><P>").EndLine();
    std::size_t lineLength = 0;
    for (const CResultsInput::Course &course : m_input.courses) {
        // The same test as in Write: a course without rows gets no section, so a link to it would
        // have no anchor to reach.
        if (course.rows.empty()) {
            continue;
        }
        out.Markup("<A href=\"#").Attribute(course.name).Markup("\">").Text(course.name).Markup("</A>");
        if (lineLength + course.name.size() > kCourseLinksLineLength) {
            lineLength = 0;
            out.Markup("<BR>");
        }
        lineLength += course.name.size();
        out.EndLine();
    }
    out.Markup("</P>").EndLine();
}

void CResultsListWriter::WriteCourse(CReportStream &out, const CResultsInput::Course &course) const
{
    // Text output has no anchors, so the option counts for HTML alone. The block of links is
    // repeated above each course section.
    bool links = out.IsHtml() && m_input.options.courseLinks;
    if (out.IsHtml()) {
        if (links) {
            WriteCourseLinks(out);
        }
        out.Markup("<H3>");
        if (links) {
            out.Markup("<A NAME=\"").Attribute(course.name).Markup("\">");
        }
        out.Markup("  ").Text(course.name);
        if (links) {
            out.Markup("</A>");
        }
        out.Markup("</H3>");
    } else {
        out.Markup("  ").Text(course.name);
    }
    out.EndLine(2);

    const CResultsInput::ListTexts &texts = m_input.texts;
    StatusCounts counts = CountCourseStatuses(course, texts);
    if (out.IsHtml()) {
        // Columns are made with blanks in both formats, and HTML would collapse these outside a
        // PRE block.
        out.Markup("<PRE>").EndLine();
    }
    out.Text("  (" + texts.started + ": " + std::to_string(CountStarted(course)) + ", " + texts.didNotFinish +
             ": " + std::to_string(counts.didNotFinish) + ", " + texts.disqualified + ": " +
             std::to_string(counts.disqualified) + ")");
    out.EndLine(2);
    WriteCompetitorLines(out, course);
    if (out.IsHtml()) {
        out.Markup("</PRE>").EndLine();
    }
    out.EndLine();
}

void CResultsListWriter::WriteCompetitorLines(CReportStream &out, const CResultsInput::Course &course) const
{
    // Both trackers below start afresh here, so ranks and times behind do not carry over from one
    // course to the next.
    bool shortenClubs = !out.IsHtml();
    CTieRank rank;
    CTimeBehind behind;
    for (const CResultsInput::Row &row : course.rows) {
        // Status rows are passed in too, so the tracker sees the rows without gaps; an empty text
        // leaves the last column out.
        const std::string timeBehind = behind.Next(row.result);
        out.Right(RankText(rank, row.result), kRankWidth).Blanks(1);
        out.Left(m_input.NameOf(row, m_firstNameFirst), kNameWidth);
        out.Left(ClubColumn(row, shortenClubs), m_input.options.longClubNames ? kLongClubWidth : kClubWidth);
        out.Right(row.result, kResultWidth);
        if (!timeBehind.empty()) {
            out.Right(timeBehind, kResultWidth);
        }
        out.EndLine();
        // Advanced after the line is written, because RankText has to ask for this row's rank
        // while the tracker still stands at the rows before it.
        rank.Next(row.result);
    }
}

std::string CResultsListWriter::RankText(CTieRank &rank, const std::string &result) const
{
    std::string statusRank = m_input.StatusRank(result);
    // A status text replaces the number, so rank 3 prints as "3." but a row without a time as "-".
    return statusRank.empty() ? std::to_string(rank.Rank(result)) + "." : statusRank;
}

std::string CResultsListWriter::ClubColumn(const CResultsInput::Row &row, bool shorten) const
{
    std::string club = m_input.ClubOf(row);
    if (!shorten) {
        return club;
    }
    // A text list cuts a club that would fill its column, leaving two blanks after it.
    return m_input.options.longClubNames ? Shortened(club, kLongClubWidth - 2, 20)
                                         : Shortened(club, kClubWidth - 2, 10);
}
