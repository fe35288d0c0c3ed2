// Every result list of a competition of 1,000 and of 20,000 competitors in 100 courses of 30 controls,
// per file type (goal: under 1 s each at 20,000), each with its time per competitor so that the growth
// between the two sizes shows in one run; and the growth of the split tables with the competitors of a
// course.
#include "competition/Person.h"
#include "kit/supergrid/SuperGridCtrl.h"
#include "reports/MagazineResultsWriter.h"
#include "reports/ResultsCsvWriter.h"
#include "reports/ResultsListWriter.h"
#include "reports/SplitTables.h"
#include "reports/SplitTimesWriter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <utility>

namespace {

constexpr int kCourses = 100;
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

// A competition of the given size in kCourses courses, made once per size.
const CResultsInput &CompetitionOf(int competitors, bool countedLegs = false)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<Competition>> made;
    std::unique_ptr<Competition> &competition = made[{competitors, countedLegs}];
    if (!competition)
        competition = std::make_unique<Competition>(kCourses, competitors / kCourses, countedLegs);
    return competition->input;
}

// One output folder per process, so that runs at the same time never write into one file.
QTemporaryDir &OutputFolder()
{
    static QTemporaryDir folder;
    return folder;
}

std::string BenchFile()
{
    return OutputFolder().filePath("results.out").toStdString();
}

int Competitors(const benchmark::State &state, int argument = 0)
{
    return static_cast<int>(state.range(argument));
}

// Writes the list once per iteration and reports its CPU time per competitor beside the total.
template <typename WriteList> void MeasureList(benchmark::State &state, int competitors, WriteList write)
{
    for (auto _ : state) {
        write(BenchFile());
    }
    std::error_code error;
    if (std::filesystem::file_size(BenchFile(), error) == 0 || error)
        state.SkipWithError("the list was not written");
    state.counters["per_competitor"] = benchmark::Counter(
        competitors, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_NormalListText(benchmark::State &state)
{
    const CResultsInput &input = CompetitionOf(Competitors(state));
    MeasureList(state, Competitors(state), [&input](const std::string &path) {
        CResultsListWriter(input, true).Write(path, "Tulokset", ReportFormat::Text);
    });
}

void BM_NormalListHtml(benchmark::State &state)
{
    const CResultsInput &input = CompetitionOf(Competitors(state));
    MeasureList(state, Competitors(state), [&input](const std::string &path) {
        CResultsListWriter(input, true).Write(path, "Tulokset", ReportFormat::Html);
    });
}

void BM_NormalListCsv(benchmark::State &state)
{
    const CResultsInput &input = CompetitionOf(Competitors(state));
    MeasureList(state, Competitors(state), [&input](const std::string &path) {
        CResultsCsvWriter(input, true).Write(path, "Tulokset", ";");
    });
}

void BM_MagazineList(benchmark::State &state)
{
    const CResultsInput &input = CompetitionOf(Competitors(state));
    MeasureList(state, Competitors(state), [&input](const std::string &path) {
        CMagazineResultsWriter(input, true, true, 0).Write(path, "Tulokset");
    });
}

void BM_SplitTimes(benchmark::State &state)
{
    auto format = static_cast<ReportFormat>(state.range(0));
    const CResultsInput &input = CompetitionOf(Competitors(state, 1));
    MeasureList(state, Competitors(state, 1), [&input, format](const std::string &path) {
        CSplitTimesWriter(input, true).Write(path, "Väliajat", format, ";");
    });
}

void BM_SplitTimesWithCountedLegs(benchmark::State &state)
{
    const CResultsInput &input = CompetitionOf(Competitors(state), true);
    MeasureList(state, Competitors(state), [&input](const std::string &path) {
        CSplitTimesWriter(input, true).Write(path, "Väliajat", ReportFormat::Text, ";");
    });
}

// Reading the competitor rows out of the tree grid.
void BM_ReadGrid(benchmark::State &state)
{
    const CResultsInput &competition = CompetitionOf(Competitors(state));
    CSuperGridCtrl grid;
    for (const CResultsInput::Course &course : competition.courses) {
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
    person.SetPunches(competition.courses[0].rows[0].punches);
    for (auto _ : state) {
        CResultsInput input;
        input.ReadGrid(
            grid, [&person](const std::string &) { return &person; }, nullptr);
        benchmark::DoNotOptimize(input.courses.data());
    }
    state.counters["per_competitor"] = benchmark::Counter(
        Competitors(state), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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

// Both sizes: 10 and 200 competitors in each course.
void BothSizes(benchmark::internal::Benchmark *bench)
{
    bench->ArgName("competitors")->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
}

// Text, HTML and CSV, each at both sizes one after the other.
void EachFormatAtBothSizes(benchmark::internal::Benchmark *bench)
{
    bench->ArgNames({"format", "competitors"})->Unit(benchmark::kMillisecond);
    for (const int format : {0, 1, 2}) {
        bench->Args({format, 1000})->Args({format, 20000});
    }
}

} // namespace

BENCHMARK(BM_NormalListText)->Apply(BothSizes);
BENCHMARK(BM_NormalListHtml)->Apply(BothSizes);
BENCHMARK(BM_NormalListCsv)->Apply(BothSizes);
BENCHMARK(BM_MagazineList)->Apply(BothSizes);
BENCHMARK(BM_SplitTimes)->Apply(EachFormatAtBothSizes);
BENCHMARK(BM_SplitTimesWithCountedLegs)->Apply(BothSizes);
BENCHMARK(BM_ReadGrid)->Apply(BothSizes);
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
    OutputFolder().remove();
    return 0;
}
