/*
 * Runs the schema upgrade on throwaway Firebird databases and checks the layout, the seeded rows,
 * the filled-in records and the messages shown to the user. A test prepares a database with plain
 * SQL, starts the upgrade once or more, and then reads the result through the global DataModule1,
 * which the helper functions share with the TempDatabase of the running test. ScriptedPrompts
 * collects what the upgrade would have shown, so an empty message list stands for a silent start.
 * A restart of the program is played by reopen() followed by upgrade(), and that order matters to
 * the tests of steps that must run once or be resumed. The failure tests put an obstacle in the
 * way of one step, then check what was kept, what was rolled back and what a later start
 * completes.
 */
#include "shell/core/schemaUpgrade.h"
#include "ddd/core/nations.h"
#include "shell/core/DBModule.h"
#include "tests/support/injectedFailure.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <gtest/gtest.h>

namespace {

// The general message, expected together with a false result from upgrade(). Steps that catch
// their own failure show a text of their own instead, and the upgrade still returns true.
const QString kFailed = QStringLiteral("Pogreška prilikom nadogradnje baze!");

// Returns one string per row with the columns joined by a double bar. A NULL becomes empty text,
// so a row ending in two NULLs ends in four bars: 1140, NULL, NULL reads "1140||||". Expected
// values must keep those trailing bars.
QStringList listOf(const QString &sql)
{
    QStringList rows;
    DataModule1->QueryList(sql, QStringLiteral("||"), rows);
    return rows;
}

// Meant for SELECT COUNT(*) queries, which return exactly one row with one number, so no empty
// result has to be considered.
int count(const QString &sql) { return DataModule1->QueryInt(sql); }

// Everything the schema holds, to compare two states of one database.
QStringList schemaSnapshot()
{
    QStringList all;
    // The system flag leaves out the engine's own tables, and COALESCE treats a NULL flag as a
    // user object. Names are trimmed because the system tables pad them with blanks. The ORDER BY
    // in these queries keeps the lists comparable, as the engine promises no row order without it.
    all << listOf(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME)||'.'||TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                 "WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0 ORDER BY 1"));
    all << listOf(
        QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0 ORDER BY 1"));
    all << listOf(QStringLiteral(
        "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0 ORDER BY 1"));
    all << listOf(QStringLiteral(
        "SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0 ORDER BY 1"));
    // The seeded rows belong to the snapshot too, with their IDs and flags. Seeds written a second
    // time, or written anew under other keys, would therefore make two snapshots differ even when
    // the layout is the same.
    all << listOf(QStringLiteral("SELECT ID,NAZIV,NAME,CCODE,TAHOCCID,AKT,DEL FROM DEFSTATE ORDER BY ID"));
    all << listOf(QStringLiteral(
        "SELECT ID,NAZIV,GCOUNTRY,CCODE,CCID,GLATLONG,GLAT,GLONG,GPOST,AKT,DEL FROM DEFPLACE ORDER BY ID"));
    return all;
}

// Appends to missing and never clears it, so a caller can check many tables with one string and
// assert once at the end, with every gap named, for example "DUNOS.N1 ORGDUNOS.GMT ". The result
// covers the whole string: it is false when an earlier call already recorded a gap, even if this
// table is complete.
bool hasColumns(const QString &table, const QStringList &columns, QString *missing)
{
    const QStringList present = DataModule1->DB.columnNames(table);
    for (const QString &c : columns)
        if (!present.contains(c))
            *missing += table + QLatin1Char('.') + c + QLatin1Char(' ');
    return missing->isEmpty();
}

