// The optimizer's index statistics on real databases: a started database has them, they are computed again only
// when stale, computing them holds up no import, a card import and the repairs keep them, and the upgrade of an
// earlier version's records reads by an index.
#include "shell/core/indexStatistics.h"

#include "ddd/core/cardImport.h"
#include "ddd/core/cardStore.h"
#include "platform/fb/fbDatabase.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbTransaction.h"
#include "platform/fb/fbWriteScope.h"
#include "shell/core/DBModule.h"
#include "shell/core/repairs/databaseRepairs.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"
#include "tests/support/testPaths.h"

#include <QTemporaryDir>

#include <string>

#include <gtest/gtest.h>

namespace {

// Card entries of drivers firstDriver.. with `days` days of `intervals` intervals each, as card imports of an earlier
// version stored them: the crew mark on intervals entered by hand, copies as first stored. Keys from the generators.
void storeCardMonths(TDataModule1 &m, int firstDriver, int drivers, int days, int intervals)
{
    fb::WriteScope scope(m.IBTransaction1);
    fb::Statement sql(m.DB, m.IBTransaction1);
    sql.setParamCheck(false);
    sql.setSql(QStringLiteral(
                   "EXECUTE BLOCK AS DECLARE V INTEGER = %1; DECLARE U INTEGER; DECLARE K INTEGER; DECLARE D INTEGER;\n"
                   "DECLARE I INTEGER; DECLARE T TIMESTAMP; BEGIN\n"
                   "WHILE (V < %1 + %2) DO BEGIN\n"
                   "  INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC,AKTIVNOALL) VALUES (:V,'Vozač '||:V,1,1);\n"
                   "  U = GEN_ID(GEN_UNOS_ID, 1);\n"
                   "  INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP,GMT) VALUES (:U,:V,1,1,1);\n"
                   "  INSERT INTO KVOZILO (IDUNOS,REG,IDDJ,IDV,TIP) VALUES (:U,'ZG-'||:V,:V,:V,0);\n"
                   "  D = 0;\n"
                   "  WHILE (D < %3) DO BEGIN\n"
                   "    K = GEN_ID(GEN_DUNOS_ID, 1);\n"
                   "    T = DATEADD(DAY, :D, TIMESTAMP '2024-03-01 00:00');\n"
                   "    INSERT INTO DUNOS (IDD,IDUNOS,DATUM,S1,S4,GMT) VALUES (:K,:U,:T,720,540,1);\n"
                   "    INSERT INTO ORGDUNOS (IDD,IDUNOS,DATUM,S1,S4,GMT) VALUES (:K,:U,:T,720,540,1);\n"
                   "    I = 0;\n"
                   "    WHILE (I < %4) DO BEGIN\n"
                   "      INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TOD,TDO,TAKT,SCP,IDVOZILO,GMT,DT1)\n"
                   "        VALUES (:K,:V,:I*60,:I*60+60,MOD(:I,4),IIF(MOD(:I,2)=0,3,0),:V,1,\n"
                   "                DATEADD(MINUTE,:I*60,:T));\n"
                   "      INSERT INTO ORGSATIUNOS (IDDUNOS,TOD,TDO,TAKT,SCP,IDVOZILO)\n"
                   "        VALUES (:K,:I*60,:I*60+60,MOD(:I,4),IIF(MOD(:I,2)=0,3,0),:V);\n"
                   "      I = I + 1;\n"
                   "    END\n"
                   "    D = D + 1;\n"
                   "  END\n"
                   "  V = V + 1;\n"
                   "END END")
                   .arg(firstDriver)
                   .arg(drivers)
                   .arg(days)
                   .arg(intervals));
    sql.execute();
    scope.commit();
}

struct IndexFigure {
    QString index, table;
    double selectivity = 0;
};

QList<IndexFigure> userIndexes(TDataModule1 &m)
{
    fb::Transaction read(m.DB, true);
    read.start();
    fb::Statement sql(m.DB, read);
    sql.setSql(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME),TRIM(RDB$RELATION_NAME),RDB$STATISTICS FROM RDB$INDICES "
                              "WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0 ORDER BY 1"));
    QList<IndexFigure> figures;
    for (sql.execute(); !sql.eof(); sql.next())
        figures.append({sql.field(0).asString(), sql.field(1).asString(), sql.field(2).asDouble()});
    return figures;
}

