// What an operator feels: a 10 ms timer on the user-interface thread of the real frame, shown
// offscreen over 20,000 rows and a register of 100,000 persons, and the longest gap between its
// ticks while the program files a burst of 100 cards, saves the workspace automatically, writes
// and prints a personal split report and opens the workspace.

#include "app/MainFrame.h"
#include "bench/support/BenchFrame.h"
#include "competition/BEnnakkoonSyotettyjenSolmu.h"
#include "competition/BPreinputTree.h"
#include "competition/MainGrid.h"
#include "platform/Messages.h"
#include "platform/RecordingShell.h"
#include "platform/ScriptedPrompts.h"
#include "platform/WindowMessage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

constexpr int kRows = 20000;
constexpr int kBurst = 100;

void RunEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Ticks every 10 ms while it runs and keeps the longest time between two ticks.
class StallProbe
{
public:
    StallProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
    }

    // Runs the action with the probe ticking, then the event loop until settled says so or the
    // time runs out, and gives the longest gap in milliseconds.
    double LongestGapDuring(const std::function<void()> &action, const std::function<bool()> &settled,
                            int settleLimitMs)
    {
        m_longestNs = 0;
        m_timer.start();
        m_sinceTick.start();
        RunEventLoop(30);
        action();
        QElapsedTimer settling;
        settling.start();
        while (!settled() && settling.elapsed() < settleLimitMs)
            RunEventLoop(5);
        RunEventLoop(30);
        m_timer.stop();
        return static_cast<double>(m_longestNs) / 1e6;
    }

private:
    void Tick()
    {
        m_longestNs = std::max(m_longestNs, m_sinceTick.nsecsElapsed());
        m_sinceTick.restart();
    }

    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longestNs = 0;
};

std::string CardLine(int card)
{
    const std::string number = std::to_string(card);
    return "\"X\",\"0\",\"0\",\"" + number + "\",\"21.12.2026 10:15:30.123\",\"21.12.2026 10:15:30.123\"," +
           number + ",0000,0000,000,00000,031,00100,032,00200,100,00300,250,00320,000,00000,0000000";
}

// A shown frame of 20,000 rows over the benchmark's register, with its workspace file in a
// folder of its own.
struct ProbedFrame
{
    ProbedFrame() : frame((Program(), FrameWithRows(kRows, true)))
    {
        frame->m_workspacePath = folder.filePath("kisa.dat").toStdString();
        // As start-up does: the workspace readers look names up in the person cache.
        frame->BuildPersonCache();
        // The first layout and paint of the shown rows come before any probe.
        RunEventLoop(500);
    }

    ScriptedPrompts prompts;
    RecordingShell shell;
    QTemporaryDir folder;
    std::unique_ptr<CMainFrame> frame;
    StallProbe probe;
    double longestGapMs = 0;
};

void Report(benchmark::State &state, const ProbedFrame &probed)
{
    state.counters["longest_gap_ms"] = probed.longestGapMs;
    state.counters["rows"] = static_cast<double>(probed.frame->m_competitorCount);
}

// Each card arrives as its own window message, as a reader delivers them, all in one burst.
void CardBurst(benchmark::State &state)
{
    ProbedFrame probed;
    CMainFrame &frame = *probed.frame;
    int nextCard = 1;
    for (auto _ : state) {
        const int firstCard = nextCard;
        for (int card = firstCard; card < firstCard + kBurst; ++card)
            frame.m_preEnteredTree->Insert(new CBEnnakkoonSyotettyjenSolmu(
                std::to_string(card), "Juoksija " + std::to_string(card), "AOK",
                "Rata " + std::to_string(card % BenchProgram::kCourses), "", 0, 1, 0, "21.12.2026 9:00:00"));
        const int filedBefore = frame.m_competitorCount;
        const auto postBurst = [&] {
            for (; nextCard < firstCard + kBurst; ++nextCard)
                PostMessage(&frame, WM_TAG_LINE, std::make_unique<std::string>(CardLine(nextCard)));
        };
        probed.longestGapMs =
            std::max(probed.longestGapMs,
                     probed.probe.LongestGapDuring(
                         postBurst, [&] { return frame.m_competitorCount == filedBefore + kBurst; }, 20000));
        if (frame.m_competitorCount != filedBefore + kBurst)
            state.SkipWithError("the burst was not filed");
    }
    Report(state, probed);
}
BENCHMARK(CardBurst)->Unit(benchmark::kMillisecond)->Iterations(3);

// The save itself runs on the worker; the event loop runs on until its file is written.
void AutomaticSave(benchmark::State &state)
{
    ProbedFrame probed;
    for (auto _ : state) {
        std::filesystem::remove(probed.frame->m_workspacePath);
        probed.longestGapMs =
            std::max(probed.longestGapMs,
                     probed.probe.LongestGapDuring(
                         [&] { probed.frame->AutoSaveWorkspace(); },
                         [&] { return std::filesystem::exists(probed.frame->m_workspacePath); }, 10000));
    }
    Report(state, probed);
}
BENCHMARK(AutomaticSave)->Unit(benchmark::kMillisecond)->Iterations(3);

void PrintSplitReport(benchmark::State &state)
{
    ProbedFrame probed;
    CMainGrid::CTreeItem *row = probed.frame->GetMainGrid()->GetRootItem(0)->GetChild(0);
    for (auto _ : state)
        probed.longestGapMs = std::max(
            probed.longestGapMs, probed.probe.LongestGapDuring(
                                     [&] { benchmark::DoNotOptimize(probed.frame->PrintSplitReport(row)); },
                                     [] { return true; }, 0));
    state.counters["printed"] = static_cast<double>(probed.shell.Printed().size());
    Report(state, probed);
}
BENCHMARK(PrintSplitReport)->Unit(benchmark::kMillisecond)->Iterations(3);

// The progress window handles the pending events while the file is read, so the probe ticks.
void OpenWorkspace(benchmark::State &state)
{
    ProbedFrame probed;
    probed.frame->SaveWorkspace();
    const std::string path = probed.frame->m_workspacePath;
    for (auto _ : state)
        probed.longestGapMs =
            std::max(probed.longestGapMs, probed.probe.LongestGapDuring([&] { probed.frame->OpenFile(path); },
                                                                        [] { return true; }, 0));
    Report(state, probed);
}
BENCHMARK(OpenWorkspace)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
