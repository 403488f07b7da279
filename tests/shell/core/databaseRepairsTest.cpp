// The database repairs on fixture databases: what each one changes, and a failure half-way through each.
#include "shell/core/repairs/databaseRepairs.h"
#include "platform/fb/fbWriteScope.h"
#include "shell/core/DBModule.h"
#include "tests/support/injectedFailure.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in the global
// namespace where QString lives. Inside the unnamed namespace below it would not be found, and a
// failed comparison would not show the text readably.
void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// Makes updates of one table fail where the condition holds, while it lives.
class UpdateFailure {
public:
    // The condition is pasted as it is into the trigger body, so it is Firebird SQL and may
    // compare OLD with NEW. The exception is created first because the trigger refers to it. Both
    // names are fixed, so two of these cannot live on one database at the same time.
    UpdateFailure(TDataModule1 &module, const QString &table, const QString &condition) : module_(module)
    {
        module_.ExecSql(QStringLiteral("CREATE EXCEPTION TEST_UPD_FAIL 'injected update failure'"));
        module_.ExecSql(QStringLiteral("CREATE TRIGGER TEST_UPD_FAIL_T FOR %1 ACTIVE BEFORE UPDATE OR DELETE "
                                       "POSITION 5 AS BEGIN IF (%2) THEN EXCEPTION TEST_UPD_FAIL; END")
                            .arg(table, condition));
    }
    // Dropping undoes the constructor in reverse: the exception cannot go while the trigger still
    // depends on it. A test that runs the repair a second time needs this object's block closed
    // first.
    ~UpdateFailure()
    {
        // A destructor must not let an exception out, since that would end the whole test program
        // instead of one test.
        try {
            module_.ExecSql(QStringLiteral("DROP TRIGGER TEST_UPD_FAIL_T"));
            module_.ExecSql(QStringLiteral("DROP EXCEPTION TEST_UPD_FAIL"));
        } catch (...) {
        }
    }

private:
    TDataModule1 &module_;
};

class RepairTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString(); }
    TDataModule1 &dm() { return *DataModule1; }
    int count(const QString &sql) { return dm().QueryInt(sql); }
    // Gives one string per row with its columns joined by commas. A NULL column comes out empty,
    // so "180," is a row whose second column is NULL.
    QStringList rows(const QString &sql)
    {
        QStringList result;
        dm().QueryList(sql, QStringLiteral(","), result);
        return result;
    }

    // Declared before the database so that the prompts are already in place while it is set up and
    // are still there while it is torn down.
    ScriptedPrompts prompts;
    TempDatabase db;
};

TEST(VehicleUseWindow, StartsInUseByTheHourOfTheUsesStart)
{
    const auto at = [](int day, int hour, int minute) { return QDateTime(QDate(2024, 3, day), QTime(hour, minute)); };
    struct Case {
        const char *name;
        QDateTime start;
        bool inside;
    } cases[] = {
        {"10:20 on the day the use starts at 10:45", at(11, 10, 20), true},
        {"09:59 on that day", at(11, 9, 59), false},
        {"the next day, inside the use", at(12, 8, 0), true},
        {"after the use's end hour", at(13, 18, 1), false},
        {"the use's end hour itself", at(13, 18, 0), false},
    };
    // Both ends of the use are cut down to their hour and the end is excluded: 10:45 to 18:30
    // becomes 10:00 up to but not including 18:00. That is why 10:20 is inside on the first day,
    // while 18:00 and 18:01 are outside on the last, although the use itself runs to 18:30.
    for (const Case &c : cases)
        EXPECT_EQ(repair::StartsInUse(c.start, at(11, 10, 45), at(13, 18, 30)), c.inside) << c.name;
}

