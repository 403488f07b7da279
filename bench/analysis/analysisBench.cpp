// A driver-year (365 days, 12 intervals a day) in an embedded database: loading and preparing it for
// both generations of the analysis run.
#include "analysis/core/analysisRun.h"
#include "bench/analysis/driverYearFixture.h"

#include <benchmark/benchmark.h>

using namespace analysis;
using namespace analysis::bench;

namespace {

Generation generationOf(const benchmark::State &state)
{
    return state.range(0) == 0 ? Generation::First : Generation::Y2015;
}

void setLabel(benchmark::State &state) { state.SetLabel(state.range(0) == 0 ? "first" : "2015"); }

// The load of the run: the queries and the rows.
void BM_Load(benchmark::State &state)
{
    DriverYear &year = workingYear();
    AnalysisOptions options;
    QStringList output;
    size_t rows = 0;
    for (auto _ : state) {
        AnalysisWindowState window(generationOf(state));
        AnalysisRunContext context(window, options, output);
        StartRun(context, kDriver, true, kD1, kD2);
        rows = LoadIntervals(context, year.source()).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
    setLabel(state);
}

// The pre-processing from the loaded rows to the interval lists and tables.
void BM_Prepare(benchmark::State &state)
{
    DriverYear &year = workingYear();
    AnalysisOptions options;
    options.SpremnostOdmorPosada = true;
    QStringList output;
    AnalysisWindowState window(generationOf(state));
    AnalysisRunContext context(window, options, output);
    StartRun(context, kDriver, true, kD1, kD2);
    const std::vector<IntervalRow> rows = LoadIntervals(context, year.source());
    for (auto _ : state) {
        PrepareIntervals(context, rows);
        FillIntervalTables(context);
        benchmark::DoNotOptimize(window.Intervals.size());
    }
    state.counters["rows"] = double(rows.size());
    state.counters["intervals"] = double(window.Intervals.size());
    setLabel(state);
}

// The whole run without the checking stages.
void BM_Run(benchmark::State &state)
{
    DriverYear &year = workingYear();
    AnalysisOptions options;
    QStringList output;
    AnalysisWindowState window(generationOf(state));
    for (auto _ : state)
        benchmark::DoNotOptimize(RunAnalysis(window, year.source(), options, {}, kDriver, true, kD1, kD2, output));
    setLabel(state);
}

BENCHMARK(BM_Load)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Prepare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Run)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
