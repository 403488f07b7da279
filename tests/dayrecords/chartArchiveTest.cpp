// Digitized chart sheets archived as one and as two days, skipped, and refused, on a real database.
#include "dayrecords/core/chartArchive.h"
#include "shell/core/DBModule.h"
#include "tests/support/injectedFailure.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <gtest/gtest.h>

namespace {

// Feeds hand-built chart sheets to ArchiveChart and SkipChart, then reads the tables back with SQL
// to see exactly what was written. A test starts from the fixture's sheet(), changes the fields it
// is about, archives the copy and compares the stored rows as comma-joined text. The ids in the
// result tie the entry, its days, their intervals and the scan record together. Later counts in a
// test include what earlier calls in the same test stored. The list and file-name lookups for
// drivers and vehicles are checked at the end.
ActivityRow row(int activity, const QString &from, const QString &to, const QString &km = QString())
{
    ActivityRow r;
    r.activity = activity;
    r.from = from;
    r.to = to;
    r.km = km;
    return r;
}

// GoogleTest builds a new fixture object for each test, so row counts start from this object's own
// database. prompts is declared before db, so it is constructed first and destroyed last.
class ChartArchive : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here also keeps the test body from running, so no test goes on without
        // an open database.
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        // Driver 7 has AKTIVNOALL NULL while driver 8 has 0. The short driver list must still
        // contain 7, so NULL counts as active and only 0 hides a driver there.
        dm().ExecSql("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VIME,VPRE,VOZAC,AKTIVNOALL) "
                     "VALUES (7,'RURI ZORORE','Zorore','Ruri',1,NULL)");
        dm().ExecSql("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC,AKTIVNOALL) VALUES (8,'Ana Babić',1,0)");
        dm().ExecSql("INSERT INTO VOZILO (IDVOZ,OZNAKA,AKTIVNOALL) VALUES (3,'ZG-100-AA',1)");
        dm().ExecSql("INSERT INTO VOZILO (IDVOZ,OZNAKA,AKTIVNOALL) VALUES (4,'ZG-200-BB',0)");
    }
    TDataModule1 &dm() { return *DataModule1; }
    // Each result row becomes one string with its columns joined by commas. A NULL shows up as
    // nothing between two commas, so column order and empty places both matter in the expected
    // texts.
    QStringList rows(const QString &sql)
    {
        QStringList list;
        dm().QueryList(sql, ",", list);
        return list;
    }
    // A one-day sheet 06:00-20:00 read from a scan, ending in rest to midnight.
    ChartSheet sheet()
    {
        ChartSheet s;
        s.driverId = 7;
        s.vehicleId = 3;
        s.date = QDate(2024, 3, 1);
        s.startKm = "200";
        s.endKm = "650";
        // Minutes of the day: 22 * 60 = 1320 and 5 * 60 = 300. The start is larger than the end
        // because the night runs over midnight.
        s.nightFrom = 1320; // 22:00-05:00
        s.nightTo = 300;
        s.day1.rows = {row(3, "06:00", "10:00", "300"), row(2, "10:00", "20:00"), row(0, "20:00", "24:00")};
        s.scan.scanFileName = "/srv/skenovi/Ravido_Zure 03.jpg";
        s.scan.pageWidth = 2480;
        s.scan.pageHeight = 3508;
        s.scan.chartNo = 2;
        s.scan.discLeft = 10;
        s.scan.discTop = 1800;
        s.scan.discRight = 1200;
        s.scan.discBottom = 3000;
        s.scan.threshold1 = 150;
        s.scan.threshold2 = 210;
        return s;
    }

    ScriptedPrompts prompts;
    TempDatabase db;
};