// Starts from the bare base schema, checks the finished layout object by object, then the triggers
// and seeds, and finally repeats the start and compares snapshots. The trigger check inserts its
// rows before the first snapshot is taken, so they do not disturb the comparison.
TEST(SchemaUpgrade, BaseDatabaseGetsTheWholeLayoutOnceAndTheSecondStartChangesNothing)
{
    ScriptedPrompts prompts;
    TempDatabase db(TempDatabase::BaseOnly);
    ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
    ASSERT_TRUE(db.upgrade());
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(QLatin1Char('\n')).toStdString();

    const QStringList tables = DataModule1->DB.tableNames();
    // The exact total also catches a table that should not be there, while the loop below names
    // only some of them. A table added to the schema changes this number here, in the test of
    // guarded steps and in the server test.
    EXPECT_EQ(tables.size(), 30) << tables.join(QLatin1Char(' ')).toStdString();
    for (const char *t : {"SKENLOG", "RADLOG", "KAZNADEF", "IKAZNA", "IKAZNA_MOD", "GRVOZILO", "DEFPLACE", "DEFSTATE",
                          "VEVID", "VZADUZENJA", "VPOTROSNJA", "VIRKOGEN", "UPGRADE_TURN"})
        EXPECT_TRUE(tables.contains(QLatin1String(t))) << t;

    QString missing;
    // One list serves both DUNOS and ORGDUNOS, because the two tables receive the same columns. A
    // column that goes to only one of them must not be added here.
    const QStringList dunosAdded{"N1",   "N2",   "ON1",  "ON2",  "GMT",   "MF",    "IDMF",   "IDPF",
                                 "DNOD", "DNDO", "M1",   "M2",   "M10",   "M20",   "M100",   "M200",
                                 "O",    "LIN",  "LOUT", "MJIN", "MJOUT", "MJINS", "MJOUTS", "SPEC"};
    hasColumns(QStringLiteral("DUNOS"), dunosAdded, &missing);
    hasColumns(QStringLiteral("ORGDUNOS"), dunosAdded, &missing);
    hasColumns(QStringLiteral("SATIUNOS"), {"IDVOZAC", "GMT", "O"}, &missing);
    hasColumns(QStringLiteral("ORGSATIUNOS"), {"O"}, &missing);
    hasColumns(QStringLiteral("KVOZILO"), {"TIP", "ORGDT1", "ORGDT2", "FKM1", "FKM2", "FDKM"}, &missing);
    hasColumns(QStringLiteral("SKENLOG"),
               {"IDUNOS", "FN", "SX", "SY", "N", "TIP", "DV", "IDK", "POM", "PX", "PY", "DX", "DY", "PTH", "FDV",
                "INT1", "INT2"},
               &missing);
    hasColumns(QStringLiteral("AKTPOTVRDA"), {"MPOTPIS", "DPOTPIS", "PISP", "PRE1", "PRE2"}, &missing);
    hasColumns(QStringLiteral("DJELATNICI"), {"VIME", "VPRE", "POT"}, &missing);
    hasColumns(QStringLiteral("GRUPE"),
               {"DRZAVA2", "TEL", "FAKS", "MAIL", "POSTA", "GRAD", "MJESTOBR", "MJESTOPOT", "ODGID", "ODGF", "TTIP",
                "KARTICA"},
               &missing);
    hasColumns(QStringLiteral("KAZNADEF"), {"NE", "OPISFULL", "IZNOS"}, &missing);
    hasColumns(QStringLiteral("IKAZNA"), {"RBR", "DAT", "VRI", "OPISFULL", "DEF"}, &missing);
    hasColumns(QStringLiteral("IKAZNA_MOD"), {"ID", "MID", "MDV", "MUNOS", "DEF"}, &missing);
    hasColumns(QStringLiteral("UNOS"), {"IDI", "DV"}, &missing);
    hasColumns(QStringLiteral("RADLOG"), {"ID", "IDDJ", "IDD", "IDD2", "TABLICA", "DV", "OP", "PC", "IP", "UNAME"},
               &missing);
    EXPECT_TRUE(missing.isEmpty()) << missing.toStdString();

    // No system flag filter is needed in this and the next two queries, since the loops only ask
    // whether a name is present and extra names do no harm.
    const QStringList indexes = listOf(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES"));
    for (const char *i : {"DUNOS_IDVOZ2019",
                          "DUNOS_IDUNOS_DATUM",
                          "SATIUNOS_IDX4",
                          "SATIUNOS_IDVOZAC_DT1",
                          "SATIUNOS_IDVOZILO_DT1",
                          "KVOZILO_IDX4",
                          "KVOZILO_IDX5",
                          "SKENLOG_IDX1",
                          "PK_RADLOG",
                          "RADLOG_1",
                          "PK_KAZNADEF",
                          "KAZNADEF_1",
                          "KAZNADEF_2",
                          "PK_IKAZNA",
                          "IKAZNA_1",
                          "IKAZNA_2",
                          "IKAZNA_3",
                          "IKAZNA_4",
                          "IKAZNA_5",
                          "PK_IKAZNAMOD",
                          "IKAZNAMOD_1",
                          "IKAZNAMOD_2",
                          "GRVOZ_IDX1",
                          "GRVOZ_IDX2",
                          "PK_DEFSTATE",
                          "DEFSTATE_1",
                          "PK_DEFPLACE",
                          "DEFPLACE_1",
                          "VEVID_TIP1",
                          "VEVID_IDX1",
                          "VEVID_IDX2",
                          "VZADUZENJA_IDX1",
                          "VZADUZENJA_IDX2",
                          "VPOTROSNJA_IDX1",
                          "VPOTROSNJA_IDX2",
                          "VPOTROSNJA_IDX3",
                          "VGEN_1",
                          "VGEN_2",
                          "VGEN_3",
                          "SU2016_1",
                          "DU2016_1",
                          "DJ2016_1",
                          "DJ2016_2",
                          "GR_1",
                          "GR_2",
                          "GR_3"})
        EXPECT_TRUE(indexes.contains(QLatin1String(i))) << i;
    const QStringList generators = listOf(QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS"));
    for (const char *g : {"GEN_UNOS_ID", "GEN_DUNOS_ID", "GEN_DJELATNICI_ID", "GEN_VOZILO_ID", "GEN_GRUPE_ID",
                          "GEN_INSPEKCIJA", "GEN_MODINSPEKCIJA", "GEN_IVOZAC", "RADLOG_ID_GEN", "KAZNAD_ID_GEN",
                          "IKAZNA_ID_GEN", "IKAZNAMOD_ID_GEN", "DEFPLACE_ID_GEN", "DEFSTATE_ID_GEN", "GEN_VEVID_ID",
                          "GEN_VZADUZENJA_ID", "GEN_VPOTROSNJA_ID", "GEN_VGEN_ID"})
        EXPECT_TRUE(generators.contains(QLatin1String(g))) << g;
    const QStringList triggers = listOf(QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS"));
    for (const char *t : {"AI_RADLOG_ID", "AI_KAZNADEF_ID", "AI_IKAZNA_ID", "AI_IKAZNAMOD_ID", "AI_DEFSTATE_ID",
                          "AI_DEFPLACE_ID", "VEVID_BI", "VZADUZENJA_BI", "VPOTROSNJA_BI", "VGEN_BI"})
        EXPECT_TRUE(triggers.contains(QLatin1String(t))) << t;

    // The triggers fill the keys.
    DataModule1->ExecSql(QStringLiteral("INSERT INTO VEVID (TIP) VALUES (0)"));
    // The key of this table is MID, not ID. The insert gives ID the value 3 and leaves MID out, so
    // finding MID=1 below shows that the trigger drew the first number of its generator and did
    // not look at ID.
    DataModule1->ExecSql(QStringLiteral("INSERT INTO IKAZNA_MOD (ID) VALUES (3)"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VEVID WHERE IDEV=1 AND DATVRI IS NOT NULL")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IKAZNA_MOD WHERE MID=1")), 1);

    // Seeds: 55 countries from the nation tables, 7 places tied to their countries.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEFSTATE")), 55);
    // Four of the 55 countries are inactive. Two of them are the entries with the codes 0 and 255,
    // checked next against the nation functions, so a changed nation name or code needs no change
    // here.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEFSTATE WHERE AKT=1")), 51);
    EXPECT_EQ(listOf(QStringLiteral("SELECT NAZIV,NAME,CCODE,AKT,DEL FROM DEFSTATE WHERE TAHOCCID=0")),
              QStringList{NationNameHr(0) + "||" + NationNameEn(0) + "||" + NationCode(0) + "||0||0"});
    EXPECT_EQ(listOf(QStringLiteral("SELECT NAZIV,CCODE,AKT FROM DEFSTATE WHERE TAHOCCID=255")),
              QStringList{NationNameHr(255) + "||" + NationCode(255) + "||0"});
    // GCOUNTRY itself holds a single bar, so "Zagreb||Hrvatska|HR||HR||10000" reads as the name,
    // the country "Hrvatska|HR", the code HR and the postal code. For Bosnia the country text ends
    // in BiH while the code column holds BIH.
    EXPECT_EQ(listOf(QStringLiteral("SELECT NAZIV,GCOUNTRY,CCODE,GPOST,GLATLONG,AKT,DEL FROM DEFPLACE ORDER BY ID")),
              (QStringList{"Varaždin||Hrvatska|HR||HR||42000||46.305746,16.3366066||1||0",
                           "Zagreb||Hrvatska|HR||HR||10000||45.8150108,15.981919||1||0",
                           "Čakovec||Hrvatska|HR||HR||40000||46.3897383,16.4379653||1||0",
                           "Pula||Hrvatska|HR||HR||52100||44.8666232,13.8495788||1||0",
                           "Sarajevo||Bosna i Hercegovina|BiH||BIH||71000||43.8562586,18.4130763||1||0",
                           "Banja Luka||Bosna i Hercegovina|BiH||BIH||78000||44.772181,17.191||1||0",
                           "Brčko||Bosna i Hercegovina|BiH||BIH||76100||44.872656,18.810628||1||0"}));
    // Counts the places whose CCID leads to a country with the same code, and to the one with the
    // lowest ID if several countries share that code. The result 7 means that no place is left out
    // of the join or tied to another country.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM DEFPLACE P JOIN DEFSTATE S ON S.ID=P.CCID "
                             "WHERE S.CCODE=P.CCODE AND S.ID=(SELECT MIN(ID) FROM DEFSTATE WHERE CCODE=P.CCODE)")),
        7);
    // Single-precision coordinates, as stored since the first version.
    EXPECT_EQ(listOf(QStringLiteral("SELECT GLAT FROM DEFPLACE WHERE NAZIV='Zagreb'")), QStringList{"45,81501007"});

    // A second start: nothing to do, nothing shown.
    const QStringList before = schemaSnapshot();
    // The snapshot has to be taken before this line. The new start then meets a finished database,
    // and any object or seed row it adds would show up in the comparison.
    db.reopen();
    EXPECT_TRUE(db.upgrade());
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(schemaSnapshot(), before);

    // The two procedures of the base schema run on the upgraded database.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DNEVNAEVIDENCIJA(-1,-1,-1,-1,NULL,NULL,NULL,NULL)")), 0);
    // The value -1 switches a filter off and NULL leaves a date range open. With no day records
    // the count is 0, so what these calls prove is that the procedures still run against the
    // changed tables.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DNEVNAEVIDENCIJAP(-1,-1,-1,-1,NULL,NULL,NULL,NULL)")), 0);
}

