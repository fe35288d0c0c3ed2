// The results command, the IOF XML export and the transfer file through the main window on an
// event of 1,000 and of 20,000 competitors in 100 courses of 30 controls with 200 pre-entered
// persons, each with its time per competitor so that the growth between the two sizes shows in one
// run. Goals at 20,000: every chosen list of one results run written in under 2 s (per file type,
// normal and split lists), the IOF XML document built and written atomically in under 1 s, the
// transfer file with every course sorted, the view shown, in under 1 s.

#include "bench/support/StartedFrame.h"
#include "competition/BPreinputTree.h"
#include "competition/MainGrid.h"
#include "register/RegisterSettings.h"
#include "reports/ResultsDlgSettings.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>

namespace {

constexpr int CourseCount = 100;
constexpr int ControlCount = 30;
constexpr int PreEnteredCount = 200;

std::string CourseCodes(int course)
{
    std::string codes;
    for (int control = 0; control < ControlCount; ++control)
        codes += std::to_string(31 + (course + control * 7) % 60) + "|";
    return codes;
}

// The started window with the competition of the given size in its grid.
class BenchFrame : public StartedFrame
{
public:
    explicit BenchFrame(int competitors) { FillCompetition(competitors / CourseCount); }

private:
    void FillCompetition(int competitorsPerCourse)
    {
        std::mt19937 random(11);
        std::uniform_int_distribution<int> legTime(60, 400);
        CMainGrid &grid = *frame.GetMainGrid();
        for (int course = 0; course < CourseCount; ++course) {
            const std::string codes = CourseCodes(course);
            CSuperGridCtrl::CTreeItem *courseRow =
                grid.AddCourse("Rata " + std::to_string(course + 1), codes, "");
            courseRow->SetCourseLength("5.2");
            for (int index = 0; index < competitorsPerCourse; ++index)
                AddCompetitor(grid, courseRow, course * competitorsPerCourse + index, random, legTime);
        }
        for (int card = 0; card < PreEnteredCount; ++card)
            frame.m_preEnteredTree->Insert(new CBEnnakkoonSyotettyjenSolmu(
                std::to_string(900000 + card), "Ennakko " + std::to_string(card), "OK",
                "Rata " + std::to_string(card % CourseCount + 1), "10:00:00", 0, 1, 0,
                "20.12.2026 09:00:00"));
    }

