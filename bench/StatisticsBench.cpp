// The statistics register: saving an event of 20,000 competitor rows into a register of 100,000
// persons, and the summary and per-person reports over 500 events with 100,000 participations.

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
#include <stdexcept>

namespace {

constexpr int PersonCount = 100000;
constexpr int ClubCount = 700;
constexpr int EventCount = 500;
constexpr int ParticipantsPerEvent = 200;
constexpr int CompetitorRows = 20000;
constexpr int CourseCount = 100;

CPerson BenchPerson(int index)
{
    return CPerson("-1", "", std::to_string(1000000 + index), "Suunnistaja " + std::to_string(index), "1980",
                   "", std::to_string(1 + index % 4), 0, 0,
                   CClub(std::to_string(1 + index % ClubCount), "", "", "", ""));
}

CPerson RegisterPerson(int index)
{
    CPerson person = BenchPerson(index);
    return CPerson(std::to_string(index + 1), "", person.GetCardNumber(), person.GetName(), "1980", "",
                   person.GetPersonType(), 0, 0,
                   CClub(std::to_string(1 + index % ClubCount), "", "", "", ""));
}

// A copy of the shipped register with 100,000 persons and the 500 events, made current.
class StatisticsRegister
{
public:
    StatisticsRegister()
    {
        std::filesystem::copy_file(ProgramFolder::Path() + "/../program/kelvora.fdb", m_path);
        CRegisterSettings settings;
        settings.database = m_path;
        settings.user = "SYSDBA";
        CRegisterSettings::SetCurrent(settings);
        FillPersons();
        FillEvents();
    }

private:
    void FillPersons() const
    {
        CDatabaseHandler handler;
        for (int club = 1; club <= ClubCount; ++club)
            handler.AddPendingClub(
                CClub("-1", "C" + std::to_string(club), "Club " + std::to_string(club), "Suomi", ""));
        for (int index = 0; index < PersonCount; ++index)
            handler.AddPendingPerson(BenchPerson(index));
        if (handler.InsertPending() != CDatabaseHandler::RESULT_INSERTED)
            throw std::runtime_error("filling the register failed: " + handler.GetLastError());
    }

    void FillEvents() const
    {
        CDatabaseHandler handler;
        for (int event = 0; event < EventCount; ++event) {
            CEvent stored(
                0, "2024" + std::string(event % 12 < 9 ? "0" : "") + std::to_string(1 + event % 12) + "15",
                "Rastit " + std::to_string(event), "");
            for (int participant = 0; participant < ParticipantsPerEvent; ++participant)
                stored.AddParticipant(RegisterPerson((event * 37 + participant * 499) % PersonCount));
            handler.AddPendingEvent(stored);
        }
        if (handler.InsertPending() != CDatabaseHandler::RESULT_INSERTED)
            throw std::runtime_error("storing the events failed: " + handler.GetLastError());
    }

    QTemporaryDir m_folder;
    std::string m_path = m_folder.filePath("kelvora.fdb").toStdString();
};

StatisticsRegister &Register()
{
    static ScriptedPrompts prompts;
    static StatisticsRegister bench;
    return bench;
}

// 20,000 competitor rows in 100 courses, each the register person of its key.
struct Competition
{
    Competition()
    {
        for (int course = 0; course < CourseCount; ++course) {
            auto courseData = std::make_unique<CItemInfo>();
            courseData->SetItemText("Rata " + std::to_string(course));
            CSuperGridCtrl::CTreeItem *courseRow = grid.InsertRootItem(std::move(courseData));
            for (int row = course; row < CompetitorRows; row += CourseCount) {
                const CPerson person = RegisterPerson(row * 5);
                const std::string key = "key-" + std::to_string(row);
                auto data = std::make_unique<CItemInfo>();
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
        CEvent event(0, "20251231", "Benchmark", "");
        CollectEventParticipants(
            grid,
            [this](const std::string &key) -> const CPerson * {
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

Competition &TheCompetition()
{
    static Competition competition;
    return competition;
}

void CollectParticipants(benchmark::State &state)
{
    Competition &competition = TheCompetition();
    for (auto _ : state) {
        CEvent event = competition.Collect();
        if (event.GetParticipantCount() != CompetitorRows)
            state.SkipWithError("not every row was collected");
        benchmark::DoNotOptimize(event);
    }
}
BENCHMARK(CollectParticipants)->Unit(benchmark::kMillisecond);

void SaveEventToStatistics(benchmark::State &state)
{
    Register();
    Competition &competition = TheCompetition();
    for (auto _ : state) {
        CDatabaseHandler database;
        database.AddPendingEvent(competition.Collect());
        if (database.InsertPending() != CDatabaseHandler::RESULT_INSERTED)
            state.SkipWithError("the event was not stored");
    }
}
BENCHMARK(SaveEventToStatistics)->Unit(benchmark::kMillisecond)->Iterations(3);

// A register read of the 500 events: the full rows, or only the counted fields the reports read.
using EventSearch = int (CDatabaseHandler::*)(std::vector<CEvent> &, const std::string &, const std::string &);
void EventsQuery(benchmark::State &state, EventSearch search)
{
    Register();
    for (auto _ : state) {
        std::vector<CEvent> events;
        CDatabaseHandler database;
        if ((database.*search)(events, "2024-01-01", "2024-12-31") != CDatabaseHandler::RESULT_FOUND)
            state.SkipWithError("no events found");
        benchmark::DoNotOptimize(events);
    }
}
BENCHMARK_CAPTURE(EventsQuery, full_rows, &CDatabaseHandler::SearchEvents)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(EventsQuery, counted_fields, &CDatabaseHandler::SearchEventParticipants)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void SummaryReport(benchmark::State &state)
{
    Register();
    CStatisticsGrid grid;
    grid.SetUp();
    for (auto _ : state) {
        grid.FillSummary("2024-01-01", "2024-12-31");
        if (grid.GetRowCount() < EventCount + 2)
            state.SkipWithError("events missing from the summary");
    }
}
BENCHMARK(SummaryReport)->Unit(benchmark::kMillisecond)->Iterations(5);

void PersonReport(benchmark::State &state)
{
    Register();
    CStatisticsGrid grid;
    grid.SetUp();
    for (auto _ : state) {
        grid.FillPersonStatistics("2024-01-01", "2024-12-31", 1);
        if (grid.GetRowCount() < 2)
            state.SkipWithError("nobody in the per-person report");
    }
}
BENCHMARK(PersonReport)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
