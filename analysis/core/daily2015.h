#pragma once
// Daily checks of the 2015 analysis (TAnaliza2015Form::RunDailyChecks): the intervals cut into accounting
// days (periods of at most 24 hours, each beginning with the first activity after the previous one ended),
// the day table, and the continuous-driving, daily-driving and daily-rest checks.
#include "analysis/core/analysis2015.h"

#include <QString>
#include <vector>

namespace analysis::y2015 {

// One accounting day; DayLine writes it as the 19 fields of DayLines.
struct AccountingDay {
    qint64 day = 0;                 // 1: day number of the calendar day on which it starts
    qint64 driving = 0;             // 2
    qint64 otherWork = 0;           // 3
    qint64 availability = 0;        // 4
    qint64 longestDriving = 0;      // 5: longest run of driving lines
    qint64 longestRest = 0;         // 6
    qint64 earlierRest = 0;         // 7: a rest run before the longest one
    qint64 restAtStart = 0;         // 8
    qint64 restAtEnd = 0;           // 9
    QString diagnostic;             // 10
    qint64 longestDrivingStart = 0; // 11
    qint64 longestDrivingEnd = 0;   // 12
    qint64 longestRestEnd = 0;      // 13
    qint64 secondRestEnd = 0;       // 14
    qint64 start = 0;               // 15
    qint64 end = 0;                 // 16
    qint64 continuation = 0;        // 17: minutes cut off beyond the day, 660 (11-hour rule), -1440 (list end)
    qint64 restAfterWork = 0;       // 18
    int crewNext = -1;              // 19: 1 crew, 0 single, -1 no further work
};

QString DayLine(const AccountingDay &day);

// The first other-work or driving line of the work run that holds, or follows, the line firstPeriodRow;
// -1 when there is none.
int FindStartInterval(const std::vector<Interval> &intervals, int firstPeriodRow);

struct AccountingDaySettings {
    int baseDay = 0;         // day number of the time base
    double D2 = 0;           // last analysed day; days starting after 00:00 of D2 + 2 are not built
    bool korekt2013 = true;  // KorektObracunskiDan2013: a day ends 11 hours after a long rest began
};

// The accounting days from the start interval on. Trace lines go to trace when it is given.
std::vector<AccountingDay> BuildAccountingDays(const std::vector<Interval> &intervals, int startIndex,
                                               const AccountingDaySettings &settings, QStringList *trace);

// The daily stage: accounting days, day table, VoznjaUk2, FirstAccountingDayStart, the daily driving and
// daily rest results, then the break and working-time checks.
void RunDailyChecks(AnalysisRunContext &context, WindowLists &lists);

} // namespace analysis::y2015
