// The vehicle usage analysis on a real database: two drivers on one day, readings completed from the card's
// vehicles-used records (exact and approximate), a 0 reading beside a known one, nine drivers on one day and an
// unregistered one; the spreadsheet export read back; the report's lines with weekly sums.
#include "platform/report/document.h"
#include "platform/report/units.h"
#include "reports/core/vehicleReport.h"
#include "reports/core/vehicleTable.h"
#include "tests/platform/report/reportFiles.h"
#include "tests/reports/reportsFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace reports;

namespace {

// One database serves all tests of the suite, and they only read it. The rows of vehicle 7 are
// chosen so that every total below can be worked out from SetUpTestSuite.
class VehicleUsageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Created before the database and deleted after it, so the prompts cover its whole life.
        prompts = new ScriptedPrompts;
        database = new TempDatabase;
        ASSERT_TRUE(database->isOpen()) << database->errorText().toStdString();
        testdb::Records r(database->module());
        r.vehicle(7, QStringLiteral("ZG 1234-AB"));
        r.vehicle(8, QStringLiteral("RI 55-C"));
        r.vehicle(9, QStringLiteral("OS 1-A")); // no intervals
        r.driver(1, QStringLiteral("Kovač Ivo"));
        r.driver(2, QStringLiteral("Babić Ana"));
        // Registers drivers 11 to 18 only; 19 drives on Wednesday without a name in the register.
        for (int id = 11; id <= 18; ++id)
            r.driver(id, QStringLiteral("Vozač %1").arg(id));

        // Monday: two drivers; the second has no readings on his day record.
        int row = r.dayRow(1, monday, 1000, 1200);
        r.interval(row, 1, monday, 360, 600, Driving, 7);
        r.interval(row, 1, monday, 600, 645, OtherWork, 7);
        // No odometer values here, so this driver's kilometres have to come from the card record
        // below.
        row = r.dayRow(2, monday);
        r.interval(row, 2, monday, 720, 900, Driving, 7);
        r.interval(row, 2, monday, 900, 960, Rest, 7);
        // The card holds 1200 at 12:00 and 1400 at 16:30. The driver starts at 12:00 exactly, but
        // stops at 16:00 between the two, so his end reading is marked as approximate: "*1400".
        r.cardVehicle(7, QDateTime(monday, QTime(12, 0)), QDateTime(monday, QTime(16, 30)), 1200, 1400);
        // Another vehicle's interval of the same day stays out.
        r.interval(row, 2, monday, 1000, 1100, Driving, 8);

        // Tuesday: a day record with empty odometer boxes (0) and another of the same driver with readings.
        const QDate tuesday = monday.addDays(1);
        // Two day records for the same driver and date. They must end up as one driver line with
        // 60 + 100 = 160 minutes of driving.
        row = r.dayRow(1, tuesday, 0, 0);
        r.interval(row, 1, tuesday, 480, 540, Driving, 7);
        row = r.dayRow(1, tuesday, 2000, 2100);
        r.interval(row, 1, tuesday, 600, 700, Driving, 7);

        // Wednesday: nine drivers, the last one missing from the register.
        const QDate wednesday = monday.addDays(2);
        // Driver 11 drives from 01:00 to 01:30, and each later one starts an hour after the one
        // before, up to 09:00 for driver 19. That makes 9 x 30 = 270 minutes.
        for (int id = 11; id <= 19; ++id) {
            row = r.dayRow(id, wednesday);
            r.interval(row, id, wednesday, 60 * (id - 10), 60 * (id - 10) + 30, Driving, 7);
        }
    }
    static void TearDownTestSuite()
    {
        delete database;
        delete prompts;
    }
    static ReadSource source() { return testdb::Source(database->module()); }
    // Nine days with both ends, 4.3. to 12.3., so the period reaches into a second calendar week
    // that has no records.
    static VehicleUsage week() { return LoadVehicleUsage(source(), 7, monday, monday.addDays(8)); }

    static inline ScriptedPrompts *prompts = nullptr;
    static inline TempDatabase *database = nullptr;
    static inline const QDate monday{2024, 3, 4};
};

