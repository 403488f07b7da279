/*
 * Turns a loaded vehicle usage into a table of texts and writes that table to a spreadsheet. Each
 * listed day becomes a row that owns the rows of its drivers, and the period totals go into a
 * footer. The same cell texts feed the export, which picks its columns by index and calculates
 * nothing again. The table therefore has to be built from a completely loaded usage before it can
 * be saved.
 */
#include "reports/core/vehicleTable.h"

#include "platform/xlsx/xlsxWorkbook.h"
#include "shell/core/commonFunctions.h"

#include <QDir>

#include <cmath>

namespace reports {

namespace {

// The inverse of dayNumberOf in vehicleUsage.cpp: both count from 30 December 1899, so day 2 is 1
// January 1900. Changing one base without the other would shift the dates shown.
QDate dateOfDay(int day) { return QDate(1899, 12, 30).addDays(day); }

// Start and end use -1 for "none", which gives an empty cell here, while 0 is a real time,
// midnight.
QString timeText(int minutes) { return minutes >= 0 ? MinutesToHHMM(minutes) : QString(); }

// Serves day rows and driver rows alike, since both kinds of source derive from UsageSums. The
// cells must already hold VcCount entries, because the texts are assigned by index.
void fillSums(VehicleTableRow &row, const UsageSums &sums)
{
    row.driving = sums.minutes[Driving];
    row.availability = sums.minutes[Availability];
    row.work = sums.minutes[OtherWork];
    row.total = sums.workTotal();
    row.cells[VcDriving] = MinutesToHHMM(row.driving);
    row.cells[VcAvailability] = MinutesToHHMM(row.availability);
    row.cells[VcWork] = MinutesToHHMM(row.work);
    // The bar cell and the three minute cells carry plain minute counts beside the formatted
    // durations.
    row.cells[VcBar] = QString::number(row.total);
    row.cells[VcDrivingMinutes] = QString::number(row.driving);
    row.cells[VcAvailabilityMinutes] = QString::number(row.availability);
    row.cells[VcWorkMinutes] = QString::number(row.work);
    row.cells[VcStart] = timeText(sums.firstStart);
    row.cells[VcEnd] = timeText(sums.lastEnd);
    row.cells[VcRest] = MinutesToHHMM(sums.minutes[Rest]);
}

QStringList emptyCells()
{
    QStringList cells;
    for (int i = 0; i < VcCount; ++i)
        cells << QString();
    return cells;
}

} // namespace

// Builds day rows in the order of the period. Days that are not listed are left out, so an index
// into table.days is not an offset from the first date.
VehicleTable BuildVehicleTable(const VehicleUsage &usage, const QHash<int, QString> &names)
{
    VehicleTable table;
    table.maximum = usage.dayMaximum;
    for (const VehicleDay &day : usage.days) {
        if (!day.listed())
            continue;
        VehicleTableRow row;
        row.cells = emptyCells();
        fillSums(row, day);
        const QDate date = dateOfDay(day.day);
        row.cells[VcDate] = ShortDate(date);
        row.cells[VcWeekday] = WeekdayName(date);
        // A day row has "0" for the driver and the day number; the real values stand in the driver
        // rows.
        row.cells[VcDriverId] = QStringLiteral("0");
        row.cells[VcDay] = QStringLiteral("0");
        // From the first start to the last end, gaps included: 480 to 1000 gives 520 minutes even
        // if the intervals cover less.
        row.cells[VcSpan] = MinutesToHHMM(day.lastEnd - day.firstStart);
        row.cells[VcKm1] = DayOdometerText(day.km1);
        row.cells[VcKm2] = DayOdometerText(day.km2);
        if (day.hasKilometres)
            row.cells[VcKilometres] = KilometresText(day.kilometres);
        // Intervals without a positive driver id get no row of their own, but their minutes stay
        // in the day's sums, so the driver rows can add up to less than the day row.
        for (const VehicleDriverDay &driver : day.drivers) {
            if (driver.driverId <= 0)
                continue;
            VehicleTableRow child;
            child.cells = emptyCells();
            fillSums(child, driver);
            child.driverId = driver.driverId;
            child.day = day.day;
            // In a driver row the date column holds the driver's label; the export relies on this
            // when it fills the driver column.
            child.cells[VcDate] = DriverLabel(names, driver.driverId);
            child.cells[VcDriverId] = QString::number(driver.driverId);
            child.cells[VcDay] = QString::number(day.day);
            child.cells[VcKm1] = OdometerText(driver.km1);
            child.cells[VcKm2] = OdometerText(driver.km2);
            child.cells[VcKilometres] = DriverKilometresText(driver);
            row.drivers.push_back(child);
        }
        // Counted after the loop, so it gives the driver rows really added, without the skipped
        // ids.
        row.cells[VcTree] = QString::number(row.drivers.size());
        table.days.push_back(row);
    }
    table.footer = emptyCells();
    table.footer[VcDriving] = MinutesToHHMM(usage.totalDriving);
    table.footer[VcAvailability] = MinutesToHHMM(usage.totalAvailability);
    table.footer[VcWork] = MinutesToHHMM(usage.totalWork);
    table.footer[VcKm1] = QStringLiteral("Ukupno km:");
    // The footer has two distances. This one is the largest reading less the smallest; the next is
    // the sum of the days. With days of 1000 to 1100 and 1150 to 1200 they are 200 and 150.
    if (usage.periodKm1.known() && usage.periodKm2.known())
        table.footer[VcKm2] = KilometresText(usage.periodKm2.km - usage.periodKm1.km);
    table.footer[VcKilometres] = KilometresText(usage.periodKilometres);
    return table;
}

// parentDay serves just to tell the two kinds of row apart: null means that row is a day row.
int SelectedDriver(const VehicleTableRow &row, const VehicleTableRow *parentDay)
{
    if (parentDay)
        return row.driverId;
    return row.drivers.size() == 1 ? row.drivers.front().driverId : -1;
}

QString VehicleExportFileName(const QString &folder, const QString &plate, const QDateTime &now)
{
    // Control characters and those Windows forbids in file names become "_", so "AB 12/34" gives
    // "AB 12_34". The time is written with hyphens for the same reason and stops at the minute, so
    // two exports within one minute get the same name.
    QString name = plate.trimmed();
    for (QChar &c : name)
        if (c.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(c))
            c = u'_';
    return QDir(folder).filePath(name + QLatin1Char(' ') + now.toString(QStringLiteral("yyyy-MM-dd-HH-mm"))
                                 + QStringLiteral(".xlsx"));
}

ExportResult SaveVehicleExport(const QString &path, const VehicleTable &table)
{
    ExportResult result;
    xlsx::Workbook book(path);
    book.addSheet(QStringLiteral("Aktivnosti"));
    const QString headers[] = {QStringLiteral("Datum"),  QStringLiteral("Dan"),       QStringLiteral("Vozač"),
                               QStringLiteral("Od"),     QStringLiteral("Do"),        QStringLiteral("Razlika"),
                               QStringLiteral("Vožnja"), QStringLiteral("Spremnost"), QStringLiteral("Ostali rad"),
                               QStringLiteral("Odmor"),  QStringLiteral("Poč.km"),    QStringLiteral("Zav.km"),
                               QStringLiteral("Razlika")};
    xlsx::CellStyle header;
    header.bold = true;
    header.fontSize = 12;
    header.fontColor = 0xFFFFFF;
    header.fillColor = 0x808080;
    for (int c = 0; c < 13; ++c)
        book.writeText(0, c, headers[c], header);

    // Table columns in sheet order, written from sheet column 3 on. The first "Razlika" heading
    // gets the time span and the second the kilometres, so this list and the headings must change
    // together.
    const int sheetColumns[] = {VcStart, VcEnd,  VcSpan, VcDriving, VcAvailability,
                                VcWork,  VcRest, VcKm1,  VcKm2,     VcKilometres};
    int row = 1;
    // Writes one sheet line and advances the shared row counter. A day with two drivers followed
    // by a day with one takes rows 1 to 3 and then 4 and 5, under the heading in row 0.
    const auto write = [&](const VehicleTableRow &line, bool dayRow, bool last) {
        xlsx::CellStyle right, left;
        right.align = xlsx::CellStyle::Align::Right;
        left.align = xlsx::CellStyle::Align::Left;
        if (dayRow) {
            book.writeText(row, 0, line.cells[VcDate], last ? right : xlsx::CellStyle());
            book.writeText(row, 1, line.cells[VcWeekday], last ? left : xlsx::CellStyle());
            book.writeText(row, 2, QStringLiteral("Vozača=") + QString::number(line.drivers.size()));
        } else {
            book.writeText(row, 2, line.cells[VcDate]);
        }
        for (int c = 0; c < 10; ++c)
            book.writeText(row, 3 + c, line.cells[sheetColumns[c]]);
        ++row;
    };
    for (size_t d = 0; d < table.days.size(); ++d) {
        const VehicleTableRow &day = table.days[d];
        // The flag is true just when this day row is also the final line of the sheet: the last
        // day, with no driver rows after it.
        write(day, true, d + 1 == table.days.size() && day.drivers.empty());
        for (const VehicleTableRow &driver : day.drivers)
            write(driver, false, false);
    }
    book.fitColumns(0, 22);
    if (!book.save()) {
        result.message = book.errorText();
        return result;
    }
    result.ok = true;
    result.message = QStringLiteral("Snimljeno kao XLS:\n\n") + QDir::toNativeSeparators(path);
    return result;
}

} // namespace reports