// A database as an older version left it: base tables with records, none of the upgrade's columns.
void fillLegacyRecords(TDataModule1 &m)
{
    // Times are minutes of the day. The intervals of day 100 agree with its totals: activity 0
    // covers 0-300 and 1140-1440, which is S1=600, activity 2 covers 300-420, which is S3=120, and
    // activity 3 covers 420-1140, which is S4=720. Day 101 is rest from end to end and day 102 has
    // no intervals, so the fill meets both edge cases. The names include a three-word one, a
    // single word, a double space and a NULL.
    for (const char *sql : {
             "INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP,NOD,NDO,DV) VALUES (1,10,1,1,0,300,'2016-01-05 10:00')",
             "INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP,NOD,NDO,DV) VALUES (2,11,0,1,1320,360,'2016-01-06 10:00')",
             "INSERT INTO DUNOS (IDD,IDUNOS,DATUM,DKM,S1,S2,S3,S4) VALUES (100,1,'2016-01-04',120.5,600,0,120,720)",
             "INSERT INTO DUNOS (IDD,IDUNOS,DATUM,DKM,S1,S2,S3,S4) VALUES (101,2,'2016-01-04',0,1440,0,0,0)",
             "INSERT INTO DUNOS (IDD,IDUNOS,DATUM) VALUES (102,2,'2016-01-05')",
             "INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT) VALUES (100,0,300,0)",
             "INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT) VALUES (100,300,420,2)",
             "INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT) VALUES (100,420,1140,3)",
             "INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT) VALUES (100,1140,1440,0)",
             "INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT) VALUES (101,0,1440,0)",
             "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,RADNOMJESTO,VOZAC) VALUES (10,'Horvat Ivan Marko','VOZAČ','1')",
             "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,RADNOMJESTO,VOZAC) VALUES (11,'Kovač','Referent',0)",
             "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,RADNOMJESTO,VOZAC) VALUES (12,'Šimić  Ana',NULL,1)",
             "INSERT INTO AKTPOTVRDA (IDP,IDDJ,IME1,IME2) VALUES (1,11,'Kovač Petra','Horvat Ivan')",
             "INSERT INTO AKTPOTVRDA (IDP,IDDJ,IME1,IME2) VALUES (2,11,NULL,'Jurić')",
         })
        m.ExecSql(QString::fromUtf8(sql));
}