    void AddCompetitor(CMainGrid &grid, CSuperGridCtrl::CTreeItem *courseRow, int number,
                       std::mt19937 &random, std::uniform_int_distribution<int> &legTime)
    {
        const std::string card = std::to_string(10000 + number);
        std::vector<CPunchInfo> punches;
        std::string codes = courseRow->GetCourseCodes();
        int time = 0;
        for (int control = 0; control < ControlCount; ++control) {
            time += legTime(random);
            punches.emplace_back(codes.substr(0, codes.find('|')), time);
            codes.erase(0, codes.find('|') + 1);
        }
        punches.emplace_back("250", time + 30);
        CPerson person("-1", "", card, "Sukunimi" + std::to_string(number) + " Etunimi", "1980", "1", "3", 0,
                       1, CClub("7", "OK", "Orienteering Klubi", "Suomi", "FSO"));
        person.SetPunches(punches);
        const std::string key = "key" + card;
        frame.m_competitorPersons[key] = person;
        CSuperGridCtrl::CTreeItem *row = grid.AddCompetitor(courseRow, card, "", key, {person}, "", "");
        row->SetStartTime("10:30:00");
    }
};

int Competitors(const benchmark::State &state, int argument = 0)
{
    return static_cast<int>(state.range(argument));
}

// The windows made, by size; closed while the application still runs (at exit they would outlive
// it).
std::map<int, std::unique_ptr<BenchFrame>> &Frames()
{
    static std::map<int, std::unique_ptr<BenchFrame>> made;
    return made;
}

// The window of the given size, made once per size; its program folder holds the register settings.
BenchFrame &Bench(int competitors)
{
    if (Frames().empty())
        qAddPostRoutine([] { Frames().clear(); });
    std::unique_ptr<BenchFrame> &bench = Frames()[competitors];
    if (!bench)
        bench = std::make_unique<BenchFrame>(competitors);
    CRegisterSettings::UseProgramFolder(bench->Path());
    return *bench;
}

void ReportPerCompetitor(benchmark::State &state, int competitors)
{
    state.counters["per_competitor"] = benchmark::Counter(
        competitors, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Normal and split lists of one results run in the file type given by the first argument.
void BM_ResultsCommand(benchmark::State &state)
{
    BenchFrame &bench = Bench(Competitors(state, 1));
    CResultsDlgSettings choices;
    choices.LoadOptions(bench.frame.Settings(), bench.Path());
    choices.normalResults = 1;
    choices.splittimeResults = 1;
    choices.fileType = static_cast<int>(state.range(0));
    choices.ProposeForDay(QDate(2026, 12, 20));
    const std::string extension = CResultsDlgSettings::ExtensionOf(choices.fileType);
    choices.resultFile = CResultsDlgSettings::WithExtension(choices.resultFile, extension);
    choices.splittimeFile = CResultsDlgSettings::WithExtension(choices.splittimeFile, extension);
    for (auto _ : state)
        bench.frame.MakeResults(choices, false);
    if (!bench.prompts.Messages().empty())
        throw std::runtime_error("a list was not written");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(choices.resultFile) +
                                                  std::filesystem::file_size(choices.splittimeFile));
    ReportPerCompetitor(state, Competitors(state, 1));
}

// Card, name, club and result of every competitor row in grid order.
std::vector<std::string> CompetitorRows(const CMainGrid &grid)
{
    std::vector<std::string> rows;
    for (int course = 0; course < grid.GetRootCount(); ++course) {
        const CSuperGridCtrl::CTreeItem *courseRow = grid.GetRootItem(course);
        for (int child = 0; child < courseRow->GetChildCount(); ++child) {
            const CItemInfo &data = *courseRow->GetChild(child)->GetData();
            rows.push_back(courseRow->GetData()->GetItemText() + "|" + data.GetItemText() + "|" +
                           data.GetSubItemText(0) + "|" + data.GetSubItemText(1) + "|" +
                           data.GetResultText());
        }
    }
    return rows;
}

// Opens the export as the workspace and checks that every competitor came back as it was.
void CheckExportReadsBack(BenchFrame &bench, const std::string &path)
{
    const std::vector<std::string> written = CompetitorRows(*bench.frame.GetMainGrid());
    bench.frame.MarkWorkspaceSaved();
    bench.frame.OpenFile(path);
    if (CompetitorRows(*bench.frame.GetMainGrid()) != written)
        throw std::runtime_error("the export did not read back as the competition");
}

void BM_ExportIofXml(benchmark::State &state)
{
    BenchFrame &bench = Bench(Competitors(state));
    const std::string path = bench.Path() + "/kisa.xml";
    if (!bench.frame.WriteIofXml(path))
        throw std::runtime_error("the export was not written");
    CheckExportReadsBack(bench, path);
    for (auto _ : state)
        if (!bench.frame.WriteIofXml(path))
            throw std::runtime_error("the export was not written");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    ReportPerCompetitor(state, Competitors(state));
}

void BM_WriteOGraphAppletFile(benchmark::State &state)
{
    BenchFrame &bench = Bench(Competitors(state));
    const std::string path = bench.Path() + "/siirto.txt";
    for (auto _ : state)
        if (!bench.frame.WriteOGraphAppletFile(path))
            throw std::runtime_error("the transfer file was not written");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    ReportPerCompetitor(state, Competitors(state));
}

// Both sizes: 10 and 200 competitors in each course.
void BothSizes(benchmark::internal::Benchmark *bench)
{
    bench->ArgName("competitors")->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
}

// Each file type at both sizes one after the other.
void EachFileTypeAtBothSizes(benchmark::internal::Benchmark *bench)
{
    bench->ArgNames({"file_type", "competitors"})->Unit(benchmark::kMillisecond);
    for (const int fileType : {0, 1, 2})
        bench->Args({fileType, 1000})->Args({fileType, 20000});
}

} // namespace

BENCHMARK(BM_ResultsCommand)->Apply(EachFileTypeAtBothSizes);
BENCHMARK(BM_ExportIofXml)->Apply(BothSizes);
BENCHMARK(BM_WriteOGraphAppletFile)->Apply(BothSizes);
