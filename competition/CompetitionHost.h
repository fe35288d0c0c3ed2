#pragma once

#include <string>

class CPerson;

// What the competition store needs of the main window: the competitor persons by row key, the
// competitor count and the toolbar. The main frame registers itself; without one (shutdown, or a
// test that sets none) the store skips these steps.
class CCompetitionHost
{
public:
    virtual ~CCompetitionHost() = default;

    static CCompetitionHost *Get();
    static void Set(CCompetitionHost *host);

    // The person held under the competitor key, or null; changes through it reach the table.
    virtual CPerson *FindCompetitorPerson(const std::string &key) = 0;
    virtual void AddToCompetitorCount(int change) = 0;
    // Shows the competitor count in its status pane.
    virtual void UpdateCompetitorCount() = 0;
    virtual void EnableToolbarButton(int commandId, bool enable) = 0;
};