// Checks in one run what the upgrade writes into old rows, what the two procedures then return for
// them, and what a second start still touches. The later parts build on rows added by the earlier
// ones, so their order cannot be changed freely.
TEST(SchemaUpgrade, LegacyRecordsAreFilledIn)
{
    ScriptedPrompts prompts;
    TempDatabase db(TempDatabase::BaseOnly);
    ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
    // The records must be in place before the upgrade, because its fill steps work on the rows
    // they find.
    fillLegacyRecords(db.module());
    // For day 100 the upgrade copies the night window 0-300 from its entry and takes 0 and 1440 as
    // the ends of its intervals. Leaving out rest gives 300 and 1140, the start of the first
    // activity and the end of the last. Day 101 is all rest and gets no second pair, and day 102
    // has no intervals and gets neither.
    ASSERT_TRUE(db.upgrade());
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(QLatin1Char('\n')).toStdString();

    // Night window from the entry; first and last minutes with and without rest.
    EXPECT_EQ(listOf(QStringLiteral("SELECT IDD,DNOD,DNDO,M1,M2,M10,M20,M100,M200 FROM DUNOS ORDER BY IDD")),
              (QStringList{"100||0||300||0||1440||300||1140||||", "101||1320||360||0||1440||||||||",
                           "102||1320||360||||||||||||"}));
    // The driver on every interval.
    EXPECT_EQ(listOf(QStringLiteral("SELECT DISTINCT IDDUNOS,IDVOZAC FROM SATIUNOS ORDER BY 1")),
              (QStringList{"100||10", "101||11"}));
    // Names apart (a single word is a surname alone); who may sign.
    EXPECT_EQ(listOf(QStringLiteral("SELECT IDDJ,VIME,VPRE,POT FROM DJELATNICI ORDER BY IDDJ")),
              (QStringList{"10||Ivan Marko||Horvat||", "11||||Kovač||1", "12||Ana||Šimić||"}));
    // Attestation names kept as written and turned given-names-first.
    EXPECT_EQ(listOf(QStringLiteral("SELECT IDP,PRE1,PRE2,IME2 FROM AKTPOTVRDA ORDER BY IDP")),
              (QStringList{"1||Kovač Petra||Horvat Ivan||Ivan Horvat", "2||||Jurić||Jurić"}));

    // The base schema's procedures over the upgraded records.
    EXPECT_EQ(listOf(QStringLiteral("SELECT * FROM DNEVNAEVIDENCIJA(10,-1,-1,-1,NULL,NULL,NULL,NULL)")),
              QStringList{"120,5||42373||600||0||120||720||||||10||Horvat Ivan Marko||1440||1||0||1440||300||1140"});
    // The last two arguments limit the date of the day record. Only day 102 falls on 2016-01-05,
    // and it belongs to driver 11. The date comes back as a day number: 42374 is 2016-01-05, one
    // more than the 42373 above.
    EXPECT_EQ(listOf(QStringLiteral("SELECT IDVOZAC,DATUM FROM DNEVNAEVIDENCIJA(-1,-1,-1,-1,NULL,NULL,"
                                    "'2016-01-05','2016-01-05')")),
              QStringList{"11||42374"});
    // The fifth and sixth arguments limit the time of the entry instead. Entry 1 was made on
    // 2016-01-05 at 10:00, so driver 10 is found although his day record is dated the 4th. The end
    // date includes the whole day, otherwise the entry at 10:00 would fall outside.
    EXPECT_EQ(listOf(QStringLiteral("SELECT DISTINCT IDVOZAC FROM DNEVNAEVIDENCIJA(-1,-1,-1,-1,'2016-01-05',"
                                    "'2016-01-05',NULL,NULL)")),
              QStringList{"10"});
    db.module().ExecSql(QStringLiteral("INSERT INTO VOZILO (IDVOZ,OZNAKA) VALUES (5,'ZG-1-AA')"));
    // Gives day 101 a vehicle through its interval and leaves day 102 without one. The next query
    // therefore shows both outcomes: the registration with a count of 1, and an empty registration
    // with 0.
    db.module().ExecSql(QStringLiteral("UPDATE SATIUNOS SET IDVOZILO=5 WHERE IDDUNOS=101"));
    EXPECT_EQ(listOf(QStringLiteral(
                  "SELECT IDD,DNOD,DNDO,M01,REG,NREG,DV FROM DNEVNAEVIDENCIJAP(11,0,1,-1,NULL,NULL,NULL,NULL) "
                  "ORDER BY IDD")),
              (QStringList{"101||1320||360||-1||ZG-1-AA||1||06.01.2016. 10:00:00",
                           "102||1320||360||-1||||0||06.01.2016. 10:00:00"}));
    // Driver 11 has just one entry at this point, of TIP 0, so asking for TIP 1 must give nothing.
    // The entry of TIP 1 is inserted further down and would change this result if it came earlier.
    EXPECT_TRUE(listOf(QStringLiteral("SELECT IDD FROM DNEVNAEVIDENCIJAP(11,1,-1,-1,NULL,NULL,NULL,NULL)")).isEmpty());
    // A range given by its start alone is that day.
    EXPECT_EQ(listOf(QStringLiteral("SELECT DISTINCT IDVOZAC FROM DNEVNAEVIDENCIJA(-1,-1,-1,-1,'2016-01-05',"
                                    "NULL,NULL,NULL)")),
              QStringList{"10"});
    // First and last minutes come from the day rows the filters count: a card import of the same day shows only
    // without the chart-sheet filter.
    db.module().ExecSql(
        QStringLiteral("INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP,DV) VALUES (3,11,1,1,'2016-01-07')"));
    // This second day record shares driver and date with day 101 but hangs on an entry of TIP 1.
    // Its total of 300 matches the single interval from 300 to 600 added next.
    db.module().ExecSql(QStringLiteral("INSERT INTO DUNOS (IDD,IDUNOS,DATUM,S4) VALUES (103,3,'2016-01-04',300)"));
    db.module().ExecSql(QStringLiteral("INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT) VALUES (103,300,600,3)"));
    // With TIP 0 only day 101 is counted, so BR is 1. That day is all rest, and a day without
    // activity is reported as -1 and -1, not as empty values.
    EXPECT_EQ(listOf(QStringLiteral("SELECT BR,M1,M2,M01,M02 FROM DNEVNAEVIDENCIJA(11,0,1,-1,NULL,NULL,"
                                    "'2016-01-04','2016-01-04')")),
              QStringList{"1||0||1440||-1||-1"});
    // Without the filters days 101 and 103 are taken together and BR is 2. The outer limits 0 and
    // 1440 come from day 101, the activity limits 300 and 600 from day 103.
    EXPECT_EQ(listOf(QStringLiteral("SELECT BR,M1,M2,M01,M02 FROM DNEVNAEVIDENCIJA(11,-1,-1,-1,NULL,NULL,"
                                    "'2016-01-04','2016-01-04')")),
              QStringList{"2||0||1440||300||600"});

    // The next start repeats only the split of names that are still incomplete.
    db.module().ExecSql(QStringLiteral("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME) VALUES (13,'Novak Luka')"));
    // Changes the full name of an employee whose name is already split. His parts must stay "Ivan
    // Marko" and "Horvat" after the next start, which shows that the split does not overwrite
    // finished rows, while the new employee 13 does get his parts.
    db.module().ExecSql(QStringLiteral("UPDATE DJELATNICI SET IMEPREZIME='Promijenjeno Ime' WHERE IDDJ=10"));
    db.reopen();
    ASSERT_TRUE(db.upgrade());
    EXPECT_EQ(listOf(QStringLiteral("SELECT IDDJ,VIME,VPRE FROM DJELATNICI WHERE IDDJ IN (10,13) ORDER BY IDDJ")),
              (QStringList{"10||Ivan Marko||Horvat", "13||Luka||Novak"}));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// Card intervals entered by hand on the tachograph, stored by earlier versions with the crew bit.
TEST(SchemaUpgrade, HandEnteredCardIntervalsLoseTheCrewMarkOnce)
{
    ScriptedPrompts prompts;
    TempDatabase db;
    ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
    TDataModule1 &m = db.module();
    // The expected results read the mark as a sum of bits: 1 card out, 2 crew, 4 co-driver slot
    // and 8 entered by hand. So 3 (1+2) and 7 (1+2+4) both become 9 (1+8), and 5 (1+4) becomes 1.
    // Marks without bit 1, here 2 and 6, stay as they are, and so do the interval without a GMT
    // value and the one under the manual entry.
    for (const char *sql : {
             // A card import (1) and a manual entry (2).
             "INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP) VALUES (1,10,1,1)",
             "INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP) VALUES (2,10,0,0)",
             "INSERT INTO DUNOS (IDD,IDUNOS,DATUM) VALUES (100,1,'2024-03-04')",
             "INSERT INTO DUNOS (IDD,IDUNOS,DATUM) VALUES (101,2,'2024-03-05')",
             "INSERT INTO ORGDUNOS (IDD,IDUNOS,DATUM) VALUES (100,1,'2024-03-04')",
             // Imported: card out and entered by hand (3, and 7 from the co-driver slot), card in with crew (2, 6).
             "INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT,SCP,GMT) VALUES (100,0,60,0,3,1)",
             "INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT,SCP,GMT) VALUES (100,60,120,0,7,1)",
             "INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT,SCP,GMT) VALUES (100,120,180,3,2,1)",
             "INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT,SCP,GMT) VALUES (100,180,240,3,6,1)",
             // Card out in the co-driver slot, activity unknown: no slot kept.
             "INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT,SCP,GMT) VALUES (100,200,210,0,5,1)",
             // Added by a user in the card-day review (no zone), crew set by hand.
             "INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT,SCP) VALUES (100,240,300,2,3)",
             // The program's own manual entry with crew.
             "INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT,SCP,GMT) VALUES (101,0,600,3,3,1)",
             "INSERT INTO ORGSATIUNOS (IDDUNOS,TOD,TDO,TAKT,SCP) VALUES (100,0,60,0,3)",
             "INSERT INTO ORGSATIUNOS (IDDUNOS,TOD,TDO,TAKT,SCP) VALUES (100,120,180,3,2)",
             // As a database of an earlier version: not rewritten yet.
             "DROP SEQUENCE GEN_SCP_RUCNO",
         })
        m.ExecSql(QString::fromUtf8(sql));
    // The statements above ended by dropping GEN_SCP_RUCNO. That sequence records that the rewrite
    // was done, so without it the coming start does the rewrite on these rows.
    db.reopen();
    ASSERT_TRUE(db.upgrade());
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(QLatin1Char('\n')).toStdString();
    const QString intervals = QStringLiteral("SELECT IDDUNOS,TOD,SCP FROM SATIUNOS ORDER BY IDDUNOS,TOD");
    const QStringList rewritten{"100||0||9",   "100||60||9",  "100||120||2", "100||180||6",
                                "100||200||1", "100||240||3", "101||0||3"};
    EXPECT_EQ(listOf(intervals), rewritten);
    // The rows of ORGSATIUNOS were inserted without a GMT value and 3 still becomes 9, so the
    // exception for intervals without one applies to SATIUNOS alone.
    EXPECT_EQ(listOf(QStringLiteral("SELECT TOD,SCP FROM ORGSATIUNOS ORDER BY TOD")), (QStringList{"0||9", "120||2"}));

    // Done once: a crew mark set later on an imported interval stays.
    m.ExecSql(QStringLiteral("UPDATE SATIUNOS SET SCP=3 WHERE IDDUNOS=100 AND TOD=0"));
    // The previous start has left its record of the rewrite, so this one must skip it. If the
    // rewrite ran again, the 3 set by the user would turn into 9.
    db.reopen();
    ASSERT_TRUE(db.upgrade());
    EXPECT_EQ(listOf(intervals).first(), QStringLiteral("100||0||3"));
}

TEST(SchemaUpgrade, PartlyUpgradedDatabaseGetsOnlyWhatIsMissing)
{
    ScriptedPrompts prompts;
    TempDatabase db(TempDatabase::BaseOnly);
    ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
    TDataModule1 &m = db.module();
    // Adds the whole column group of one step, but to DUNOS alone. The step looks for its marker
    // there and skips both tables, which is why ORGDUNOS is expected to stay without N1 while
    // later steps still reach it.
    m.ExecSql(QStringLiteral("ALTER TABLE DUNOS ADD N1 INTEGER, ADD N2 INTEGER, ADD ON1 INTEGER, ADD ON2 INTEGER"));
    // Index names are unique within a Firebird database, so creating this one again would fail and
    // show a message. The silent upgrade below shows that the step looks for the name first.
    m.ExecSql(QStringLiteral("CREATE INDEX DUNOS_IDVOZ2019 ON DUNOS (IDVOZILO)"));
    ASSERT_TRUE(db.upgrade());
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(QLatin1Char('\n')).toStdString();
    // ORGDUNOS did not get N1 (its marker is on DUNOS), every table got GMT.
    EXPECT_FALSE(m.DB.columnNames(QStringLiteral("ORGDUNOS")).contains(QStringLiteral("N1")));
    for (const char *t : {"DUNOS", "ORGDUNOS", "SATIUNOS"})
        EXPECT_TRUE(m.DB.columnNames(QLatin1String(t)).contains(QStringLiteral("GMT"))) << t;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME='DUNOS_IDVOZ2019'")), 1);
}

// A database an older program left has the office's records but not the indexes of the period: the start says that
// it builds them while it does, and a start that finds them says nothing.
TEST(SchemaUpgrade, TheIndexesOfThePeriodAreBuiltOnceWithANote)
{
    ScriptedPrompts prompts;
    TempDatabase db;
    ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
    TDataModule1 &m = db.module();
    const QString indexes = QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN "
                                           "('DUNOS_IDUNOS_DATUM','SATIUNOS_IDVOZAC_DT1','SATIUNOS_IDVOZILO_DT1')");
    for (const char *index : {"DUNOS_IDUNOS_DATUM", "SATIUNOS_IDVOZAC_DT1", "SATIUNOS_IDVOZILO_DT1"})
        m.ExecSql(QStringLiteral("DROP INDEX %1").arg(QLatin1String(index)));
    ASSERT_EQ(count(indexes), 0);
    // Two passes over the same database: the first finds the indexes dropped and reports the
    // building before Done, the second finds them in place and reports Done alone. The count is 3
    // after both.
    for (const auto &expected : {std::vector<UpgradeNotice>{UpgradeNotice::BuildingIndexes, UpgradeNotice::Done},
                                 std::vector<UpgradeNotice>{UpgradeNotice::Done}}) {
        std::vector<UpgradeNotice> notices;
        // Calls UpgradeSchema directly because the notices arrive through its callback, in the
        // order in which they are given.
        EXPECT_TRUE(UpgradeSchema(m, [&](UpgradeNotice notice) { notices.push_back(notice); }));
        EXPECT_EQ(notices, expected);
        EXPECT_EQ(count(indexes), 3);
    }
    EXPECT_FALSE(UpgradeNoticeText(UpgradeNotice::BuildingIndexes).isEmpty());
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(QLatin1Char('\n')).toStdString();
}

