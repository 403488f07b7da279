/*
 * Converts intervals, held in minutes from the time base, into table cells one row at a time, and
 * finds rows by day or by moment with linear scans.
 */
#include "analysis/core/intervalGrid.h"

#include "analysis/core/minuteArithmetic.h"

namespace analysis {

IntervalGridRow IntervalGridRowOf(const Interval &interval, const DayClock &days)
{
    const qint64 day = days.dayOf(interval.start);
    const qint64 from = days.clockMinuteIn(day, interval.start);
    IntervalGridRow row;
    row.Datum = dayText(days.baseDay() + day, true);
    row.Aktivnost = interval.activity;
    row.Od = hourMinuteText(from);
    // The end is measured in the start's day, not in its own.
    row.Do = hourMinuteText(days.clockMinuteIn(day, interval.end));
    row.Trajanje = hourMinuteText(interval.end - interval.start);
    row.Posada = (interval.status & Crew) ? 1 : 0;
    row.V = (interval.status & CoDriver) ? -1 : 0;
    // Whole days plus a fraction: 06:00 adds 360 / 1440 = 0.25.
    row.start = double(days.baseDay() + day) + double(from) / double(kMinutesPerDay);
    return row;
}

int FindFirstPeriodRow(const std::vector<Interval> &intervals, const DayClock &days, int day)
{
    for (size_t i = 0; i < intervals.size(); ++i)
        if (days.baseDay() + days.dayOf(intervals[i].start) == day)
            return int(i);
    return -1;
}

int RowsBefore(const std::vector<Interval> &rows, qint64 minute)
{
    // Expects rows ordered by start. Starts 100, 200, 300 with minute 200 give 1.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].start >= minute)
            return int(i);
    return int(rows.size());
}

} // namespace analysis