double selectivityOf(TDataModule1 &m, const QString &index)
{
    for (const IndexFigure &f : userIndexes(m))
        if (f.index == index)
            return f.selectivity;
    return -1;
}

int rowsOf(TDataModule1 &m, const QString &table)
{
    return m.QueryInt(QStringLiteral("SELECT COUNT(*) FROM ") + table);
}

// The indexes of tables that hold rows whose selectivity was never computed.
QStringList uncomputed(TDataModule1 &m)
{
    QStringList missing;
    for (const IndexFigure &f : userIndexes(m))
        if (f.selectivity <= 0 && rowsOf(m, f.table) > 0)
            missing << f.index;
    return missing;
}

// The engine's plan for one driver's days of a month.
QString oneDriversDays(TDataModule1 &m)
{
    fb::Transaction read(m.DB, true);
    read.start();
    fb::Statement sql(m.DB, read);
    sql.setSql(QStringLiteral("SELECT DUNOS.IDD FROM DUNOS JOIN UNOS ON UNOS.IDUNOS=DUNOS.IDUNOS "
                              "WHERE UNOS.IDVOZAC=:DRIVER AND DUNOS.DATUM>=:D1 AND DUNOS.DATUM<=:D2"));
    return sql.plan();
}

TEST(IndexStatistics, AStartedDatabaseHasTheStatisticsOfEveryIndexThatHasRows)
{
    // A database of an earlier version with its records, its statistics never computed or computed by hand.
    for (const bool byHand : {false, true}) {
        SCOPED_TRACE(byHand ? "computed by hand" : "never computed");
        ScriptedPrompts prompts;
        TempDatabase db;
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        TDataModule1 &m = db.module();
        m.ExecSql(QStringLiteral("DROP SEQUENCE ") + QLatin1String(kStatisticsKeysGenerator));
        storeCardMonths(m, 1, 20, 31, 6);
        if (byHand)
            ComputeIndexStatistics(m.DB);
        ASSERT_EQ(uncomputed(m).isEmpty(), byHand);

        db.reopen();
        ASSERT_TRUE(db.upgrade()); // the start's database steps
        EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(uncomputed(m).isEmpty()) << uncomputed(m).join(QLatin1Char(' ')).toStdString();
        // A unique index counts its rows; the index of the drivers' entries its drivers.
        EXPECT_FLOAT_EQ(selectivityOf(m, QStringLiteral("PK_DUNOS")), 1.0 / (20 * 31));
        EXPECT_FLOAT_EQ(selectivityOf(m, QStringLiteral("UNOS_IDVOZAC")), 1.0 / 20);
        // Marked, so that later records make them stale again.
        EXPECT_GT(
            m.QueryInt(
                QStringLiteral("SELECT GEN_ID(%1,0) FROM RDB$DATABASE").arg(QLatin1String(kStatisticsKeysGenerator))),
            0);
        EXPECT_FALSE(IndexStatisticsStale(m.DB));
        // Without them the engine started from the index of the dates, through every driver's days of the month.
        EXPECT_TRUE(oneDriversDays(m).startsWith(QStringLiteral("PLAN JOIN (UNOS INDEX (UNOS_IDVOZAC)")))
            << oneDriversDays(m).toStdString();
    }
}

TEST(IndexStatistics, ComputedAgainOnlyWhenTheRecordsHaveOutgrownThem)
{
    ScriptedPrompts prompts;
    TempDatabase db;
    ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
    TDataModule1 &m = db.module();
    struct Step {
        const char *what;
        int drivers; // each with one entry of 10 days: 11 keys
        bool computed;
    };
    const Step steps[] = {
        {"an empty database", 0, false},
        {"the first records", 4, true},
        {"nothing new", 0, false},
        {"a quarter of the rows counted or less", 1, false},
        {"then more than a quarter", 1, true},
        {"right after", 0, false},
    };
    int next = 1;
    for (const Step &step : steps) {
        if (step.drivers > 0)
            storeCardMonths(m, next, step.drivers, 10, 2);
        next += step.drivers;
        EXPECT_EQ(KeepIndexStatisticsCurrent(m.DB), step.computed) << step.what;
    }
    EXPECT_FLOAT_EQ(selectivityOf(m, QStringLiteral("PK_DUNOS")), 1.0 / 60);
}

