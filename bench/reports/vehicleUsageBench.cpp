// The vehicle usage analysis of one vehicle over a year driven by 20 drivers (three a day, six intervals each,
// card readings every day), with the table built from it. Other vehicles' intervals fill the table around it.
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "reports/core/vehicleTable.h"
#include "shell/core/DBModule.h"
#include "tests/support/tempDatabase.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// Filled once, before the timed loop starts. No destructor deletes app and db, so they stay until
// the process ends.
struct Fixture {
    Fixture()
    {
        static int argc = 1;
        static char name[] = "bench_reports_vehicle";
        static char *argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        db = new TempDatabase;
        TDataModule1 &data = db->module();
        fb::WriteScope scope(data.IBTransaction1);
        fb::Statement sql(data.DB, data.IBTransaction1);
        // The names with a colon in the block are its own variables, not parameters to be bound
        // from here.
        sql.setParamCheck(false);
        // 365 days of 3 vehicles with 3 shifts make 3,285 DUNOS rows and 19,710 intervals, 6,570
        // of them vehicle 1's. On day 0 vehicle 1 gets drivers 2, 3 and 4, on day 1 drivers 5, 6
        // and 7, and so on round all 20. Shifts start at minutes 360, 660 and 960; their six
        // intervals last 40 minutes with 10 between, so the last ends at 1250 and shifts never
        // overlap. The middle shift has no KM1, and only vehicle 1 has KVOZILO rows, each starting
        // 20 km after the previous day's end.
        sql.setSql(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE D INTEGER = 0; DECLARE K INTEGER; DECLARE I INTEGER; DECLARE DRV INTEGER;\n"
            "DECLARE V INTEGER; DECLARE ROWID INTEGER = 1; DECLARE T TIMESTAMP; BEGIN\n"
            "I = 1; WHILE (I <= 20) DO BEGIN\n"
            "  INSERT INTO DJELATNICI (IDDJ,IMEPREZIME) VALUES (:I, 'Vozač ' || :I); I = I + 1; END\n"
            "V = 1; WHILE (V <= 3) DO BEGIN INSERT INTO VOZILO (IDVOZ,OZNAKA) VALUES (:V,'ZG-'||:V); V = V + 1; END\n"
            "WHILE (D < 365) DO BEGIN\n"
            "  T = DATEADD(DAY, :D, TIMESTAMP '2025-01-01 00:00');\n"
            "  INSERT INTO KVOZILO (IDV,ORGDT1,ORGDT2,FKM1,FKM2) VALUES (1, DATEADD(MINUTE, 300, :T),\n"
            "    DATEADD(MINUTE, 1200, :T), 100000 + :D * 500, 100000 + :D * 500 + 480);\n"
            "  V = 1; WHILE (V <= 3) DO BEGIN\n"
            "    K = 0; WHILE (K < 3) DO BEGIN\n"
            "      DRV = MOD(:D * 3 + :K + :V, 20) + 1;\n"
            "      INSERT INTO DUNOS (IDD,DATUM,KM1,KM2) VALUES (:ROWID, :T,\n"
            "        IIF(:K = 1, NULL, 100000 + :D * 500 + :K * 160), 100000 + :D * 500 + :K * 160 + 150);\n"
            "      I = 0; WHILE (I < 6) DO BEGIN\n"
            "        INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,IDVOZILO,TOD,TDO,TAKT,DT1) VALUES (:ROWID, :DRV, :V,\n"
            "          360 + :K * 300 + :I * 50, 400 + :K * 300 + :I * 50, MOD(:I, 4),\n"
            "          DATEADD(MINUTE, 360 + :K * 300 + :I * 50, :T));\n"
            "        I = I + 1; END\n"
            "      ROWID = ROWID + 1; K = K + 1; END\n"
            "    V = V + 1; END\n"
            "  D = D + 1; END\n"
            "END"));
        sql.execute();
        // The benchmark reads through data.Read, not through this transaction, so the rows have to
        // be committed to be seen there.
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

void BM_VehicleUsageYear(benchmark::State &state)
{
    TDataModule1 &data = fixture().db->module();
    const reports::ReadSource source{data.DB, data.Read};
    // Read once outside the loop, so the time covers loading the usage and building the table, not
    // the names.
    const QHash<int, QString> names = reports::LoadDriverNames(source);
    size_t rows = 0;
    for (auto _ : state) {
        // Vehicle and dates have to match what the fixture stores: its 365 days are exactly those
        // of 2025.
        const reports::VehicleUsage usage =
            reports::LoadVehicleUsage(source, 1, QDate(2025, 1, 1), QDate(2025, 12, 31));
        rows = reports::BuildVehicleTable(usage, names).days.size();
    }
    state.counters["days"] = double(rows);
}
BENCHMARK(BM_VehicleUsageYear)->Unit(benchmark::kMillisecond);

} // namespace