TEST(VehicleUseWindow, AUseHoldingTheIntervalComesBeforeTheHourRounding)
{
    const auto at = [](int hour, int minute) { return QDateTime(QDate(2024, 3, 11), QTime(hour, minute)); };
    // The later use first, as the table may hand them out; its window rounds back to 10:00.
    const QList<repair::UseWindow> uses = {{at(10, 45), at(14, 0)}, {at(8, 10), at(10, 45)}};
    struct Case {
        const char *name;
        QDateTime start, end;
        int use;
    } cases[] = {
        {"held whole by the earlier use", at(10, 0), at(10, 45), 1},
        {"starts in the earlier use, ends in the later", at(10, 30), at(10, 55), 1},
        {"held by the later use", at(10, 50), at(11, 30), 0},
        {"before the earlier use's start: its hour takes it", at(8, 5), at(8, 9), 1},
        {"before that hour", at(7, 50), at(7, 55), -1},
    };
    // The expected value is an index into the list, or -1 for no use. The second case shows that
    // the exact start counts before the rounded one: 10:30 lies in the earlier use, 8:10 to 10:45,
    // and also in the later one once that is rounded to 10:00, and the earlier must win although
    // it comes second in the list. Only 8:05 needs the rounding, from 8:10 down to 8:00.
    for (const Case &c : cases)
        EXPECT_EQ(repair::MatchingUse(c.start, c.end, uses), c.use) << c.name;
}

// 900 card-import intervals on vehicle 1 while the card says vehicle 2 was used.
void vehicleFixture(TDataModule1 &dm)
{
    dm.ExecSql("INSERT INTO VOZILO (IDVOZ, OZNAKA) VALUES (1, 'ZG-1')");
    dm.ExecSql("INSERT INTO VOZILO (IDVOZ, OZNAKA) VALUES (2, 'ZG-2')");
    dm.ExecSql("INSERT INTO DJELATNICI (IDDJ, IMEPREZIME) VALUES (7, 'HORVAT IVAN')");
    dm.ExecSql("INSERT INTO UNOS (IDUNOS, IDVOZAC, TIP, PODTIP) VALUES (10, 7, 1, 1)");
    dm.ExecSql("INSERT INTO DUNOS (IDD, IDUNOS, DATUM) VALUES (100, 10, '2024-03-11')");
    // The use starts at 00:10, but the intervals below start at 00:00. The first ten belong to it
    // only because its start is rounded down to the hour, so all 900 count as wrong.
    dm.ExecSql("INSERT INTO KVOZILO (IDUNOS, IDDJ, IDV, REG, ORGDT1, ORGDT2) VALUES "
               "(10, 7, 2, 'ZG-2', '2024-03-11 00:10:00', '2024-03-12 00:00:00')");
    {
        // One transaction and one prepared statement serve all 900 rows, and the commit after the
        // loop is what keeps them.
        fb::WriteScope scope(dm.IBTransaction1);
        fb::Statement insert(dm.DB, dm.IBTransaction1);
        insert.setSql("INSERT INTO SATIUNOS (IDDUNOS, TOD, TDO, TAKT, IDVOZILO, IDVOZAC, DT1, DT2) VALUES "
                      "(100, :F, :T, 3, 1, 7, :D1, :D2)");
        const QDateTime day(QDate(2024, 3, 11), QTime(0, 0));
        for (int i = 0; i < 900; ++i) {
            // TOD equals the loop index, so the rows can be told apart by position: TOD 850 is the
            // 851st interval.
            insert.param("F").setInteger(i);
            insert.param("T").setInteger(i + 1);
            insert.param("D1").setDateTime(day.addSecs(60 * i));
            insert.param("D2").setDateTime(day.addSecs(60 * (i + 1)));
            insert.execute();
        }
        scope.commit();
    }
    // One interval before midnight of the day before: in no use.
    dm.ExecSql("INSERT INTO SATIUNOS (IDDUNOS, TOD, TDO, TAKT, IDVOZILO, IDVOZAC, DT1, DT2) VALUES "
               "(100, 0, 1, 3, 1, 7, '2024-03-10 23:00:00', '2024-03-10 23:01:00')");
}

