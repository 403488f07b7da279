// Indexing and decoding a whole driver-card download: identification, licence, vehicles and the
// activity walk, as the card import does it for every file it opens.
#include "ddd/core/dddFunctions.h"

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

void decodeWholeCard(benchmark::State &state, const char *name)
{
    const QByteArray bytes = sampleBytes(name);
    if (bytes.isEmpty()) {
        state.SkipWithError("sample download not present");
        return;
    }
    for (auto _ : state) {
        QStringList index;
        const int cardType = IndexCardDownload(index, bytes);
        DriverIdentification id;
        if (const auto data = EfDataOf(index, bytes, kFidIdentification))
            ParseDriverIdentification(*data, id);
        DrivingLicenceInfo licence;
        if (const auto data = EfDataOf(index, bytes, kFidDrivingLicenceInfo))
            ParseDrivingLicenceInfo(*data, licence);
        QStringList vehicles;
        if (const auto data = EfDataOf(index, bytes, kFidVehiclesUsed))
            ParseVehiclesUsed(*data, vehicles);
        double firstDay = 0;
        double lastDay = 0;
        QString totals;
        QStringList dayDates;
        QStringList dayLines;
        int days = 0;
        if (const auto data = EfDataOf(index, bytes, kFidDriverActivityData))
            days = ParseDriverActivity(*data, firstDay, lastDay, vehicles, totals, dayDates, dayLines);
        benchmark::DoNotOptimize(cardType);
        benchmark::DoNotOptimize(days);
        benchmark::DoNotOptimize(dayLines);
    }
}

BENCHMARK_CAPTURE(decodeWholeCard, spanish_2007, "card-gen1-es-2007.ddd")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(decodeWholeCard, russian_2016, "card-gen1-ru-2016.ddd")->Unit(benchmark::kMicrosecond);

} // namespace
