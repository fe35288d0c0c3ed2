// The statistics register: collecting and saving an event of 1,000 and of 20,000 competitor rows
// into a register of 100,000 persons, and the event reads and the summary and per-person reports of
// a register of 10,000 persons with 50 events and of one of 100,000 persons with 500 events (200
// participations an event), so that the growth between the two sizes shows in one run.

#include "platform/ProgramFolder.h"
#include "platform/ScriptedPrompts.h"
#include "register/DatabaseHandler.h"
#include "register/RegisterSettings.h"
#include "reports/EventParticipants.h"
#include "ui/reports/StatisticsGrid.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

constexpr int LargeRegister = 100000;
constexpr int ClubCount = 700;
// Sets how many events a register gets: 10,000 persons / 200 = 50 events, 100,000 / 200 = 500.
constexpr int PersonsPerEvent = 200;
constexpr int ParticipantsPerEvent = 200;
constexpr int CourseCount = 100;

// A person as queued for insertion, with id "-1" because the register has not numbered it yet.
// Everything else follows from the index: 1401 gives card 1001401, type 1 + 1401 % 4 = 2 and club
// 1 + 1401 % 700 = 2.
CPerson BenchPerson(int index)
{
    return CPerson("-1", "", std::to_string(1000000 + index), "Suunnistaja " + std::to_string(index), "1980",
                   "", std::to_string(1 + index % 4), 0, 0,
                   CClub(std::to_string(1 + index % ClubCount), "", "", "", ""));
}

// The person of BenchPerson as an already stored one, with id index + 1. This fits the register
// only while it numbers persons from 1 in the order FillPersons queues them, so a change to that
// order must be made here too.
CPerson RegisterPerson(int index)
{
    CPerson person = BenchPerson(index);
    return CPerson(std::to_string(index + 1), "", person.GetCardNumber(), person.GetName(), "1980", "",
                   person.GetPersonType(), 0, 0,
                   CClub(std::to_string(1 + index % ClubCount), "", "", "", ""));
}

// A copy of the shipped register with the given persons and one event per 200 of them.
class StatisticsRegister
{
public:
    explicit StatisticsRegister(int persons) : m_persons(persons), m_events(persons / PersonsPerEvent)
    {
        // Works on a copy, so the shipped register stays as it is. copy_file throws if the source
        // is absent, which ends the set-up here.
        std::filesystem::copy_file(ProgramFolder::Path() + "/../program/kelvora.fdb", m_path);
        // The handlers in the two fill methods are built without a path, so the settings have to
        // name this copy first. Persons come before events because participants refer to them by
        // id.
        MakeCurrent();
        FillPersons();
        FillEvents();
    }

    void MakeCurrent() const
    {
        CRegisterSettings settings;
        settings.database = m_path;
        settings.user = "SYSDBA";
        CRegisterSettings::SetCurrent(settings);
    }

    int Events() const { return m_events; }

private:
    void FillPersons() const
    {
        CDatabaseHandler handler;
        // Clubs are queued ahead of the persons, whose club ids 1 to 700 refer to them.
        for (int club = 1; club <= ClubCount; ++club)
            handler.AddPendingClub(
                CClub("-1", "C" + std::to_string(club), "Club " + std::to_string(club), "Suomi", ""));
        for (int index = 0; index < m_persons; ++index)
            handler.AddPendingPerson(BenchPerson(index));
        if (handler.InsertPending() != CDatabaseHandler::RESULT_INSERTED)
            throw std::runtime_error("filling the register failed: " + handler.GetLastError());
    }

