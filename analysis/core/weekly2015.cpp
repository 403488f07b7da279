/*
 * Runs the weekly stage of the 2015 analysis and assembles its output. RunWeeklyChecks measures
 * driving and work per week into WeekTables, turns the weekly-rest reading into result lines, runs
 * the daily stage when there is a first period row, and then holds the weekly sums against their
 * limits. Findings go to WindowLists and a readable trace to window.tmpDnevna. The output sections
 * are appended from those lists, so a check has to run before its section is appended.
 */
#include "analysis/core/weekly2015.h"

#include "analysis/core/daily2015.h"
#include "analysis/core/fieldText.h"
#include "analysis/core/minuteArithmetic.h"
#include "analysis/core/resultLines.h"
#include "analysis/core/sections2015.h"
#include "analysis/core/weeklyRest.h"

#include <QElapsedTimer>

namespace analysis::y2015 {

namespace {

// Dividing with floorDiv rounds down before the time base too: the day before it gives -1 and so
// week 0, where plain division would give 0 and put it in week 1.
constexpr qint64 kDaysPerWeek = 7;

// Week 1 is the week of the time base.
int weekOfDay(int dayNumber, int baseDay) { return int(floorDiv(dayNumber - baseDay, kDaysPerWeek)) + 1; }

// A value of week w; weeks outside the tables have none.
qint64 at(const std::vector<qint64> &table, int week)
{
    // The range is tested before the cast to size_t, which would turn a week of 0 or less into a
    // huge index.
    return week >= 1 && week <= int(table.size()) ? table[size_t(week - 1)] : 0;
}

// The weekly-rest rules for every week of the period, over the time the records cover.
void checkWeeklyRest(const AnalysisRunContext &context, WindowLists &lists, QStringList &trace)
{
    const WeeklyRestReading reading =
        ReadWeeklyRest(context.intervals, WeeklyRestPeriod{context.days, context.D1, context.D2, context.RecordsEnd,
                                                           context.RecordsStart});
    // The findings come sorted by week, with weeks from 1 to lastWeek, so one cursor moves through
    // them alongside the week loop and none is left over.
    auto finding = reading.findings.begin();
    for (int w = 1; w <= reading.lastWeek; ++w) {
        const qint64 weekStart = context.days.weekStart(w);
        trace.append(QStringLiteral("tjedan ") + number(w) + QStringLiteral("  ") + context.days.momentText(weekStart)
                     + QStringLiteral("  ") + number(reading.restOf(w)) + QStringLiteral("  ")
                     + number(reading.restStart[size_t(w - 1)]) + u'-' + number(reading.restEnd[size_t(w - 1)]));
        for (; finding != reading.findings.end() && finding->week == w; ++finding) {
            const WeeklyRestFinding &f = *finding;
            // A finding is listed under its own week but dated by dateWeek. A reduced rest of week
            // 2 made good by a rest begun in week 4 gives a 903 dated B + 21.
            const qint64 dated = context.B + (f.dateWeek - 1) * kDaysPerWeek;
            const QString line =
                ResultLine(f.code, dated, f.moment, ResultCodeText(f.code, f.lateStart), f.rest, {f.other, 0});
            lists.WeeklyRestResults.append(line);
            switch (f.code) {
            case 902:
                trace.append(ResultLine(902, dated, weekStart, QStringLiteral("Skraćeni INFO"), f.rest, {0, 0}));
                break;
            case 903:
                trace.append(
                    ResultLine(903, dated, weekStart, QStringLiteral("Skraćeni nadoknađen INFO"), f.rest, {0, 0}));
                break;
            case 920:
                trace.append(ResultLine(910, dated, weekStart, QStringLiteral("Skraćeni nije nadoknađen"), f.rest,
                                        {f.other, 0}));
                break;
            default:
                trace.append(line);
                break;
            }
        }
    }
}

void checkWeeklySums(const AnalysisRunContext &context, const WeekTables &weeks, WindowLists &lists, QStringList &trace)
{
    lists.WeeklyDrivingResults.clear();
    lists.WeeklyWorkResults.clear();
    const int from = weekOfDay(wholeDay(context.D1), context.B);
    const int to = weekOfDay(context.H, context.B);
    qint64 workSum = 0;
    // The average runs from week 1, so work done before the period must be in the sum before the
    // first checked week.
    for (int w = 1; w < from && w <= to; ++w)
        workSum += at(weeks.work, w);
    for (int w = from; w <= to; ++w) {
        const qint64 lastDayStart = at(weeks.lastDayStart, w);
        const qint64 day = context.B + context.days.dayOf(lastDayStart);
        const qint64 driving = at(weeks.driving, w);
        const qint64 work = at(weeks.work, w);
        const qint64 lastWorkEnd = at(weeks.lastWorkEnd, w);
        workSum += work;
        trace.append(context.days.momentText(lastDayStart).remove(6, 2) + QStringLiteral("   ") + number(lastWorkEnd)
                     + QStringLiteral("   voznja: ") + number(driving) + QStringLiteral("   rad: ") + number(work));
        // Limits are in minutes and the comparison is strict: exactly 3360 (56 hours) gives no
        // finding, 3361 does.
        if (driving > 3360)
            lists.WeeklyDrivingResults.append(
                ResultLine(800, day, at(weeks.lastDrivingEnd, w), ResultCodeText(800), driving, {0, 0, 0}));
        if (work > 3600)
            lists.WeeklyWorkResults.append(ResultLine(810, day, lastWorkEnd, ResultCodeText(810), work, {0, 0}));
        // Week 1 has no earlier week in the tables. From week 2 on, driving of 3300 and then 2200
        // stays within the weekly limit both times, yet the sum of 5500 exceeds 5400 and gives an
        // 801.
        if (w > 1) {
            const qint64 previousDriving = at(weeks.driving, w - 1);
            if (driving + previousDriving > 5400)
                lists.WeeklyDrivingResults.append(ResultLine(801, day, lastWorkEnd, ResultCodeText(801),
                                                             driving + previousDriving, {driving, previousDriving, 0}));
            // Work of 2800, 3000 and 2900 makes 8700 / 3 = 2900 in week 3 and so an 820. The line
            // carries the total 8700, not the average.
            if (double(workSum) / w > 2880.0)
                lists.WeeklyWorkResults.append(
                    ResultLine(820, day, lastWorkEnd, WeeklyAverageText(w), workSum, {0, 0}));
        }
    }
}

} // namespace

// Grows the five tables together, so one index is valid in all of them. New weeks start at 0,
// existing values stay, and the tables never shrink.
void WeekTables::ensure(int week)
{
    if (week <= int(driving.size()))
        return;
    const size_t size = size_t(week);
    for (std::vector<qint64> *table : {&driving, &work, &lastDrivingEnd, &lastWorkEnd, &lastDayStart})
        table->resize(size, 0);
}

// Passes over the intervals once, one calendar day at a time. They must be in time order, because
// a day is closed as soon as an interval of another day follows.
WeekTables MeasureWeeks(const std::vector<Interval> &intervals, const DayClock &days)
{
    WeekTables weeks;
    if (intervals.empty())
        return weeks;
    weeks.ensure(days.weekOf(intervals.back().end));

    // Calendar-day sums, added to the week of the day when the day is complete.
    size_t i = 0;
    while (i < intervals.size()) {
        const qint64 day = days.dayOf(intervals[i].start);
        qint64 driving = 0, otherWork = 0, availability = 0, lastDrivingEnd = 0, lastWorkEnd = 0;
        // An interval counts whole on the day it starts; nothing is divided at midnight here. The
        // first test always holds, since day was read from this same interval, so the outer loop
        // always advances.
        for (; i < intervals.size() && days.dayOf(intervals[i].start) == day; ++i) {
            const Interval &line = intervals[i];
            const qint64 length = line.end - line.start;
            switch (line.activity) {
            case Driving:
                driving += length;
                lastDrivingEnd = line.end;
                break;
            case OtherWork:
                otherWork += length;
                break;
            case Availability:
                availability += length;
                break;
            default:
                break;
            }
            if (line.activity != Rest)
                lastWorkEnd = line.end;
        }
        const int week = int(floorDiv(day, kDaysPerWeek)) + 1;
        // Days before the time base have no table entry. The index i is already past the day, so
        // skipping it cannot stall the loop.
        if (week < 1)
            continue;
        weeks.ensure(week);
        const size_t w = size_t(week - 1);
        weeks.driving[w] += driving;
        weeks.work[w] += driving + otherWork + availability;
        // The sums add up over the week, but the three moments are overwritten by each later day.
        weeks.lastDrivingEnd[w] = lastDrivingEnd;
        weeks.lastWorkEnd[w] = lastWorkEnd;
        weeks.lastDayStart[w] = days.dayStart(day);
    }
    return weeks;
}

int RunWeeklyChecks(AnalysisRunContext &context, WindowLists &lists)
{
    QElapsedTimer clock;
    clock.start();
    AnalysisWindowState &window = context.window;
    lists.DayLines.clear();
    lists.WeeklyRestResults.clear();
    window.TjObracun.append(QStringLiteral("obrsve ") + QString::number(window.Intervals.size()));
    window.TjObracun.append(window.Intervals);

    // Measured on another timeline than the one checkWeeklyRest reads, so the two need not see the
    // same rests.
    const WeekTables weeks = MeasureWeeks(context.breakAndWorkTimeline(), context.days); // working time
    checkWeeklyRest(context, lists, window.tmpDnevna);

    // Cleared even when the daily stage is skipped, so that no daily results of an earlier run
    // reach the sections below.
    lists.clearDaily();
    if (context.FirstPeriodRow >= 0)
        RunDailyChecks(context, lists);
    const int elapsed = int(clock.elapsed());

    AppendDailySections(context.Output, lists, window.NightWorkResults, context.options);
    checkWeeklySums(context, weeks, lists, window.tmpDnevna);
    AppendWeeklySections(context.Output, lists, context.options);
    return elapsed;
}

} // namespace analysis::y2015
