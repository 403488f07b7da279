// Manual days and imported days stored through their editors' stores, on a real database.
#include "analysis/core/intervalLoading.h"
#include "dayrecords/core/cardDayStore.h"
#include "dayrecords/core/manualEntryStore.h"
#include "ddd/core/cardImport.h"
#include "ddd/core/cardStore.h"
#include "platform/text/dayNumber.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "tests/analysis/qtPrinters.h"
#include "tests/support/injectedFailure.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"
#include "tests/support/testPaths.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

// Tests that save and load days through the stores behind the manual entry and the card day
// editor, then check the tables with plain SQL. They follow a day from typed texts to stored
// minutes, sums and limits, and back into rows. For card days they check that vehicles and
// time-zone offsets survive an edit, and that intervals are rewritten only on request. Failures
// are forced in the middle of a save to prove that no part of it stays behind. The fixture
// supplies one driver and two vehicles, which the expected values refer to by id.
ActivityRow row(int activity, const QString &from, const QString &to, const QString &km = QString())
{
    ActivityRow r;
    r.activity = activity;
    r.from = from;
    r.to = to;
    r.km = km;
    return r;
}

class EntryStores : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        // The three active flags differ on purpose: NULL for driver 7, 1 for vehicle 3 and 0 for
        // vehicle 4. The test of the active lists depends on these values.
        dm().ExecSql("INSERT INTO DJELATNICI (IDDJ,VIME,VPRE,VOZAC,AKTIVNOALL) VALUES (7,'Ivo','Kovač',1,NULL)");
        dm().ExecSql("INSERT INTO VOZILO (IDVOZ,OZNAKA,AKTIVNOALL) VALUES (3,'ZG-100-AA',1)");
        dm().ExecSql("INSERT INTO VOZILO (IDVOZ,OZNAKA,AKTIVNOALL) VALUES (4,'ZG-200-BB',0)");
    }
    TDataModule1 &dm() { return *DataModule1; }
    // Each record becomes one text with its fields joined by commas. A NULL field reads as an
    // empty text, which tells it apart from a stored 0.
    QStringList rows(const QString &sql)
    {
        QStringList list;
        dm().QueryList(sql, ",", list);
        return list;
    }
    // Builds a day for driver 7 on vehicle 3 with consistent distances, 1350 - 1000 = 350, and a
    // night from minute 0 to 300. Entry and day ids are left at their defaults, so saving creates
    // a new entry unless the caller sets them.
    ManualDay newDay(QDate date, QList<ActivityRow> grid)
    {
        ManualDay d;
        d.driverId = 7;
        d.vehicleId = 3;
        d.date = date;
        d.startKm = "1000";
        d.endKm = "1350";
        d.distance = "350";
        d.nightFrom = 0;
        d.nightTo = 300;
        d.rows = grid;
        return d;
    }

    ScriptedPrompts prompts;
    TempDatabase db;
};

