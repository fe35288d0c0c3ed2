#pragma once

#include "reports/ReportStream.h"
#include "reports/ResultsInput.h"
#include "reports/TieRank.h"

#include <ostream>
#include <string>

// The normal result list as fixed-width text or as an HTML page of preformatted course tables: one
// section per course with competitors, one line per competitor, ranked by grid position. Also the
// pieces that the CSV and magazine lists share with it.
class CResultsListWriter
{
public:
    struct StatusCounts
    {
        int didNotFinish = 0;
        int disqualified = 0;
    };

    CResultsListWriter(const CResultsInput &input, bool firstNameFirst);

    // A file that cannot be opened is skipped without a report.
    void Write(const std::string &path, const std::string &caption, ReportFormat format) const;
    void Write(std::ostream &out, const std::string &caption, ReportFormat format) const;

    static StatusCounts CountCourseStatuses(const CResultsInput::Course &course,
                                            const CResultsInput::ListTexts &texts);
    // Competitors who started: the rows and the pre-entered persons of the course.
    static int CountStarted(const CResultsInput::Course &course)
    {
        return int(course.rows.size()) + course.preEntered;
    }
    // Whether a result is a running time that takes part in the time-behind rule.
    static bool IsRunningTime(const std::string &result) { return result.find('.') != std::string::npos; }

private:
    void WriteCourseLinks(CReportStream &out) const;
    void WriteCourse(CReportStream &out, const CResultsInput::Course &course) const;
    void WriteCompetitorLines(CReportStream &out, const CResultsInput::Course &course) const;
    std::string RankText(CTieRank &rank, const std::string &result) const;
    std::string ClubColumn(const CResultsInput::Row &row, bool shorten) const;

    const CResultsInput &m_input;
    bool m_firstNameFirst;
};