TEST_F(VehicleUsageTest, VehicleListHoldsTheVehiclesWithIntervals)
{
    const std::vector<VehicleItem> items = LoadVehiclesWithIntervals(source());
    // Vehicle 9 is registered but has no intervals and stays out. The order is by plate, not by
    // key, so RI comes before ZG.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].plate, QStringLiteral("RI 55-C"));
    EXPECT_EQ(items[1].id, 7);
}

TEST_F(VehicleUsageTest, DaysDriversAndReadings)
{
    const VehicleTable table = BuildVehicleTable(week(), LoadDriverNames(source()));
    // Of the nine days loaded only the three with intervals become rows.
    ASSERT_EQ(table.days.size(), 3u);

    const VehicleTableRow &first = table.days[0];
    EXPECT_EQ(first.cells[VcDate], QStringLiteral("04.03.2024."));
    EXPECT_EQ(first.cells[VcWeekday], QStringLiteral("ponedjeljak"));
    EXPECT_EQ(first.cells[VcTree], QStringLiteral("2"));
    // The day runs from the first start to the last end over both drivers. Driver 2's later
    // interval, up to 18:20, belongs to vehicle 8 and must not move the end.
    EXPECT_EQ(first.cells[VcStart], QStringLiteral("06:00"));
    EXPECT_EQ(first.cells[VcEnd], QStringLiteral("16:00"));
    // The span is the time between start and end, gaps included: 06:00 to 16:00 is 10:00, while
    // the intervals themselves add up to 08:45.
    EXPECT_EQ(first.cells[VcSpan], QStringLiteral("10:00"));
    // 240 minutes of the first driver and 180 of the second. The 100 minutes in vehicle 8 would
    // make it 08:40.
    EXPECT_EQ(first.cells[VcDriving], QStringLiteral("07:00"));
    EXPECT_EQ(first.cells[VcWork], QStringLiteral("00:45"));
    EXPECT_EQ(first.cells[VcRest], QStringLiteral("01:00"));
    ASSERT_EQ(first.drivers.size(), 2u);
    struct Driver {
        const char *name, *km1, *km2, *km;
    };
    // The second driver starts at a card reading's minute (exact) and ends between two readings (approximate).
    const Driver drivers[] = {{"Kovač Ivo", "1000", "1200", "200"}, {"Babić Ana", "1200", "*1400", "200"}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const VehicleTableRow &d = first.drivers[i];
        EXPECT_EQ(d.cells[VcDate], QString::fromUtf8(drivers[i].name));
        EXPECT_EQ(d.cells[VcKm1], QString::fromUtf8(drivers[i].km1));
        EXPECT_EQ(d.cells[VcKm2], QString::fromUtf8(drivers[i].km2));
        EXPECT_EQ(d.cells[VcKilometres], QString::fromUtf8(drivers[i].km));
    }
    // The day takes its start reading from the first driver and its end reading from the second,
    // here without the star. The 400 km match both 1400 - 1000 and the drivers' 200 + 200.
    EXPECT_EQ(first.cells[VcKm1], QStringLiteral("1000"));
    EXPECT_EQ(first.cells[VcKm2], QStringLiteral("1400"));
    EXPECT_EQ(first.cells[VcKilometres], QStringLiteral("400"));

    // The empty odometer boxes neither wipe nor undercut the readings of the driver's other day record.
    const VehicleTableRow &second = table.days[1];
    ASSERT_EQ(second.drivers.size(), 1u);
    EXPECT_EQ(second.cells[VcTree], QStringLiteral("1"));
    // Taking the 0 as a reading would give 0 here and 2100 km for the day.
    EXPECT_EQ(second.drivers[0].cells[VcKm1], QStringLiteral("2000"));
    EXPECT_EQ(second.drivers[0].cells[VcKm2], QStringLiteral("2100"));
    EXPECT_EQ(second.cells[VcKilometres], QStringLiteral("100"));
    // A day row yields a driver only when it has exactly one, and -1 when there are several. A
    // driver row is passed together with its day and yields its own driver.
    EXPECT_EQ(SelectedDriver(second, nullptr), 1);
    EXPECT_EQ(SelectedDriver(first, nullptr), -1);
    EXPECT_EQ(SelectedDriver(first.drivers[1], &first), 2);

    // Nine drivers are all listed; none has a reading.
    const VehicleTableRow &third = table.days[2];
    ASSERT_EQ(third.drivers.size(), 9u);
    // A driver missing from the names is still listed, with his key in the text.
    EXPECT_EQ(third.drivers.back().cells[VcDate], QStringLiteral("Nepoznat? [19]"));
    EXPECT_EQ(third.drivers.back().cells[VcKm1], QStringLiteral("*"));
    EXPECT_EQ(third.drivers.back().cells[VcKilometres], QStringLiteral("*"));
    EXPECT_EQ(third.cells[VcKm1], QStringLiteral("*"));
    // Without any reading the driver lines show a star for the kilometres, while the day's cell
    // stays empty.
    EXPECT_EQ(third.cells[VcKilometres], QString());
    EXPECT_EQ(third.cells[VcDriving], QStringLiteral("04:30"));

    EXPECT_EQ(table.footer[VcKm1], QStringLiteral("Ukupno km:"));
    // Two different figures: 1100 is the last reading less the first, 2100 - 1000, while 500 is
    // the sum of the days, 400 + 100. The gap of 600 km lies between Monday's end and Tuesday's
    // start.
    EXPECT_EQ(table.footer[VcKm2], QStringLiteral("1100"));
    EXPECT_EQ(table.footer[VcKilometres], QStringLiteral("500"));
    // 07:00 + 02:40 + 04:30.
    EXPECT_EQ(table.footer[VcDriving], QStringLiteral("14:10"));
}

