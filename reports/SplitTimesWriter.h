#pragma once

#include "reports/ReportStream.h"
#include "reports/ResultsInput.h"

#include <ostream>
#include <string>

// The split-time list of the whole competition in text, HTML or CSV: builds the split tables, ranks
// each course's legs and writes the courses in grid order; the tables live for one call.
class CSplitTimesWriter
{
public:
    CSplitTimesWriter(const CResultsInput &input, bool firstNameFirst);

    // A file that cannot be opened is skipped: nothing is built or written.
    void Write(const std::string &path, const std::string &caption, ReportFormat format,
               const std::string &delimiter) const;
    void Write(std::ostream &out, const std::string &caption, ReportFormat format, const std::string &delimiter) const;

private:
    void WriteHead(CReportStream &out, const std::string &caption) const;

    const CResultsInput &m_input;
    bool m_firstNameFirst;
};
