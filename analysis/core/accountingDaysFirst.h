#pragma once
// Day lines of the first analysis: the calendar days of the weekly stage and the two kinds of accounting day
// of the daily stage (v1: consecutive 24-hour periods from one anchor; v2: each day begins with the first
// activity after the previous one ended).
#include "analysis/core/accountingDays.h"

#include <QStringList>
#include <vector>

namespace analysis::first {

// The calendar days of a list: one line per day index that holds intervals, with the ends of the day's last
// driving and last work for the weekly sums.
struct CalendarDay {
    DayLine line;
    qint64 dayIndex = 0;
    qint64 lastDrivingEnd = 0;
    qint64 lastWorkEnd = 0;
};
std::vector<CalendarDay> BuildCalendarDays(const std::vector<Interval> &intervals, const DayClock &days, bool scpGroup);

// v1: 24-hour days from the start of the start interval. Day traces go to the given lists when given.
std::vector<DayLine> BuildDaysV1(const std::vector<Interval> &intervals, int startIndex, const DayClock &days,
                                 QStringList *trace, QStringList *test1);

struct DaysV2Settings {
    DayClock days;
    double D2 = 0;             // days that start at 00:00 of D2 or later are dropped
    bool korekt2013 = true;    // KorektObracunskiDan2013: a day closes once 11 hours of rest are complete
    qint64 lastRecordEnd = -1; // the minute the records end: a rest goes on past the day only up to it
};
std::vector<DayLine> BuildDaysV2(const std::vector<Interval> &intervals, int startIndex, const DaysV2Settings &settings,
                                 QStringList *trace);

} // namespace analysis::first
