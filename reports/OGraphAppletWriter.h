#pragma once

#include "kit/supergrid/SuperGridCtrl.h"

#include <functional>
#include <string>

class CPerson;

// The transfer file of the split-graph viewer: for every course that has competitors a header line
// and one line per competitor in grid order with the number within the course, the name and the
// packed times of the punches that follow the course's legs from the start.
class COGraphAppletWriter
{
public:
    using PersonLookup = std::function<const CPerson *(const std::string &competitorKey)>;

    // The whole file, each line ending in CR LF.
    static std::string Format(const CSuperGridCtrl &grid, const PersonLookup &findPerson);

    // "hmmss" from an hour on, else "mmss": 3725 s is 10205, 252 s is 0412.
    static std::string PackedTime(int seconds);
    // The counted legs, or without them the chain of the course's own legs: "0-31|31-32|".
    static std::string SelectedLegs(const CSuperGridCtrl::CTreeItem &courseRow);

private:
    static void AppendCompetitorLine(std::string &file, int number, const CSuperGridCtrl::CTreeItem &row,
                                     const std::string &legs, const PersonLookup &findPerson);
};
