// Indexing and decoding a whole driver-card download: identification, licence, vehicles and the
// activity walk, as the card import does it for every file it opens.
#include "ddd/core/dddFunctions.h"
#include "tests/ddd/dddFileBuilder.h"

#include <QFile>

#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// A download that can't be opened comes back as an empty array, which the benchmarks take as the
// sign to skip the run.
QByteArray sampleBytes(const char *name)
{
    QFile file(QStringLiteral(DRAVEX_SOURCE_DIR "/../shared/samples/ddd/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// A card whose activity buffer is full as a real second-generation card's is: about 300 days at seventeen
// changes a day (some 4,800 intervals), with a vehicle use a day and the last one still open.
QByteArray fullCardBytes()
{
    using namespace dddtest;
    constexpr int kBuffer = 13776;
    constexpr int kDays = 300;
    const QDate first(2023, 1, 2);
    QByteArray days, vehicles;
    int newest = 0;
    for (int d = 0; d < kDays; ++d) {
        const QDate day = first.addDays(d);
        // Shifts every change but the first by up to 59 minutes, so neighbouring days differ: day
        // 1 moves by 7, day 8 by 56 and day 9 by 3. The latest change then falls at minute 1069,
        // still inside the day.
        const int shift = (d * 7) % 60;
        // The changes must stand in ascending minutes, since each one ends the activity before it.
        // The first is at minute 0, so the day is covered from midnight.
        std::vector<Change> changes = {{Rest, 0},
                                       {OtherWork, 300 + shift},
                                       {Driving, 330 + shift},
                                       {Availability, 420 + shift},
                                       {Driving, 440 + shift},
                                       {OtherWork, 520 + shift},
                                       {Driving, 540 + shift},
                                       {Rest, 600 + shift},
                                       {Driving, 645 + shift},
                                       {Availability, 720 + shift},
                                       {Driving, 735 + shift},
                                       {OtherWork, 840 + shift},
                                       {Driving, 870 + shift},
                                       {Availability, 930 + shift},
                                       {Driving, 950 + shift},
                                       {OtherWork, 990 + shift},
                                       {Rest, 1010 + shift, 1, 0}};
        const QByteArray record = dayRecordOf(day, 300 + d % 200, changes, DayStamp{0, static_cast<quint32>(d)});
        // Only whole records go in: the loop stops before one that would pass the end of the
        // buffer, so these days never wrap round.
        if (days.size() + record.size() > kBuffer)
            break;
        // Taken before the record is appended, so it is the offset at which the newest record
        // begins, not where it ends.
        newest = days.size();
        days += record;
        const bool open = d == kDays - 1;
        // The text ends in d % 40, so the same forty vehicles keep coming back: days 0 and 40 both
        // give ZG0.
        vehicles += vehicleRecord(1000 + 400 * d, open ? 0xFFFFFF : 1300 + 400 * d, timeReal(day, 5),
                                  open ? 0xFFFFFFFF : timeReal(day, 16, 50), 25, "ZG" + QByteArray::number(d % 40));
    }
    return driverCardFile(vehicles, days, kBuffer, newest);
}

struct Decoded {
    int days = 0;
    qsizetype intervals = 0;
};

// The decoding the import does for every file it opens.
Decoded decodeOnce(const QByteArray &bytes)
{
    QStringList index;
    // Has to run first, because each EfDataOf call below finds its data through this index.
    const int cardType = IndexCardDownload(index, bytes);
    DriverIdentification id;
    // Data the card doesn't hold is passed over and the result keeps its initial values, so a
    // partial card is still decoded as far as it goes.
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
    CardTotals totals;
    std::vector<CardUtcDay> days;
    Decoded decoded;
    // Takes the vehicles list as an argument, so the vehicles have to be parsed before the
    // activity.
    if (const auto data = EfDataOf(index, bytes, kFidDriverActivityData))
        decoded.days = ParseDriverActivity(*data, firstDay, lastDay, vehicles, totals, days);
    for (const CardUtcDay &day : days)
        decoded.intervals += qsizetype(day.intervals.size());
    // Nothing reads these results afterwards; without this the compiler could drop work that is
    // meant to be timed.
    benchmark::DoNotOptimize(cardType);
    benchmark::DoNotOptimize(days);
    return decoded;
}

void decodeBytes(benchmark::State &state, const QByteArray &bytes)
{
    if (bytes.isEmpty()) {
        state.SkipWithError("sample download not present");
        return;
    }
    Decoded decoded;
    for (auto _ : state)
        decoded = decodeOnce(bytes);
    // The counts come from the last pass, which decodes the same bytes as the others.
    state.counters["days"] = decoded.days;
    state.counters["intervals"] = double(decoded.intervals);
}

// The floor: one walk over the same day records in the cyclic buffer that only sums the minutes of
// each activity, with no lines built.
class ActivityWalk {
public:
    // Indexes the card and copies its activity data once, so that walk() times only the walk and
    // doesn't depend on the lifetime of the caller's bytes.
    explicit ActivityWalk(const QByteArray &bytes)
    {
        QStringList index;
        IndexCardDownload(index, bytes);
        // The first four bytes hold the two offsets. More than four are required because the rest
        // is the modulus in walk(), which must not be zero.
        if (const auto data = EfDataOf(index, bytes, kFidDriverActivityData); data && data->size() > 4)
            m_data = QByteArray(data->constData(), data->size());
    }
    bool valid() const { return !m_data.isEmpty(); }

    void walk() const
    {
        const auto *p = reinterpret_cast<const unsigned char *>(m_data.constData());
        const qsizetype size = m_data.size() - 4;
        // Positions count from behind the four-byte head and wrap at the end of the buffer, so
        // callers may run past it.
        auto byteAt = [&](qsizetype pos) { return p[4 + pos % size]; };
        // High byte first. Each byte is wrapped on its own, so a word split over the end is still
        // read correctly: with a size of 100, position 99 takes bytes 99 and 0.
        auto wordAt = [&](qsizetype pos) { return static_cast<unsigned>(byteAt(pos) << 8 | byteAt(pos + 1)); };
        const qsizetype oldest = p[0] << 8 | p[1];
        qsizetype newest = p[2] << 8 | p[3];
        // A newest record lying before the oldest means the buffer has wrapped. Adding the size
        // keeps the loop rising: with size 13776, oldest 13000 and newest 500, it runs to 14276,
        // which byteAt maps back to 500.
        if (newest < oldest)
            newest += size;
        long long sums[4] = {0, 0, 0, 0};
        for (qsizetype r = oldest; r <= newest;) {
            const qsizetype length = wordAt(r + 2);
            // A record has twelve bytes before its changes, so a smaller length can't be one. A
            // length of zero would also keep r in place and the loop would never end.
            if (length < 12)
                break;
            int prev = 0;
            unsigned open = 0;
            for (qsizetype k = r + 12; k < r + length; k += 2) {
                // The low eleven bits are the minute of the day and the two above them the
                // activity, which indexes sums.
                const unsigned word = wordAt(k);
                const int t = static_cast<int>(word & 0x7FF);
                // A change closes the activity opened by the previous one, so the first has
                // nothing to add. Changes at 0 and 330 credit 330 minutes to the first activity.
                if (k > r + 12)
                    sums[(open >> 11) & 3] += t - prev;
                prev = t;
                open = word;
            }
            // The last activity runs to midnight: one opened at minute 1010 gets 430 minutes.
            sums[(open >> 11) & 3] += 1440 - prev;
            r += length;
        }
        benchmark::DoNotOptimize(sums);
    }

private:
    QByteArray m_data;
};

void walkActivityBytes(benchmark::State &state, const QByteArray &bytes)
{
    const ActivityWalk walk(bytes);
    if (!walk.valid()) {
        state.SkipWithError("no activity data");
        return;
    }
    for (auto _ : state)
        walk.walk();
}

// The decoding and the floor taken in turns in one run, so that their ratio holds on a machine whose speed
// varies: "decode_us" and "floor_us" are the means per card, "ratio" the one over the other.
void decodeFullCardToFloor(benchmark::State &state)
{
    const QByteArray bytes = fullCardBytes();
    const ActivityWalk walk(bytes);
    using Clock = std::chrono::steady_clock;
    Clock::duration decoding{}, walking{};
    for (auto _ : state) {
        const auto a = Clock::now();
        benchmark::DoNotOptimize(decodeOnce(bytes));
        const auto b = Clock::now();
        // One walk is short beside the clock's own cost, so ten are timed together and the sum is
        // divided by ten.
        for (int i = 0; i < 10; ++i)
            walk.walk();
        const auto c = Clock::now();
        decoding += b - a;
        walking += (c - b) / 10;
    }
    // The time the library reports for this benchmark covers one decoding plus ten walks, so the
    // figures to compare are the counters below.
    const double n = double(state.iterations());
    const double decodeUs = std::chrono::duration<double, std::micro>(decoding).count() / n;
    const double floorUs = std::chrono::duration<double, std::micro>(walking).count() / n;
    state.counters["decode_us"] = decodeUs;
    state.counters["floor_us"] = floorUs;
    state.counters["ratio"] = decodeUs / floorUs;
}

// The card is built while the argument is evaluated, before the timed loop starts.
void walkFullCard(benchmark::State &state) { walkActivityBytes(state, fullCardBytes()); }

void decodeWholeCard(benchmark::State &state, const char *name) { decodeBytes(state, sampleBytes(name)); }

void decodeFullCard(benchmark::State &state) { decodeBytes(state, fullCardBytes()); }

BENCHMARK(decodeFullCard)->Unit(benchmark::kMicrosecond);
BENCHMARK(walkFullCard)->Unit(benchmark::kMicrosecond);
BENCHMARK(decodeFullCardToFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(decodeWholeCard, spanish_2007, "card-gen1-es-2007.ddd")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(decodeWholeCard, russian_2016, "card-gen1-ru-2016.ddd")->Unit(benchmark::kMicrosecond);

} // namespace
