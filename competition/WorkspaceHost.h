#pragma once

#include "competition/Person.h"
#include "kit/supergrid/SuperGridCtrl.h"

#include <map>
#include <string>
#include <vector>

class CBPersonTree;
class CBPreinputTree;
class CMainGrid;

// What the workspace, XML and log readers fill and call of the main window: the store, the
// tables beside it, the person resolution of card intake and the reading display.
class CWorkspaceHost
{
public:
    virtual ~CWorkspaceHost() = default;

    virtual CMainGrid &Grid() = 0;
    // Card number → start clock text.
    virtual std::map<int, std::string> &CardStartTimes() = 0;
    virtual CBPreinputTree &PreEnteredPersons() = 0;
    // Competitor key → person.
    virtual CompetitorPersonMap &CompetitorPersons() = 0;
    virtual void MarkCardInUse(const std::string &card) = 0;
    // The person cache tree of the name's initial letter, or null.
    virtual CBPersonTree *PersonCacheTree(const std::string &name) = 0;
    virtual void ResolveCompetitor(const std::string &name, const std::string &club, const std::string &card,
                                   bool loanCard, const std::vector<CPunchInfo> &punches, CPerson &person,
                                   std::vector<CPerson> &persons, CBPersonTree *tree) = 0;
    // Fills the tree with every register person; reports a register that cannot be opened and
    // leaves the tree empty then.
    virtual void LoadRegisterPersons(CBPersonTree &tree) = 0;
    // Fills the tree with the register persons of the names (ignoring case), in one register read;
    // reports a register that cannot be opened and leaves the tree empty then.
    virtual void LoadRegisterPersonsNamed(const std::vector<std::string> &names, CBPersonTree &tree) = 0;
    // Advances the shared progress dialog when one is shown.
    virtual void StepProgress() = 0;
    // The shared progress dialog, when one is shown, runs from 0 to upper.
    virtual void SetProgressRange(int upper) = 0;
    virtual void SetPaneText(int paneId, const std::string &text) = 0;
};