TEST_F(VehicleUsageTest, NoVehicleMeansNoRows)
{
    // With -1 as the vehicle the load must return a usage without days to show, which the table
    // builder has to accept.
    const VehicleUsage usage = LoadVehicleUsage(source(), -1, monday, monday.addDays(8));
    EXPECT_TRUE(BuildVehicleTable(usage, {}).days.empty());
}

TEST_F(VehicleUsageTest, ExportWritesTheRowsOfTheTable)
{
    QTemporaryDir dir;
    const VehicleTable table = BuildVehicleTable(week(), LoadDriverNames(source()));
    // The slash and the colon cannot stand in file names everywhere, so each becomes an
    // underscore. The time is written with dashes for the same reason.
    const QString path = VehicleExportFileName(dir.path(), QStringLiteral("ZG/12:34"), QDateTime(monday, QTime(9, 5)));
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("ZG_12_34 2024-03-04-09-05.xlsx"));
    const ExportResult result = SaveVehicleExport(path, table);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("Snimljeno kao XLS:\n\n")));

    const auto cells = XlsxCells(path);
    // A cell that was not written reads as an empty string, so the checks need not tell a missing
    // cell from an empty one.
    const auto at = [&](int row, int column) {
        const auto it = cells.find({row, column});
        return it == cells.end() ? QString() : it->second;
    };
    EXPECT_EQ(at(0, 0), QStringLiteral("Datum"));
    EXPECT_EQ(at(0, 12), QStringLiteral("Razlika"));
    EXPECT_EQ(at(1, 0), QStringLiteral("04.03.2024."));
    EXPECT_EQ(at(1, 1), QStringLiteral("ponedjeljak"));
    EXPECT_EQ(at(1, 2), QStringLiteral("Vozača=2"));
    EXPECT_EQ(at(1, 12), QStringLiteral("400"));
    // Driver rows leave the date empty and put the name in column 2, where the day rows have the
    // number of drivers.
    EXPECT_EQ(at(2, 0), QString());
    EXPECT_EQ(at(2, 2), QStringLiteral("Kovač Ivo"));
    // The star has to survive the export, so the reading is compared as text.
    EXPECT_EQ(at(3, 11), QStringLiteral("*1400"));
    EXPECT_EQ(at(4, 2), QStringLiteral("Vozača=1"));
    // 3 days, 12 drivers, the header.
    int lastRow = 0;
    for (const auto &[key, value] : cells)
        lastRow = std::max(lastRow, key.first);
    // Row numbers start at 0 with the header, so 3 day rows and 2 + 1 + 9 driver rows end at 15.
    EXPECT_EQ(lastRow, 15);

    // LibreOffice reads it, when it is installed.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // Without LibreOffice this part is passed over and the test still succeeds.
    if (!soffice.isEmpty()) {
        QProcess convert;
        convert.setWorkingDirectory(dir.path());
        // A profile of its own inside the temporary folder keeps the conversion apart from the
        // user's profile.
        convert.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.path() + QStringLiteral("/lo"),
                                QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), QStringLiteral("--outdir"),
                                dir.path(), path});
        // Waits up to three minutes; a timeout, or a program that does not start, fails the test
        // here.
        ASSERT_TRUE(convert.waitForFinished(180000));
        QFile csv(QFileInfo(path).dir().filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".csv")));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = csv.readAll().split('\n');
        // The header and 15 rows. It is a lower bound because the final line break adds an empty
        // piece to the split.
        EXPECT_GE(lines.size(), 16);
        EXPECT_TRUE(lines[1].startsWith("04.03.2024.,ponedjeljak,Vozača=2")) << lines[1].toStdString();
    }
}

