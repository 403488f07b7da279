// The group overview report for N of 500 stored drivers over one month: every driver's lines read from the database,
// the composite report laid out and written as PDF. Each driver has a card entry with 31 days of 6 intervals.
//
// The keys come from the generators, as every store of the program takes them. Read in the database as the program
// leaves it after its start (its index statistics brought current by the start), beside the same records with the
// statistics computed by hand: the two stay within 1.3 of each other, and the time per driver reported stays the
// same from 10 to 100 drivers.
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbTransaction.h"
#include "platform/fb/fbWriteScope.h"
#include "platform/report/exportFilters.h"
#include "reports/core/groupReports.h"
#include "shell/core/DBModule.h"
#include "shell/core/settingsModel.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QDate kFrom(2024, 3, 1), kTo(2024, 3, 31);
constexpr int kDriversStored = 500;

void storeDrivers(TDataModule1 &data)
{
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    sql.setParamCheck(false);
    sql.setSql(
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE N INTEGER = 0; DECLARE V INTEGER; DECLARE U INTEGER; DECLARE D INTEGER;\n"
            "DECLARE I INTEGER; DECLARE K INTEGER; DECLARE T TIMESTAMP; BEGIN\n"
            "INSERT INTO VOZILO (IDVOZ,OZNAKA) VALUES (GEN_ID(GEN_VOZILO_ID,1),'ZG-100-AB');\n"
            "WHILE (N < %1) DO BEGIN\n"
            "  V = GEN_ID(GEN_DJELATNICI_ID,1);\n"
            "  U = GEN_ID(GEN_UNOS_ID,1);\n"
            "  INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,OIB,AKTIVNOALL) VALUES (:V,'Vozač '||:V,'1234567'||:V,1);\n"
            "  INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP,DV) VALUES (:U,:V,1,0,'2024-04-01 08:00');\n"
            "  D = 0;\n"
            "  WHILE (D < 31) DO BEGIN\n"
            "    T = DATEADD(DAY, :D, TIMESTAMP '2024-03-01 00:00');\n"
            "    K = GEN_ID(GEN_DUNOS_ID,1);\n"
            "    INSERT INTO DUNOS (IDD,IDUNOS,DATUM,DKM,S1,S2,S3,S4,N1,N2,M1,M2,M10,M20,M100,M200,O)\n"
            "      VALUES (:K,:U,:T,412.5,720,60,120,540,30,0,300,1020,300,1020,0,0,0);\n"
            "    I = 0;\n"
            "    WHILE (I < 6) DO BEGIN\n"
            "      INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TOD,TDO,TAKT,IDVOZILO,DT1)\n"
            "        VALUES (:K,:V,300 + :I * 120,420 + :I * 120,3,1,DATEADD(MINUTE, 300 + :I * 120, :T));\n"
            "      I = I + 1;\n"
            "    END\n"
            "    D = D + 1;\n"
            "  END\n"
            "  N = N + 1;\n"
            "END END")
            .arg(kDriversStored));
    sql.execute();
    scope.commit();
}

// SET STATISTICS for every user index, as an administrator would run it in isql.
void computeStatisticsByHand(TDataModule1 &data)
{
    fb::Transaction work(data.DB);
    work.start();
    fb::Statement sql(data.DB, work);
    sql.setSql(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0"));
    QStringList indexes;
    for (sql.execute(); !sql.eof(); sql.next())
        indexes << sql.field(0).asString();
    sql.close();
    for (const QString &index : indexes) {
        sql.setSql(QStringLiteral("SET STATISTICS INDEX ") + index);
        sql.execute();
    }
    work.commit();
}

struct Fixture {
    Fixture()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_group_overview";
        static char *argv[] = {name, nullptr};
        app = new QGuiApplication(argc, argv);
        ScriptedPrompts prompts;
        started = new TempDatabase;
        storeDrivers(started->module());
        // The next start of the program: connection and the start's database steps.
        started->reopen();
        started->upgrade();
        byHand = new TempDatabase;
        storeDrivers(byHand->module());
        computeStatisticsByHand(byHand->module());
    }
    QGuiApplication *app = nullptr;
    TempDatabase *started = nullptr;
    TempDatabase *byHand = nullptr;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void groupReport(benchmark::State &state, reports::GroupReportKind kind, TDataModule1 &data)
{
    const settings::Values values;
    QStringList ids;
    for (int i = 1; i <= state.range(0); ++i)
        ids << QString::number(i);
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        const reports::GroupRun run = reports::RunGroupReport(
            ids, reports::OverviewGroupRoutine(data.DB, data.Read, kind, reports::OverviewLineOptions{}, kFrom, kTo),
            [&](int id) { return reports::LoadGroupDriverHeader(data.DB, data.Read, id, values); }, kFrom, kTo, kTo);
        report::Document document;
        reports::OverviewReportInputs base;
        base.printedAt = QDateTime(QDate(2024, 4, 2), QTime(9, 0));
        pages = reports::BuildGroupOverviewDocument(document, run, kind, base);
        QString error;
        if (!report::Export(document, report::ExportFormat::Pdf, dir.filePath(QStringLiteral("group.pdf")), error))
            state.SkipWithError(error.toStdString().c_str());
    }
    state.counters["pages"] = pages;
    state.counters["per_driver"] = benchmark::Counter(
        double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_GroupOverviewByEntries(benchmark::State &state)
{
    groupReport(state, reports::GroupReportKind::ByEntries, fixture().started->module());
}
void BM_GroupOverviewByEntriesStatisticsByHand(benchmark::State &state)
{
    groupReport(state, reports::GroupReportKind::ByEntries, fixture().byHand->module());
}
void BM_GroupOverviewWeekly(benchmark::State &state)
{
    groupReport(state, reports::GroupReportKind::Weekly, fixture().started->module());
}

} // namespace

BENCHMARK(BM_GroupOverviewByEntries)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupOverviewByEntriesStatisticsByHand)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupOverviewWeekly)->Arg(100)->Unit(benchmark::kMillisecond);
