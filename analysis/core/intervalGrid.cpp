#include "analysis/core/intervalGrid.h"

#include "analysis/core/minuteArithmetic.h"

namespace analysis {

IntervalGridRow IntervalGridRowOf(const Interval &interval, int baseDay)
{
    const qint64 day = dayOfMinute(interval.start);
    const qint64 from = minuteOfDay(interval.start);
    const qint64 to = interval.end - day * kMinutesPerDay;
    IntervalGridRow row;
    row.Datum = dayText(baseDay + day, true);
    row.Aktivnost = interval.activity;
    row.Od = hourMinuteText(from);
    row.Do = hourMinuteText(to);
    row.Trajanje = hourMinuteText(to - from);
    row.Posada = (interval.status & Crew) ? 1 : 0;
    row.V = (interval.status & CoDriver) ? -1 : 0;
    row.start = double(baseDay + day) + double(from) / double(kMinutesPerDay);
    return row;
}

int FindFirstPeriodRow(const std::vector<Interval> &intervals, int baseDay, int day)
{
    for (size_t i = 0; i < intervals.size(); ++i)
        if (baseDay + dayOfMinute(intervals[i].start) == day)
            return int(i);
    return -1;
}

int RowsBefore(const std::vector<Interval> &rows, qint64 minute)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].start >= minute)
            return int(i);
    return int(rows.size());
}

} // namespace analysis
