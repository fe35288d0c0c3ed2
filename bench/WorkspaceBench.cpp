// The workspace of an event through the main window: saving, taking the automatic save's snapshot
// and opening 1,000 and 20,000 competitors in 100 courses, and replaying a reading log of 5,000
// cards that are not pre-entered against a register that owns them.

#include "bench/support/StartedFrame.h"
#include "competition/BPreinputTree.h"
#include "competition/MainGrid.h"
#include "competition/WorkspaceSnapshot.h"
#include "platform/Prompts.h"
#include "register/DatabaseHandler.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

constexpr int CourseCount = 100;
constexpr int PunchesPerCard = 10;
constexpr int LogCards = 5000;
constexpr int LogCourses = 20;
// The log uses cards 100000 to 104999, apart from the competitors' cards (10000 to 29999 at the
// larger size) and the pre-entered ones from 900000.
constexpr int FirstLogCard = 100000;

// Gives ten different codes between 31 and 90, each followed by a comma. For course 58 the first
// is 31 + 58 = 89 and the second 31 + 65 % 60 = 36. The closing code 250 lies outside this range,
// so it never matches a control of the course.
std::string Codes(int course)
{
    std::string codes;
    for (int punch = 0; punch < PunchesPerCard; ++punch)
        codes += std::to_string(31 + (course + punch * 7) % 60) + ",";
    return codes;
}

// The started window with the competition and the register owners of the benchmarks.
class BenchFrame : public StartedFrame
{
public:
    void FillCompetition(int competitors)
    {
        // Whole division, so only multiples of 100 give the requested count: 1,000 makes 10 per
        // course, 20,000 makes 200.
        const int perCourse = competitors / CourseCount;
        CMainGrid &grid = *frame.GetMainGrid();
        for (int course = 0; course < CourseCount; ++course) {
            CSuperGridCtrl::CTreeItem *courseRow =
                grid.AddCourse("Rata " + std::to_string(course + 1), Codes(course), "");
            courseRow->SetCourseLength("5.2");
            // The number runs on across courses, which keeps cards and keys unique: at 200 per
            // course, course 3 and index 5 give number 605 and card 10605.
            for (int index = 0; index < perCourse; ++index)
                AddCompetitor(grid, courseRow, course * perCourse + index);
        }
        for (int card = 0; card < 500; ++card)
            frame.m_preEnteredTree->Insert(new CBEnnakkoonSyotettyjenSolmu(
                std::to_string(900000 + card), "Ennakko " + std::to_string(card), "OK", "Rata 1", "10:00:00",
                0, 1, 0, "20.12.2026 09:00:00"));
    }

    void FillRegisterOwners()
    {
        CDatabaseHandler handler;
        handler.AddPendingClub(CClub("-1", "OK", "Orienteering Klubi", "Suomi", "FSO"));
        // Each log card gets one owner, so the replay can find a person for every line although
        // none of the cards is pre-entered.
        for (int index = 0; index < LogCards; ++index)
            handler.AddPendingPerson(CPerson("-1", "", std::to_string(FirstLogCard + index),
                                             "Omistaja " + std::to_string(index), "1980", "1", "3", 0, 1,
                                             CClub("1", "OK", "", "", "")));
        if (handler.InsertPending() != CDatabaseHandler::RESULT_INSERTED)
            throw std::runtime_error("filling the register failed: " + handler.GetLastError());
    }

    std::string WriteReadingLog() const
    {
        // The logfiles folder must already exist, as the stream does not create it.
        const std::string path = Path() + "/logfiles/T38_bench.log";
        // Binary mode keeps the written line ends exactly as CR LF on every platform.
        std::ofstream log(path, std::ios::binary);
        for (int index = 0; index < LogCards; ++index) {
            const std::string card = std::to_string(FirstLogCard + index);
            std::string line = "\"X\",\"0\",\"0\",\"" + card +
                               "\",\"20.12.2026 11:00:00.000\",\"20.12.2026 11:00:00.000\"," + card +
                               ",0000,0000,000,00000,";
            // The cards go round 20 code lists, so 5,000 cards give 250 for each list.
            std::string codes = Codes(index % LogCourses);
            for (int punch = 0; punch < PunchesPerCard; ++punch) {
                char pair[32];
                // Codes take three digits and times five. Card index 100 has 200 + 100 % 97 = 203
                // as its first time, written 00203. The latest possible time is 2000 + 96 = 2096,
                // below the closing 02500, so times rise along the line.
                std::snprintf(pair, sizeof pair, "%03d,%05d,", std::stoi(codes.substr(0, codes.find(','))),
                              (punch + 1) * 200 + index % 97);
                codes.erase(0, codes.find(',') + 1);
                line += pair;
            }
            line += "250,02500";
            log << line << "\r\n";
        }
        // The stream is closed on leaving the method, so the whole log is on disk before the
        // caller opens it.
        return path;
    }

private:
    void AddCompetitor(CMainGrid &grid, CSuperGridCtrl::CTreeItem *courseRow, int number)
    {
        const std::string card = std::to_string(10000 + number);
        std::vector<CPunchInfo> punches;
        // Codes passes the list with commas, but it is read back from the row split at bars, so
        // this relies on the separator the grid gives. The last code may lack a bar: find then
        // gives npos, substr takes the rest and erase removes nothing.
        std::string codes = courseRow->GetCourseCodes();
        for (int punch = 0; punch < PunchesPerCard; ++punch) {
            // Number 125 starts at 180 + 5 = 185 and adds 180 per control. The last control comes
            // at 1919 at the latest, before the closing punch at 2000.
            punches.emplace_back(codes.substr(0, codes.find('|')), (punch + 1) * 180 + number % 120);
            codes.erase(0, codes.find('|') + 1);
        }
        punches.emplace_back("250", PunchesPerCard * 180 + 200);
        CPerson person(std::to_string(number + 1), "", card, "Kilpailija " + std::to_string(number), "1980",
                       "1", "3", 0, 1, CClub("7", "OK", "Orienteering Klubi", "Suomi", "FSO"));
        person.SetPunches(punches);
        // The same key goes to the person map and to the grid row, which is how
        // FindCompetitorPerson gets from a row to its person. The start time is filed by card
        // number instead.
        const std::string key = "key" + card;
        frame.m_competitorPersons[key] = person;
        frame.m_cardStartTimes[std::stoi(card)] = "10:30:00";
        grid.AddCompetitor(courseRow, card, "", key, {person}, "", "");
    }
};

