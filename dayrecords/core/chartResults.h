#pragma once
// The results of a chart sheet: the runs shown as the sheet's rows, split at the start minute into the first and
// the second calendar day, the per-day sums (activities, night work, km, litres, speed), the rest left after the
// last activity, the odometer at the end of day 1 and the chart activity text the manual entry pastes.
#include "dayrecords/core/activityGrid.h"
#include "dayrecords/core/traceClassification.h"

#include <QDate>
#include <QList>
#include <QString>

// One row of the whole sheet (AGrid).
struct ChartSheetRow {
    int activity = 0;     // as corrected by the user
    int classified = 0;   // as read ("OA")
    int from = 0, to = 0; // minutes, to = 1440 at midnight
    int day = 1;          // 1, or 2 for the minutes before the start minute
    QString duration;     // "Trajanje" as shown (the user may not edit it, but it is what the sheet sums read)

    bool operator==(const ChartSheetRow &) const = default;
};

// One row of a day grid (AG1, AG2): the shared grid row plus the chart's own columns.
struct ChartDayRow {
    ActivityRow grid;
    int vehicleIndex = -1;     // "Vozilo": index into the window's vehicle list, -1 none
    bool trailingRest = false; // "tmpNe": rest after the day's last activity, not saved

    bool operator==(const ChartDayRow &) const = default;
};

struct ChartDaySplit {
    QList<ChartSheetRow> sheet;    // every run, the run across the start minute split in two
    QList<ChartDayRow> day1, day2; // day 2 without its trailing rest
    bool twoDays = false;          // both days have rows
    int day1Minutes = 0, day2Minutes = 0;
};
// The runs split at startMinute; every day row gets vehicleIndex.
ChartDaySplit SplitChartDays(const QList<ChartRun> &runs, int startMinute, int vehicleIndex = -1);

// The start minute of the first run that is not rest (0 when all are rest): the default start of the sheet.
int FirstActivityIndex(const QList<ChartRun> &runs);
// "Prethodna" / "Sljedeća": the start of the previous / next run that is not rest, wrapping to the last / first;
// -1 when every run is rest.
int PreviousActivityStart(const QList<ChartRun> &runs, int startMinute);
int NextActivityStart(const QList<ChartRun> &runs, int startMinute);

// The sums of one day grid or of the sheet.
struct ChartSums {
    DaySums sums;
    int totalMinutes = 0;
    int kilometres = 0;
    double litres = 0;
    QList<int> vehicles;  // distinct "Vozilo" values in the order met
    QString totalText;    // "24:00" for exactly a day
    bool overDay = false; // more than 1440 minutes: "!!"
    QString speedText;    // "N/A" below one minute of driving
};
// Sums a day grid; rows are normalised as shown: "Trajanje" set, an empty row (00:00 to 00:00) cleared. A row
// 00:00 to 24:00 is a whole day. sheetDistance (the sheet's "Pređeno") stands in for km below 1 in the speed.
ChartSums SumChartDay(QList<ChartDayRow> &rows, int nightFrom, int nightTo, double sheetDistance);
// Sums the sheet's rows by their "Trajanje" ("24:00" counts a whole day).
ChartSums SumChartSheet(const QList<ChartSheetRow> &rows, int nightFrom, int nightTo);

// Marks the rest rows after the last activity of each day ("tmpNe"); day 1 is left unmarked when day 2 holds an
// activity and the two-day panel is shown (its rest runs on into day 2).
void MarkTrailingRest(QList<ChartDayRow> &day1, QList<ChartDayRow> &day2, bool twoDayPanelVisible);

// The odometer at the end of day 1 from the start and end readings, shared by the days' recorded minutes; empty
// when there is nothing to share (end not above start).
QString DayEndKilometres(const QString &startKm, const QString &endKm, int day1Minutes, int day2Minutes, bool roundKm);
// "dd.mm.yyyy. HH:MM - [dd.mm.yyyy. ]HH:MM" of a sheet's first and last row.
QString TwoDayPeriodText(const QDate &date, const QList<ChartDayRow> &day1, const QList<ChartDayRow> &day2);

// ExportActivities modes.
enum ChartExportMode { ExportFile = 0, ExportAll = 1, ExportDay1 = 10, ExportDay2 = 20 };
// The chart activity text of the sheet's rows (lines joined by CR LF); empty with no rows ("Nema podataka!").
QString ChartActivityText(const QList<ChartSheetRow> &rows, int mode, const QString &stamp);
// The text as a Windows-1250 file; false with errorText on failure (nothing half-written).
bool WriteChartActivityFile(const QString &path, const QString &text, QString *errorText);
