// The whole 2015 analysis of a driver-year (365 days, 12 intervals a day) in an embedded database: the run
// with every check, and the checking stages alone on the prepared timeline.
#include "analysis/core/analysis2015.h"
#include "analysis/core/nightWork2015.h"
#include "analysis/core/weekly2015.h"
#include "bench/analysis/driverYearFixture.h"

#include <benchmark/benchmark.h>

using namespace analysis;
using namespace analysis::bench;

namespace {

// A long working day: night work, driving runs with short and proper breaks, availability, a crew part.
const DayPart kLongDay[] = {{0, 240, 0, 0},     {240, 330, 2, 0},   {330, 600, 3, 0},   {600, 615, 0, 0},
                            {615, 800, 3, 0},   {805, 830, 1, 2},   {830, 860, 2, 0},   {860, 1000, 3, 2},
                            {1000, 1010, 0, 2}, {1010, 1100, 3, 2}, {1100, 1130, 2, 0}, {1130, 1440, 0, 0}};

DriverYear &driverYear()
{
    static DriverYear year(kLongDay, Sundays::Free);
    return year;
}

// The window's traces grow by a block per run; a run is measured as the window's first.
void clearTracesUntimed(benchmark::State &state, AnalysisWindowState &window)
{
    state.PauseTiming();
    window.TjObracun.clear();
    window.test3.clear();
    state.ResumeTiming();
}

// The whole analysis: load, preparation, tables, night work, weekly and daily checks, output.
void BM_Analysis2015(benchmark::State &state)
{
    DriverYear &year = driverYear();
    AnalysisOptions options;
    QStringList output;
    AnalysisWindowState window(Generation::Y2015);
    y2015::WindowLists lists;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            y2015::RunAnalysis(window, lists, year.source(), options, kDriver, true, kD1, kD2, output));
        clearTracesUntimed(state, window);
    }
    state.counters["intervals"] = double(window.Intervals.size());
    state.counters["results"] = double(output.size());
}

// The checking stages alone, on the prepared timeline of the same year.
void BM_Stages2015(benchmark::State &state)
{
    DriverYear &year = driverYear();
    AnalysisOptions options;
    QStringList output;
    AnalysisWindowState window(Generation::Y2015);
    y2015::WindowLists lists;
    AnalysisRunContext context(window, options, output);
    StartRun(context, kDriver, true, kD1, kD2);
    PrepareIntervals(context, LoadIntervals(context, year.source()));
    FillIntervalTables(context);
    for (auto _ : state) {
        window.tmpDnevna.clear(); // emptied by every run
        y2015::CheckNightWork(context, lists);
        y2015::RunWeeklyChecks(context, lists);
        benchmark::DoNotOptimize(output.size());
        clearTracesUntimed(state, window);
    }
    state.counters["days"] = double(lists.DayLines.size());
}

BENCHMARK(BM_Analysis2015)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stages2015)->Unit(benchmark::kMillisecond);

} // namespace