TEST(SchemaUpgrade, AGuardedStepThatFailsShowsItsMessageAndTheRestRuns)
{
    // One obstacle with its expected outcome. The setup runs on the bare base schema before the
    // upgrade, and the message must be the only one shown.
    struct Case {
        const char *setup;
        const char *message;
        const char *missing; // what the failed step did not make: a count that stays 0
    };
    const Case cases[] = {
        // An index of that name on another table makes step 5's index fail after its columns were committed.
        {"CREATE INDEX KVOZILO_IDX4 ON UNOS (TIP)", "Pogreška prilikom nadogradnje baze (KVOZILA)!",
         "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME='KVOZILO_IDX5'"},
        // Half of the name columns already there: the names step fails, and the later split of names is not tried.
        {"ALTER TABLE DJELATNICI ADD VPRE VARCHAR(60)",
         "Pogreška prilikom nadogradnje baze - 5.12.2014 upd DJELATNICI!",
         "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME='DJELATNICI' AND RDB$FIELD_NAME='VIME'"},
    };
    // Each case gets its own database and its own message list, so one obstacle cannot affect the
    // other.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setup);
        ScriptedPrompts prompts;
        TempDatabase db(TempDatabase::BaseOnly);
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        TDataModule1 &m = db.module();
        m.ExecSql(QString::fromUtf8(c.setup));
        EXPECT_TRUE(db.upgrade()) << "the upgrade went on to its end";
        EXPECT_EQ(prompts.messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(count(QString::fromUtf8(c.missing)), 0);
        // In the first case this column belongs to the very step that failed, so it shows that the
        // columns committed before the index error remain. UNOS.IDI on the next line comes from a
        // late step and shows that the upgrade went on past the failure.
        EXPECT_TRUE(m.DB.columnNames(QStringLiteral("KVOZILO")).contains(QStringLiteral("FDKM")));
        EXPECT_TRUE(m.DB.columnNames(QStringLiteral("UNOS")).contains(QStringLiteral("IDI")));
        EXPECT_EQ(m.DB.tableNames().size(), 30);
        // A transaction left open here would hand the remains of the failed step to whatever the
        // program commits next.
        EXPECT_FALSE(m.IBTransaction1.inTransaction());
    }
}

