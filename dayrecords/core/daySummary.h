#pragma once
// The day view's table of activity intervals and its totals, computed from the minutes of the intervals.
#include "dayrecords/core/dayAggregates.h"
#include "dayrecords/core/dayLoading.h"

#include <QString>
#include <QStringList>
#include <vector>

struct DayTableRow {
    int activity = 0;
    int start = 0, end = 0;     // minutes of the day; end 1440 at midnight
    bool empty = false;         // start and end both 0: shows no times and counts nothing
    int minutes = 0;            // duration, end before start taken as passing midnight
    QString from, to, duration; // "HH:MM"; an end of 1440 shows "24:00"
    QString km, litres;         // amount texts
    double kmValue = 0, litresValue = 0;
    int nightFrom = 0, nightTo = 0;
    int flags = 0;
    bool coDriver = false, crew = false, manual = false;
    QString vehicle;
    QString hint;   // "Kartica"/"Ručno" ... as the driver cells explain the row
    QString offset; // "GMT +2" on a day of two offsets (the repeated hour's two rows told apart), else empty
};

std::vector<DayTableRow> BuildDayTable(const std::vector<DayInterval> &activities);

// "Vozač" or "Suvozač"; "Posada" or "Samostalno".
QString DriverRoleText(const DayTableRow &row);
QString CrewText(const DayTableRow &row);

struct DayTotals {
    DaySums sums;
    int overall = 0; // minutes of all non-empty rows
    double km = 0, litres = 0;
    int firstActivity = -1, lastActivity = -1; // minutes; -1 when the day has no activity but rest
    QString total;                             // "HH:MM"
    bool over24 = false;
    QString kmText; // the km sum as a whole number
    QString litresText;
    QString averageSpeed;            // empty without driving
    QString first, last, difference; // empty without activity
    // The eight rows of the totals grid: name, "HH:MM", minutes.
    std::vector<QStringList> rows;
};

// kilometres is the day's stored distance: the day's km (and so its average speed) when the rows carry none.
// over24: the rows add up to more than the day holds (dayLength: 25 hours on the day the clock goes back).
DayTotals RecalcDaySums(const std::vector<DayTableRow> &rows, const QString &kilometres, int dayLength = 1440);
