#pragma once

#include "competition/PunchInfo.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CBPreinputTree;
class CMainGrid;
class CPerson;

// One competitor row as the workspace file holds it.
struct WorkspaceCompetitor
{
    std::string status; // the row's status text, "" when the result is a time
    std::string registerId = "-1";
    std::string name;
    std::string club;
    std::string card;
    std::vector<CPunchInfo> punches;
};

// One course row with its extras and its competitor rows in grid order.
struct WorkspaceCourse
{
    std::string name;
    std::string length;
    std::string codes;       // "031|032|"
    std::string countedLegs; // "031-032|"
    std::vector<WorkspaceCompetitor> competitors;
};

// Everything the workspace writer reads, copied on the user-interface thread so that a worker
// can write it while the competition goes on changing.
class WorkspaceSnapshot
{
public:
    using PersonLookup = std::function<const CPerson *(const std::string &competitorKey)>;

    // The status texts are those of the current language.
    static WorkspaceSnapshot Take(const CMainGrid &grid, const std::map<int, std::string> &cardStartTimes,
                                  CBPreinputTree &preEnteredPersons, const PersonLookup &findPerson);

    std::map<int, std::string> cardStartTimes;
    std::string preEnteredRecords; // the "E" records, written by the tree
    std::vector<WorkspaceCourse> courses;
};