TEST_F(EntryStores, ManualEntryOfTwoDaysStoredAndReadBack)
{
    QList<int> changed;
    const auto connection = QObject::connect(&changes(), &ChangeNotifier::driverRecordsChanged,
                                             [&changed](int driver) { changed << driver; });
    // The last row ends at "00:00", which as an end after 07:00 means the midnight closing the
    // day, minute 1440. The day is also 29 February, so the next one crosses into another month.
    ManualDay first = newDay(QDate(2024, 2, 29),
                             {row(0, "00:00", "03:00"), row(3, "03:00", "07:00", "350"), row(0, "07:00", "00:00")});
    first.out = true;
    const ManualSaveResult one = SaveManualDay(dm(), first, 5);
    ASSERT_TRUE(one.ok) << one.message.toStdString();
    EXPECT_EQ(changed, QList<int>({7}));
    // The handler writes into a local list by reference, so it must not stay connected beyond this
    // test. Cutting it here also keeps the second save out of the list.
    QObject::disconnect(connection);

    // The next day added to the same entry; the whole day as one rest row.
    ManualDay second = newDay(QDate(2024, 3, 1), {row(0, "00:00", "24:00")});
    // With the entry's id set and no day id, the save adds a day to the existing entry instead of
    // creating another one.
    second.entryId = one.entryId;
    const ManualSaveResult two = SaveManualDay(dm(), second, 5);
    ASSERT_TRUE(two.ok) << two.message.toStdString();
    EXPECT_EQ(two.entryId, one.entryId);
    EXPECT_NE(two.dayId, one.dayId);

    // One entry for both days. Its last field is the 5 passed to SaveManualDay, and the empty one
    // is a PODTIP stored as NULL.
    EXPECT_EQ(rows("SELECT TIP,PODTIP,IDVOZAC,NOD,NDO,IDI FROM UNOS"), QStringList({"0,,7,0,300,5"}));
    // Each of the two saves leaves its own log record, although both concern the same entry.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM RADLOG WHERE TABLICA='UNOS'"), QStringList({"2"}));
    // The rests of the first day are 180 + 1020 = 1200 minutes and its driving, 180 to 420, is
    // 240. Of that driving 120 minutes lie in the night, from 180 to 300. The second day is rest
    // only, so M10 to M200 stay NULL instead of becoming 0.
    EXPECT_EQ(rows("SELECT DATUM,S1,S2,S3,S4,S5,S6,N1,N2,M1,M2,M10,M20,M100,M200,O FROM DUNOS "
                   "ORDER BY DATUM"),
              QStringList({"29.02.2024.,1200,0,0,240,120,300,120,0,0,1440,180,420,180,420,1",
                           "01.03.2024.,1440,0,0,0,0,300,0,0,0,1440,,,,,"}));
    // An end at minute 1440 belongs to the following midnight, so DT2 holds the date of the next
    // day.
    EXPECT_EQ(
        rows("SELECT TOD,TDO,TAKT,SCP,IDVOZILO,IDVOZAC,DT2 FROM SATIUNOS WHERE IDDUNOS=" + QString::number(two.dayId)),
        QStringList({"0,1440,0,1,3,7,02.03.2024."}));

    ManualDay back;
    ASSERT_TRUE(LoadManualDay(dm(), one.entryId, two.dayId, back));
    EXPECT_EQ(back.date, QDate(2024, 3, 1));
    ASSERT_EQ(back.rows.size(), 1);
    EXPECT_EQ(back.rows.first().to, "24:00");
    // Loaded into the same object that still holds the other day: three rows, not four, show that
    // loading replaces what was there.
    ASSERT_TRUE(LoadManualDay(dm(), one.entryId, one.dayId, back));
    EXPECT_TRUE(back.out);
    EXPECT_EQ(back.rows.size(), 3);
    EXPECT_EQ(back.rows.at(1).km, "350");
    // Typed as "350" and read back as "350,00". The save that follows therefore also proves that
    // the store accepts its own formatting.
    EXPECT_EQ(back.distance, "350,00");

    // Saving what was loaded changes nothing in the day.
    const QStringList before = rows("SELECT TOD,TDO,TAKT,KM FROM SATIUNOS ORDER BY IDDUNOS,TOD");
    ASSERT_TRUE(SaveManualDay(dm(), back, 5).ok);
    EXPECT_EQ(rows("SELECT TOD,TDO,TAKT,KM FROM SATIUNOS ORDER BY IDDUNOS,TOD"), before);

    const QList<ExistingEntry> existing = ExistingEntriesOn(dm(), 7, QDate(2024, 3, 1));
    ASSERT_EQ(existing.size(), 1);
    EXPECT_EQ(existing.first().dayId, two.dayId);
    // The day has no driving, so the time is 00:00, while the distance is the one typed for the
    // whole day.
    EXPECT_EQ(existing.first().caption, "00:00 vožnje, 350,00 km");
}

