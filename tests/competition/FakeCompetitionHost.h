#pragma once

#include "competition/CompetitionHost.h"
#include "competition/Person.h"

#include <map>
#include <set>
#include <string>

// A main window for store tests: a competitor table, the count and the enabled buttons.
class FakeCompetitionHost : public CCompetitionHost
{
public:
    FakeCompetitionHost() { Set(this); }
    ~FakeCompetitionHost() override { Set(nullptr); }

    CPerson *FindCompetitorPerson(const std::string &key) override
    {
        auto found = persons.find(key);
        return found == persons.end() ? nullptr : &found->second;
    }
    void AddToCompetitorCount(int change) override { competitorCount += change; }
    void UpdateCompetitorCount() override { shownCount = competitorCount; }
    void EnableToolbarButton(int commandId, bool enable) override
    {
        if (enable) {
            enabledButtons.insert(commandId);
        } else {
            enabledButtons.erase(commandId);
        }
    }

    std::map<std::string, CPerson> persons;
    int competitorCount = 0;
    int shownCount = 0;
    std::set<int> enabledButtons;
};
