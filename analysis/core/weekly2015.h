#pragma once
// Weekly checks of the 2015 analysis (TAnaliza2015Form::RunWeeklyChecks): the longest rest of every week
// and the weekly-rest rules, the calendar-day and weekly sums, the daily stage, and the output assembled in
// its fixed section order.
#include "analysis/core/analysis2015.h"

#include <vector>

namespace analysis::y2015 {

// Per-week values; index 0 is week 1 (the week of the time base). They grow with the timeline.
struct WeekTables {
    std::vector<qint64> driving;
    std::vector<qint64> work; // driving, other work and availability
    std::vector<qint64> lastDrivingEnd;
    std::vector<qint64> lastWorkEnd;
    std::vector<qint64> lastDayStart;

    void ensure(int week);
};

// The calendar-day sums of each week.
WeekTables MeasureWeeks(const std::vector<Interval> &intervals, const DayClock &days);

// The stage: returns the milliseconds from its start to the end of the daily stage.
int RunWeeklyChecks(AnalysisRunContext &context, WindowLists &lists);

} // namespace analysis::y2015