    void FillEvents() const
    {
        CDatabaseHandler handler;
        for (int event = 0; event < m_events; ++event) {
            // The months run round within 2024 and are padded to two digits: event 8 gives
            // 20240915, event 9 gives 20241015. All dates thus lie inside the range that the reads
            // and reports below ask for.
            CEvent stored(
                0, "2024" + std::string(event % 12 < 9 ? "0" : "") + std::to_string(1 + event % 12) + "15",
                "Rastit " + std::to_string(event), "");
            // The step 499 shares no factor with 10,000 or 100,000, so the 200 participants of an
            // event are different persons. Event 1, participant 21 gives 37 + 10479 = 10516, which
            // is person 516 in the small register and 10516 in the large one.
            for (int participant = 0; participant < ParticipantsPerEvent; ++participant)
                stored.AddParticipant(RegisterPerson((event * 37 + participant * 499) % m_persons));
            handler.AddPendingEvent(stored);
        }
        if (handler.InsertPending() != CDatabaseHandler::RESULT_INSERTED)
            throw std::runtime_error("storing the events failed: " + handler.GetLastError());
    }

    int m_persons;
    int m_events;
    // Must stay declared before m_path, whose initializer asks it for the file's place. The folder
    // is deleted with this object, and the register copy with it.
    QTemporaryDir m_folder;
    std::string m_path = m_folder.filePath("kelvora.fdb").toStdString();
};

int Size(const benchmark::State &state)
{
    return static_cast<int>(state.range(0));
}

// The register of the given persons, filled once per size and made current.
StatisticsRegister &Register(int persons)
{
    // Constructed before the map and therefore destroyed after it, so it outlives the registers at
    // exit.
    static ScriptedPrompts prompts;
    static std::map<int, std::unique_ptr<StatisticsRegister>> made;
    // A new size gets an empty slot, filled below. If the filling throws, the slot stays empty and
    // the next call tries again.
    std::unique_ptr<StatisticsRegister> &bench = made[persons];
    if (!bench)
        bench = std::make_unique<StatisticsRegister>(persons);
    // Needed for a reused register too, since a benchmark of the other size may have switched the
    // settings in between.
    bench->MakeCurrent();
    return *bench;
}

// The competitor rows in 100 courses, each the register person of its key (persons of the large
// register).
struct Competition
{
    explicit Competition(int rows)
    {
        for (int course = 0; course < CourseCount; ++course) {
            auto courseData = std::make_unique<CItemInfo>();
            courseData->SetItemText("Rata " + std::to_string(course));
            CSuperGridCtrl::CTreeItem *courseRow = grid.InsertRootItem(std::move(courseData));
            // Deals the rows out in turn: course 3 gets rows 3, 103, 203 and so on, which makes 10
            // per course at 1,000 rows and 200 at 20,000.
            for (int row = course; row < rows; row += CourseCount) {
                // Every fifth person is taken, so 20,000 rows reach index 19,999 * 5 = 99,995,
                // still inside the large register, and no person appears twice.
                const CPerson person = RegisterPerson(row * 5);
                const std::string key = "key-" + std::to_string(row);
                auto data = std::make_unique<CItemInfo>();
                // The key is the only link from the row to its person: Collect hands it to the
                // lookup in persons.
                data->SetKey(key);
                data->AddSubItemText(person.GetName());
                data->AddSubItemText("C1");
                grid.InsertItem(courseRow, std::move(data));
                persons[key] = person;
            }
        }
    }

    CEvent Collect() const
    {
        // Dated 2025 on purpose of the reads: events that SaveEventToStatistics adds to the shared
        // large register fall outside the 2024 range used by the queries and reports.
        CEvent event(0, "20251231", "Benchmark", "");
        CollectEventParticipants(
            grid,
            [this](const std::string &key) -> const CPerson * {
                // An unknown key gives null. The pointer refers into the map, so it holds only
                // while persons is unchanged, which is so during a collect.
                const auto found = persons.find(key);
                return found == persons.end() ? nullptr : &found->second;
            },
            cache, event);
        return event;
    }

    CSuperGridCtrl grid;
    std::map<std::string, CPerson> persons;
    PersonCache cache;
};

// The competition of the given rows, made once per size.
Competition &CompetitionOf(int rows)
{
    // Both benchmarks that share a competition only call the const Collect, so each run sees the
    // same rows.
    static std::map<int, std::unique_ptr<Competition>> made;
    std::unique_ptr<Competition> &competition = made[rows];
    if (!competition)
        competition = std::make_unique<Competition>(rows);
    return *competition;
}

