#pragma once
// Row values of the two interval tables of an analysis window ("Originalni podaci", "Prilagođeni podaci").
#include "analysis/core/dayClock.h"
#include "analysis/core/intervalLines.h"

#include <QString>
#include <vector>

namespace analysis {

struct IntervalGridRow {
    QString Datum;     // "dd.mm.yyyy."
    int Aktivnost = 0; // item index: "Odmor", "Spremnost", "Ostali rad", "Vožnja"
    QString Od;        // "hh:mm"
    QString Do;        // "hh:mm" (midnight "00:00")
    QString Trajanje;  // "hh:mm", the length within a day (a whole day of 24 hours shows "00:00")
    int Posada = 0;    // column "?": 1 when the status has the crew bit ("Posada"), else 0 ("Samostalno")
    int V = 0;         // column "V": -1 (no image) with the co-driver bit, else 0
    double start = 0;  // the start as a date-time (2015 column 10)
};

// The cells of one table row; the tables hold thousands of rows, so a table model asks row by row.
IntervalGridRow IntervalGridRowOf(const Interval &interval, const DayClock &days);

// Index of the first interval whose day is the given day; -1 when there is none.
int FindFirstPeriodRow(const std::vector<Interval> &intervals, const DayClock &days, int day);

// Rows before the first one starting at or after the given moment (minutes from the time base); all rows
// when none does.
int RowsBefore(const std::vector<Interval> &rows, qint64 minute);

} // namespace analysis