void BM_SaveWorkspace(benchmark::State &state)
{
    BenchFrame bench;
    bench.FillCompetition(static_cast<int>(state.range(0)));
    // The path is set before the loop because SaveWorkspace takes no target of its own.
    bench.frame.m_workspacePath = bench.Path() + "/kisa.dat";
    for (auto _ : state)
        bench.frame.SaveWorkspace();
    state.counters["competitors"] = static_cast<double>(state.range(0));
    // Read after the last save; file_size throws if no file was written, so a save that left
    // nothing behind does not pass unnoticed.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(bench.frame.m_workspacePath));
}

// What an automatic save costs the user-interface thread before the worker writes.
void BM_WorkspaceSnapshot(benchmark::State &state)
{
    BenchFrame bench;
    bench.FillCompetition(static_cast<int>(state.range(0)));
    // The snapshot is taken from the live grid, start times and pre-entered tree, with persons
    // looked up by key. DoNotOptimize keeps the unused result from being dropped.
    for (auto _ : state)
        benchmark::DoNotOptimize(WorkspaceSnapshot::Take(
            *bench.frame.GetMainGrid(), bench.frame.m_cardStartTimes, *bench.frame.m_preEnteredTree,
            [&bench](const std::string &key) { return bench.frame.FindCompetitorPerson(key); }));
    state.counters["competitors"] = static_cast<double>(state.range(0));
}

void BM_OpenWorkspace(benchmark::State &state)
{
    BenchFrame bench;
    bench.FillCompetition(static_cast<int>(state.range(0)));
    const std::string path = bench.Path() + "/kisa.dat";
    bench.frame.m_workspacePath = path;
    // The frame writes its own input first, outside the timing, so the open reads a file in the
    // current format.
    bench.frame.SaveWorkspace();
    for (auto _ : state) {
        // What the window left pending before belongs to no open; what the open leaves is its own.
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
        bench.frame.OpenFile(path);
        QApplication::processEvents();
    }
    // Reports the window's own count after the last open rather than the argument, so rows lost in
    // reading show in the output.
    state.counters["rows"] = bench.frame.m_competitorCount;
}

void BM_ReplayReadingLog(benchmark::State &state)
{
    BenchFrame bench;
    bench.FillRegisterOwners();
    const std::string log = bench.WriteReadingLog();
    for (auto _ : state) {
        // One answer is queued per open and has to be there before OpenFile asks.
        bench.prompts.QueueAnswer(IDNO);
        bench.frame.OpenFile(log);
    }
    const CMainGrid &grid = *bench.frame.GetMainGrid();
    int registered = 0;
    // Counts, after the last replay, the rows whose person carries a register id, that is, any id
    // but "-1". The comparison adds 1 or 0. Each row's key must lead to a person, since the result
    // is dereferenced.
    for (int course = 0; course < grid.GetRootCount(); ++course)
        for (int row = 0; row < grid.GetRootItem(course)->GetChildCount(); ++row)
            registered += bench.frame.FindCompetitorPerson(grid.GetRootItem(course)->GetChild(row)->GetKey())
                              ->GetId() != "-1";
    state.counters["registered"] = registered;
}

} // namespace

// Argument: competitors.
BENCHMARK(BM_SaveWorkspace)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkspaceSnapshot)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWorkspace)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
// Takes no size argument, as LogCards fixes the length of the log.
BENCHMARK(BM_ReplayReadingLog)->Unit(benchmark::kMillisecond)->Iterations(3);
