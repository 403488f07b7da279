/*
 * Turns the analysed period into day limits that fall on Mondays or Sundays, stepping by
 * dayOfWeek.
 */
#include "analysis/core/timeBase.h"

#include "analysis/core/dayClock.h"
#include "analysis/core/minuteArithmetic.h"

namespace analysis {

namespace {
int backToMonday(int day) { return day - (dayOfWeek(day) - 1); }
} // namespace

int timeBaseDay(double d1) { return backToMonday(wholeDay(d1) - 14); }

int horizonDay(double d2)
{
    int day = wholeDay(d2) + 2;
    return day + (7 - dayOfWeek(day));
}

qint64 horizonMinute(const DayClock &days, int horizonDay) { return days.dayStart(horizonDay - days.baseDay()); }

// A Monday base less 106 days is a Sunday; six more back make 112.
int loadStartDay(int baseDay) { return backToMonday(baseDay - 120 + 14); }

} // namespace analysis
