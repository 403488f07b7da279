// The group overview report for N drivers over one month: every driver's lines read from the database, the
// composite report laid out and written as PDF. 100 drivers with a card entry each, 31 days of 6 intervals.
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "platform/report/exportFilters.h"
#include "reports/core/groupReports.h"
#include "shell/core/DBModule.h"
#include "shell/core/settingsModel.h"
#include "tests/support/tempDatabase.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QDate kFrom(2024, 3, 1), kTo(2024, 3, 31);

struct Fixture {
    Fixture()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_group_overview";
        static char *argv[] = {name, nullptr};
        app = new QGuiApplication(argc, argv);
        db = new TempDatabase;
        TDataModule1 &data = db->module();
        fb::WriteScope scope(data.IBTransaction1);
        fb::Statement sql(data.DB, data.IBTransaction1);
        sql.setParamCheck(false);
        sql.setSql(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE V INTEGER = 1; DECLARE D INTEGER; DECLARE I INTEGER; DECLARE K INTEGER = 1;\n"
            "DECLARE T TIMESTAMP; BEGIN\n"
            "INSERT INTO VOZILO (IDVOZ,OZNAKA) VALUES (1,'ZG-100-AB');\n"
            "WHILE (V <= 100) DO BEGIN\n"
            "  INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,OIB,AKTIVNOALL) VALUES (:V,'Vozač '||:V,'1234567'||:V,1);\n"
            "  INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP,DV) VALUES (:V,:V,1,0,'2024-04-01 08:00');\n"
            "  D = 0;\n"
            "  WHILE (D < 31) DO BEGIN\n"
            "    T = DATEADD(DAY, :D, TIMESTAMP '2024-03-01 00:00');\n"
            "    INSERT INTO DUNOS (IDD,IDUNOS,DATUM,DKM,S1,S2,S3,S4,N1,N2,M1,M2,M10,M20,M100,M200,O)\n"
            "      VALUES (:K,:V,:T,412.5,720,60,120,540,30,0,300,1020,300,1020,0,0,0);\n"
            "    I = 0;\n"
            "    WHILE (I < 6) DO BEGIN\n"
            "      INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TOD,TDO,TAKT,IDVOZILO,DT1)\n"
            "        VALUES (:K,:V,300 + :I * 120,420 + :I * 120,3,1,DATEADD(MINUTE, 300 + :I * 120, :T));\n"
            "      I = I + 1;\n"
            "    END\n"
            "    K = K + 1;\n"
            "    D = D + 1;\n"
            "  END\n"
            "  V = V + 1;\n"
            "END END"));
        sql.execute();
        scope.commit();
    }
    QGuiApplication *app = nullptr;
    TempDatabase *db = nullptr;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void groupReport(benchmark::State &state, reports::GroupReportKind kind)
{
    TDataModule1 &data = fixture().db->module();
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
}

void BM_GroupOverviewByEntries(benchmark::State &state) { groupReport(state, reports::GroupReportKind::ByEntries); }
void BM_GroupOverviewWeekly(benchmark::State &state) { groupReport(state, reports::GroupReportKind::Weekly); }

} // namespace

BENCHMARK(BM_GroupOverviewByEntries)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupOverviewWeekly)->Arg(100)->Unit(benchmark::kMillisecond);
