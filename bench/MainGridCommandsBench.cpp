#include "bench/support/BenchCompetitionHost.h"
#include "competition/MainGrid.h"
#include "competition/MainGridMenuIds.h"
#include "kit/gridctrl/GridCellCombo.h"
#include "kit/gridctrl/GridCtrl.h"
#include "kit/gridctrl/InPlaceList.h"
#include "kit/supergrid/SuperGridView.h"
#include "platform/Prompts.h"
#include "platform/ScriptedPrompts.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <numeric>

namespace {

using CTreeItem = CSuperGridCtrl::CTreeItem;
namespace cmd = GridMenuCommand;

constexpr int kCourses = 100;
constexpr int kBigCourse = 0;
constexpr int kBigCourseRows = 5000;

// A main window whose dialogs answer at once.
class BenchHost : public BenchCompetitionHost
{
public:
    std::string TakeFreeNumber() override { return std::to_string(++lastNumber); }
    bool AskCourse(CourseDetails &details) override
    {
        details.codes = courseCodes;
        details.name = "Course";
        return true;
    }
    bool AskNewCompetitor(NewCompetitorDetails &details) override
    {
        details.name = "Hand Typed";
        details.result = "1.02.03";
        return true;
    }
    bool AskCompetitorPerson(CompetitorPersonDetails &details) override
    {
        details.name = "Edited";
        details.person.SetName("Edited");
        return true;
    }
    std::optional<int> AskSortMode() override { return 3; }
    PunchesAnswer EditPunches(CTreeItem *, const std::string &, CPerson *) override
    {
        return {true, true, false, false};
    }

    std::string courseCodes = "31,32,33";
    int lastNumber = 1000000;
};

std::string Codes(int course)
{
    return std::to_string(31 + course % 40) + "|" + std::to_string(100 + course) + "|";
}

// The competition of the speed goals, shown in a window: the rows in 100 courses, one course
// holding 5,000 when there are enough.
struct Competition
{
    explicit Competition(int rows)
    {
        grid.InitializeGrid();
        for (int course = 0; course < kCourses; ++course)
            grid.AddCourse("Course " + std::to_string(course), Codes(course), "");
        const int bigRows = rows >= 10000 ? kBigCourseRows : rows / kCourses;
        for (int row = 0; row < rows; ++row) {
            const int course = row < bigRows ? kBigCourse : 1 + row % (kCourses - 1);
            AddRow(grid.GetRootItem(course), row);
        }
        grid.SetRedraw(false);
        for (int course = 0; course < kCourses; ++course)
            grid.Expand(grid.GetRootItem(course));
        grid.SetRedraw(true);
        view.resize(900, 700);
        view.show();
        QApplication::processEvents();
    }

    CTreeItem *AddRow(CTreeItem *course, int number)
    {
        const std::string key = "key" + std::to_string(number) + "-" + std::to_string(++added);
        CPerson person;
        person.SetName("Competitor " + std::to_string(number));
        const std::string codes = course->GetCourseCodes();
        person.SetPunches({CPunchInfo(codes.substr(0, codes.find('|')), 100 + number % 500),
                           CPunchInfo("250", 700 + number % 500)});
        host.persons[key] = person;
        return grid.AddCompetitor(course, std::to_string(number), codes, key, {person}, "", "");
    }

    CTreeItem *Course(int index) const { return grid.GetRootItem(index); }

    void Settle() { QApplication::processEvents(); }