TEST_F(ChartArchive, OneDaySheetStoredWithIntervalsSumsAndScanRecord)
{
    ChartSheet s = sheet();
    s.gaps = GapVehicle | GapEndKm;
    s.coDriver = s.crew = true;
    // The place is packed with "||" between its parts. The second part, 12, goes to MJIN, the name
    // and country are joined again as "Zagreb||HR" in MJINS, and the trailing x is not kept there.
    s.placeInRow = "Zagreb||12||HR||x";
    const ChartArchiveResult r = ArchiveChart(dm(), s, 5);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_EQ(r.dayIds.size(), 1);
    const QString day = QString::number(r.dayIds.at(0));
    EXPECT_EQ(rows("SELECT TIP,PODTIP,IDVOZAC,IDI,NOD,NDO FROM UNOS"), QStringList{"0,1,7,5,1320,300"});
    // DKM is 650 - 200 = 450. S1 to S4 hold the minutes of activities 0 to 3: 240 of rest, 0, 600
    // and 240. M1 and M2 span all stored rows, 360 to 1440, while M10 and M20 leave the closing
    // rest out and end at 1200.
    EXPECT_EQ(rows("SELECT KM1,KM2,DKM,MF,IDMF,SPEC,MJIN,MJINS,MJOUT,S1,S2,S3,S4,S5,S6,N1,N2,M1,M2,M10,M20 FROM DUNOS"),
              QStringList{"200,650,450,0,,18,12,Zagreb||HR,,240,0,600,240,0,120,0,0,360,1440,360,1200"});
    // 20:00-24:00 is stored as 1200-1440, every interval with both card-status bits.
    EXPECT_EQ(rows("SELECT TOD,TDO,TAKT,KM,SCP,IDVOZILO,IDVOZAC FROM SATIUNOS ORDER BY TOD"),
              QStringList({"360,600,3,300,7,3,7", "600,1200,2,0,7,3,7", "1200,1440,0,0,7,3,7"}));
    // The scan's full name is split into file and folder, and the folder keeps its closing slash.
    // POM holds the id of the day, and PX, PY, DX, DY are the disc's left, top, right and bottom.
    EXPECT_EQ(rows("SELECT IDUNOS,FN,PTH,SX,SY,N,POM,PX,PY,DX,DY,INT1,INT2 FROM SKENLOG"),
              QStringList{QString::number(r.entryId) + ",Ravido_Zure 03.jpg,/srv/skenovi/,2480,3508,2," + day
                          + ",10,1800,1200,3000,150,210"});
    EXPECT_EQ(rows("SELECT TABLICA FROM RADLOG ORDER BY 1"), QStringList({"SKENLOG", "UNOS"}));
}

TEST_F(ChartArchive, TwoDaySheetLinksBothDaysAndSharesTheDistance)
{
    ChartSheet s = sheet();
    // 2024 is a leap year, so the second day must come out as 1 March, which also checks the step
    // over the month's end.
    s.date = QDate(2024, 2, 29);
    s.twoDayPanel = true;
    s.endOfDayKm = "500";
    s.day1.rows = {row(3, "18:00", "23:00"), row(0, "23:00", "24:00")};
    s.day2.rows = {row(0, "00:00", "02:00"), row(3, "02:00", "04:00")};
    s.day2.out = true;
    const ChartArchiveResult r = ArchiveChart(dm(), s, 5);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_EQ(r.dayIds.size(), 2);
    const QString one = QString::number(r.dayIds.at(0)), two = QString::number(r.dayIds.at(1));
    // The end-of-day reading 500 splits the distance: 500 - 200 = 300 for the first day and 650 -
    // 500 = 150 for the second. The first day points forward through IDMF and the second back
    // through IDPF. N1 agrees with activity 3 inside the night: 22:00-23:00 gives 60, 02:00-04:00
    // gives 120.
    EXPECT_EQ(rows("SELECT EXTRACT(DAY FROM DATUM),KM1,KM2,DKM,MF,IDMF,IDPF,O,S1,S4,N1 FROM DUNOS ORDER BY DATUM"),
              QStringList({"29,200,500,300,1," + two + ",,,60,300,60", "1,500,650,150,0,," + one + ",1,120,120,120"}));
    // Sorted by DT1 because TOD starts again from 0 on the second day. The out mark of day2
    // reaches its own intervals only.
    EXPECT_EQ(rows("SELECT IDDUNOS,TOD,TDO,EXTRACT(DAY FROM DT1),O FROM SATIUNOS ORDER BY DT1"),
              QStringList({one + ",1080,1380,29,", one + ",1380,1440,29,", two + ",0,120,1,1", two + ",120,240,1,1"}));
}

TEST_F(ChartArchive, SecondDayOfRestOrIgnoredIsNeitherStoredNorLinked)
{
    for (const bool panel : {true, false}) {
        ChartSheet s = sheet();
        s.twoDayPanel = panel; // false: "Zanemari drugi dan" checked
        s.endOfDayKm = "9999"; // not checked when the second day is not stored
        // With the panel on, the second day is only rest; with it off, it holds activity 3 but is
        // ignored. Either way the first day keeps the whole distance up to 650.
        s.day2.rows = {row(panel ? 0 : 3, "00:00", "04:00")};
        const ChartArchiveResult r = ArchiveChart(dm(), s, 5);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(r.dayIds.size(), 1);
        EXPECT_EQ(dm().QueryInt("SELECT COUNT(*) FROM DUNOS WHERE IDUNOS=" + QString::number(r.entryId)
                                + " AND MF=0 AND IDMF IS NULL AND KM2=650"),
                  1);
    }
    EXPECT_EQ(dm().QueryInt("SELECT COUNT(*) FROM DUNOS"), 2);
}

