/*
 * Times filing cards into a grid that already holds many rows, sorting one course of 5,000 rows,
 * and loading 100,000 persons into a tree. The data comes from counters and a fixed random seed,
 * so runs can be compared. AddCard ties the helpers together: it stores a person in the host under
 * a key and gives the grid the same key. Clean-up and resetting happen while the timer is paused.
 */
#include "bench/support/BenchCompetitionHost.h"
#include "competition/BPersonTree.h"
#include "competition/CompetitionHost.h"
#include "competition/MainGrid.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>

namespace {

using CTreeItem = CSuperGridCtrl::CTreeItem;

constexpr int CourseCount = 100;

using BenchHost = BenchCompetitionHost;

// Course 0 gives 031|060|040|100| and course 99 gives 080|159|041|100|. The second code differs
// for each course, so no two courses share a code list. PunchesFor needs the closing bar to see
// the last code.
std::string CourseCodes(int course)
{
    char codes[64];
    std::snprintf(codes, sizeof codes, "%03d|%03d|%03d|%03d|", 31 + course % 50, 60 + course, 40 + course % 7,
                  100);
    return codes;
}

// The punches are one equal step apart: seed 1 gives a step of 157, so four codes are punched at
// 157, 314, 471 and 628, and 250 follows at 658. Text after the last bar would be dropped.
std::vector<CPunchInfo> PunchesFor(const std::string &codes, int seed)
{
    std::vector<CPunchInfo> punches;
    int time = 0;
    std::string rest = codes;
    for (size_t bar; (bar = rest.find('|')) != std::string::npos; rest.erase(0, bar + 1)) {
        time += 120 + (seed * 37) % 400;
        punches.emplace_back(rest.substr(0, bar), time);
    }
    punches.emplace_back("250", time + 30);
    return punches;
}

// One card as card intake files it: the person goes to the table, then the row to the grid.
CTreeItem *AddCard(CMainGrid &grid, BenchHost &host, int card)
{
    const std::string codes = CourseCodes(card % CourseCount);
    const std::string key = "key-" + std::to_string(card);
    CPerson person("-1", "", std::to_string(card), "Competitor " + std::to_string(card), "", "", "", 0, 0,
                   CClub("", "OK", "", "", ""));
    person.SetPunches(PunchesFor(codes, card));
    host.persons[key] = person;
    return grid.AddCompetitorByCodes(std::to_string(card), codes, key, {person}, "Aika: 10.00", "");
}

void AddCompetitorToCompetition(benchmark::State &state)
{
    BenchHost host;
    CMainGrid grid;
    for (int course = 0; course < CourseCount; ++course) {
        grid.AddCourse("Course " + std::to_string(course), CourseCodes(course), "");
    }
    const int rows = static_cast<int>(state.range(0));
    for (int card = 1; card <= rows; ++card) {
        AddCard(grid, host, card);
    }
    // One competitor per course each round, removed again untimed so that the size stays.
    std::vector<CTreeItem *> added(CourseCount);
    for (auto _ : state) {
        // The row count is a multiple of 100, so these 100 consecutive cards reach each course
        // once: with 1,000 rows, card 1001 goes to course 1 and card 1100 to course 0.
        for (int course = 0; course < CourseCount; ++course) {
            added[static_cast<size_t>(course)] = AddCard(grid, host, rows + 1 + course);
        }
        state.PauseTiming();
        for (int course = 0; course < CourseCount; ++course) {
            grid.DeleteItem(added[static_cast<size_t>(course)]);
            host.persons.erase("key-" + std::to_string(rows + 1 + course));
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * CourseCount);
    state.counters["rows"] = rows;
}
BENCHMARK(AddCompetitorToCompetition)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void SortCourseByResult(benchmark::State &state)
{
    BenchHost host;
    CMainGrid grid;
    CTreeItem *course = grid.AddCourse("Course", "31|", "");
    std::mt19937 random(5);
    for (int card = 1; card <= 5000; ++card) {
        CTreeItem *row = grid.AddCompetitor(course, std::to_string(random() % 900000), "31|",
                                            "key-" + std::to_string(card), {}, "", "");
        const int seconds = static_cast<int>(random() % 9000);
        char result[32];
        // 3,725 seconds become 1.02.05 and 725 seconds become 12.05.
        if (seconds >= 3600) {
            std::snprintf(result, sizeof result, "%d.%02d.%02d", seconds / 3600, seconds / 60 % 60,
                          seconds % 60);
        } else {
            std::snprintf(result, sizeof result, "%02d.%02d", seconds / 60, seconds % 60);
        }
        row->GetData()->SetSubItemText(2, card % 50 == 0 ? "Hyl\xE4tty" : result);
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Reordering the rows untimed keeps the timed sort from starting on its own earlier
        // result.
        grid.SortChildren(course, 0);
        state.ResumeTiming();
        grid.SortChildren(course, 3);
    }
}
BENCHMARK(SortCourseByResult)->Unit(benchmark::kMillisecond);

void LoadPersonsInNameOrder(benchmark::State &state)
{
    std::vector<CPerson> persons;
    for (int i = 0; i < 100000; ++i) {
        char name[48];
        // Zero padding makes text order equal number order (000009 before 000010), so the names
        // reach the tree in ascending order.
        std::snprintf(name, sizeof name, "Sukunimi%06d Etunimi", i);
        persons.emplace_back(std::to_string(i), "", std::to_string(i), name, "", "", "", 0, 1,
                             CClub("", "OK", "", "", ""));
    }
    for (auto _ : state) {
        CBPersonTree tree;
        for (const CPerson &person : persons) {
            tree.Insert(new CBPersonNode(person));
        }
        tree.Rebalance();
        benchmark::DoNotOptimize(tree.GetHeight());
        state.PauseTiming();
        // The nodes are freed untimed; the tree's destructor runs after timing resumes and then
        // finds it emptied.
        tree.DeleteAll();
        state.ResumeTiming();
    }
}
BENCHMARK(LoadPersonsInNameOrder)->Unit(benchmark::kMillisecond);

} // namespace
