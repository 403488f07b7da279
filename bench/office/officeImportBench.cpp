// A card download of a new driver imported into an office's database (500 drivers with a year each, the year the
// card's records reach into) beside the same import into an empty database, alternately in one process: a card
// of a whole year made byte by byte, and a real download of 47 days.
// "x_empty" is their ratio, which stays near 1 when the import's reads of the stored days start from the driver.
// After each import its records are deleted again, outside the timing.
#include "bench/office/officeDatabase.h"

#include "ddd/core/cardImport.h"
#include "ddd/core/cardStore.h"
#include "shell/core/DBModule.h"
#include "tests/ddd/dddFileBuilder.h"
#include "tests/support/scriptedPrompts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

struct AgreeToEverything : CardStoreQuestions {
    bool confirm(const QString &) override { return true; }
    int pickDriver(const QStringList &) override { return 0; }
    bool checkDays(const QString &, QStringList &) override { return true; }
};

struct Fixture {
    Fixture()
    {
        static int argc = 1;
        static char name[] = "bench_office_import";
        static char *argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        prompts = new ScriptedPrompts;
        office = office::Open({500, 1, 12}).release();
        empty = new TempDatabase;
    }
    QCoreApplication *app = nullptr;
    ScriptedPrompts *prompts = nullptr;
    TempDatabase *office = nullptr, *empty = nullptr;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// The records the import added: those with keys above the ones issued before it.
struct Keys {
    int driver = 0, entry = 0, vehicle = 0, day = 0;
};

// Read from the generators every store takes its keys from: a MAX over the days would read them all and leave the
// engine's page cache full of them before the timed import.
Keys keysOf(TDataModule1 &m)
{
    const auto issued = [&m](const char *generator) {
        return m.QueryInt(QStringLiteral("SELECT GEN_ID(%1,0) FROM RDB$DATABASE").arg(QLatin1String(generator)));
    };
    return {issued("GEN_DJELATNICI_ID"), issued("GEN_UNOS_ID"), issued("GEN_VOZILO_ID"), issued("GEN_DUNOS_ID")};
}

void removeAfter(TDataModule1 &m, const Keys &k)
{
    const QString entry = QString::number(k.entry);
    for (const QString &sql :
         {// The days' keys come from a generator: the new intervals are a range of their index, not a scan of all.
          QStringLiteral("DELETE FROM SATIUNOS WHERE IDDUNOS>%1").arg(k.day),
          QStringLiteral("DELETE FROM ORGSATIUNOS WHERE IDDUNOS IN (SELECT IDD FROM ORGDUNOS WHERE IDUNOS>%1)")
              .arg(entry),
          QStringLiteral("DELETE FROM DUNOS WHERE IDUNOS>%1").arg(entry),
          QStringLiteral("DELETE FROM ORGDUNOS WHERE IDUNOS>%1").arg(entry),
          QStringLiteral("DELETE FROM KVOZILO WHERE IDUNOS>%1").arg(entry),
          QStringLiteral("DELETE FROM UNOS WHERE IDUNOS>%1").arg(entry),
          QStringLiteral("DELETE FROM VOZILO WHERE IDVOZ>%1").arg(k.vehicle),
          QStringLiteral("DELETE FROM DJELATNICI WHERE IDDJ>%1").arg(k.driver), QStringLiteral("DELETE FROM RADLOG")})
        m.ExecSql(sql);
}

double import(TDataModule1 &m, const QString &file, int &days)
{
    CardImportOptions options;
    options.zone = 1;
    options.moveFile = false;
    AgreeToEverything answers;
    const Keys before = keysOf(m);
    const auto start = std::chrono::steady_clock::now();
    CardImport card;
    card.Zone = options.zone;
    LoadCardFile(card, file, options);
    const CardStoreResult result = StoreCardImport(m, card, options, answers);
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    days = result.outcome == CardStoreOutcome::Stored ? int(result.dayIds.size()) : -1;
    removeAfter(m, before);
    return t;
}

// A card holding every day of the office's year, six changes a day, a vehicle use a day.
QString yearCardFile()
{
    using namespace dddtest;
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("year.ddd"));
    if (QFileInfo::exists(path))
        return path;
    constexpr int kBuffer = 13776;
    QByteArray days, vehicles;
    int newest = 0;
    const QDate first(office::kYear, 1, 1);
    for (QDate day = first; day.year() == office::kYear; day = day.addDays(1)) {
        const int d = int(first.daysTo(day));
        const std::vector<Change> changes = {{Rest, 0},      {Driving, 360},   {Rest, 600},
                                             {Driving, 645}, {OtherWork, 885}, {Rest, 960}};
        newest = int(days.size());
        days += dayRecordOf(day, 400, changes, DayStamp{0, static_cast<quint32>(d)});
        vehicles += vehicleRecord(1000 + 400 * d, 1400 + 400 * d, timeReal(day, 5), timeReal(day, 16), 25,
                                  "ZG" + QByteArray::number(d % 40));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(driverCardFile(vehicles, days, kBuffer, newest)) < 0)
        return QString();
    return path;
}

void importCard(benchmark::State &state, const char *name)
{
    const QString file =
        name ? QStringLiteral(DRAVEX_SOURCE_DIR "/../shared/samples/ddd/") + QLatin1String(name) : yearCardFile();
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        state.SkipWithError("sample download not present");
        return;
    }
    Fixture &f = fixture();
    int officeDays = 0, emptyDays = 0;
    import(f.office->module(), file, officeDays);
    import(f.empty->module(), file, emptyDays);
    if (officeDays <= 0 || officeDays != emptyDays) {
        state.SkipWithError("the import failed or stored other days");
        return;
    }
    double inOffice = 0, inEmpty = 0;
    for (auto _ : state) {
        const double t = import(f.office->module(), file, officeDays);
        state.SetIterationTime(t);
        inOffice += t;
        inEmpty += import(f.empty->module(), file, emptyDays);
    }
    state.counters["empty_ms"] = inEmpty / double(state.iterations()) * 1000;
    state.counters["x_empty"] = inOffice / inEmpty;
    state.counters["days"] = officeDays;
}

} // namespace

BENCHMARK_CAPTURE(importCard, year, nullptr)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(importCard, ru_2016, "card-gen1-ru-2016.ddd")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
