// The expiry check over 2,000 vehicles with 10 fleet records each (a third of them due), each vehicle with an
// odometer reading: the set-based scan the window runs, and the statement per vehicle it replaced.
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "platform/text/localTimeZone.h"
#include "registers/core/fleetExpiry.h"
#include "shell/core/DBModule.h"
#include "tests/support/tempDatabase.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

const QDate kToday(2026, 3, 10);

struct Fixture {
    Fixture()
    {
        static int argc = 1;
        static char name[] = "bench_registers_expiry";
        static char *argv[] = {name, nullptr};
        text::ReadLocalTimeZoneOnce(); // as the program does at start
        app = new QCoreApplication(argc, argv);
        db = new TempDatabase;
        TDataModule1 &data = db->module();
        fb::WriteScope scope(data.IBTransaction1);
        fb::Statement sql(data.DB, data.IBTransaction1);
        sql.setParamCheck(false);
        sql.setSql(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE V INTEGER = 1; DECLARE R INTEGER; BEGIN\n"
            "WHILE (V <= 2000) DO BEGIN\n"
            "  INSERT INTO VOZILO (IDVOZ,MARKAITIP,OZNAKA,AKTIVNOALL) VALUES (:V,'Scania R450','ZG-'||:V||'-AB',1);\n"
            "  INSERT INTO KVOZILO (IDV,KM2) VALUES (:V, 100000 + :V);\n"
            "  R = 0;\n"
            "  WHILE (R < 10) DO BEGIN\n"
            "    INSERT INTO VEVID (TIP,PODTIP,DATUM,DOD,DDO,VOZILOID,STANJEKM2) VALUES (MOD(:R,3),0,'2025-03-01',\n"
            "      '2025-03-01', DATEADD(DAY, :R * 20 - 40, DATE '2026-03-10'), :V, 100000 + :R * 300);\n"
            "    R = R + 1;\n"
            "  END\n"
            "  V = V + 1;\n"
            "END END"));
        sql.execute();
        scope.commit();
    }
    QCoreApplication *app = nullptr;
    TempDatabase *db = nullptr;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_ExpiryScanSetBased(benchmark::State &state)
{
    TDataModule1 &data = fixture().db->module();
    size_t items = 0;
    for (auto _ : state)
        items = registers::ScanDueItems(data, -1, registers::ExpirySettings{}, kToday).size();
    state.counters["items"] = double(items);
}
BENCHMARK(BM_ExpiryScanSetBased)->Unit(benchmark::kMillisecond);

void BM_ExpiryScanPerVehicle(benchmark::State &state)
{
    TDataModule1 &data = fixture().db->module();
    size_t items = 0;
    for (auto _ : state)
        items = registers::ScanDueItemsPerVehicle(data, -1, registers::ExpirySettings{}, kToday).size();
    state.counters["items"] = double(items);
}
BENCHMARK(BM_ExpiryScanPerVehicle)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The same database with nothing due yet: the cost of finding the rows without fetching them.
void BM_ExpiryScanNothingDue(benchmark::State &state)
{
    TDataModule1 &data = fixture().db->module();
    for (auto _ : state)
        benchmark::DoNotOptimize(registers::ScanDueItems(data, -1, registers::ExpirySettings{}, kToday.addDays(-60)));
}
BENCHMARK(BM_ExpiryScanNothingDue)->Unit(benchmark::kMillisecond);

} // namespace
