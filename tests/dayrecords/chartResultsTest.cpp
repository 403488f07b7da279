// The sheet's results: the split into calendar days, the sums, the rest after the last activity, the odometer at
// the end of day 1, the chart activity text to the byte, and the chart settings file.
#include "dayrecords/core/chartResults.h"
#include "dayrecords/core/chartSettings.h"
#include "platform/ini/iniFile.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Checks the calculations behind the sheet on small hand-made days, with results worked out in
// advance and no picture involved. Runs in minutes are split at the start minute into rows of two
// calendar days; rows with clock texts are then summed, marked for trailing rest and used for the
// odometer and period texts. The last tests compare the exported text byte for byte and save and
// reload the chart settings in a temporary folder. The helpers row and spans turn clock texts into
// rows and rows back into text, so that expectations read like the sheet.
ChartDayRow row(int activity, const QString &from, const QString &to, const QString &km = QString())
{
    ChartDayRow r;
    r.grid.activity = activity;
    r.grid.from = from;
    r.grid.to = to;
    r.grid.km = km;
    return r;
}

// Activity, start and end in one string, such as "3 06:00-24:00", so one comparison covers the
// order, number and limits of the rows.
QStringList spans(const QList<ChartDayRow> &rows)
{
    QStringList out;
    for (const ChartDayRow &r : rows)
        out << QString::number(r.grid.activity) + u' ' + r.grid.from + u'-' + r.grid.to;
    return out;
}

} // namespace

TEST(ChartResults, SplitAtTheStartMinute)
{
    // The start at a run's start: no split, everything on day 1.
    ChartDaySplit a = SplitChartDays({{0, 360, 0}, {360, 1440, 3}}, 360);
    EXPECT_EQ(spans(a.day1), (QStringList{"3 06:00-24:00"}));
    EXPECT_EQ(spans(a.day2), QStringList{}); // day 2's only run was rest and is dropped
    EXPECT_FALSE(a.twoDays);
    EXPECT_EQ(a.sheet.size(), 2);
    // The sheet stays in clock order. The disc starts at 06:00 on day 1, so the minutes before
    // that, 0 to 360, were recorded after midnight and belong to day 2.
    EXPECT_EQ(a.sheet.at(0).day, 2);
    EXPECT_EQ(a.sheet.at(1).duration, "18:00");

    // The start inside a run splits it: its first part on day 2, the rest on day 1.
    ChartDaySplit b = SplitChartDays({{0, 1080, 3}, {1080, 1320, 0}, {1320, 1440, 2}}, 1200, 4);
    // The start 1200 is 20:00 and falls in the rest 18:00-22:00, which becomes 18:00-20:00 on day
    // 2 and 20:00-22:00 on day 1. Three runs thus give four sheet rows.
    EXPECT_EQ(spans(b.day1), (QStringList{"0 20:00-22:00", "2 22:00-24:00"}));
    EXPECT_EQ(spans(b.day2), (QStringList{"3 00:00-18:00"})); // its trailing rest 18:00-20:00 is dropped
    EXPECT_EQ(b.sheet.size(), 4);                             // but stays on the sheet
    EXPECT_TRUE(b.twoDays);
    EXPECT_EQ(b.day1Minutes, 240);
    // Counted without the dropped rest: 1200 minutes lie before the start, less the 120 from 18:00
    // to 20:00. Day 1 keeps all of its 1440 - 1200 = 240.
    EXPECT_EQ(b.day2Minutes, 1080);
    // The last argument of the split, 4, is carried into the rows as their vehicle.
    EXPECT_EQ(b.day1.first().vehicleIndex, 4);

    const QList<ChartRun> runs = {{0, 300, 0}, {300, 400, 3}, {400, 500, 0}, {500, 600, 2}, {600, 1440, 0}};
    // Activity 0 is rest and is passed over, so the first activity is the run at index 1.
    EXPECT_EQ(FirstActivityIndex(runs), 1);
    EXPECT_EQ(PreviousActivityStart(runs, 500), 300);
    EXPECT_EQ(PreviousActivityStart(runs, 300), 500); // none before: the last activity
    EXPECT_EQ(NextActivityStart(runs, 300), 500);
    // The search goes round the dial: after the last activity at 500 comes the first one again, at
    // 300.
    EXPECT_EQ(NextActivityStart(runs, 500), 300);
    // A day of rest alone has no activity to go to, which is told by -1.
    EXPECT_EQ(NextActivityStart({{0, 1440, 0}}, 0), -1);
}

