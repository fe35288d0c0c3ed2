/*
 * Stands in for the main window by registering itself with Set while it lives. Persons, counts,
 * panes and buttons that the tested code changes land in public members, where a test can read or
 * preset them. Dialogs take their answers from queues, one per question and in order, and requests
 * such as split reports or candidate lists are recorded instead of shown.
 */
#pragma once

#include "competition/CompetitionHost.h"
#include "competition/Person.h"

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// A main window for store tests: a competitor table, the count, the enabled buttons, the panes,
// and scripted answers of the grid's dialogs (an unscripted dialog is cancelled).
class FakeCompetitionHost : public CCompetitionHost
{
public:
    // One fake should live at a time: the destructor sets the host to null whichever object was
    // registered last.
    FakeCompetitionHost() { Set(this); }
    ~FakeCompetitionHost() override { Set(nullptr); }

    // One recorded call of ShowCandidateList. The -1 defaults tell an unset row or column from the
    // valid index 0.
    struct CandidateList
    {
        int listRow = -1;
        int column = -1;
        std::vector<std::string> names;
        GridRect rect;
        int extent = 0;
        std::string currentText;
    };

    // The pointer leads into persons, so a change made through it changes the stored person. An
    // unknown key gives null.
    CPerson *FindCompetitorPerson(const std::string &key) override
    {
        auto found = persons.find(key);
        return found == persons.end() ? nullptr : &found->second;
    }
    void StoreCompetitorPerson(const std::string &key, const CPerson &person) override
    {
        persons[key] = person;
    }
    // Counting takes two steps: the change gathers in competitorCount and reaches shownCount only
    // through UpdateCompetitorCount. A test can thus tell a count that was changed from one that
    // was also shown.
    void AddToCompetitorCount(int change) override { competitorCount += change; }
    void UpdateCompetitorCount() override { shownCount = competitorCount; }
    void EnableToolbarButton(int commandId, bool enable) override
    {
        // Only enabled buttons are held, so one that was never mentioned reads as disabled.
        if (enable) {
            enabledButtons.insert(commandId);
        } else {
            enabledButtons.erase(commandId);
        }
    }
    void ShowPaneText(int paneId, const std::string &text) override { panes[paneId] = text; }
    std::string TakeFreeNumber() override
    {
        // insert reports false for a number already taken, so the loop ends at the lowest free one
        // and reserves it in the same step. With 0, 1 and 3 used it returns "2", and the next call
        // returns "4".
        for (int number = 0;; ++number) {
            if (usedNumbers.insert(number).second) {
                return std::to_string(number);
            }
        }
    }
    CPerson ResolveCompetitor(const std::string &name, const std::string &club, const std::string &card,
                              const std::vector<CPunchInfo> &punches) override
    {
        // Searches nothing: the person is built from the arguments, and registerIdOfResolved
        // becomes the id of both person and club. Its default "-1" gives an unregistered person,
        // and a test sets another value to play a register match.
        CPerson person;
        person.SetName(name);
        person.SetClub(CClub(registerIdOfResolved, club, "", "", ""));
        person.SetId(registerIdOfResolved);
        person.SetCardNumber(card);
        person.SetPunches(punches);
        return person;
    }
    PunchesAnswer EditPunches(CTreeItem *course, const std::string &result, CPerson *person) override
    {
        // Course and person are kept as pointers, so a test must read them while the row and the
        // person still exist.
        punchesAsked.push_back({course, result, person});
        return punchMarks;
    }
    bool PrintSplitReport(CTreeItem *row) override
    {
        splitReports.push_back(row);
        return true;
    }
    bool SortAfterEachCard() override { return sortAfterEachCard; }
    bool AskCourse(CourseDetails &details) override { return Answer(courseAnswers, details); }
    bool AskNewCompetitor(NewCompetitorDetails &details) override
    {
        return Answer(competitorAnswers, details);
    }
    bool AskCompetitorPerson(CompetitorPersonDetails &details) override
    {
        return Answer(personAnswers, details);
    }
    std::optional<int> AskSortMode() override
    {
        // An empty queue and a queued nullopt both mean a cancelled dialog, but only the latter
        // uses up an answer.
        if (sortAnswers.empty()) {
            return std::nullopt;
        }
        const std::optional<int> answer = sortAnswers.front();
        sortAnswers.pop_front();
        return answer;
    }
    void ShowCandidateList(CMainGrid &, int listRow, int column, const std::vector<std::string> &names,
                           const GridRect &rect, int extent, const std::string &currentText) override
    {
        candidateLists.push_back({listRow, column, names, rect, extent, currentText});
    }

    struct PunchesRequest
    {
        CTreeItem *course;
        std::string result;
        CPerson *person;
    };

    CompetitorPersonMap persons;
    int competitorCount = 0;
    int shownCount = 0;
    std::set<int> enabledButtons;
    std::map<int, std::string> panes;
    std::set<int> usedNumbers;
    std::string registerIdOfResolved = "-1";
    PunchesAnswer punchMarks;
    std::vector<PunchesRequest> punchesAsked;
    std::vector<CTreeItem *> splitReports;
    bool sortAfterEachCard = false;
    // Each answer sees what the command preset and fills the dialog; false cancels.
    std::deque<std::function<bool(CourseDetails &)>> courseAnswers;
    std::deque<std::function<bool(NewCompetitorDetails &)>> competitorAnswers;
    std::deque<std::function<bool(CompetitorPersonDetails &)>> personAnswers;
    std::deque<std::optional<int>> sortAnswers;
    std::vector<CandidateList> candidateLists;

private:
    // Shared by the three dialogs that fill a details struct, whose type is deduced from the
    // queue. Whatever an answer writes stays in details even if it then returns false.
    template <class Details>
    static bool Answer(std::deque<std::function<bool(Details &)>> &answers, Details &details)
    {
        if (answers.empty()) {
            return false;
        }
        // The function is copied and taken off the queue before it runs, so it may itself queue
        // further answers.
        auto answer = answers.front();
        answers.pop_front();
        return answer(details);
    }
};
