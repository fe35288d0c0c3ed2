#pragma once

#include "competition/WorkspaceHost.h"

#include <string>
#include <vector>

class CBEnnakkoonSyotettyjenSolmu;

// What the reading-log replay needs of the main window besides the file readers' needs: the
// question, one register query for the cards of the log, the clearing, the filing of a
// pre-entered person's card as card intake does it, and the low-battery warning.
class CLogReplayHost : public CWorkspaceHost
{
public:
    // Question 63467: true for a pre-entry log.
    virtual bool AskPreEntryLog() = 0;
    // The register persons owning these cards, main card users first; the register's result
    // code (5 when it failed, the failure already shown).
    virtual int QueryPersonsByCards(const std::vector<std::string> &cards, std::vector<CPerson> &owners) = 0;
    // Removes the pre-entered persons, the rows, the competitor count and the start times.
    virtual void ClearWorkspace() = 0;
    virtual void AddPreEnteredFinisher(CBEnnakkoonSyotettyjenSolmu &node,
                                       const std::vector<CPunchInfo> &punches, const std::string &line,
                                       const std::string &card, const std::string &courseKey, int readingTime,
                                       int finishTime, const std::string &readingClock,
                                       const std::string &key, const std::vector<CPerson> &persons,
                                       int offset) = 0;
    // Posts WM_LOW_BATTERY_CODES with the codes.
    virtual void PostLowBatteryCodes(const std::string &codes) = 0;
};