TEST_F(RepairTest, VehicleRepairCommitsInBatchesAndKeepsThemWhenALaterOneFails)
{
    vehicleFixture(dm());
    const repair::VehicleCheck check = repair::CheckIntervalVehicles(dm());
    EXPECT_EQ(check.pairs, 1);
    ASSERT_EQ(check.wrong.size(), 900);
    // This is the interval before midnight. It has no use to compare with, so it is counted apart
    // and is not in the list of wrong ones.
    EXPECT_EQ(check.impossible, 1);
    EXPECT_EQ(check.summary.value(1), "900 pogrešno definiranih!");
    EXPECT_EQ(check.summary.value(2), "1 nemoguća kontrola (nema podataka o korištenju vozila!)");

    {
        // The 851st interval cannot be written: the batch from 801 on is rolled back.
        UpdateFailure failure(dm(), "SATIUNOS", "NEW.TOD = 850 AND NEW.IDVOZILO <> OLD.IDVOZILO");
        // Rows with TOD 0 to 800 are committed before the failure. The 49 with TOD 801 to 849 were
        // written in the open batch and go back with it, so both the count and the detail lines
        // must stop at 801 instead of reporting 850.
        const repair::VehicleRepair result = repair::RepairIntervalVehicles(dm(), check.wrong);
        EXPECT_TRUE(result.failed);
        EXPECT_EQ(result.updated, 801);
        EXPECT_EQ(result.details.size(), 801);
        EXPECT_TRUE(result.summary.join('\n').contains("zapisa 851 od 900")) << result.summary.join('\n').toStdString();
        EXPECT_TRUE(result.summary.join('\n').contains("do zapisa 801")) << result.summary.join('\n').toStdString();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS WHERE IDVOZILO=2"), 801);
    // The count alone would not show which rows were kept. A highest TOD of 800 proves that they
    // are the first 801, without a gap.
    EXPECT_EQ(count("SELECT MAX(TOD) FROM SATIUNOS WHERE IDVOZILO=2"), 800);

    // Run again, the rest is done and the interval without a use stays.
    const repair::VehicleRepair rest = repair::RepairIntervalVehicles(dm(), repair::CheckIntervalVehicles(dm()).wrong);
    EXPECT_FALSE(rest.failed);
    // The new check lists only what is still wrong, 900 - 801 = 99 rows. The first has TOD 801,
    // which is 13 * 60 + 21 and so reads 13:21 in the detail line.
    EXPECT_EQ(rest.updated, 99);
    EXPECT_EQ(rest.details.value(0), "HORVAT IVAN 11.03.2024 13:21  ZG-1 => ZG-2");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS WHERE IDVOZILO=1"), 1);
}

TEST_F(RepairTest, VehicleCheckCountsOnlyTheIntervalsItWouldChange)
{
    vehicleFixture(dm());
    dm().ExecSql("DELETE FROM SATIUNOS");
    // Inside the use: one on the wrong vehicle, card-out ones kept without a vehicle (-1 or none), and one
    // on a registration written otherwise whose use names no vehicle id.
    dm().ExecSql("INSERT INTO KVOZILO (IDUNOS, IDDJ, IDV, REG, ORGDT1, ORGDT2) VALUES "
                 "(10, 7, -1, 'ZG 3', '2024-03-12 00:00:00', '2024-03-12 10:00:00')");
    // Only the first row should change. The second and third have SCP 1 and no real vehicle, and
    // the last falls in the use that has -1 for its vehicle, so there is no id to move it to.
    for (const char *values : {"(100, 60, 120, 3, 1, 0, '2024-03-11 01:00:00', '2024-03-11 02:00:00')",
                               "(100, 120, 180, 0, -1, 1, '2024-03-11 02:00:00', '2024-03-11 03:00:00')",
                               "(100, 180, 240, 0, NULL, 1, '2024-03-11 03:00:00', '2024-03-11 04:00:00')",
                               "(100, 60, 120, 3, 1, 0, '2024-03-12 01:00:00', '2024-03-12 02:00:00')"})
        dm().ExecSql(QStringLiteral("INSERT INTO SATIUNOS (IDDUNOS, TOD, TDO, TAKT, IDVOZILO, SCP, DT1, DT2) VALUES ")
                     + QLatin1String(values));
    // The inserts above leave the driver out, and the uses belong to driver 7.
    dm().ExecSql("UPDATE SATIUNOS SET IDVOZAC=7");

    const repair::VehicleCheck check = repair::CheckIntervalVehicles(dm());
    ASSERT_EQ(check.wrong.size(), 1);
    EXPECT_EQ(repair::ChangeLine(check.wrong[0]), "HORVAT IVAN 11.03.2024 01:00  ZG-1 => ZG-2");
    EXPECT_EQ(check.summary.value(1), "1 pogrešno definiranih!");
    EXPECT_EQ(repair::RepairIntervalVehicles(dm(), check.wrong).updated, 1);
    EXPECT_TRUE(repair::CheckIntervalVehicles(dm()).wrong.isEmpty());
    // Sorted by DT1 because TOD 60 occurs on both days. The last row, "60,1", is the one in the
    // use without a vehicle id and keeps vehicle 1.
    EXPECT_EQ(rows("SELECT TOD, IDVOZILO FROM SATIUNOS ORDER BY DT1"), (QStringList{"60,2", "120,-1", "180,", "60,1"}));
}

// Day 200: a zero-length interval claiming 30 minutes and a start at 1440; day 201: a clean day.
void intervalFixture(TDataModule1 &dm)
{
    // NOD and NDO are the night window in minutes of the day, here 0 to 300, or midnight to five
    // o'clock.
    dm.ExecSql("INSERT INTO UNOS (IDUNOS, IDVOZAC, TIP, NOD, NDO) VALUES (20, 7, 0, 0, 300)");
    // The nines match none of the intervals, so each column that gets summed again shows a change.
    // Day 201 has ones that do not match its 60 minutes either, which makes it visible if a repair
    // touches a day it should leave alone.
    dm.ExecSql("INSERT INTO DUNOS (IDD, IDUNOS, DATUM, S1, S2, S3, S4, N1, N2, OS1, OS2, OS3, OS4, ON1, ON2, DNOD, "
               "DNDO) VALUES (200, 20, '2024-03-11', 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 0, 300)");
    dm.ExecSql("INSERT INTO DUNOS (IDD, IDUNOS, DATUM, S1, S2, S3, S4, N1, N2, DNOD, DNDO) VALUES "
               "(201, 20, '2024-03-12', 1, 1, 1, 1, 1, 1, 0, 300)");
    // The columns are day, TOD, TDO, TAKT, DT1 and DT2. The third row is impossible because its
    // two times are equal although its minutes differ, the fourth because it starts at minute 1440
    // and ends at 700.
    const char *const intervals[] = {
        "(200, 0, 240, 3, '2024-03-11 00:00:00', '2024-03-11 04:00:00')",
        "(200, 240, 600, 2, '2024-03-11 04:00:00', '2024-03-11 10:00:00')",
        "(200, 600, 630, 1, '2024-03-11 10:00:00', '2024-03-11 10:00:00')",
        "(200, 1440, 700, 0, '2024-03-11 11:00:00', '2024-03-11 11:40:00')",
        "(201, 60, 120, 3, '2024-03-12 01:00:00', '2024-03-12 02:00:00')",
    };
    for (const char *values : intervals)
        dm.ExecSql(QStringLiteral("INSERT INTO SATIUNOS (IDDUNOS, TOD, TDO, TAKT, DT1, DT2) VALUES ")
                   + QLatin1String(values));
}

TEST_F(RepairTest, ImpossibleIntervalsGoAndTheirDaysAreSummedAgainInOneTransaction)
{
    intervalFixture(dm());
    {
        // The failure hits the write of the day, not of the intervals. The checks after it show
        // that the interval changes go back together with the sums: five rows again, and the start
        // at 1440 still there.
        UpdateFailure failure(dm(), "DUNOS", "OLD.IDD = 200");
        const repair::RepairReport failed = repair::RepairImpossibleIntervals(dm());
        EXPECT_TRUE(failed.failed);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS"), 5);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS WHERE TOD=1440"), 1);
    EXPECT_EQ(rows("SELECT S1, S4 FROM DUNOS WHERE IDD=200"), QStringList{"9,9"});

    const repair::RepairReport report = repair::RepairImpossibleIntervals(dm());
    ASSERT_FALSE(report.failed) << report.message.toStdString();
    EXPECT_EQ(report.lines.mid(0, 2), (QStringList{"Pogrešnih zapisa uz aktivnosti: 2", "Pogrešnih dnevnih unosa: 1"}));
    EXPECT_TRUE(report.lines.contains("S4  9 => 240"));
    // Two intervals were wrong but only one row is gone. The zero-length one is deleted, while the
    // one starting at 1440 is kept with its start set to 0, which gives the 700 minutes in S1
    // below.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS"), 4);
    // Sums, their first-stored copies (they were equal), night sums, S5, S6 and the first and last minutes.
    EXPECT_EQ(rows("SELECT S1, S2, S3, S4, OS4, N1, N2, S5, S6, M1, M2, M10, M20 FROM DUNOS WHERE IDD=200"),
              QStringList{"700,0,360,240,240,240,60,300,600,0,700,0,600"});
    EXPECT_EQ(rows("SELECT S1, N1 FROM DUNOS WHERE IDD=201"), QStringList{"1,1"});

    // A second run must find nothing, which shows that the corrected start no longer counts as
    // impossible.
    const repair::RepairReport again = repair::RepairImpossibleIntervals(dm());
    EXPECT_EQ(again.lines.mid(0, 2), (QStringList{"Pogrešnih zapisa uz aktivnosti: 0", "Pogrešnih dnevnih unosa: 0"}));
}