TEST(SchemaUpgrade, AFailedFillIsRolledBackAndNotCommittedByTheNextOperation)
{
    ScriptedPrompts prompts;
    TempDatabase db(TempDatabase::BaseOnly);
    ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
    TDataModule1 &m = db.module();
    fillLegacyRecords(m);
    // The name split of the third employee fails after the first two were written in the same transaction.
    m.ExecSql(QStringLiteral("CREATE EXCEPTION E_TEST 'refused'"));
    // Refuses the update of employee 12 alone. Employees 10 and 11 have been written by then, so
    // the failure hits a transaction that already holds work to undo.
    m.ExecSql(QStringLiteral("CREATE TRIGGER DJ_REFUSE FOR DJELATNICI ACTIVE BEFORE UPDATE POSITION 0 AS "
                             "BEGIN IF (NEW.IDDJ = 12) THEN EXCEPTION E_TEST; END"));
    EXPECT_FALSE(db.upgrade());
    EXPECT_EQ(prompts.messages, QStringList{kFailed});
    EXPECT_FALSE(m.IBTransaction1.inTransaction());

    // The next write of the program commits only its own work.
    m.ExecSql(QStringLiteral("INSERT INTO GRUPE (IDGR,NAZIV) VALUES (1,'Prijevoz')"));
    // This must be read after the insert above. Had the split of the first two names still been
    // pending, that insert's commit would have stored it and the count would be 2.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DJELATNICI WHERE VIME IS NOT NULL OR VPRE IS NOT NULL")), 0);
    // The upgrade stopped there: the later steps wait for the next start.
    EXPECT_FALSE(m.DB.columnNames(QStringLiteral("DJELATNICI")).contains(QStringLiteral("POT")));
    EXPECT_FALSE(m.DB.columnNames(QStringLiteral("UNOS")).contains(QStringLiteral("IDI")));

    // Once the cause is gone, the next start finishes the work.
    m.ExecSql(QStringLiteral("DROP TRIGGER DJ_REFUSE"));
    // The list keeps the message of the failed start, so it has to be emptied before the check
    // that the repeated start is silent.
    prompts.messages.clear();
    db.reopen();
    EXPECT_TRUE(db.upgrade());
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(listOf(QStringLiteral("SELECT IDDJ,VIME,VPRE FROM DJELATNICI ORDER BY IDDJ")),
              (QStringList{"10||Ivan Marko||Horvat", "11||||Kovač", "12||Ana||Šimić"}));
    EXPECT_TRUE(m.DB.columnNames(QStringLiteral("UNOS")).contains(QStringLiteral("IDI")));
}

