/*
 * Lets the competition code run without a window. Constructing an instance registers it as the
 * current host, and stored competitors then live in an ordered map.
 */
#pragma once

#include "competition/CompetitionHost.h"
#include "competition/Person.h"

#include <map>
#include <string>

// The main window's competitor table and count for benchmarks of the competition store.
class BenchCompetitionHost : public CCompetitionHost
{
public:
    BenchCompetitionHost() { Set(this); }
    // Clears the registration whichever host is current, so lifetimes of two instances must not
    // overlap.
    ~BenchCompetitionHost() override { Set(nullptr); }
    CPerson *FindCompetitorPerson(const std::string &key) override
    {
        auto found = persons.find(key);
        // The pointer stays valid while other keys are stored, as map entries do not move.
        return found == persons.end() ? nullptr : &found->second;
    }
    void StoreCompetitorPerson(const std::string &key, const CPerson &person) override
    {
        persons[key] = person;
    }
    void AddToCompetitorCount(int change) override { count += change; }
    void UpdateCompetitorCount() override {}
    void EnableToolbarButton(int, bool) override {}

    std::map<std::string, CPerson> persons;
    int count = 0;
};
