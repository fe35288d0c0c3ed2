#pragma once

#include "competition/BPreinputTree.h"
#include "competition/Person.h"
#include "kit/supergrid/SuperGridCtrl.h"
#include "platform/FixedClock.h"
#include "reports/ResultsInput.h"

#include <map>
#include <string>
#include <vector>

// A small competition for the result-list tests: three courses with competitors and an empty one,
// ties, the three statuses, counted legs, pre-entered persons who have not finished, clubs with
// long register names, Nordic letters and names with "&" and "<". Texts are Windows-1252.
class CResultsCompetition
{
public:
    struct Competitor
    {
        std::string name; // UTF-8 here, stored as Windows-1252
        std::string club;
        std::string result;
        std::vector<CPunchInfo> punches;
        bool inPersonTable = true;
    };

    CResultsCompetition();

    CSuperGridCtrl::CTreeItem *AddCourse(const std::string &name, const std::string &codes,
                                         const std::string &countedLegs);
    void AddCompetitor(CSuperGridCtrl::CTreeItem *course, const Competitor &competitor);
    void AddPreEntered(const std::string &card, const std::string &course);

    // The grid read into a list input with the register's long club names.
    CResultsInput MakeInput(bool clubInResults, bool longClubNames, bool courseLinks);

    static std::string Cp1252(const std::string &utf8);

    FixedClock clock;
    CSuperGridCtrl grid;
    std::map<std::string, CPerson> persons;
    CBPreinputTree preEntered;

private:
    int m_nextKey = 1;
};