TEST(ChartResults, DaySums)
{
    struct Case {
        const char *name;
        QList<ChartDayRow> rows;
        int total;
        QString totalText;
        bool over;
        int nightTotal;
    };
    // The night total counts the part of a row inside 22:00-06:00, so a whole day has 120 + 360 =
    // 480 minutes. A row that ends earlier than it starts runs past midnight: 23:00-01:00 is 120
    // minutes. At 1441 minutes the text starts again at "00:01", and the over flag is what tells
    // it from a single minute.
    const Case cases[] = {
        {"22:00-24:00 in a night window 22:00-06:00", {row(3, "22:00", "24:00")}, 120, "02:00", false, 120},
        {"rows of 00:00-00:00 are empty", {row(3, "00:00", "00:00"), row(2, "00:00", "00:00")}, 0, "00:00", false, 0},
        {"a whole day 00:00-24:00 stays", {row(0, "00:00", "24:00")}, 1440, "24:00", false, 480},
        {"exactly a day", {row(0, "00:00", "12:00"), row(3, "12:00", "24:00")}, 1440, "24:00", false, 480},
        {"a minute over", {row(0, "00:00", "12:01"), row(3, "12:00", "24:00")}, 1441, "00:01", true, 480},
        {"past midnight", {row(3, "23:00", "01:00")}, 120, "02:00", false, 120},
    };
    for (const Case &c : cases) {
        // A copy, because SumChartDay may change the rows it is given: it clears the times of
        // empty ones.
        QList<ChartDayRow> rows = c.rows;
        const ChartSums s = SumChartDay(rows, 1320, 360, 0);
        EXPECT_EQ(s.totalMinutes, c.total) << c.name;
        EXPECT_EQ(s.totalText, c.totalText) << c.name;
        EXPECT_EQ(s.overDay, c.over) << c.name;
        EXPECT_EQ(s.sums.nightTotal, c.nightTotal) << c.name;
    }
    QList<ChartDayRow> empty = {row(3, "00:00", "00:00")};
    SumChartDay(empty, 0, 300, 0);
    EXPECT_TRUE(empty.first().grid.from.isEmpty()); // cleared as shown

    // Km and speed: the sheet's distance stands in when no row carries km.
    QList<ChartDayRow> driving = {row(3, "06:00", "08:00"), row(0, "08:00", "09:00")};
    // 150 km over the two hours of driving; the hour of rest does not count.
    EXPECT_EQ(SumChartDay(driving, 0, 300, 150).speedText, "75,00");
    driving.first().grid.km = QStringLiteral("100");
    // The row's own 100 km now take the place of the sheet's 150: 100 / 2 = 50.
    const ChartSums withKm = SumChartDay(driving, 0, 300, 150);
    EXPECT_EQ(withKm.kilometres, 100);
    EXPECT_EQ(withKm.speedText, "50,00");
    QList<ChartDayRow> resting = {row(0, "00:00", "24:00")};
    EXPECT_EQ(SumChartDay(resting, 0, 300, 150).speedText, ""); // no driving, no speed

    // The sheet sums its "Trajanje": "24:00" is a whole day.
    ChartSheetRow whole;
    whole.from = 0;
    whole.to = 1440;
    whole.duration = QStringLiteral("24:00");
    EXPECT_EQ(SumChartSheet({whole}, 0, 300).totalMinutes, 1440);
}

TEST(ChartResults, TrailingRestAndTheDayEndOdometer)
{
    QList<ChartDayRow> day1 = {row(3, "06:00", "10:00"), row(0, "10:00", "11:00"), row(2, "11:00", "20:00"),
                               row(0, "20:00", "24:00")};
    QList<ChartDayRow> day2 = {row(1, "00:00", "02:00"), row(0, "02:00", "03:00")};
    MarkTrailingRest(day1, day2, false);
    EXPECT_EQ(day1.at(3).trailingRest, true);
    // This rest is followed by work at 11:00, so it is not trailing.
    EXPECT_EQ(day1.at(1).trailingRest, false);
    EXPECT_EQ(day2.at(1).trailingRest, true);
    MarkTrailingRest(day1, day2, true); // the rest of day 1 runs on into day 2's activity
    // The same rows are marked a second time, so the call has to take back the mark set by the
    // first one.
    EXPECT_EQ(day1.at(3).trailingRest, false);

    // The distance is shared out by minutes: 450 km * 600 / 900 = 300, added to the 200 at the
    // start. With no minutes on one of the days the matching reading comes back as it was written,
    // and an end below the start gives an empty text.
    EXPECT_EQ(DayEndKilometres("200", "650", 600, 300, true), "500,00");
    EXPECT_EQ(DayEndKilometres("200", "650", 600, 0, true), "650");
    EXPECT_EQ(DayEndKilometres("200", "650", 0, 300, true), "200");
    EXPECT_EQ(DayEndKilometres("650", "200", 600, 300, true), "");
    EXPECT_EQ(DayEndKilometres("0", "100", 1, 2, false), "33,33");
    // The last argument rounds to whole kilometres but keeps the two decimals: 33.33 becomes
    // "33,00".
    EXPECT_EQ(DayEndKilometres("0", "100", 1, 2, true), "33,00");

    // From the first start on day 1 to the last end on day 2, which carries the next date. With
    // day 2 empty there is no second date and 24:00 is written as 00:00.
    EXPECT_EQ(TwoDayPeriodText(QDate(2024, 3, 1), {row(3, "20:00", "24:00")}, {row(1, "00:00", "02:00")}),
              "01.03.2024. 20:00 - 02.03.2024. 02:00");
    EXPECT_EQ(TwoDayPeriodText(QDate(2024, 3, 1), {row(3, "06:00", "24:00")}, {}), "01.03.2024. 06:00 - 00:00");
}