    BenchHost host;
    ScriptedPrompts prompts;
    CMainGrid grid;
    CSuperGridView view{grid};
    int added = 0;
};

Competition &Shared()
{
    static auto *competition = new Competition(20000);
    return *competition;
}

void RunCommandOnRow(benchmark::State &state, int command, int course, bool courseRow)
{
    Competition &competition = Shared();
    for (auto _ : state) {
        CTreeItem *courseItem = competition.Course(course);
        competition.grid.SelectNode(courseRow ? courseItem
                                              : courseItem->GetChild(courseItem->GetChildCount() / 2));
        competition.grid.OnCommand(command);
        competition.Settle();
    }
}

void MarkDisqualifiedInBigCourse(benchmark::State &state)
{
    RunCommandOnRow(state, cmd::MarkDisqualified, kBigCourse, false);
}
BENCHMARK(MarkDisqualifiedInBigCourse)->Unit(benchmark::kMillisecond);

void RecomputeResultInBigCourse(benchmark::State &state)
{
    RunCommandOnRow(state, cmd::RecomputeResult, kBigCourse, false);
}
BENCHMARK(RecomputeResultInBigCourse)->Unit(benchmark::kMillisecond);

void ShowPunchesInBigCourse(benchmark::State &state)
{
    RunCommandOnRow(state, cmd::ShowPunches, kBigCourse, false);
}
BENCHMARK(ShowPunchesInBigCourse)->Unit(benchmark::kMillisecond);

void EditCompetitorInBigCourse(benchmark::State &state)
{
    RunCommandOnRow(state, cmd::EditCompetitor, kBigCourse, false);
}
BENCHMARK(EditCompetitorInBigCourse)->Unit(benchmark::kMillisecond);

void SortBigCourse(benchmark::State &state)
{
    RunCommandOnRow(state, cmd::SortCourse, kBigCourse, true);
}
BENCHMARK(SortBigCourse)->Unit(benchmark::kMillisecond);

void BuildCompetitorMenu(benchmark::State &state)
{
    Competition &competition = Shared();
    CTreeItem *course = competition.Course(kBigCourse);
    competition.grid.SelectNode(course->GetChild(10));
    for (auto _ : state)
        benchmark::DoNotOptimize(competition.grid.BuildContextMenu());
}
BENCHMARK(BuildCompetitorMenu)->Unit(benchmark::kMillisecond);

void NewCompetitorInBigCourse(benchmark::State &state)
{
    Competition &competition = Shared();
    for (auto _ : state) {
        competition.grid.SelectNode(competition.Course(kBigCourse));
        competition.grid.OnCommand(cmd::NewCompetitor);
        competition.Settle();
        state.PauseTiming();
        CTreeItem *course = competition.Course(kBigCourse);
        competition.grid.DeleteItem(course->GetChild(course->GetChildCount() - 1));
        competition.Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(NewCompetitorInBigCourse)->Unit(benchmark::kMillisecond)->Iterations(30);

void CopyCompetitorWithExpandAll(benchmark::State &state)
{
    Competition &competition = Shared();
    for (auto _ : state) {
        CTreeItem *course = competition.Course(kBigCourse);
        competition.grid.SelectNode(course->GetChild(5));
        competition.grid.OnCommand(cmd::CopyCompetitor);
        competition.Settle();
        state.PauseTiming();
        competition.grid.DeleteItem(course->GetChild(course->GetChildCount() - 1));
        competition.Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(CopyCompetitorWithExpandAll)->Unit(benchmark::kMillisecond)->Iterations(30);

void DeleteCompetitorOfBigCourse(benchmark::State &state)
{
    Competition &competition = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        CTreeItem *row = competition.AddRow(competition.Course(kBigCourse), 99);
        competition.grid.Expand(competition.Course(kBigCourse));
        competition.grid.SelectNode(row);
        competition.prompts.QueueAnswer(IDYES);
        competition.Settle();
        state.ResumeTiming();
        competition.grid.OnKeyDown({Qt::Key_Delete, false});
        competition.Settle();
    }
    state.counters["rows"] = competition.Course(kBigCourse)->GetChildCount();
    state.counters["shown"] = competition.grid.GetItemCount();
}
BENCHMARK(DeleteCompetitorOfBigCourse)->Unit(benchmark::kMillisecond)->Iterations(30);

void UpAndDownKeys(benchmark::State &state)
{
    Competition &competition = Shared();
    CTreeItem *course = competition.Course(kBigCourse);
    competition.grid.SelectNode(course->GetChild(kBigCourseRows / 2));
    for (auto _ : state) {
        competition.grid.OnKeyDown({Qt::Key_Down, false});
        competition.grid.OnKeyDown({Qt::Key_Up, false});
        competition.Settle();
    }
}
BENCHMARK(UpAndDownKeys)->Unit(benchmark::kMillisecond);

void CollapseAndExpandKeysOnBigCourse(benchmark::State &state)
{
    Competition &competition = Shared();
    for (auto _ : state) {
        competition.grid.SelectNode(competition.Course(kBigCourse));
        competition.grid.OnKeyDown({Qt::Key_Minus, true});
        competition.grid.OnKeyDown({Qt::Key_Asterisk, true});
        competition.Settle();
    }
}
BENCHMARK(CollapseAndExpandKeysOnBigCourse)->Unit(benchmark::kMillisecond);

void SortEveryCourse(benchmark::State &state)
{
    Competition &competition = Shared();
    int mode = 0;
    for (auto _ : state) {
        competition.grid.SortEveryCourse(mode++ % 4);
        competition.Settle();
    }
}
BENCHMARK(SortEveryCourse)->Unit(benchmark::kMillisecond);

void ApplyCourseOrder(benchmark::State &state)
{
    Competition &competition = Shared();
    std::vector<int> reversed(kCourses);
    std::iota(reversed.rbegin(), reversed.rend(), 0);
    for (auto _ : state) {
        competition.grid.ApplyCourseOrder(reversed);
        competition.Settle();
    }
}
BENCHMARK(ApplyCourseOrder)->Unit(benchmark::kMillisecond);

void NewCourse(benchmark::State &state)
{
    Competition &competition = Shared();
    for (auto _ : state) {
        competition.grid.SelectNode(nullptr);
        competition.grid.OnCommand(cmd::NewCourse);
        competition.Settle();
        state.PauseTiming();
        competition.grid.DeleteItem(competition.Course(competition.grid.GetRootCount() - 1));
        competition.Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(NewCourse)->Unit(benchmark::kMillisecond)->Iterations(30);

// Each run works on a competition of its own: the big course is deleted or replaced.
void EditBigCourse(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto competition = std::make_unique<Competition>(20000);
        competition->grid.SelectNode(competition->Course(kBigCourse));
        competition->host.courseCodes = "31,32,34";
        competition->prompts.QueueAnswer(IDOK);
        state.ResumeTiming();
        competition->grid.OnCommand(cmd::EditCourse);
        competition->Settle();
        state.PauseTiming();
        competition.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(EditBigCourse)->Unit(benchmark::kMillisecond)->Iterations(3);

void DeleteBigCourse(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto competition = std::make_unique<Competition>(20000);
        competition->grid.SelectNode(competition->Course(kBigCourse));
        competition->prompts.QueueAnswer(IDYES);
        state.ResumeTiming();
        competition->grid.OnCommand(cmd::DeleteRow);
        competition->Settle();
        state.PauseTiming();
        competition.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(DeleteBigCourse)->Unit(benchmark::kMillisecond)->Iterations(3);

// A move between two small courses, at 1,000 and at 20,000 rows.
void MoveCompetitorBetweenCourses(benchmark::State &state)
{
    Competition competition(static_cast<int>(state.range(0)));
    int target = 2;
    for (auto _ : state) {
        CTreeItem *row = competition.Course(3 - target)->GetChild(0);
        competition.grid.SelectNode(row);
        competition.grid.OnCommand(cmd::MoveToCourseFirst + target);
        competition.Settle();
        target = 3 - target;
    }
}
BENCHMARK(MoveCompetitorBetweenCourses)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

void OpenComboEditorOfThousandOptions(benchmark::State &state)
{
    CGridCtrl grid;
    grid.resize(400, 300);
    grid.SetColumnCount(2);
    grid.InsertRow("row");
    auto *combo = grid.SetCellType<CGridCellCombo>(0, 1);
    for (int option = 0; option < 1000; ++option)
        combo->AddOption("Club " + std::to_string(option));
    combo->SetText("Club 500");
    grid.show();
    QApplication::processEvents();
    for (auto _ : state) {
        grid.EditCell(0, 1);
        QApplication::processEvents();
        state.PauseTiming();
        if (auto *list = grid.viewport()->findChild<CInPlaceList *>())
            list->CancelEdit();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenComboEditorOfThousandOptions)->Unit(benchmark::kMillisecond);

} // namespace
