// One scanned A4 page at 200 dpi with two charts, from the decoded page to both days classified: the disc search,
// each chart's cut-out, its start angle, the unrolled ring and the classification split into days.
#include "dayrecords/core/chartCutOut.h"
#include "dayrecords/core/chartGeometry.h"
#include "dayrecords/core/chartImage.h"
#include "dayrecords/core/chartResults.h"
#include "tests/support/chartScanGenerator.h"

#include <benchmark/benchmark.h>

namespace {

int readPage(const QImage &page)
{
    QStringList rows;
    qint64 ms = 0;
    DetectChartDiscs(page, rows, ms);
    int runs = 0;
    for (int n = 0; n < rows.size(); ++n) {
        const ChartCutOut cut = CutOutChart(page, n + 1, ChartRect::fromRow(rows.at(n)), 751, 751, CutOutOptions{});
        ChartGeometry g = GeometryFromSize(cut.workWidth, cut.workHeight);
        g.Pos0 = FindChartAngle(cut.chart, cut.edges, g.CX, nullptr, g.CY);
        const QList<ChartRun> day = ClassifyTrace(UnrollRing(cut.chart, g), 170, 220, TraceOptions{});
        runs += int(SplitChartDays(day, day.value(FirstActivityIndex(day)).start).sheet.size());
    }
    return runs;
}

void BM_ChartPageTwoCharts(benchmark::State &state)
{
    const QImage page = PaintChartPage(A4ChartPage(SampleWorkingDay(1), SampleWorkingDay(2)));
    for (auto _ : state)
        benchmark::DoNotOptimize(readPage(page));
    state.SetLabel("A4, 200 dpi, two charts");
}
BENCHMARK(BM_ChartPageTwoCharts)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
