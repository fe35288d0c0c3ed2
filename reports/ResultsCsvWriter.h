#pragma once

#include "reports/ResultsInput.h"

#include <ostream>
#include <string>

class CReportStream;

// The normal result list as a delimited file for spreadsheets: the content of the normal list
// without fixed widths, with the running time as "h:mm:ss".
class CResultsCsvWriter
{
public:
    CResultsCsvWriter(const CResultsInput &input, bool firstNameFirst);

    // The delimiter is ";" or ","; a file that cannot be opened is skipped without a report.
    void Write(const std::string &path, const std::string &caption, const std::string &delimiter) const;
    void Write(std::ostream &out, const std::string &caption, const std::string &delimiter) const;

    // Hours, minutes and seconds of a time text cut to whole seconds: "h:mm:ss", or "hh:mm:ss"
    // with two-digit hours; a text that is no time gives zero.
    static std::string FormatClock(const std::string &timeText, bool twoDigitHours);
    static std::string FormatClock(long long seconds, bool twoDigitHours);
    // Writes the clock at out and gives its end; it takes at most 26 characters.
    static char *WriteClock(char *out, long long seconds, bool twoDigitHours);

private:
    void WriteCourse(CReportStream &out, const CResultsInput::Course &course) const;
    void WriteCompetitorLines(CReportStream &out, const CResultsInput::Course &course) const;

    const CResultsInput &m_input;
    bool m_firstNameFirst;
};
