#pragma once

#include "reports/ResultsInput.h"

#include <ostream>
#include <string>

class CReportStream;

// The compact results for a newspaper: one running paragraph per course with the first competitors
// in list order, optionally followed by the status rows grouped by their status. Always text.
class CMagazineResultsWriter
{
public:
    // A row limit that no position reaches (0, say) lists every row.
    CMagazineResultsWriter(const CResultsInput &input, bool firstNameFirst, bool includeStatusRows, int rowLimit);

    // A file that cannot be opened is skipped without a report.
    void Write(const std::string &path, const std::string &caption) const;
    void Write(std::ostream &out, const std::string &caption) const;

    // The paragraph of one course, without the course name and the closing ".".
    std::string CourseParagraph(const CResultsInput::Course &course) const;

private:
    struct StatusLists
    {
        std::string noTime;
        std::string disqualified;
        std::string didNotFinish;
    };

    std::string CountsText(const CResultsInput::Course &course) const;
    std::string ListEntry(const std::string &name, const std::string &club) const;
    std::string *StatusListFor(StatusLists &lists, const std::string &result) const;
    static std::string JoinStatusLists(const CResultsInput::ListTexts &texts, const StatusLists &lists);
    static std::string CollapseSeparators(const std::string &paragraph);

    const CResultsInput &m_input;
    bool m_firstNameFirst;
    bool m_includeStatusRows;
    int m_rowLimit;
};