TEST_F(RepairTest, NightSumsByTheEntrysWindowSkipDaysWithoutOneAndAFailureLeavesNothing)
{
    intervalFixture(dm());
    // Leaves day 200 with intervals that start within the day, since this repair is only about the
    // night sums.
    dm().ExecSql("DELETE FROM SATIUNOS WHERE TOD=1440");
    // Equal NOD and NDO make an empty window, so day 202 below cannot be summed by its entry's
    // window and must be listed instead of being set to zero.
    dm().ExecSql("INSERT INTO UNOS (IDUNOS, IDVOZAC, TIP, NOD, NDO) VALUES (21, 7, 0, 0, 0)");
    dm().ExecSql("INSERT INTO DUNOS (IDD, IDUNOS, DATUM, N1, N2) VALUES (202, 21, '2024-03-13', 5, 5)");
    dm().ExecSql("INSERT INTO SATIUNOS (IDDUNOS, TOD, TDO, TAKT) VALUES (202, 0, 120, 3)");

    // With the default options the repair uses each entry's own window and only reports. The N1 of
    // 9 read back below confirms that nothing was written.
    repair::NightOptions check;
    const repair::RepairReport shown = repair::RecalcNightSums(dm(), check);
    EXPECT_EQ(shown.lines.value(0), "Ukupno zapisa po kriteriju: 3/3");
    EXPECT_TRUE(shown.lines.contains("N1  9 => 240"));
    EXPECT_TRUE(shown.lines.contains("Planiranih promjena: 2")); // 200 and 201; 202 has no window
    EXPECT_TRUE(shown.lines.contains("202 (13.03.2024)"));
    EXPECT_EQ(rows("SELECT N1 FROM DUNOS WHERE IDD=200"), QStringList{"9"});

    repair::NightOptions save;
    save.save = true;
    // The fixed window 0 to 60 replaces those of the entries, so day 202, skipped above, is now
    // summed like the others.
    save.entryWindow = false;
    save.nightFrom = 0;
    save.nightTo = 60;
    {
        // Saving also writes the new window to the entry itself. Failing there for entry 21 must
        // undo the day rows too, including those of entry 20.
        UpdateFailure failure(dm(), "UNOS", "OLD.IDUNOS = 21");
        EXPECT_TRUE(repair::RecalcNightSums(dm(), save).failed);
    }
    EXPECT_EQ(rows("SELECT IDD, N1, DNDO FROM DUNOS ORDER BY IDD"), (QStringList{"200,9,300", "201,1,300", "202,5,"}));

    const repair::RepairReport saved = repair::RecalcNightSums(dm(), save);
    ASSERT_FALSE(saved.failed) << saved.message.toStdString();
    // Each interval is cut to the window 0 to 60. On day 200 the one from 0 to 240 gives 60, and
    // so does 0 to 120 on day 202. On day 201 the interval starts at 60, just where the window
    // ends, and gives 0.
    EXPECT_EQ(rows("SELECT IDD, N1, N2, S5, S6, DNOD, DNDO FROM DUNOS ORDER BY IDD"),
              (QStringList{"200,60,0,60,60,0,60", "201,0,0,0,0,0,60", "202,60,0,60,60,0,60"}));
    EXPECT_EQ(rows("SELECT NOD, NDO FROM UNOS WHERE IDUNOS=20"), QStringList{"0,60"});
}