TEST_F(ChartArchive, TrailingRestCountsInTheSumsButIsNotStored)
{
    ChartSheet s = sheet();
    s.day1.trailingRest = {false, false, true};
    // A row inserted by hand after the classification: the sums follow the rows, not the last computed grid.
    s.day1.rows.insert(1, row(1, "10:00", "10:00"));
    // trailingRest runs parallel to rows, so a row put in at index 1 needs a flag at index 1 too.
    // Otherwise the true meant for the 20:00-24:00 rest would fall on the row before it.
    s.day1.trailingRest.insert(1, false);
    ASSERT_TRUE(ArchiveChart(dm(), s, 5).ok);
    // S1 still counts the 240 minutes of rest, but M2 stops at 1200, the end of the last stored
    // interval.
    EXPECT_EQ(rows("SELECT S1,S2,S3,S4,M2 FROM DUNOS"), QStringList{"240,0,600,240,1200"});
    // Of the four rows, the closing rest and the empty 10:00-10:00 row are not stored, which
    // leaves two.
    EXPECT_EQ(dm().QueryInt("SELECT COUNT(*) FROM SATIUNOS"), 2);
    s.skipTrailingRest = false;
    ASSERT_TRUE(ArchiveChart(dm(), s, 5).ok);
    // The second archive adds three intervals to the two already there: the rest is now stored,
    // the empty row still is not.
    EXPECT_EQ(dm().QueryInt("SELECT COUNT(*) FROM SATIUNOS"), 5);
}

TEST_F(ChartArchive, RefusedSheetsWriteNothing)
{
    struct Case {
        const char *what;
        std::function<void(ChartSheet &)> change;
        QString message;
        ChartFocus focus;
    };
    const QList<Case> cases = {
        {"no driver", [](ChartSheet &s) { s.driverId = -1; },
         "Nije definiran vozač! Obavezno povezati s vozačem u bazi!\n\nUkoliko na listiću nije navedeno dokučiti čiji "
         "je listić + navesti pod specifičnosti!",
         ChartFocus::None},
        {"no vehicle", [](ChartSheet &s) { s.vehicleId = -1; }, "Nije definirano vozilo!", ChartFocus::None},
        {"no rows", [](ChartSheet &s) { s.day1.rows.clear(); }, "U prvom danu nema aktivnosti?! Pogreška!",
         ChartFocus::None},
        {"km backwards", [](ChartSheet &s) { s.endKm = "199"; }, "Pogrešan unos početnog i završnog stanja kilometara!",
         ChartFocus::EndKm},
        {"end of day below",
         [](ChartSheet &s) {
             s.twoDayPanel = true;
             // The second day needs a row other than rest; a day of rest alone is not stored, and
             // its end-of-day reading would then not be checked.
             s.day2.rows = {row(3, "00:00", "01:00")};
             s.endOfDayKm = "199";
         },
         "Pogrešno definirano stanje kilometara na kraju prvog dana! Provjerite!", ChartFocus::EndOfDayKm},
        {"end of day above",
         [](ChartSheet &s) {
             s.twoDayPanel = true;
             s.day2.rows = {row(3, "00:00", "01:00")};
             s.endOfDayKm = "651";
         },
         "Pogrešno definirano stanje kilometara na kraju prvog dana! Provjerite!", ChartFocus::EndOfDayKm},
        {"row backwards", [](ChartSheet &s) { s.day1.rows[1].to = "09:00"; },
         "Aktivnosti, redak 2: završetak 09:00 je prije početka 10:00.", ChartFocus::None},
        {"day 2 row backwards",
         [](ChartSheet &s) {
             s.twoDayPanel = true;
             // 400 lies between 200 and 650, so the odometer check passes and the backwards row is
             // what refuses the sheet.
             s.endOfDayKm = "400";
             s.day2.rows = {row(3, "03:00", "01:00")};
         },
         "Aktivnosti (2. dan), redak 1: završetak 01:00 je prije početka 03:00.", ChartFocus::None},
    };
    for (const Case &c : cases) {
        ChartSheet s = sheet();
        c.change(s);
        const ChartArchiveResult r = ArchiveChart(dm(), s, 5);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.message, c.message) << c.what;
        EXPECT_EQ(r.focus, c.focus) << c.what;
    }
    // Edge values of the end-of-day odometer are accepted.
    for (const char *km : {"200", "650"}) {
        ChartSheet s = sheet();
        s.twoDayPanel = true;
        s.day2.rows = {row(3, "00:00", "01:00")};
        s.endOfDayKm = km;
        EXPECT_TRUE(ArchiveChart(dm(), s, 5).ok) << km;
    }
    // The two entries are the sheets accepted just above, so none of the refused cases left one
    // behind.
    EXPECT_EQ(dm().QueryInt("SELECT COUNT(*) FROM UNOS"), 2);
}

