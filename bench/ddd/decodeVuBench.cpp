// Decoding a whole vehicle-unit download (overview, 30 days, events, 1,440 speed blocks, calibrations) and
// building the viewer's lines from it, as the viewer does for every file it opens.
#include "ddd/core/vuDownload.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

QByteArray sampleBytes(const char *name)
{
    QFile file(QStringLiteral(DRAVEX_SOURCE_DIR "/../shared/samples/ddd/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void decodeVehicleUnit(benchmark::State &state, const char *name)
{
    const QByteArray bytes = sampleBytes(name);
    if (bytes.isEmpty()) {
        state.SkipWithError("sample download not present");
        return;
    }
    for (auto _ : state) {
        const VuDownload vu = ParseVuDownload(bytes);
        const VuLists lists = BuildVuLists(vu);
        const QList<VuSpeedDay> speed = GroupVuSpeed(vu);
        benchmark::DoNotOptimize(lists);
        benchmark::DoNotOptimize(speed);
    }
}

BENCHMARK_CAPTURE(decodeVehicleUnit, spanish_2023, "vu-gen1-es-2023.ddd")->Unit(benchmark::kMicrosecond);

} // namespace