// Another program's connection to the same database with a transaction of its own.
struct OtherProgram {
    explicit OtherProgram(const QString &path) : transaction(database)
    {
        database.setDatabaseName(path);
        database.open();
        transaction.start();
    }
    void exec(const QString &text)
    {
        fb::Statement sql(database, transaction);
        sql.setSql(text);
        sql.execute();
    }
    fb::Database database;
    fb::Transaction transaction;
};

TEST(IndexStatistics, ComputingThemHoldsUpNoImportAndTwoComputationsDoNotWaitForEachOther)
{
    ScriptedPrompts prompts;
    TempDatabase db;
    ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
    TDataModule1 &m = db.module();
    storeCardMonths(m, 1, 3, 5, 2);

    {
        // An import not yet committed while this program computes: both go through.
        OtherProgram importing(db.path());
        importing.exec(QStringLiteral("INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP) VALUES (900,1,1,1)"));
        importing.exec(QStringLiteral("INSERT INTO DUNOS (IDD,IDUNOS,DATUM) VALUES (900,900,'2024-04-01')"));
        importing.exec(QStringLiteral("INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT) VALUES (900,0,1440,0)"));
        EXPECT_FALSE(ComputeIndexStatistics(m.DB).isEmpty());
        EXPECT_NO_THROW(importing.transaction.commit());
    }
    {
        // Statistics computed by another program, not yet committed, while this one imports.
        OtherProgram computing(db.path());
        computing.exec(QStringLiteral("SET STATISTICS INDEX PK_DUNOS"));
        computing.exec(QStringLiteral("SET STATISTICS INDEX DUNOS_DATUM"));
        EXPECT_NO_THROW({
            fb::WriteScope scope(m.IBTransaction1);
            m.ExecSql(QStringLiteral("INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP) VALUES (901,2,1,1)"));
            m.ExecSql(QStringLiteral("INSERT INTO DUNOS (IDD,IDUNOS,DATUM) VALUES (901,901,'2024-04-02')"));
            scope.commit();
        });
        // Computing here at the same time is refused at once, not waited for, and the start goes on.
        EXPECT_ANY_THROW(ComputeIndexStatistics(m.DB));
        storeCardMonths(m, 10, 3, 5, 2); // new records enough to make the figures stale
        EXPECT_FALSE(KeepIndexStatisticsCurrent(m.DB));
        EXPECT_NO_THROW(computing.transaction.commit());
    }
    EXPECT_TRUE(KeepIndexStatisticsCurrent(m.DB));
    EXPECT_TRUE(uncomputed(m).isEmpty()) << uncomputed(m).join(QLatin1Char(' ')).toStdString();
}

// Answers nothing: the sample's driver is added without asking.
struct NoQuestions : CardStoreQuestions {
    bool confirm(const QString &) override { return true; }
    int pickDriver(const QStringList &) override { return 0; }
    bool checkDays(const QString &, QStringList &) override { return true; }
};