TEST_F(VehicleUsageTest, FailedExportSaysSo)
{
    const VehicleTable table = BuildVehicleTable(week(), {});
    // The folder does not exist, so the file cannot be created. The failure must come back in the
    // result with a text for the user.
    const ExportResult result = SaveVehicleExport(QStringLiteral("/nonexistent-folder/x.xlsx"), table);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains(QStringLiteral("nije moguće zapisati"))) << result.message.toStdString();
}

TEST_F(VehicleUsageTest, ReportLinesWithWeeklySums)
{
    const VehicleUsage usage = week(); // Monday 4.3. to Tuesday 12.3.: two ISO weeks
    const QHash<int, QString> names = LoadDriverNames(source());

    // The two flags turn on the weekly sums and the days without work. Here it is sums only, so
    // the empty second week gets no line.
    const VehicleReportLines working = BuildVehicleReportLines(usage, names, true, false);
    // 3 days, 12 drivers, one week line: the second week has no work.
    ASSERT_EQ(working.lines.size(), 16);
    EXPECT_EQ(working.lines[0], QStringLiteral("04.03.2024.||ponedjeljak||06:00||16:00||10:00||01:00||00:00||00:45||"
                                               "07:00||1000||1400||400"));
    EXPECT_EQ(working.lines[2], QStringLiteral("  Babić Ana|| ||12:00||16:00|| ||01:00||00:00||00:00||03:00||1200||"
                                               "*1400||200"));
    // 22:10 is the sum of the days' spans: 10:00 on Monday, 03:40 on Tuesday and 08:30 on
    // Wednesday.
    EXPECT_EQ(working.lines.last(),
              QStringLiteral("Tjedan:||3 dana|| || ||22:10||01:00||00:00||00:45||14:10|| || ||500"));
    // Different drivers, not driver lines: driver 1 appears on two days, so 12 lines come from 11
    // people.
    EXPECT_EQ(working.drivers, 11);
    // In minutes: 420 + 160 + 270.
    EXPECT_EQ(working.driving, 850);
    EXPECT_TRUE(working.approximate);

    const VehicleReportLines all = BuildVehicleReportLines(usage, names, true, true);
    // Six of the nine days have no work and get a line each, and the second week now gets its sum.
    EXPECT_EQ(all.lines.size(), 16 + 6 + 1);
    EXPECT_EQ(all.lines[19], QStringLiteral("Tjedan:||3 dana|| || ||22:10||01:00||00:00||00:45||14:10|| || ||500"))
        << all.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(all.lines[15], QStringLiteral("07.03.2024.||četvrtak||---"));
    EXPECT_EQ(all.lines.last(), QStringLiteral("Tjedan:||0 dana|| || ||00:00||00:00||00:00||00:00||00:00|| || ||0"));

    const VehicleReportLines plain = BuildVehicleReportLines(usage, names, false, false);
    // Without either flag only the 3 day lines and 12 driver lines remain.
    EXPECT_EQ(plain.lines.size(), 15);

    report::Document document;
    VehicleReportInputs in;
    in.plate = QStringLiteral("ZG 1234-AB");
    in.from = usage.from;
    in.to = usage.to;
    // A fixed print time, so the report does not depend on the clock.
    in.printedAt = QDateTime(QDate(2024, 3, 20), QTime(10, 0));
    EXPECT_GE(BuildVehicleReport(document, working, in), 1);

    // Drawn as the form: the column titles on light green, the driver lines on cream with a silver rule under
    // them, the week line between two black rules, the day lines on the paper.
    const report::Page &page = document.pages.at(0);
    // Looks at the fill under the middle of the first item with this text. Where nothing was
    // filled the colour is invalid, which is how the day line is told from the coloured ones.
    const auto fillBehind = [&](const QString &text) { return page.fillAt(page.find(text).at(0)->rect.center()); };
    EXPECT_EQ(fillBehind(QStringLiteral("Datum, dan/vozač")), QColor(192, 220, 192));
    EXPECT_EQ(fillBehind(QStringLiteral("  Babić Ana")), QColor(255, 251, 240));
    EXPECT_FALSE(fillBehind(QStringLiteral("04.03.2024.")).isValid());
    // Counts horizontal rules of one colour close above and close below a text, within 14 report
    // pixels. Rules that begin to the right of the text's left edge are passed over, since they do
    // not run under it from the start.
    const auto rulesAround = [&](const QString &text, const QColor &color) {
        const report::TextItem *t = page.find(text).at(0);
        int above = 0, below = 0;
        for (const report::LineItem *l : page.lines()) {
            if (l->color != color || l->line.dy() != 0 || l->line.x1() > t->rect.left())
                continue;
            const double y = l->line.y1();
            above += y < t->rect.top() && y > t->rect.top() - report::fromReportPixels(14);
            below += y > t->rect.bottom() && y < t->rect.bottom() + report::fromReportPixels(14);
        }
        return std::pair(above, below);
    };
    EXPECT_EQ(rulesAround(QStringLiteral("Tjedan:"), Qt::black), std::pair(1, 1));
    // Only the count below is checked: the line above is also a driver line and has a silver rule
    // of its own.
    EXPECT_EQ(rulesAround(QStringLiteral("  Babić Ana"), QColor(192, 192, 192)).second, 1);
}

TEST(VehicleReportWeeks, SameWeekNumberOfAnotherYearStartsANewWeek)
{
    // 1.1.2025 and 31.12.2025 both lie in an ISO week 1.
    VehicleUsage usage;
    usage.from = QDate(2025, 1, 1);
    usage.to = QDate(2025, 12, 31);
    usage.days.resize(365);
    // Only the first and last day get an hour of driving; the 363 between stay empty and, without
    // the second flag, print nothing. The two working days therefore follow each other directly in
    // the report.
    for (size_t i : {size_t(0), size_t(364)}) {
        usage.days[i].day = int(QDate(1899, 12, 30).daysTo(usage.from.addDays(qint64(i))));
        usage.days[i].minutes[Driving] = 60;
        usage.days[i].firstStart = 60;
        usage.days[i].lastEnd = 120;
    }
    const QStringList lines = BuildVehicleReportLines(usage, {}, true, false).lines;
    // Two day lines, each with its own week line. Comparing the week number alone would join both
    // days under one sum and give 3 lines. There are no driver lines because the days were filled
    // without drivers.
    ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Tjedan:||1 dana")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Tjedan:||1 dana")));
}

} // namespace