TEST(SchemaUpgrade, AScriptThatFailsWhileRunningEndsTheUpgrade)
{
    ScriptedPrompts prompts;
    TempDatabase db(TempDatabase::BaseOnly);
    ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
    TDataModule1 &m = db.module();
    // The script validates (its DDL is only parsed) but its first statement cannot run.
    m.ExecSql(QStringLiteral("CREATE GENERATOR KAZNAD_ID_GEN"));
    EXPECT_FALSE(db.upgrade());
    EXPECT_EQ(prompts.messages, QStringList{kFailed});
    // Both the reading and the writing transaction must be closed after the failure, as either
    // could otherwise stay open into the program's next action.
    EXPECT_FALSE(m.SCRead.inTransaction());
    EXPECT_FALSE(m.IBTransaction1.inTransaction());
    const QStringList tables = m.DB.tableNames();
    EXPECT_TRUE(tables.contains(QStringLiteral("RADLOG"))) << "the steps before it ran";
    EXPECT_FALSE(tables.contains(QStringLiteral("KAZNADEF")));
    EXPECT_FALSE(tables.contains(QStringLiteral("IKAZNA"))) << "the steps after it wait for the next start";
    EXPECT_FALSE(m.DB.columnNames(QStringLiteral("UNOS")).contains(QStringLiteral("IDI")));
}

