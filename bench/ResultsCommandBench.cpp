// The results command, the IOF XML export and the transfer file through the main window on an
// event of 20,000 competitors in 100 courses of 30 controls with 200 pre-entered persons. Goals:
// every chosen list of one results run written in under 2 s (per file type, normal and split
// lists), the IOF XML document built and written atomically in under 1 s, the transfer file with
// every course sorted, the view shown, in under 1 s.

#include "bench/support/StartedFrame.h"
#include "competition/BPreinputTree.h"
#include "competition/MainGrid.h"
#include "reports/ResultsDlgSettings.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>

namespace {

constexpr int CourseCount = 100;
constexpr int CompetitorsPerCourse = 200;
constexpr int ControlCount = 30;
constexpr int PreEnteredCount = 200;

std::string CourseCodes(int course)
{
    std::string codes;
    for (int control = 0; control < ControlCount; ++control)
        codes += std::to_string(31 + (course + control * 7) % 60) + "|";
    return codes;
}

// The started window with the competition in its grid.
class BenchFrame : public StartedFrame
{
public:
    BenchFrame() { FillCompetition(); }

private:
    void FillCompetition()
    {
        std::mt19937 random(11);
        std::uniform_int_distribution<int> legTime(60, 400);
        CMainGrid &grid = *frame.GetMainGrid();
        for (int course = 0; course < CourseCount; ++course) {
            const std::string codes = CourseCodes(course);
            CSuperGridCtrl::CTreeItem *courseRow =
                grid.AddCourse("Rata " + std::to_string(course + 1), codes, "");
            courseRow->SetCourseLength("5.2");
            for (int index = 0; index < CompetitorsPerCourse; ++index)
                AddCompetitor(grid, courseRow, course * CompetitorsPerCourse + index, random, legTime);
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

BenchFrame &Bench()
{
    static BenchFrame bench;
    return bench;
}

// Normal and split lists of one results run in the file type given by the range.
void BM_ResultsCommand(benchmark::State &state)
{
    BenchFrame &bench = Bench();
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
    BenchFrame &bench = Bench();
    const std::string path = bench.Path() + "/kisa.xml";
    if (!bench.frame.WriteIofXml(path))
        throw std::runtime_error("the export was not written");
    CheckExportReadsBack(bench, path);
    for (auto _ : state)
        if (!bench.frame.WriteIofXml(path))
            throw std::runtime_error("the export was not written");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

void BM_WriteOGraphAppletFile(benchmark::State &state)
{
    BenchFrame &bench = Bench();
    const std::string path = bench.Path() + "/siirto.txt";
    for (auto _ : state)
        if (!bench.frame.WriteOGraphAppletFile(path))
            throw std::runtime_error("the transfer file was not written");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

} // namespace

BENCHMARK(BM_ResultsCommand)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportIofXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteOGraphAppletFile)->Unit(benchmark::kMillisecond);