TEST(ChartResults, ActivityTextToTheByte)
{
    ChartSheetRow drive;
    drive.activity = 3;
    drive.classified = 3;
    // 375 is 06:15 and 480 is 08:00, which makes the 105 minutes of "01:45"; the duration is a
    // text of its own and has to be set to match.
    drive.from = 375;
    drive.to = 480;
    drive.duration = QStringLiteral("01:45");
    drive.day = 1;
    ChartSheetRow night = drive;
    night.activity = 1;
    // Differs from activity on purpose: the export writes both numbers, and the description at the
    // end of the row follows activity.
    night.classified = 0;
    night.from = 0;
    night.to = 60;
    night.duration = QStringLiteral("01:00");
    night.day = 2;
    const QString stamp = QStringLiteral("01.03.2024 10:00:00");
    // A single-day export leaves out the other day's row and the "Dan" column and is headed ATR;
    // the export of both days is headed ATR2. Line breaks stand between rows, with none after the
    // last.
    EXPECT_EQ(ChartActivityText({drive, night}, ExportDay1, stamp),
              "VELMORA||ATR||01.03.2024 10:00:00\r\n\r\nAktivnost\tOd\tDo\tTrajanje\tOpis\r\n"
              "3\t06:15\t08:00\t01:45\t\t3\t\tVožnja\t");
    EXPECT_EQ(ChartActivityText({drive, night}, ExportAll, stamp),
              "VELMORA||ATR2||01.03.2024 10:00:00\r\n\r\nAktivnost\tOd\tDo\tTrajanje\tDan\tOpis\r\n"
              "3\t06:15\t08:00\t01:45\t1\t\t3\t\tVožnja\t\r\n"
              "1\t00:00\t01:00\t01:00\t2\t\t0\t\tSpremnost\t");
    // Rows exist but none for day 2, so the headings are still written; an empty sheet, as below,
    // gives no text at all.
    EXPECT_EQ(ChartActivityText({drive}, ExportDay2, stamp),
              "VELMORA||ATR||01.03.2024 10:00:00\r\n\r\nAktivnost\tOd\tDo\tTrajanje\tOpis");
    EXPECT_EQ(ChartActivityText({}, ExportAll, stamp), "");

    QTemporaryDir dir;
    const QString path = dir.filePath("listic.txt");
    QString error;
    ASSERT_TRUE(WriteChartActivityFile(path, ChartActivityText({drive}, ExportFile, stamp), &error));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("VELMORA||ATR2||"));
    EXPECT_TRUE(bytes.endsWith("Vo\x9enja\t")); // Windows-1250 "ž"
    EXPECT_FALSE(WriteChartActivityFile(dir.filePath("no/such/folder/x.txt"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ChartSettingsFile, GeometryPerWorkingSize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("atrpostavke.dat");
    // A fresh installation.
    const ChartGeometry fresh = LoadChartGeometry(path, 751, 751);
    // The file does not exist yet, so these are the built-in defaults, not values derived from
    // 751.
    EXPECT_EQ(fresh.R1, 10);
    EXPECT_EQ(fresh.R2, 20);
    EXPECT_EQ(fresh.CX, 0);
    EXPECT_DOUBLE_EQ(fresh.Pos0, 180);
    int i1 = 0, i2 = 0;
    LoadChartThresholds(path, i1, i2);
    EXPECT_EQ(i1, 170);
    EXPECT_EQ(i2, 220);

    ChartGeometry g = GeometryFromSize(751, 751, 181.25);
    ASSERT_TRUE(SaveChartGeometry(path, g, 751, 751, 150, 210));
    const ini::IniFile file(path);
    // Radii are stored under a key with the working size in it, and the angle also under a general
    // key, written with a decimal comma.
    EXPECT_EQ(file.ReadString("Postavke", "R1|751|751", ""), "185");
    EXPECT_EQ(file.ReadString("Postavke", "Pos0", ""), "181,25");
    EXPECT_EQ(LoadChartGeometry(path, 751, 751), (ChartGeometry{375, 375, 185, 198, 181.25, 185, 197, 185, 197}));
    // Another size reads the general keys as the defaults of its own.
    ChartGeometry other = g;
    other.R1 = 150;
    // Saving for 801 also overwrites the general keys. 751 still finds its own 185, while 743 was
    // never saved and falls back to the general 150.
    ASSERT_TRUE(SaveChartGeometry(path, other, 801, 801, 150, 210));
    EXPECT_EQ(LoadChartGeometry(path, 751, 751).R1, 185);
    EXPECT_EQ(LoadChartGeometry(path, 743, 751).R1, 150);
    // Thresholds are read without a size, so one pair serves all working sizes.
    LoadChartThresholds(path, i1, i2);
    EXPECT_EQ(i1, 150);
    EXPECT_EQ(i2, 210);
    QString error;
    // The folder does not exist, so the save has to fail with a reason and not report success.
    EXPECT_FALSE(SaveChartGeometry(dir.filePath("no/such/atrpostavke.dat"), g, 751, 751, 1, 2, &error));
    EXPECT_FALSE(error.isEmpty());
}
