// Every result list of a competition of 20,000 competitors in 100 courses of 30 controls, per file
// type (goal: under 1 s each), and the growth of the split tables with the competitors of a course.
#include "competition/Person.h"
#include "kit/supergrid/SuperGridCtrl.h"
#include "reports/MagazineResultsWriter.h"
#include "reports/ResultsCsvWriter.h"
#include "reports/ResultsListWriter.h"
#include "reports/SplitTables.h"
#include "reports/SplitTimesWriter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>

namespace {

constexpr int kCourses = 100;
constexpr int kCompetitorsPerCourse = 200;
constexpr int kControls = 30;

std::string ElapsedText(int seconds)
{
    char text[32];
    if (seconds >= 3600) {
        std::snprintf(text, sizeof text, "%d.%02d.%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    } else {
        std::snprintf(text, sizeof text, "%02d.%02d", seconds / 60, seconds % 60);
    }
    return text;
}

// Competitors with random leg times, sorted by result as the grid holds them; every 20th has a status.
// With counted legs, every other leg of a course counts.
class Competition
{
public:
    Competition(int courses, int competitorsPerCourse, bool countedLegs = false)
    {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> legTime(60, 400);
        for (int course = 0; course < courses; ++course) {
            CResultsInput::Course &entry = input.courses.emplace_back();
            entry.name = "Rata " + std::to_string(course + 1);
            for (int control = 0; control < kControls; ++control) {
                entry.codes += std::to_string(31 + control) + "|";
                if (countedLegs && control % 2 == 1) {
                    entry.countedLegs +=
                        std::to_string(30 + control) + "-" + std::to_string(31 + control) + "|";
                }
            }
            std::multimap<int, CResultsInput::Row> byResult;
            for (int competitor = 0; competitor < competitorsPerCourse; ++competitor) {
                std::vector<CPunchInfo> punches;
                int time = 0;
                for (int control = 0; control < kControls; ++control) {
                    time += legTime(random);
                    punches.emplace_back(std::to_string(31 + control), time);
                }
                bool status = competitor % 20 == 19;
                std::string result = status ? input.texts.disqualified : ElapsedText(time);
                byResult.emplace(status ? 1 << 30 : time,
                                 CResultsInput::Row{"Sukunimi" + std::to_string(competitor) + " Etunimi",
                                                    "OK", result, true, punches});
            }
            for (auto &[key, row] : byResult) {
                entry.rows.push_back(row);
            }
        }
        input.options = {true, true, false};
    }

    CResultsInput input;
};

Competition &FullCompetition()
{
    static Competition competition(kCourses, kCompetitorsPerCourse);
    return competition;
}

std::string BenchFile()
{
    return (std::filesystem::temp_directory_path() / "kelvora_results_bench.out").string();
}

void BM_NormalListText(benchmark::State &state)
{
    for (auto _ : state) {
        CResultsListWriter(FullCompetition().input, true).Write(BenchFile(), "Tulokset", ReportFormat::Text);
    }
}

void BM_NormalListHtml(benchmark::State &state)
{
    for (auto _ : state) {
        CResultsListWriter(FullCompetition().input, true).Write(BenchFile(), "Tulokset", ReportFormat::Html);
    }
}

void BM_NormalListCsv(benchmark::State &state)
{
    for (auto _ : state) {
        CResultsCsvWriter(FullCompetition().input, true).Write(BenchFile(), "Tulokset", ";");
    }
}

void BM_MagazineList(benchmark::State &state)
{
    for (auto _ : state) {
        CMagazineResultsWriter(FullCompetition().input, true, true, 0).Write(BenchFile(), "Tulokset");
    }
}

void BM_SplitTimes(benchmark::State &state)
{
    auto format = static_cast<ReportFormat>(state.range(0));
    for (auto _ : state) {
        CSplitTimesWriter(FullCompetition().input, true).Write(BenchFile(), "Väliajat", format, ";");
    }
}

void BM_SplitTimesWithCountedLegs(benchmark::State &state)
{
    static Competition competition(kCourses, kCompetitorsPerCourse, true);
    for (auto _ : state) {
        CSplitTimesWriter(competition.input, true).Write(BenchFile(), "Väliajat", ReportFormat::Text, ";");
    }
}

// Reading 20,000 competitor rows out of the tree grid.
void BM_ReadGrid(benchmark::State &state)
{
    CSuperGridCtrl grid;
    for (const CResultsInput::Course &course : FullCompetition().input.courses) {
        auto courseData = std::make_unique<CItemInfo>();
        courseData->SetItemText(course.name);
        courseData->SetCourseCodes(course.codes);
        CSuperGridCtrl::CTreeItem *courseRow = grid.InsertRootItem(std::move(courseData));
        for (const CResultsInput::Row &row : course.rows) {
            auto data = std::make_unique<CItemInfo>();
            data->AddSubItemText(row.name);
            data->AddSubItemText(row.club);
            data->AddSubItemText(row.result);
            grid.InsertItem(courseRow, std::move(data));
        }
    }
    CPerson person;
    person.SetPunches(FullCompetition().input.courses[0].rows[0].punches);
    for (auto _ : state) {
        CResultsInput input;
        input.ReadGrid(
            grid, [&person](const std::string &) { return &person; }, nullptr);
        benchmark::DoNotOptimize(input.courses.data());
    }
}

// Building and ranking the split tables of one course of n competitors.
void BM_SplitTablesOfOneCourse(benchmark::State &state)
{
    Competition competition(1, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CSplitTables tables(competition.input);
        tables.RankCourse(0);
        benchmark::DoNotOptimize(tables.GetCourse(0).data());
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_NormalListText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalListHtml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalListCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MagazineList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitTimes)->ArgName("format")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitTimesWithCountedLegs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitTablesOfOneCourse)
    ->RangeMultiplier(4)
    ->Range(256, 65536)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(BenchFile());
    return 0;
}