TEST(IndexStatistics, ACardImportAndTheRepairsLeaveThemCurrent)
{
    ScriptedPrompts prompts;
    TempDatabase db;
    ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
    TDataModule1 &m = db.module();

    const char *const sample = "card-gen1-es-2007.ddd";
    QTemporaryDir work;
    const QString file = copySample(QLatin1String(sample), work.path());
    if (!file.isEmpty()) {
        CardImportOptions options;
        options.zone = 1;
        options.moveFile = false;
        options.keepOriginals = true;
        CardImport s;
        s.Zone = options.zone;
        s.NightFrom = options.nightFrom;
        s.NightTo = options.nightTo;
        ASSERT_TRUE(LoadCardFile(s, file, options));
        NoQuestions answers;
        ASSERT_EQ(StoreCardImport(m, s, options, answers).outcome, CardStoreOutcome::Stored);
        EXPECT_TRUE(uncomputed(m).isEmpty()) << uncomputed(m).join(QLatin1Char(' ')).toStdString();
        EXPECT_FLOAT_EQ(selectivityOf(m, QStringLiteral("PK_DUNOS")), 1.0 / rowsOf(m, QStringLiteral("DUNOS")));
    }

    // The predefined fine definitions fill an empty table.
    ASSERT_EQ(selectivityOf(m, QStringLiteral("PK_KAZNADEF")), 0.0);
    const repair::RepairReport filled =
        repair::FillFineDefinitions(m, repair::PredefinedFineDefinitions(), /*deleteEarlier=*/false);
    ASSERT_FALSE(filled.failed) << filled.message.toStdString();
    EXPECT_FLOAT_EQ(selectivityOf(m, QStringLiteral("PK_KAZNADEF")), 1.0 / 65);

    // Days without a vehicle counted; then a few with vehicles, too few to make the figures stale, and a repair of
    // vehicle ids: the index of the days' vehicles is counted again and finds them. (The exact figure waits for the
    // engine's clean-up of the rows' old versions.)
    storeCardMonths(m, 100, 4, 3, 1);
    ASSERT_TRUE(ComputeIndexStatistics(m.DB).contains(QStringLiteral("DUNOS_IDVOZ2019")));
    ASSERT_FLOAT_EQ(selectivityOf(m, QStringLiteral("DUNOS_IDVOZ2019")), 1.0);
    for (int i = 0; i < 4; ++i)
        m.ExecSql(QStringLiteral("INSERT INTO DUNOS (IDD,IDUNOS,DATUM,IDVOZILO) VALUES (%1,1,'2024-05-01',%2)")
                      .arg(9000 + i)
                      .arg(i + 1));
    ASSERT_FALSE(IndexStatisticsStale(m.DB));
    ASSERT_FALSE(repair::ReplaceVehicleId(m, 4, 3, true).failed);
    const double vehicles = selectivityOf(m, QStringLiteral("DUNOS_IDVOZ2019"));
    EXPECT_GT(vehicles, 0.0);
    EXPECT_LT(vehicles, 1.0);
}

// The work the engine does for the upgrade of a database of an earlier version holding the records of `drivers`
// card entries, in page fetches.
qint64 upgradeFetches(int drivers, QStringList *messages)
{
    ScriptedPrompts prompts;
    TempDatabase db;
    if (!db.isOpen())
        return -1;
    TDataModule1 &m = db.module();
    // Before the hand-entry marks were rewritten, and before the copies' index.
    m.ExecSql(QStringLiteral("DROP SEQUENCE GEN_SCP_RUCNO"));
    if (m.QueryInt(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME='ORGDUNOS_IDD'")) > 0)
        m.ExecSql(QStringLiteral("DROP INDEX ORGDUNOS_IDD"));
    storeCardMonths(m, 1, drivers, 30, 8);
    db.reopen();
    const qint64 before = m.DB.pageFetches();
    const bool completed = db.upgrade();
    const qint64 fetches = m.DB.pageFetches() - before;
    *messages += prompts.messages;
    if (!completed)
        messages->append(QStringLiteral("the upgrade ended early"));
    // The marks were rewritten: every other interval was entered by hand.
    if (m.QueryInt(QStringLiteral("SELECT COUNT(*) FROM ORGSATIUNOS WHERE SCP=9")) != drivers * 30 * 4)
        messages->append(QStringLiteral("the copies' marks were not rewritten"));
    return fetches;
}

TEST(IndexStatistics, TheUpgradeOfAnEarlierVersionsRecordsGrowsWithThemNotWithTheirSquare)
{
    QStringList messages;
    const qint64 small = upgradeFetches(4, &messages);
    const qint64 large = upgradeFetches(16, &messages);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    ASSERT_GT(small, 0);
    // Four times the records: about four times the work when every row is found by an index, sixteen times when
    // each copied interval reads the copied days of every entry.
    EXPECT_LT(double(large) / double(small), 6.0) << small << " fetches, then " << large;
    RecordProperty("fetches4", std::to_string(small));
    RecordProperty("fetches16", std::to_string(large));
}

} // namespace