TEST_F(ChartArchive, FailureHalfWayLeavesNothingAndLongNamesAreCutToTheirColumns)
{
    {
        // The failure is confined to this block, so the archive further down can succeed on the
        // same database.
        InjectedFailure guard(dm(), "SATIUNOS");
        const ChartArchiveResult r = ArchiveChart(dm(), sheet(), 5);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.startsWith("Spremanje nije uspjelo")) << r.message.toStdString();
    }
    for (const char *table : {"UNOS", "DUNOS", "SATIUNOS", "SKENLOG", "RADLOG"})
        EXPECT_EQ(dm().QueryInt(QString("SELECT COUNT(*) FROM %1").arg(table)), 0) << table;

    ChartSheet s = sheet();
    // The file name has 154 characters and is cut to 100, the folder has 302 and is cut to 255.
    // The place, 70 letters plus "||HR", is cut from 74 to 60.
    s.scan.scanFileName = "/" + QString(300, 'f') + "/" + QString(150, 'n') + ".jpg";
    s.placeInRow = QString(70, 'M') + "||12||HR";
    ASSERT_TRUE(ArchiveChart(dm(), s, 5).ok);
    // The two tables are joined without a condition, which gives a single row only because each
    // holds exactly one record; a leftover from the failed archive would add more.
    EXPECT_EQ(rows("SELECT CHAR_LENGTH(FN),CHAR_LENGTH(PTH),CHAR_LENGTH(MJINS) FROM SKENLOG,DUNOS"),
              QStringList{"100,255,60"});
}

TEST_F(ChartArchive, SkippedScanLeavesOnlyItsRecord)
{
    QString message;
    ASSERT_TRUE(SkipChart(dm(), sheet().scan, &message)) << message.toStdString();
    // With no entry or day to point to, IDUNOS and POM are -1. The chart number and thresholds are
    // kept, but the disc position stays empty although the scan carries one.
    EXPECT_EQ(rows("SELECT IDUNOS,FN,PTH,N,POM,PX,DY,INT1,INT2 FROM SKENLOG"),
              QStringList{"-1,Ravido_Zure 03.jpg,/srv/skenovi/,2,-1,,,150,210"});
    EXPECT_EQ(dm().QueryInt("SELECT COUNT(*) FROM UNOS"), 0);
}

TEST_F(ChartArchive, ListsAndTheDriverGuessedFromTheFileName)
{
    EXPECT_EQ(ChartDriverRows(dm(), false, -1), QStringList{"RURI ZORORE||7"});
    EXPECT_EQ(ChartDriverRows(dm(), true, 8), QStringList({"Ana Babić||8", "RURI ZORORE||7"}));
    EXPECT_EQ(ChartVehicleRows(dm(), false, -1), QStringList{"ZG-100-AA||3"});
    EXPECT_EQ(ChartVehicleRows(dm(), true, 4), QStringList({"ZG-100-AA||3", "ZG-200-BB||4"}));

    const QStringList drivers = {"Ana Babić||8", "RURI ZORORE||7"};
    EXPECT_EQ(GuessNameWords("/srv/skenovi/Ravido_Zure 03.jpg"), QStringList({"Ravido", "Zure"}));
    // The result is an index into the list, not a driver id: 1 is "RURI ZORORE||7". Word order,
    // letter case and a missing accent (Babic for Babić) do not prevent a match, and -1 means
    // nobody fits.
    EXPECT_EQ(FindDriverByNameWords(drivers, GuessNameWords("Zorore-Ruri.jpg")), 1);
    EXPECT_EQ(FindDriverByNameWords(drivers, GuessNameWords("ruri_zorore(2).bmp")), 1);
    EXPECT_EQ(FindDriverByNameWords(drivers, GuessNameWords("Babic Ana.jpg")), 0);
    EXPECT_EQ(FindDriverByNameWords(drivers, GuessNameWords("sken 0001.jpg")), -1);
}

} // namespace
