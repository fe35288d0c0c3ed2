/*
 * Extends the competition fake with what file readers and the log replay need: a grid, pre-entered
 * persons, card start times and a small register kept in memory. A test fills registerByCard or
 * calls CachePerson, runs a reader or a replay against the object, and then looks at the grid,
 * persons and the recorded calls. ResolveCompetitor joins these parts, turning a name, club and
 * card into a chosen person and a list of candidates.
 */
#pragma once

#include "competition/BPersonTree.h"
#include "competition/BPreinputTree.h"
#include "competition/LogReplayHost.h"
#include "competition/MainGrid.h"
#include "competition/NameTexts.h"
#include "tests/competition/FakeCompetitionHost.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// A main window for the file readers and the log replay: a real store, a person cache by initial
// letter, a register of persons by card that may fail, the resolution card intake does, and a
// record of the questions, queries, warnings and pre-entered finishers.
class FakeWorkspaceHost : public FakeCompetitionHost, public CLogReplayHost
{
public:
    // Holds the arguments of AddPreEnteredFinisher that tests compare, plus the name of the person
    // stored under its key.
    struct Finisher
    {
        std::string card;
        int offset = 0;
        std::string readingClock;
        std::string personName;
    };

    CMainGrid &Grid() override { return grid; }
    std::map<int, std::string> &CardStartTimes() override { return cardStartTimes; }
    CBPreinputTree &PreEnteredPersons() override { return preEntered; }
    CompetitorPersonMap &CompetitorPersons() override { return persons; }
    void MarkCardInUse(const std::string &card) override { cardsInUse.push_back(card); }
    CBPersonTree *PersonCacheTree(const std::string &name) override
    {
        // An empty name has no first letter to look up. Null also comes back for a letter under
        // which nobody was cached, and callers then have no tree to search.
        if (name.empty())
            return nullptr;
        const auto found = personCache.find(ToLowerNordic(name[0]));
        return found == personCache.end() ? nullptr : found->second.get();
    }
    using FakeCompetitionHost::ResolveCompetitor;
    // This overload would hide the inherited one with four parameters, so the using declaration
    // above brings that back.
    void ResolveCompetitor(const std::string &name, const std::string &club, const std::string &card,
                           bool loanCard, const std::vector<CPunchInfo> &punches, CPerson &person,
                           std::vector<CPerson> &candidates, CBPersonTree *tree) override
    {
        ++resolutions;
        // A given tree rules out the register: if the tree has no match, the search goes straight
        // to a new person. Cards are looked up only without a tree and only when the card is no
        // loan card.
        if (tree != nullptr) {
            // The key is the name and club joined by a comma without a space, as in "Aho
            // Anna,AOK". The copy then takes the name as it was given.
            if (CBPersonNode *node = tree->FindByKey(name + "," + club)) {
                person = node->GetPersonCopy();
                person.SetPunches(punches);
                person.SetName(name);
                candidates.push_back(person);
                return;
            }
        } else if (const auto owners = registerByCard.find(card);
                   owners != registerByCard.end() && !loanCard) {
            // Each owner is taken by value, so the punches go to the copy and registerByCard stays
            // as the test set it.
            for (CPerson owner : owners->second) {
                owner.SetPunches(punches);
                candidates.push_back(owner);
            }
            // The first owner listed for the card becomes the choice. This relies on candidates
            // arriving empty and on the card having at least one owner.
            person = candidates.front();
            return;
        }
        // The new person has id "-1" and, with a loan card, "-1" as card number too, so the loan
        // card is not tied to that person.
        person =
            CPerson("-1", "", loanCard ? "-1" : card, name, "", "", "", 0, 0, CClub("-1", club, "", "", ""));
        person.SetPunches(punches);
        candidates.push_back(person);
    }
    void LoadRegisterPersons(CBPersonTree &tree) override
    {
        for (const auto &[card, owners] : registerByCard)
            for (const CPerson &owner : owners)
                tree.Insert(new CBPersonNode(owner));
    }
    void LoadRegisterPersonsNamed(const std::vector<std::string> &names, CBPersonTree &tree) override
    {
        // Counts calls, not persons, so a load that matches nobody still adds one. Names are
        // compared without regard to case.
        ++registerLoads;
        for (const auto &[card, owners] : registerByCard)
            for (const CPerson &owner : owners)
                for (const std::string &name : names)
                    if (ToLowerNordicText(name) == ToLowerNordicText(owner.GetName()))
                        tree.Insert(new CBPersonNode(owner));
    }
    void StepProgress() override { ++progressSteps; }
    void SetProgressRange(int upper) override { progressRange = upper; }
    void SetPaneText(int paneId, const std::string &text) override { panes[paneId] = text; }

