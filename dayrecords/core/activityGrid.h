#pragma once
// The activity grid both day editors share: rows of start, end, activity, flags and vehicle as the user typed
// them, read into intervals with their day sums. A row that cannot be stored is refused with a message naming it
// before anything is written.
#include "dayrecords/core/chartRows.h"
#include "dayrecords/core/dayAggregates.h"

#include <QList>
#include <QString>
#include <QStringList>

// One grid row as shown and typed.
struct ActivityRow {
    int activity = ActivityRest;
    QString from, to;   // "hh:mm" as shown, or as typed
    QString km, litres; // as typed
    int flags = FlagManual;
    int vehicleId = -1;   // SATIUNOS.IDVOZILO; -1 none
    QString vehicle;      // its registration, as shown
    int zone = 0;         // SATIUNOS.GMT
    bool hasZone = false; // false: NULL

    bool operator==(const ActivityRow &) const = default;
};

// One row read into minutes of the day (to = 1440 at midnight).
struct ActivityInterval {
    int row = 0; // index into the grid
    int activity = ActivityRest;
    int from = 0, to = 0;
    double km = 0, litres = 0;
    int flags = FlagManual;
    int vehicleId = -1;
    int zone = 0;
    bool hasZone = false;
};

// A grid time as minutes of the day: "24:00" (also "24", "2400") is 1440, anything else as ParseTimeText reads it;
// an empty text is 0. False for a text that makes no time.
bool ParseGridTime(const QString &text, int &minute);
// "hh:mm"; 1440 as "24:00".
QString GridTimeText(int minute);

// The grid read as a whole.
struct ActivityGridResult {
    bool ok = true;
    QString message;                   // why the grid was refused (names the row)
    QList<ActivityInterval> intervals; // rows to store, in grid order; empty rows left out
    DaySums sums;
    int totalMinutes = 0;
    int kilometres = 0; // whole km of the rows
    double litres = 0;
};

// Reads every row: a row whose start and end are both empty or 00:00 counts for nothing; an end of 00:00 after
// a later start is midnight (24:00). Refused: a time that does not read, an end before its start, rows that
// overlap.
ActivityGridResult ReadActivityGrid(const QList<ActivityRow> &rows, int nightFrom, int nightTo);

// The whole-number value of a km cell: 0 when the text is not a whole number.
int WholeKilometres(const QString &text);
// "hh:mm" of a sum; exactly 1440 as "24:00".
QString TotalTimeText(int minutes);
// Average driving speed as shown: "N/A" below one minute of driving.
QString AverageSpeedText(double kilometres, int drivingMinutes);

// The night sums' row names of the sums grid, in the order of S1..S6, N1, N2.
const QStringList &SumRowNames();
// The eight sums in the order of S1..S6, N1, N2.
QList<int> SumValues(const DaySums &sums);

// The chart window's activity text read back for one day.
struct PastedActivities {
    bool ok = false;
    QString message; // why it was refused, or which rows were left out
    QList<ActivityRow> rows;
};
// The text must start with "VELMORA||", have an empty second line and a header; rows of a second day (the
// "Dan" column) are left out and said so.
PastedActivities ReadChartActivityText(const QString &text);
// The text the chart window copies: the one-day form, or with days (1 or 2 per row) the two-day form.
QString WriteChartActivityText(const QList<ActivityRow> &rows, const QList<int> &days, const QString &stamp);
