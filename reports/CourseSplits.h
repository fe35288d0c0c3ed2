#pragma once

#include "reports/ResultsInput.h"
#include "reports/SplitTables.h"

#include <string>
#include <vector>

// One course of the split-time list as both split-time writers read it: the legend, and per
// competitor row the rank, the name, the result and the entries of the counted legs.
class CCourseSplits
{
public:
    struct Competitor
    {
        int rank = 0;
        std::string name;
        std::string result;
        bool allDashes = false; // "Ei aikaa", or a person without punch times
        std::vector<const CSplitEntry *> countedLegs;

        bool IsDash(int32_t time) const { return allDashes || time == CSplitEntry::kMissingTime; }
    };

    // The course at this position of the grid's course rows; the tables hold it ranked.
    CCourseSplits(const CResultsInput &input, const CSplitTables &tables, std::size_t position, bool firstNameFirst);

    // False for a position without a course, or a course without competitors: nothing is written.
    bool HasCompetitors() const { return !m_competitors.empty(); }
    const std::string &GetCourseName() const { return m_courseName; }
    // The counted legs of the course when it has any, else its control codes.
    const std::vector<std::string> &GetLegendItems() const { return m_legendItems; }
    const std::vector<Competitor> &GetCompetitors() const { return m_competitors; }
    const CResultsInput::ListTexts &GetTexts() const { return m_texts; }

private:
    void ReadLegend(const CResultsInput::Course &course);
    bool HasNoPunchTimes(const CResultsInput::Row &row) const;

    const CResultsInput::ListTexts &m_texts;
    std::string m_courseName;
    std::vector<std::string> m_legendItems;
    std::vector<Competitor> m_competitors;
};