TEST_F(EntryStores, ManualDayIsReadByBothAnalysisRuns)
{
    ManualDay day =
        newDay(QDate(2024, 2, 29), {row(0, "00:00", "06:00"), row(3, "06:00", "10:30"), row(0, "10:30", "24:00")});
    ASSERT_TRUE(SaveManualDay(dm(), day, 5).ok);
    // The loader takes its range as whole day numbers; passing the same number twice asks for this
    // one day.
    const int dayNumber = int(text::dateTimeToDays(day.date, QTime(0, 0)));
    // Both generations of the analysis have to read the same intervals from a manual day. The
    // texts 06:00, 10:30 and 24:00 become minutes 360, 630 and 1440.
    for (analysis::Generation generation : {analysis::Generation::First, analysis::Generation::Y2015}) {
        const std::vector<analysis::IntervalRow> loaded =
            analysis::LoadIntervalRows({dm().DB, dm().Read}, generation, 7, dayNumber, dayNumber);
        QStringList got;
        for (const analysis::IntervalRow &r : loaded)
            got << QString("%1-%2:%3").arg(r.TOD).arg(r.TDO).arg(r.TAKT.value_or(-1));
        EXPECT_EQ(got, QStringList({"0-360:0", "360-630:3", "630-1440:0"}));
    }
}

TEST_F(EntryStores, RefusedOrFailedSaveWritesNothing)
{
    ManualDay bad = newDay(QDate(2024, 2, 29), {row(3, "10:00", "09:00")});
    ManualSaveResult r = SaveManualDay(dm(), bad, 5);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Redak 1: završetak 09:00 je prije početka 10:00.");
    // The row is still wrong here, so the message also shows that the driver is checked before the
    // rows.
    bad.driverId = -1;
    EXPECT_EQ(SaveManualDay(dm(), bad, 5).message, "Nije definiran vozač!");

    {
        // The first interval starts at 0 and is let through, the second starts at "6", minute 360,
        // and fails. By then part of the day has been written, so the empty tables at the end
        // prove a rollback and not just an early refusal. The block ends the injected failure
        // before the next saves.
        InjectedFailure guard(dm(), "SATIUNOS", "NEW.TOD >= 360");
        r = SaveManualDay(dm(), newDay(QDate(2024, 2, 29), {row(0, "0", "6"), row(3, "6", "8")}), 5);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.startsWith("Spremanje nije uspjelo")) << r.message.toStdString();
    }
    // An entry deleted while its window was open is not written back as an orphan day.
    ManualDay gone = newDay(QDate(2024, 2, 29), {row(0, "0", "6")});
    gone.entryId = 999;
    gone.dayId = 998;
    EXPECT_EQ(SaveManualDay(dm(), gone, 5).message, "Unos više ne postoji u bazi: promjene nisu spremljene.");
    // The same missing entry, now with a new day to be added to it: this path must be refused as
    // well.
    gone.dayId = -1;
    EXPECT_FALSE(SaveManualDay(dm(), gone, 5).ok);

    // The log is counted too, so a refused or undone save must not leave a record of itself.
    for (const char *table : {"UNOS", "DUNOS", "SATIUNOS", "RADLOG"})
        EXPECT_EQ(rows(QString("SELECT COUNT(*) FROM ") + table), QStringList({"0"})) << table;
}

TEST_F(EntryStores, ActiveListsCountANullFlagAsActive)
{
    const QStringList drivers = DriverRows(dm(), true);
    // The driver's flag is NULL and he is still listed. Vehicle 4 has a 0 and appears only when
    // the list isn't limited to active ones. Each row is the name, "||" and the id.
    ASSERT_EQ(drivers.size(), 1);
    EXPECT_TRUE(drivers.first().endsWith("||7"));
    EXPECT_EQ(VehicleRows(dm(), true), QStringList({"ZG-100-AA||3"}));
    EXPECT_EQ(VehicleRows(dm(), false), QStringList({"ZG-100-AA||3", "ZG-200-BB||4"}));
}