void BothCompetitions(benchmark::internal::Benchmark *bench)
{
    bench->ArgName("competitors")->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
}

void BothRegisters(benchmark::internal::Benchmark *bench)
{
    // The larger size is the same one SaveEventToStatistics uses, so that register is filled once
    // and shared.
    bench->ArgName("persons")->Arg(10000)->Arg(LargeRegister)->Unit(benchmark::kMillisecond);
}

void CollectParticipants(benchmark::State &state)
{
    Competition &competition = CompetitionOf(Size(state));
    for (auto _ : state) {
        CEvent event = competition.Collect();
        if (event.GetParticipantCount() != Size(state))
            state.SkipWithError("not every row was collected");
        benchmark::DoNotOptimize(event);
    }
}
BENCHMARK(CollectParticipants)->Apply(BothCompetitions);

void SaveEventToStatistics(benchmark::State &state)
{
    // Called ahead of the loop so that filling the register is not timed.
    Register(LargeRegister);
    Competition &competition = CompetitionOf(Size(state));
    for (auto _ : state) {
        CDatabaseHandler database;
        // Collecting the rows is part of the measured time here, as well as the insert.
        database.AddPendingEvent(competition.Collect());
        if (database.InsertPending() != CDatabaseHandler::RESULT_INSERTED)
            state.SkipWithError("the event was not stored");
    }
}
// The count is fixed because each pass stores an event in a register that later benchmarks reuse;
// a free count would let it grow with the speed of the machine.
BENCHMARK(SaveEventToStatistics)->Apply(BothCompetitions)->Iterations(3);

// A register read of every event: the full rows, or only the counted fields the reports read.
using EventSearch = int (CDatabaseHandler::*)(std::vector<CEvent> &, const std::string &,
                                              const std::string &);
// Both searches have the same signature, so one body times either of them. The vector and the
// handler are new in each pass, so no events carry over from the pass before.
void EventsQuery(benchmark::State &state, EventSearch search)
{
    Register(Size(state));
    for (auto _ : state) {
        std::vector<CEvent> events;
        CDatabaseHandler database;
        if ((database.*search)(events, "2024-01-01", "2024-12-31") != CDatabaseHandler::RESULT_FOUND)
            state.SkipWithError("no events found");
        benchmark::DoNotOptimize(events);
    }
}
BENCHMARK_CAPTURE(EventsQuery, full_rows, &CDatabaseHandler::SearchEvents)
    ->Apply(BothRegisters)
    ->Iterations(5);
BENCHMARK_CAPTURE(EventsQuery, counted_fields, &CDatabaseHandler::SearchEventParticipants)
    ->Apply(BothRegisters)
    ->Iterations(5);

void SummaryReport(benchmark::State &state)
{
    const StatisticsRegister &statistics = Register(Size(state));
    CStatisticsGrid grid;
    grid.SetUp();
    for (auto _ : state) {
        grid.FillSummary("2024-01-01", "2024-12-31");
        // Expects at least two rows more than there are events, so 52 for the 10,000 persons and
        // 502 for the 100,000. The grid is reused between passes and set up only once, outside the
        // timing.
        if (grid.GetRowCount() < statistics.Events() + 2)
            state.SkipWithError("events missing from the summary");
    }
}
BENCHMARK(SummaryReport)->Apply(BothRegisters)->Iterations(5);

void PersonReport(benchmark::State &state)
{
    Register(Size(state));
    CStatisticsGrid grid;
    grid.SetUp();
    for (auto _ : state) {
        grid.FillPersonStatistics("2024-01-01", "2024-12-31", 1);
        // A grid of fewer than two rows counts as empty here.
        if (grid.GetRowCount() < 2)
            state.SkipWithError("nobody in the per-person report");
    }
}
BENCHMARK(PersonReport)->Apply(BothRegisters)->Iterations(5);

} // namespace
