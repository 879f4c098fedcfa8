#include <benchmark/benchmark.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "FirstPaintWatcher.h"
#include "PeerRatio.h"
#include "TemporaryHome.h"

namespace
{
constexpr double kFirstPaintTarget = 1.3;
constexpr int kLaunchesPerRepetition = 5;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each launch in a home of its own, so no launch sees what an earlier one stored.
double LaunchToContent(FirstPaintWatcher& watcher, const std::string& program)
{
    TemporaryHome home;
    return watcher.Measure({program}).count();
}

// The editor, without a device, from its start to its window mapped with the whole
// page on it, against an empty JUCE window of the same size shown the same way;
// launched alternately so both see the same machine load. The first launch of
// each in the run only warms the caches.
void BM_EditorFirstPaintVsEmptyWindow(benchmark::State& state)
{
    static bool warmedUp = false;
    std::vector<double> editor, empty;
    try
    {
        FirstPaintWatcher watcher;
        if (!warmedUp)
        {
            LaunchToContent(watcher, RQ5_EDITOR);
            LaunchToContent(watcher, RQ5_EMPTY_WINDOW);
            warmedUp = true;
        }
        for (auto _ : state)
        {
            editor.push_back(LaunchToContent(watcher, RQ5_EDITOR));
            empty.push_back(LaunchToContent(watcher, RQ5_EMPTY_WINDOW));
            state.SetIterationTime(editor.back());
        }
    }
    catch (const std::exception& error)
    {
        state.SkipWithError(error.what());
        return;
    }
    const double editorMedian = Median(editor), emptyMedian = Median(empty);
    state.counters["ratio"] = emptyMedian > 0 ? editorMedian / emptyMedian : 0;
    state.counters["target"] = kFirstPaintTarget;
    state.counters["editor_ms"] = editorMedian * 1e3;
    state.counters["empty_ms"] = emptyMedian * 1e3;
}
BENCHMARK(BM_EditorFirstPaintVsEmptyWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kLaunchesPerRepetition)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
}