// The manual entry's picks in Croatian order, not the database's byte order (Č, Š, Ž after Z).
TEST_F(EntryStores, DriverAndVehiclePicksAreInCroatianOrder)
{
    for (const char *sql : {"INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC) VALUES (21,'Čukić Ana',1)",
                            "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC) VALUES (22,'Zec Ivo',1)",
                            "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC) VALUES (23,'Cvitan Marko',1)",
                            "INSERT INTO VOZILO (IDVOZ,OZNAKA) VALUES (21,'ČK-1-A')",
                            "INSERT INTO VOZILO (IDVOZ,OZNAKA) VALUES (22,'ŠI-2-B')"})
        dm().ExecSql(QString::fromUtf8(sql));
    QStringList names;
    // The fixture's own driver is left out, so only the three names under test are compared.
    for (const QString &row : DriverRows(dm(), false))
        if (row.endsWith("||21") || row.endsWith("||22") || row.endsWith("||23"))
            names << row;
    // Sorted by bytes, "Čukić" would come after "Zec", because Č is encoded above the plain Latin
    // letters.
    EXPECT_EQ(names, QStringList({"Cvitan Marko||23", "Čukić Ana||21", "Zec Ivo||22"}));
    EXPECT_EQ(VehicleRows(dm(), false), QStringList({"ČK-1-A||21", "ŠI-2-B||22", "ZG-100-AA||3", "ZG-200-BB||4"}));
}

// An imported day as the card import writes it: intervals on two vehicles with their time-zone offsets.
void insertCardDay(TDataModule1 &dm)
{
    dm.ExecSql("INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP,FNAME,GMT,NOD,NDO) VALUES (50,7,1,1,'C.ddd',1,0,300)");
    // The sums fit the intervals inserted below: rest 360 + 840 = 1200 and driving 120 + 120 = 240
    // minutes. A changed sum after a save therefore comes from the edit.
    dm.ExecSql("INSERT INTO DUNOS (IDD,IDUNOS,DATUM,DKM,S1,S2,S3,S4,S5,S6,N1,N2,DNOD,DNDO) "
               "VALUES (60,50,'2024-02-29',120,1200,0,0,240,0,300,0,0,0,300)");
    // A second day without intervals, there to appear among the entry's other dates.
    dm.ExecSql("INSERT INTO DUNOS (IDD,IDUNOS,DATUM) VALUES (61,50,'2024-03-01')");
    dm.ExecSql("INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT,IDVOZILO,SCP,IDVOZAC,GMT) VALUES (60,0,360,0,3,0,7,1)");
    dm.ExecSql("INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT,IDVOZILO,SCP,IDVOZAC,GMT) VALUES (60,360,480,3,3,4,7,1)");
    // From this row on both the vehicle and the offset change, 3 to 4 and 1 to 2, so a rewrite
    // that took one value for the whole day would be noticed.
    dm.ExecSql("INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT,IDVOZILO,SCP,IDVOZAC,GMT) VALUES (60,480,600,3,4,0,7,2)");
    dm.ExecSql("INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT,IDVOZILO,SCP,IDVOZAC,GMT) VALUES (60,600,1440,0,4,0,7,2)");
}

TEST_F(EntryStores, CardDayKeepsVehiclesAndOffsetsWhenRewritten)
{
    insertCardDay(dm());
    CardDay day;
    ASSERT_TRUE(LoadCardDay(dm(), 60, day));
    EXPECT_EQ(day.kind, "Automatski - Vozačeva kartica");
    // The zone comes from the entry's GMT of 1, although the later intervals of the day carry 2.
    EXPECT_EQ(day.zone, "GMT+01");
    EXPECT_EQ(day.otherDates, QStringList({"01.03.2024."}));
    ASSERT_EQ(day.rows.size(), 4);
    EXPECT_EQ(day.rows.at(3).to, "24:00");
    EXPECT_EQ(day.rows.at(2).vehicle, "ZG-200-BB");

    // Without a change nothing is rewritten.
    CardDaySave save;
    save.rows = day.rows;
    save.distance = day.loadedDistance;
    save.note = "ispravljeno";
    EXPECT_FALSE(ActivityListChanged(day.rows, save.rows));

    // The third row becomes other work and is shortened; the last row starts earlier.
    save.rows[2].activity = 2;
    save.rows[2].to = "09:00";
    save.rows[3].from = "09:00";
    ASSERT_TRUE(ActivityListChanged(day.rows, save.rows));
    save.rewriteIntervals = true;
    const CardDaySaveResult r = SaveCardDay(dm(), day, save);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // The edited rows keep vehicle 4 and offset 2, which were not touched in the edit but are
    // carried along in the rows.
    EXPECT_EQ(rows("SELECT TOD,TDO,TAKT,IDVOZILO,SCP,GMT,IDVOZAC FROM SATIUNOS WHERE IDDUNOS=60 ORDER BY TOD"),
              QStringList({"0,360,0,3,0,1,7", "360,480,3,3,4,1,7", "480,540,2,4,0,2,7", "540,1440,0,4,0,2,7"}));
    // Lines without km or litres typed store none, not 0.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SATIUNOS WHERE KM IS NOT NULL OR LIT IS NOT NULL"), QStringList({"0"}));
    // Rest is now 360 + 900 = 1260 minutes, other work 60 and driving 120. M10 and M20 enclose
    // what isn't rest, from 360 to 540. The distance stays at 120, as it was passed back
    // unchanged.
    EXPECT_EQ(rows("SELECT S1,S3,S4,M1,M2,M10,M20,NAP,DKM FROM DUNOS WHERE IDD=60"),
              QStringList({"1260,60,120,0,1440,360,540,ispravljeno,120"}));
    EXPECT_EQ(rows("SELECT TIP,PODTIP FROM UNOS"), QStringList({"1,1"}));
}

