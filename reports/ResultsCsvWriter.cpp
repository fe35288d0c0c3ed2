/*
 * Writes the results as delimited lines: for each course with rows a heading, a line of counts and
 * one line per competitor. Rank and time behind come from objects that are made anew for each
 * course and fed the rows in list order. The clock functions need no object; the one for a time
 * text goes through the one for seconds and ends in WriteClock.
 */
#include "reports/ResultsCsvWriter.h"

#include "competition/TimeTexts.h"
#include "reports/ReportStream.h"
#include "reports/ResultsListWriter.h"
#include "reports/TieRank.h"
#include "reports/TimeBehind.h"

#include <algorithm>
#include <cmath>
#include <fstream>

CResultsCsvWriter::CResultsCsvWriter(const CResultsInput &input, bool firstNameFirst)
    : m_input(input), m_firstNameFirst(firstNameFirst)
{
}

void CResultsCsvWriter::Write(const std::string &path, const std::string &caption,
                              const std::string &delimiter) const
{
    std::ofstream file;
    if (OpenReportFile(file, path)) {
        Write(file, caption, delimiter);
    }
}

void CResultsCsvWriter::Write(std::ostream &out, const std::string &caption,
                              const std::string &delimiter) const
{
    CReportStream stream(out, ReportFormat::Csv, delimiter);
    stream.Text(caption).EndLine(2);
    for (const CResultsInput::Course &course : m_input.courses) {
        if (!course.rows.empty()) {
            WriteCourse(stream, course);
        }
    }
}

std::string CResultsCsvWriter::FormatClock(const std::string &timeText, bool twoDigitHours)
{
    std::string consumed = timeText;
    // The time is cut, not rounded, so 59.9 becomes 59. TimeTextToSeconds works on a copy, which
    // leaves the caller's text untouched.
    double seconds = std::trunc(TimeTextToSeconds(consumed, 0));
    constexpr double kLimit = 1e15;
    // Converting a double outside the range of long long is undefined, so the value is first held
    // within 1e15 either way.
    return FormatClock(static_cast<long long>(std::clamp(seconds, -kLimit, kLimit)), twoDigitHours);
}

std::string CResultsCsvWriter::FormatClock(long long seconds, bool twoDigitHours)
{
    char clock[32];
    // The string is built from the start and the returned end, so the buffer needs no closing
    // null.
    return std::string(clock, WriteClock(clock, seconds, twoDigitHours));
}

char *CResultsCsvWriter::WriteClock(char *out, long long seconds, bool twoDigitHours)
{
    // Both divisions take the full time and the larger unit comes off afterwards: 3725 gives 1
    // hour and 62 minutes, then 62 - 60 = 2 and 3725 - 3720 = 5, so "1:02:05".
    const long long hours = FloorDivide(seconds, 3600);
    const long long wholeMinutes = FloorDivide(seconds, 60);
    out = twoDigitHours ? WriteTwoDigitText(out, hours) : WriteNumberText(out, hours);
    *out++ = ':';
    out = WriteTwoDigitText(out, wholeMinutes - 60 * hours);
    *out++ = ':';
    return WriteTwoDigitText(out, seconds - 60 * wholeMinutes);
}

void CResultsCsvWriter::WriteCourse(CReportStream &out, const CResultsInput::Course &course) const
{
    const CResultsInput::ListTexts &texts = m_input.texts;
    CResultsListWriter::StatusCounts counts = CResultsListWriter::CountCourseStatuses(course, texts);
    out.Text(course.name).Markup(out.GetDelimiter()).EndLine(2);
    // The counts go out in one Text call, so a delimiter in the status texts quotes the whole line
    // as a single field.
    out.Text(texts.started + ": " + std::to_string(CResultsListWriter::CountStarted(course)) + " " +
             texts.didNotFinish + ": " + std::to_string(counts.didNotFinish) + " " + texts.disqualified +
             ": " + std::to_string(counts.disqualified));
    out.EndLine(2);
    WriteCompetitorLines(out, course);
    out.EndLine();
}

void CResultsCsvWriter::WriteCompetitorLines(CReportStream &out, const CResultsInput::Course &course) const
{
    const std::string &delimiter = out.GetDelimiter();
    CTieRank rank;
    CTimeBehind behind;
    for (const CResultsInput::Row &row : course.rows) {
        const std::string timeBehind = behind.Next(row.result);
        std::string statusRank = m_input.StatusRank(row.result);
        out.Text(statusRank.empty() ? std::to_string(rank.Rank(row.result)) : statusRank).Markup(delimiter);
        out.Text(m_input.NameOf(row, m_firstNameFirst)).Markup(delimiter);
        out.Text(m_input.ClubOf(row)).Markup(delimiter);
        // A status row has no clock, but the delimiter below is still written, so the time behind
        // stays in the fifth column.
        if (statusRank.empty()) {
            out.Text(FormatClock(row.result, false));
        }
        out.Markup(delimiter).Text(timeBehind).EndLine();
        rank.Next(row.result);
    }
}
