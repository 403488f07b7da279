// The first start's database steps (the schema upgrade and the index statistics) on a database of an earlier
// version holding 17 card imports with their copies as first stored, the hand-entry marks not yet rewritten: every
// step reads by an index, so the start stays within seconds. The page fetches are the engine's work, the same on
// any machine.
#include "platform/fb/fbWriteScope.h"
#include "shell/core/DBModule.h"
#include "shell/core/indexStatistics.h"
#include "shell/core/schemaUpgrade.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

constexpr int kCards = 17, kDays = 200, kIntervals = 10;

struct OlderDatabase {
    OlderDatabase()
    {
        static int argc = 1;
        static char name[] = "bench_shell_upgrade";
        static char *argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        db = new TempDatabase;
        TDataModule1 &m = db->module();
        // What the earlier version did not have yet.
        m.ExecSql(QStringLiteral("DROP SEQUENCE GEN_SCP_RUCNO"));
        if (m.QueryInt(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME='ORGDUNOS_IDD'")) > 0)
            m.ExecSql(QStringLiteral("DROP INDEX ORGDUNOS_IDD"));
        if (m.QueryInt(QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME='GEN_STAT_KEYS'"))
            > 0)
            m.ExecSql(QStringLiteral("DROP SEQUENCE GEN_STAT_KEYS"));
        fb::WriteScope scope(m.IBTransaction1);
        fb::Statement sql(m.DB, m.IBTransaction1);
        sql.setParamCheck(false);
        sql.setSql(
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE V INTEGER = 1; DECLARE K INTEGER = 1; DECLARE D INTEGER;\n"
                "DECLARE I INTEGER; DECLARE T TIMESTAMP; BEGIN\n"
                "WHILE (V <= %1) DO BEGIN\n"
                "  INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC,AKTIVNOALL,VIME,VPRE) "
                "    VALUES (:V,'Vozač '||:V,1,1,'Ime','Vozač');\n"
                "  INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP,GMT) VALUES (:V,:V,1,1,1);\n"
                "  D = 0;\n"
                "  WHILE (D < %2) DO BEGIN\n"
                "    T = DATEADD(DAY, :D, TIMESTAMP '2023-06-01 00:00');\n"
                "    INSERT INTO DUNOS (IDD,IDUNOS,DATUM,S1,S4,GMT) VALUES (:K,:V,:T,720,540,1);\n"
                "    INSERT INTO ORGDUNOS (IDD,IDUNOS,DATUM,S1,S4,GMT) VALUES (:K,:V,:T,720,540,1);\n"
                "    I = 0;\n"
                "    WHILE (I < %3) DO BEGIN\n"
                "      INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TOD,TDO,TAKT,SCP,IDVOZILO,GMT,DT1)\n"
                "        VALUES (:K,:V,:I*60,:I*60+60,MOD(:I,4),IIF(MOD(:I,2)=0,3,0),1,1,DATEADD(MINUTE,:I*60,:T));\n"
                "      INSERT INTO ORGSATIUNOS (IDDUNOS,TOD,TDO,TAKT,SCP,IDVOZILO)\n"
                "        VALUES (:K,:I*60,:I*60+60,MOD(:I,4),IIF(MOD(:I,2)=0,3,0),1);\n"
                "      I = I + 1;\n"
                "    END\n"
                "    K = K + 1;\n"
                "    D = D + 1;\n"
                "  END\n"
                "  V = V + 1;\n"
                "END END")
                .arg(kCards)
                .arg(kDays)
                .arg(kIntervals));
        sql.execute();
        scope.commit();
        m.DB.close();
        kept = QDir(db->folder()).filePath(QStringLiteral("OLDER.FDB"));
        QFile::copy(db->path(), kept);
    }
    // The older database as it was, connected as at a start.
    void restore()
    {
        TDataModule1 &m = db->module();
        m.DB.close();
        QFile::remove(db->path());
        QFile::copy(kept, db->path());
        m.DB.open();
    }
    QCoreApplication *app = nullptr;
    TempDatabase *db = nullptr;
    QString kept;
};

OlderDatabase &older()
{
    static OlderDatabase o;
    return o;
}

void BM_FirstStartOnAnOlderDatabaseOf17Cards(benchmark::State &state)
{
    OlderDatabase &o = older();
    ScriptedPrompts prompts;
    qint64 fetches = 0;
    for (auto _ : state) {
        state.PauseTiming();
        o.restore();
        const qint64 before = o.db->module().DB.pageFetches();
        state.ResumeTiming();
        if (!UpgradeSchema(o.db->module()))
            state.SkipWithError("the upgrade ended early");
        fetches = o.db->module().DB.pageFetches() - before;
    }
    if (!prompts.messages.isEmpty())
        state.SkipWithError(prompts.messages.join(QLatin1Char('\n')).toStdString().c_str());
    state.counters["fetches"] = double(fetches);
    state.counters["intervals"] = double(kCards * kDays * kIntervals);
}
BENCHMARK(BM_FirstStartOnAnOlderDatabaseOf17Cards)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// What every start adds on a small database: the test whether the index statistics are stale, which finds them
// current.
void BM_StatisticsTestOnASmallDatabase(benchmark::State &state)
{
    older();
    ScriptedPrompts prompts;
    TempDatabase db;
    bool stale = false;
    for (auto _ : state)
        stale = IndexStatisticsStale(db.module().DB);
    if (stale)
        state.SkipWithError("a new database's statistics are current");
}
BENCHMARK(BM_StatisticsTestOnASmallDatabase)->Unit(benchmark::kMillisecond);

} // namespace