// On the day the clock goes back the repeated hour has two lines of the same minutes, told apart by their offset:
// km typed on one of them stays on that one.
TEST_F(EntryStores, KmTypedOnARepeatedHourGoOnItsOwnLine)
{
    dm().ExecSql("INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP,FNAME,GMT,NOD,NDO) VALUES (50,7,1,1,'C.ddd',1,0,300)");
    dm().ExecSql("INSERT INTO DUNOS (IDD,IDUNOS,DATUM,S1,S2,S3,S4,DNOD,DNDO) "
                 "VALUES (60,50,'2025-10-26',1380,0,0,120,0,300)");
    // Start, end, activity and offset. The repeated hour is inserted with +1 before +2, the
    // reverse of how it happened, so the order checked below must come from the loading.
    for (const char *line : {"0,120,0,2", "120,180,3,1", "120,180,3,2", "180,1440,0,1"})
        dm().ExecSql(
            QString("INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT,GMT,SCP,IDVOZAC) VALUES (60,%1,1,7)").arg(line));
    CardDay day;
    ASSERT_TRUE(LoadCardDay(dm(), 60, day));
    // Listed as they happened: the repeated hour on the summer offset first.
    QStringList listed;
    for (const ActivityRow &row : std::as_const(day.rows))
        listed << row.from + " " + QString::number(row.zone);
    EXPECT_EQ(listed, QStringList({"00:00 2", "02:00 2", "02:00 1", "03:00 1"}));
    // A rewrite is not requested, so the typed km have to be written to the stored lines, and
    // start and end alone would match two of them.
    CardDaySave save;
    save.rows = day.rows;
    save.distance = day.loadedDistance;
    for (ActivityRow &row : save.rows)
        if (row.activity == ActivityDriving && row.zone == 1)
            row.km = "35";
    ASSERT_TRUE(SaveCardDay(dm(), day, save).ok);
    EXPECT_EQ(rows("SELECT TOD,GMT,KM FROM SATIUNOS WHERE KM IS NOT NULL"), QStringList({"120,1,35"}));
}

