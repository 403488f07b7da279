// A whole driver-card download decoded and stored into an empty database: every day new, a new driver and new
// vehicles, as the first import of a card in an office.
#include "ddd/core/cardImport.h"
#include "ddd/core/cardStore.h"
#include "shell/core/DBModule.h"
#include "tests/support/tempDatabase.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

// Answers the store's questions at once, so that no pass waits for a user; where a driver must be
// picked it takes index 0.
struct AgreeToEverything : CardStoreQuestions {
    bool confirm(const QString &) override { return true; }
    int pickDriver(const QStringList &) override { return 0; }
    bool checkDays(const QString &, QStringList &) override { return true; }
};

void emptyTables()
{
    // Without this the second pass would meet the driver, vehicles and days stored by the first
    // and no longer measure a first import.
    for (const char *table : {"SATIUNOS", "DUNOS", "KVOZILO", "UNOS", "VOZILO", "DJELATNICI", "RADLOG"})
        DataModule1->ExecSql(QStringLiteral("DELETE FROM ") + QLatin1String(table));
}

void storeWholeCard(benchmark::State &state, const char *name)
{
    const QString file = QStringLiteral(DRAVEX_SOURCE_DIR "/../shared/samples/ddd/") + QLatin1String(name);
    if (!QFileInfo::exists(file)) {
        state.SkipWithError("sample download not present");
        return;
    }
    TempDatabase db;
    if (!db.isOpen()) {
        state.SkipWithError("no database");
        return;
    }
    CardImportOptions options;
    options.zone = 1;
    // Every pass loads the same sample, so the file must stay where it is.
    options.moveFile = false;
    AgreeToEverything answers;
    int days = 0;
    for (auto _ : state) {
        // Emptying the tables is preparation and is kept out of the measured time.
        state.PauseTiming();
        emptyTables();
        state.ResumeTiming();
        // A fresh object for each pass, so nothing loaded earlier is carried over.
        CardImport import;
        import.Zone = options.zone;
        LoadCardFile(import, file, options);
        const CardStoreResult result = StoreCardImport(*DataModule1, import, options, answers);
        // A failed store ends the run, as its time would not be that of a complete import.
        if (result.outcome != CardStoreOutcome::Stored) {
            state.SkipWithError("the store failed");
            return;
        }
        days = int(result.dayIds.size());
    }
    state.counters["days"] = days;
}

} // namespace

BENCHMARK_CAPTURE(storeWholeCard, es_2007, "card-gen1-es-2007.ddd")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(storeWholeCard, ru_2016, "card-gen1-ru-2016.ddd")->Unit(benchmark::kMillisecond);
