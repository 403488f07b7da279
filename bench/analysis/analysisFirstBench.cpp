// A driver-year (365 days, 12 intervals a day) in an embedded database: the whole first analysis, run and
// every check, and its checking stages alone.
#include "analysis/core/analysisFirst.h"
#include "analysis/core/weeklyFirst.h"
#include "bench/analysis/driverYearFixture.h"

#include <benchmark/benchmark.h>

using namespace analysis;
using namespace analysis::bench;

namespace {

// The whole run: load, preparation, tables and every check, with the settings' defaults.
void BM_FirstAnalysis(benchmark::State &state)
{
    DriverYear &year = workingYear();
    AnalysisOptions options;
    options.AnalizaNeSve = state.range(0) == 1;
    AnalysisWindowState window(Generation::First);
    first::WindowLists lists;
    QStringList output;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            first::RunAnalysis(window, lists, year.source(), options, kDriver, true, kD1, kD2, output));
    state.counters["intervals"] = double(window.Intervals.size());
    state.counters["lines"] = double(output.size());
    state.SetLabel(options.AnalizaNeSve ? "chosen variant" : "all variants");
}

// The checking stages alone on the prepared timeline.
void BM_FirstStages(benchmark::State &state)
{
    DriverYear &year = workingYear();
    AnalysisOptions options;
    AnalysisWindowState window(Generation::First);
    QStringList output;
    AnalysisRunContext context(window, options, output);
    StartRun(context, kDriver, true, kD1, kD2);
    PrepareIntervals(context, LoadIntervals(context, year.source()));
    FillIntervalTables(context);
    first::WindowLists lists;
    for (auto _ : state)
        benchmark::DoNotOptimize(first::RunWeeklyChecks(context, lists));
    state.counters["days"] = double(lists.obTablica2.size());
}

BENCHMARK(BM_FirstAnalysis)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstStages)->Unit(benchmark::kMillisecond);

} // namespace