    bool AskPreEntryLog() override { return preEntryAnswer; }
    int QueryPersonsByCards(const std::vector<std::string> &cards, std::vector<CPerson> &owners) override
    {
        // Recorded before the failure check, so a test sees failed queries as well. The result is
        // 5 for a failure, 0 when owners is empty and 1 otherwise.
        queriedCards.push_back(cards);
        if (registerFails)
            return 5;
        // Owners are appended in the order of the cards asked for, and a card without an owner is
        // skipped.
        for (const std::string &card : cards)
            if (const auto found = registerByCard.find(card); found != registerByCard.end())
                owners.insert(owners.end(), found->second.begin(), found->second.end());
        return owners.empty() ? 0 : 1;
    }
    // Leaves records such as finishers and cardsInUse alone, so they can still be read after a
    // clearing.
    void ClearWorkspace() override
    {
        preEntered.DeleteAll();
        grid.DeleteAllRows();
        cardStartTimes.clear();
        ++clearings;
    }
    void AddPreEnteredFinisher(CBEnnakkoonSyotettyjenSolmu &node, const std::vector<CPunchInfo> &,
                               const std::string &, const std::string &card, const std::string &, int, int,
                               const std::string &readingClock, const std::string &key,
                               const std::vector<CPerson> &, int offset) override
    {
        // The person must already be stored under key. The record is made before the node is
        // removed, so nothing is read from the call once the node is gone.
        finishers.push_back({card, offset, readingClock, persons.at(key).GetName()});
        preEntered.Remove(node);
    }
    void PostLowBatteryCodes(const std::string &codes) override { lowBatteryCodes.push_back(codes); }

    // Puts a register person into the person cache.
    void CachePerson(const CPerson &person)
    {
        // The first person for a letter creates the slot, and the tree is made right after. A
        // person with an empty name could not be fetched again, as PersonCacheTree answers null
        // for one.
        auto &tree = personCache[ToLowerNordic(person.GetName()[0])];
        if (!tree)
            tree = std::make_unique<CBPersonTree>();
        tree->Insert(new CBPersonNode(person));
    }

    CMainGrid grid;
    std::map<int, std::string> cardStartTimes;
    CBPreinputTree preEntered;
    std::vector<std::string> cardsInUse;
    std::map<char, std::unique_ptr<CBPersonTree>> personCache;
    // A card may have several owners, and their order matters because ResolveCompetitor chooses
    // the first.
    std::map<std::string, std::vector<CPerson>> registerByCard;
    // Filled by SetPaneText. ShowPaneText writes to the separate map of the base class.
    std::map<int, std::string> panes;
    int progressSteps = 0;
    int progressRange = 0;
    int resolutions = 0;
    int registerLoads = 0;
    bool preEntryAnswer = false;
    // Affects only QueryPersonsByCards. Resolving and loading persons still work while it is set.
    bool registerFails = false;
    std::vector<std::vector<std::string>> queriedCards;
    std::vector<Finisher> finishers;
    std::vector<std::string> lowBatteryCodes;
    int clearings = 0;
};
