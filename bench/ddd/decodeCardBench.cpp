// Indexing and decoding a whole driver-card download: identification, licence, vehicles and the
// activity walk, as the card import does it for every file it opens.
#include "ddd/core/dddFunctions.h"
#include "tests/ddd/dddFileBuilder.h"

#include <QFile>

#include <vector>

#include <benchmark/benchmark.h>

namespace {

QByteArray sampleBytes(const char *name)
{
    QFile file(QStringLiteral(DRAVEX_SOURCE_DIR "/../shared/samples/ddd/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// A card whose activity buffer is full: a year of days at about ten changes a day in a buffer of a
// second-generation card's size, with a vehicle use a day and the last one still open.
QByteArray fullCardBytes()
{
    using namespace dddtest;
    constexpr int kBuffer = 13776;
    const QDate first(2023, 1, 2);
    QByteArray days, vehicles;
    int newest = 0;
    for (int d = 0; d < 365; ++d) {
        const QDate day = first.addDays(d);
        const int shift = (d * 7) % 60;
        std::vector<Change> changes = {
            {Rest, 0, 1, 0},        {OtherWork, 300 + shift},  {Driving, 330 + shift}, {Availability, 480 + shift},
            {Driving, 510 + shift}, {Rest, 600 + shift},       {Driving, 645 + shift}, {OtherWork, 840 + shift},
            {Driving, 870 + shift}, {Rest, 1000 + shift, 1, 0}};
        const QByteArray record = dayRecordOf(day, 300 + d % 200, changes, DayStamp{0, static_cast<quint32>(d)});
        if (days.size() + record.size() > kBuffer)
            break;
        newest = days.size();
        days += record;
        const bool open = d == 364;
        vehicles += vehicleRecord(1000 + 400 * d, open ? 0xFFFFFF : 1300 + 400 * d, timeReal(day, 5),
                                  open ? 0xFFFFFFFF : timeReal(day, 16, 50), 25, "ZG" + QByteArray::number(d % 40));
    }
    return driverCardFile(vehicles, days, kBuffer, newest);
}

void decodeBytes(benchmark::State &state, const QByteArray &bytes)
{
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

// The floor: one walk over the same day records in the cyclic buffer that only sums the minutes of
// each activity, with no lines built.
void walkActivityBytes(benchmark::State &state, const QByteArray &bytes)
{
    QStringList index;
    IndexCardDownload(index, bytes);
    const auto data = EfDataOf(index, bytes, kFidDriverActivityData);
    if (!data || data->size() <= 4) {
        state.SkipWithError("no activity data");
        return;
    }
    const auto *p = reinterpret_cast<const unsigned char *>(data->constData());
    const qsizetype size = data->size() - 4;
    auto byteAt = [&](qsizetype pos) { return p[4 + pos % size]; };
    auto wordAt = [&](qsizetype pos) { return static_cast<unsigned>(byteAt(pos) << 8 | byteAt(pos + 1)); };
    for (auto _ : state) {
        const qsizetype oldest = p[0] << 8 | p[1];
        qsizetype newest = p[2] << 8 | p[3];
        if (newest < oldest)
            newest += size;
        long long sums[4] = {0, 0, 0, 0};
        for (qsizetype r = oldest; r <= newest;) {
            const qsizetype length = wordAt(r + 2);
            if (length < 12)
                break;
            int prev = 0;
            unsigned open = 0;
            for (qsizetype k = r + 12; k < r + length; k += 2) {
                const unsigned word = wordAt(k);
                const int t = static_cast<int>(word & 0x7FF);
                if (k > r + 12)
                    sums[(open >> 11) & 3] += t - prev;
                prev = t;
                open = word;
            }
            sums[(open >> 11) & 3] += 1440 - prev;
            r += length;
        }
        benchmark::DoNotOptimize(sums);
    }
}

void walkFullCard(benchmark::State &state) { walkActivityBytes(state, fullCardBytes()); }

void decodeWholeCard(benchmark::State &state, const char *name) { decodeBytes(state, sampleBytes(name)); }

void decodeFullCard(benchmark::State &state) { decodeBytes(state, fullCardBytes()); }

BENCHMARK(decodeFullCard)->Unit(benchmark::kMicrosecond);
BENCHMARK(walkFullCard)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(decodeWholeCard, spanish_2007, "card-gen1-es-2007.ddd")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(decodeWholeCard, russian_2016, "card-gen1-ru-2016.ddd")->Unit(benchmark::kMicrosecond);

} // namespace