TEST(SchemaUpgrade, FailedSeedsAreWrittenAtTheNextStart)
{
    ScriptedPrompts prompts;
    TempDatabase db;
    ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
    TDataModule1 &m = db.module();
    // The default database comes already upgraded and seeded. Emptying the place table makes the
    // next start seed it again, while the countries stay and must not be added a second time.
    m.ExecSql(QStringLiteral("DELETE FROM DEFPLACE"));
    {
        // Refuses one row in the middle of the list: Pula is the fourth place, after three that
        // have been accepted. The inner block limits the refusal, so the start after it meets no
        // obstacle.
        InjectedFailure refuse(m, QStringLiteral("DEFPLACE"), QStringLiteral("NEW.NAZIV = 'Pula'"));
        db.reopen();
        EXPECT_FALSE(db.upgrade());
        EXPECT_EQ(prompts.messages, QStringList{kFailed});
        // Changes no value, but commits. Places left pending by the failed seeding would be stored
        // with it and show up in the count that follows.
        m.ExecSql(QStringLiteral("UPDATE GRUPE SET NAZIV=NAZIV"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEFPLACE")), 0) << "no place list is left half-written";
    }
    db.reopen();
    EXPECT_TRUE(db.upgrade());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEFPLACE")), 7);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEFSTATE")), 55) << "countries are not written twice";
}

TEST(SchemaUpgrade, LongNamesStillFitTheirColumns)
{
    ScriptedPrompts prompts;
    TempDatabase db(TempDatabase::BaseOnly);
    ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
    // Ten characters more than the 60 that the name column takes. Firebird refuses text that is
    // too long instead of shortening it, so the split has to cut the given name itself, and the
    // expected value is its first 60 characters.
    const QString given = QString(70, QLatin1Char('a'));
    db.module().ExecSql(QStringLiteral("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME) VALUES (1,'Horvat %1')").arg(given));
    ASSERT_TRUE(db.upgrade());
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(listOf(QStringLiteral("SELECT VIME,VPRE FROM DJELATNICI")), QStringList{given.left(60) + "||Horvat"});
}

} // namespace