TEST_F(RepairTest, VehicleIdsAreMergedWholeOrNotAtAll)
{
    vehicleFixture(dm());
    // Vehicle 9 is used here but has no row in VOZILO, which is what puts it in the missing list
    // with its registration.
    dm().ExecSql("INSERT INTO KVOZILO (IDUNOS, IDDJ, IDV, REG) VALUES (10, 7, 9, 'XX-9')");
    const repair::VehicleIdUse use = repair::CheckVehicleId(dm(), 1);
    // The 900 intervals of the fixture and the one before midnight. The day row names no vehicle,
    // so the count of days is 0.
    EXPECT_EQ(use.intervals, 901);
    EXPECT_EQ(use.days, 0);
    EXPECT_EQ(use.missing, QStringList{"9||XX-9"});
    // Vehicle 1 is the one asked about and is not offered as its own replacement.
    EXPECT_EQ(use.choices, QStringList{"ZG-2 [2]||2||"});

    {
        UpdateFailure failure(dm(), "KVOZILO", "1 = 1");
        EXPECT_TRUE(repair::ReplaceVehicleId(dm(), 9, 2, true).failed);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM KVOZILO WHERE IDV=9"), 1);
    EXPECT_FALSE(repair::ReplaceVehicleId(dm(), 1, 2, false).failed);
    // The replacement goes by the id alone, so it also moves the interval that lies in no use,
    // which the vehicle repair would leave.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS WHERE IDVOZILO=2"), 901);
}

TEST_F(RepairTest, ManualEntriesGetTheirDaysVehicleAndChartSheetsKeepTheirs)
{
    dm().ExecSql("INSERT INTO UNOS (IDUNOS, IDVOZAC, TIP, PODTIP) VALUES (30, 7, 0, 0)"); // manual entry
    dm().ExecSql("INSERT INTO UNOS (IDUNOS, IDVOZAC, TIP, PODTIP) VALUES (31, 7, 0, 1)"); // chart sheet
    // Both days say vehicle 5 while their intervals say 6. Only the entry's PODTIP differs, so it
    // alone decides which day is repaired.
    dm().ExecSql("INSERT INTO DUNOS (IDD, IDUNOS, IDVOZILO) VALUES (300, 30, 5)");
    dm().ExecSql("INSERT INTO DUNOS (IDD, IDUNOS, IDVOZILO) VALUES (301, 31, 5)");
    // The loop index serves as TOD and as the hour digit after a fixed zero, so it has to stay
    // below nine. TOD 2 is the third interval of each day.
    for (int day : {300, 301})
        for (int k = 0; k < 3; ++k)
            dm().ExecSql(QStringLiteral("INSERT INTO SATIUNOS (IDDUNOS, IDVOZAC, IDVOZILO, TOD, TDO, DT1, DT2) VALUES "
                                        "(%1, 7, 6, %2, %3, '2024-03-11 0%2:00:00', '2024-03-11 0%3:00:00')")
                             .arg(day)
                             .arg(k)
                             .arg(k + 1));
    const QList<repair::ManualVehicleRow> found = repair::FindManualEntryVehicles(dm());
    ASSERT_EQ(found.size(), 3);
    {
        // The first two intervals can be written and the third cannot. None may keep vehicle 5
        // afterwards, unlike the vehicle repair above, which keeps its finished batches.
        UpdateFailure failure(dm(), "SATIUNOS", "OLD.TOD = 2");
        EXPECT_TRUE(repair::RepairManualEntryVehicles(dm(), found).failed);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS WHERE IDVOZILO=5"), 0);
    EXPECT_FALSE(repair::RepairManualEntryVehicles(dm(), found).failed);
    EXPECT_EQ(rows("SELECT IDDUNOS, COUNT(*) FROM SATIUNOS WHERE IDVOZILO=5 GROUP BY 1"), QStringList{"300,3"});
}

TEST_F(RepairTest, FirstAndLastMinutesOfEveryDay)
{
    intervalFixture(dm());
    const repair::AggregateCheck check = repair::CheckDayAggregates(dm());
    EXPECT_EQ(check.days.size(), 2);
    EXPECT_FALSE(repair::RepairDayAggregates(dm(), check.days).failed);
    // Nothing has removed the impossible intervals here, so the zero-length one still counts by
    // its minutes and M20 is 630, not the 600 seen after that repair. M1 is 0 because the lowest
    // TOD is taken, whatever the order of the rows.
    EXPECT_EQ(rows("SELECT IDD, M1, M2, M10, M20 FROM DUNOS ORDER BY IDD"),
              (QStringList{"200,0,700,0,630", "201,60,120,60,120"}));
}

// Days as an earlier store left them: card-import days whose first and last minutes were never written
// or are stale, beside days that are right as they stand.
void aggregateFixture(TDataModule1 &dm)
{
    dm.ExecSql("INSERT INTO DJELATNICI (IDDJ, IMEPREZIME) VALUES (7, 'HORVAT IVAN')");
    dm.ExecSql("INSERT INTO UNOS (IDUNOS, IDVOZAC, TIP, PODTIP) VALUES (40, 7, 1, 1)"); // card import
    dm.ExecSql("INSERT INTO UNOS (IDUNOS, IDVOZAC, TIP, PODTIP) VALUES (41, 7, 0, 0)"); // manual entry
    // The values follow the column list of the insert below: S1 to S4, OS1 to OS4, then M1, M2,
    // M10, M20, M100 and M200.
    const char *const days[] = {
        // 400: lost all four; its sums are not the first-stored ones and stay so.
        "(400, 40, '2024-03-11', 600, 0, 0, 240, 700, 0, 0, 240, NULL, NULL, NULL, NULL, NULL, NULL)",
        // 401: right, with an "OUT" interval the card import does not sum into M100/M200.
        "(401, 40, '2024-03-12', 1200, 0, 0, 240, 1200, 0, 0, 240, 0, 1440, 360, 600, NULL, NULL)",
        // 402: a stale last minute.
        "(402, 40, '2024-03-13', 1200, 0, 0, 240, 1200, 0, 0, 240, 0, 1000, 360, 600, NULL, NULL)",
        // 403: manual entry, right but for its "OUT" minutes.
        "(403, 41, '2024-03-14', 1200, 0, 0, 240, 1200, 0, 0, 240, 0, 1440, 360, 600, NULL, 7)",
        // 404: no intervals, 405: rest only: right with their empty columns.
        "(404, 41, '2024-03-15', 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL)",
        "(405, 40, '2024-03-16', 1440, 0, 0, 0, 1440, 0, 0, 0, 0, 1440, NULL, NULL, NULL, NULL)",
    };
    for (const char *values : days)
        dm.ExecSql(QStringLiteral("INSERT INTO DUNOS (IDD, IDUNOS, DATUM, S1, S2, S3, S4, OS1, OS2, OS3, OS4, M1, M2, "
                                  "M10, M20, M100, M200) VALUES ")
                   + QLatin1String(values));
    // Four days share the same three intervals, so the right values are the same for each: M1 0
    // and M2 1440 over all of them, M10 360 and M20 600 for the single one that is not rest. Rest
    // adds up to 360 + 840 = 1200 minutes.
    for (int day : {400, 401, 402, 403})
        for (const char *values : {"0, 360, 0, NULL", "360, 600, 3, 1", "600, 1440, 0, NULL"})
            dm.ExecSql(QStringLiteral("INSERT INTO SATIUNOS (IDDUNOS, TOD, TDO, TAKT, O) VALUES (%1, %2)")
                           .arg(day)
                           .arg(QLatin1String(values)));
    dm.ExecSql("INSERT INTO SATIUNOS (IDDUNOS, TOD, TDO, TAKT) VALUES (405, 0, 1440, 0)");
}

TEST_F(RepairTest, DaysThatLostTheirFirstAndLastMinutesAreFoundAndMendedWhole)
{
    aggregateFixture(dm());
    const repair::AggregateCheck check = repair::CheckDayAggregates(dm());
    QStringList found;
    // The change line names only the columns that differ, with "prazno" for an empty one. Days
    // 401, 404 and 405 must not appear, so an empty column is wrong only where the intervals give
    // a value for it.
    for (const repair::StaleDay &day : check.days)
        found << QString::number(day.dayId) + QLatin1Char(' ') + repair::AggregateChangeLine(day);
    EXPECT_EQ(found, (QStringList{
                         "400 HORVAT IVAN 11.03.2024  M1 prazno => 0, M2 prazno => 1440, M10 prazno => 360, "
                         "M20 prazno => 600",
                         "402 HORVAT IVAN 13.03.2024  M2 1000 => 1440",
                         "403 HORVAT IVAN 14.03.2024  M100 prazno => 360, M200 7 => 600",
                     }));
    EXPECT_EQ(check.summary.value(1), "3 dana s pogrešnim ili praznim prvim i zadnjim minutama aktivnosti!");

    // Reads the sums as well as the minutes, so that the comparisons below also catch a repair
    // that sums a day again.
    const QString all = "SELECT IDD, S1, S4, OS1, OS4, M1, M2, M10, M20, M100, M200 FROM DUNOS ORDER BY IDD";
    const QStringList before = rows(all);
    {
        // Day 403 is the last in the list, so the failure comes when the other two have had their
        // turn. This repair is all or nothing, and its count must therefore be 0 and not 2.
        InjectedFailure failure(dm(), "DUNOS", "NEW.IDD = 403", "injected failure", InjectedFailure::OnUpdate);
        const repair::AggregateRepair failed = repair::RepairDayAggregates(dm(), check.days);
        EXPECT_TRUE(failed.failed);
        EXPECT_EQ(failed.updated, 0);
        EXPECT_EQ(failed.summary.value(1).left(22), "Obavljeno 0 ispravaka ");
    }
    EXPECT_EQ(rows(all), before);

    const repair::AggregateRepair repaired = repair::RepairDayAggregates(dm(), check.days);
    ASSERT_FALSE(repaired.failed) << repaired.message.toStdString();
    EXPECT_EQ(repaired.updated, 3);
    // Day 400 keeps S1 600 beside OS1 700: only the minute columns are filled in. The trailing
    // commas are M100 and M200 left NULL on card-import days, while manual day 403 gets 360 and
    // 600.
    EXPECT_EQ(rows(all), (QStringList{
                             "400,600,240,700,240,0,1440,360,600,,",
                             "401,1200,240,1200,240,0,1440,360,600,,",
                             "402,1200,240,1200,240,0,1440,360,600,,",
                             "403,1200,240,1200,240,0,1440,360,600,360,600",
                             "404,0,0,0,0,,,,,,",
                             "405,1440,0,1440,0,0,1440,,,,",
                         }));
    EXPECT_TRUE(repair::CheckDayAggregates(dm()).days.isEmpty());
}

TEST_F(RepairTest, FineDefinitionsAreInsertedWholeAndAgainOnRequest)
{
    const QStringList lines = repair::PredefinedFineDefinitions();
    ASSERT_EQ(lines.size(), 65);
    EXPECT_EQ(lines[4], "5\t34\t1\te\tP,F\tčlan 17. stav (1)\tobavlja djelatnost bez rješenja \t10.000,00");
    EXPECT_EQ(lines[40].section('\t', 0, 4), "41\t36\t1\tr\tV");
    EXPECT_EQ(lines[42].section('\t', 0, 4), "43\t36\t3\t\tŠR");
    {
        // The thirtieth line fails, and the 29 before it must not stay behind.
        InjectedFailure failure(dm(), "KAZNADEF", "NEW.IDD = 30");
        EXPECT_TRUE(repair::FillFineDefinitions(dm(), lines, false).failed);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM KAZNADEF"), 0);
    EXPECT_FALSE(repair::FillFineDefinitions(dm(), lines, false).failed);
    EXPECT_FALSE(repair::FillFineDefinitions(dm(), lines, false).failed);
    // Without the last argument set, a second run adds the definitions again: 2 * 65 = 130 rows,
    // with each IDD twice. With it set, the earlier ones are removed first and 65 remain.
    EXPECT_EQ(count("SELECT COUNT(*) FROM KAZNADEF WHERE DEF=1"), 130);
    EXPECT_FALSE(repair::FillFineDefinitions(dm(), lines, true).failed);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KAZNADEF WHERE DEF=1"), 65);
    // The codes are stored as a number that can hold several at once: "ŠR" gives 16, "OL" gives 8,
    // and "P,F" on the first line gives 3.
    EXPECT_EQ(rows("SELECT CLAN, STAVAK, TOCKA, TKODEF, IZNOS, VALUTA FROM KAZNADEF WHERE IDD=43"),
              QStringList{"36,3,,16,1000,KM"});
    EXPECT_EQ(rows("SELECT TKODEF FROM KAZNADEF WHERE IDD=1"), QStringList{"3"});
    // A pasted line without a number in its first field is left out.
    EXPECT_FALSE(repair::FillFineDefinitions(dm(), {"x\t1\t1", "", "66\t40\tx\t\tOL\t\tnovo\t1,5"}, false).failed);
    // A paragraph that is not a number is stored as -1. The amount 1.5 is written with a decimal
    // comma, so the last two parts of this string are one column.
    EXPECT_EQ(rows("SELECT STAVAK, TKODEF, IZNOS FROM KAZNADEF WHERE IDD=66"), QStringList{"-1,8,1,5"});
}

} // namespace
