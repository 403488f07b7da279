#pragma once
// The weekly rest of both analyses: which rest counts for which week and the findings 901, 902, 903, 910 and
// 920. The longest rest of 24 hours or more of a week is its weekly rest, and so is every regular one; another
// rest of 24 hours or more is a weekly rest only where that avoids a late start or a fourth reduced daily rest
// between weekly rests, and else a daily rest. A rest that falls in two weeks counts whole in either of them,
// never in both; of the possible readings the one that leaves fewest weeks of the period without a weekly rest
// is taken, then the one with the fewest infringements.
#include "analysis/core/dayClock.h"
#include "analysis/core/intervalLines.h"

#include <limits>
#include <vector>

namespace analysis {

struct WeeklyRestPeriod {
    DayClock days;          // the days from the time base: week 1 starts at its 00:00
    double D1 = 0, D2 = 0;  // the period: weeks that touch it are judged
    qint64 recordsEnd = -1; // minute at which the records end; -1: where the intervals end
    qint64 recordsStart = std::numeric_limits<qint64>::min(); // the first recorded minute; lowest: where they begin
};

struct WeeklyRestFinding {
    int code = 0;           // 901, 902, 903, 910 or 920
    int week = 0;           // the week judged
    int dateWeek = 0;       // the week whose Monday dates the line (903: the compensating week)
    qint64 rest = 0;        // the week's weekly rest (902, 920: the reduced one; 903: the compensating rest; a late
                            // start: the time from the end of the previous weekly rest to the start of the next)
    qint64 other = 0;       // 910, 920: the previous week's weekly rest
    qint64 moment = 0;      // the start of the week judged; a late start: the end of the six 24-hour periods
    bool lateStart = false; // 901: a weekly rest began later than six 24-hour periods after the previous one
};

// A weekly rest and the week it counts for.
struct CountedWeeklyRest {
    qint64 start = 0;
    qint64 end = 0;
    int week = 0;
};

struct WeeklyRestReading {
    int lastWeek = 0;              // the week the records end in
    std::vector<qint64> rest;      // index w - 1: the rest counted for week w
    std::vector<qint64> restStart; // that rest's start and end (trace)
    std::vector<qint64> restEnd;
    std::vector<WeeklyRestFinding> findings;    // in week order
    std::vector<CountedWeeklyRest> weeklyRests; // the weekly rests of the records (and the rest they end with when
                                                // it is 24 hours or more: it may be one), in time order

    qint64 restOf(int week) const { return week >= 1 && week <= int(rest.size()) ? rest[size_t(week - 1)] : 0; }
};

// Reads the weekly rest of the intervals (minutes from the time base, in order, without gaps). Only the time
// up to the end of the records counts. A week they end in, or whose last rest they end with, may still have a
// regular weekly rest (a rest that goes on over Monday may count whole for it): unless it has one, it gets no 901
// for a week without a weekly rest and no 910, only the reduced weekly rests a rule needs inside the records (one
// the six 24-hour periods needed before that last rest began) with their compensation. A reduced rest is found
// uncompensated only when the three weeks after it are recorded. A reduction is compensated by a later rest that
// holds it over 9 hours (a weekly rest: over 45 hours) before the end of the third week after the reduced rest's week;
// a week with 910 has its reduction checked too. A weekly rest begun more than six 24-hour periods after the previous
// one ended is a 901 of the week it should have begun in. The weekly rest before the records ended at the latest where
// the rest they begin in ends, or at their first minute when they begin in work: the first six 24-hour periods run from
// there.
WeeklyRestReading ReadWeeklyRest(const std::vector<Interval> &intervals, const WeeklyRestPeriod &period);

} // namespace analysis