TEST_F(EntryStores, CardDayAnsweredNoKeepsIntervalsAndSums)
{
    insertCardDay(dm());
    CardDay day;
    ASSERT_TRUE(LoadCardDay(dm(), 60, day));
    CardDaySave save;
    // Only two of the four rows are handed over and no rewrite is requested. The stored intervals
    // and their sums must stay, while the distance and the `out` mark are still saved.
    save.rows = day.rows.mid(0, 2);
    save.distance = 150;
    save.out = true;
    ASSERT_TRUE(SaveCardDay(dm(), day, save).ok);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SATIUNOS WHERE IDDUNOS=60"), QStringList({"4"}));
    EXPECT_EQ(rows("SELECT S1,S4,O,DKM FROM DUNOS WHERE IDD=60"), QStringList({"1200,240,1,150"}));

    // A failing rewrite leaves the day as it was.
    InjectedFailure guard(dm(), "SATIUNOS", "NEW.TOD > 0");
    save.rewriteIntervals = true;
    // Turned off so that the last check means something: O is still 1, so the day's own record was
    // restored along with its intervals.
    save.out = false;
    EXPECT_FALSE(SaveCardDay(dm(), day, save).ok);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SATIUNOS WHERE IDDUNOS=60"), QStringList({"4"}));
    EXPECT_EQ(rows("SELECT S1,S4,O FROM DUNOS WHERE IDD=60"), QStringList({"1200,240,1"}));
}

// Answers the import's questions without a user: it confirms, takes the first driver offered or -1
// if there is none, and changes a second field of "0" to "2". A row "a||0||b" becomes "a||2||b";
// rows with another value there are left as they are.
struct TakeEveryDay : CardStoreQuestions {
    bool confirm(const QString &) override { return true; }
    int pickDriver(const QStringList &candidates) override { return candidates.isEmpty() ? -1 : 0; }
    bool checkDays(const QString &, QStringList &rows) override
    {
        for (QString &r : rows)
            if (GetField(r, 2) == "0")
                r = GetField(r, 1) + "||2||" + GetField(r, 3);
        return true;
    }
};

TEST_F(EntryStores, ImportedSampleDayEditedKeepsItsVehiclesAndOffsets)
{
    if (samplePath("card-gen1-es-2007.ddd").isEmpty())
        GTEST_SKIP() << "sample downloads not present";
    QTemporaryDir work;
    CardImportOptions options;
    options.zone = 1;
    options.moveFile = false;
    options.fromLastStored = false;
    CardImport card;
    card.Zone = options.zone;
    card.NightFrom = options.nightFrom;
    card.NightTo = options.nightTo;
    // The import gets a copy in the temporary folder, so the sample itself is not touched.
    ASSERT_TRUE(LoadCardFile(card, copySample("card-gen1-es-2007.ddd", work.path()), options));
    TakeEveryDay answers;
    ASSERT_EQ(StoreCardImport(*DataModule1, card, options, answers).outcome, CardStoreOutcome::Stored);

    // A day with driving on a known vehicle and at least three intervals.
    const int dayId = dm().QueryInt("SELECT FIRST 1 IDDUNOS FROM SATIUNOS WHERE TAKT=3 AND IDVOZILO>0 "
                                    "GROUP BY IDDUNOS HAVING COUNT(*)>=3 ORDER BY IDDUNOS");
    ASSERT_GT(dayId, 0);
    // The activity is left out of the columns on purpose: it is the one thing the edit changes, so
    // the lists before and after must be equal.
    const QString intervals =
        "SELECT TOD,TDO,IDVOZILO,GMT,SCP FROM SATIUNOS WHERE IDDUNOS=" + QString::number(dayId) + " ORDER BY TOD";
    const QStringList before = rows(intervals);
    CardDay day;
    ASSERT_TRUE(LoadCardDay(dm(), dayId, day));
    ASSERT_EQ(day.rows.size(), before.size());

    // Same intervals with one activity changed: every row keeps its vehicle, offset and flags.
    CardDaySave save;
    save.rows = day.rows;
    // Switches between driving and other work, so the row changes whatever activity the sample
    // holds there. Index 1 exists, as the day has at least three intervals.
    save.rows[1].activity = save.rows[1].activity == ActivityDriving ? ActivityOtherWork : ActivityDriving;
    save.distance = day.loadedDistance;
    save.rewriteIntervals = true;
    const CardDaySaveResult r = SaveCardDay(dm(), day, save);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(rows(intervals), before);
    // M1 has to be the start of the first interval, the first comma-separated field of the first
    // row.
    EXPECT_EQ(rows("SELECT M1 FROM DUNOS WHERE IDD=" + QString::number(dayId)),
              QStringList({before.first().section(',', 0, 0)}));
}

} // namespace
