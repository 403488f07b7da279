#pragma once
// Daily checks of the 2015 analysis (TAnaliza2015Form::RunDailyChecks): the intervals cut into accounting
// days (periods of at most 24 hours, each beginning with the first activity after the previous one ended),
// the day table, and the continuous-driving, daily-driving and daily-rest checks.
#include "analysis/core/accountingDays.h"
#include "analysis/core/analysis2015.h"

#include <QString>
#include <vector>

namespace analysis::y2015 {

struct AccountingDaySettings {
    DayClock days;             // the days from the time base
    double D2 = 0;             // last analysed day; days starting after 00:00 of D2 + 2 are not built
    bool korekt2013 = true;    // KorektObracunskiDan2013: a day ends 11 hours after a long rest began
    qint64 lastRecordEnd = -1; // the minute the records end: a rest goes on past the day only up to it
};

// The accounting days from the start interval on. Trace lines go to trace when it is given.
std::vector<DayLine> BuildAccountingDays(const std::vector<Interval> &intervals, int startIndex,
                                         const AccountingDaySettings &settings, QStringList *trace);

// The daily stage: accounting days, day table, VoznjaUk2, FirstAccountingDayStart, the daily driving and
// daily rest results, then the break and working-time checks.
void RunDailyChecks(AnalysisRunContext &context, WindowLists &lists);

} // namespace analysis::y2015
