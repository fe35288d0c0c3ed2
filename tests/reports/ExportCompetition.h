#pragma once

#include "competition/BPreinputTree.h"
#include "competition/Person.h"
#include "kit/supergrid/SuperGridCtrl.h"

#include <map>
#include <string>
#include <vector>

// A small competition for the IOF XML and transfer file tests: a row per edge case of the
// exports (names without and with two blanks, statuses, missed controls, counted legs, starts in
// every form, a finish after midnight, XML special and control characters) and pre-entered
// persons of graded courses, of an empty course and of the undetermined course. Texts are
// Windows-1252; the status texts are those of the current language.
class CExportCompetition
{
public:
    struct Competitor
    {
        std::string card;
        std::string name; // UTF-8 here
        std::string club;
        std::string result; // a time, or "Hylätty", "Keskeytti", "Ei aikaa"
        std::string start;
        std::vector<CPunchInfo> punches;
    };

    CExportCompetition();

    CSuperGridCtrl::CTreeItem *AddCourse(const std::string &name, const std::string &codes,
                                         const std::string &countedLegs, const std::string &length);
    void AddCompetitor(CSuperGridCtrl::CTreeItem *course, const Competitor &competitor);
    void AddPreEntered(const std::string &card, const std::string &name, const std::string &club,
                       const std::string &course, const std::string &start);
    const CPerson *FindPerson(const std::string &key) const;

    static std::string Cp1252(const std::string &utf8);

    CSuperGridCtrl grid;
    std::map<std::string, CPerson> persons;
    CBPreinputTree preEntered;

private:
    int m_nextKey = 1;
};
