#pragma once
// The time base of an analysis run and the day limits derived from the period (all as whole day numbers).
#include <QtGlobal>

namespace analysis {

class DayClock;

// 00:00 of the Monday on or before the day 14 days before the first analysed day.
int timeBaseDay(double d1);
// The 2015 run's horizon: D2 + 2 days moved forward to the Sunday of its week.
int horizonDay(double d2);
// Minute (from the time base) at which the horizon day begins.
qint64 horizonMinute(const DayClock &days, int horizonDay);
// The 2015 run's load start: 120 days before the time base plus 14, moved back to its Monday
// (always 112 days, 16 weeks, before the time base).
int loadStartDay(int baseDay);

} // namespace analysis
