#include "analysis/core/weeklyFirst.h"

#include "analysis/core/accountingDaysFirst.h"
#include "analysis/core/dailyFirst.h"
#include "analysis/core/dailyRestFirst.h"
#include "analysis/core/fieldText.h"
#include "analysis/core/minuteArithmetic.h"
#include "analysis/core/resultLines.h"
#include "platform/text/dayNumber.h"
#include "shell/core/commonFunctions.h"

#include <QElapsedTimer>
#include <algorithm>

namespace analysis::first {

namespace {

// Week 1 starts at the time base.
qint64 weekOf(qint64 minute)
{
    return floorDiv(dayOfMinute(minute), 7) + 1;
}

// The per-week tables, index = week number (0 unused); sized to the period.
struct WeekTables {
    explicit WeekTables(size_t weeks)
        : longestRest(weeks), restEnd(weeks), restStart(weeks), weekStart(weeks), driving(weeks), work(weeks),
          lastDrivingEnd(weeks), lastWorkEnd(weeks), lastDayStart(weeks)
    {
    }
    std::vector<qint64> longestRest, restEnd, restStart, weekStart, driving, work, lastDrivingEnd, lastWorkEnd,
        lastDayStart;
};

void weeklyRestFirstPass(const std::vector<Interval> &intervals, WeekTables &t, qint64 &lastWeek)
{
    qint64 runTotal = 0, runEnd = 0; // runEnd 0: no run open
    for (const Interval &interval : intervals) {
        const qint64 F = weekOf(interval.start), E = weekOf(interval.end);
        t.weekStart[size_t(F)] = (F - 1) * kMinutesPerWeek;
        t.weekStart[size_t(E)] = (E - 1) * kMinutesPerWeek;
        lastWeek = std::max(lastWeek, E);
        if (interval.activity != Rest)
            continue;
        // A rest that does not continue the run starts a new one. The run has been credited to the weeks of
        // its own lines while it grew, never to the week of the line that follows it.
        if (runEnd != 0 && interval.start != runEnd) {
            runTotal = 0;
            runEnd = 0;
        }
        const bool opened = runEnd == 0;
        if (F == E) {
            runTotal += interval.end - interval.start;
            if (runTotal > t.longestRest[size_t(F)]) {
                t.longestRest[size_t(F)] = runTotal;
                t.restEnd[size_t(F)] = interval.end;
            }
        } else {
            // The interval ends at Monday 00:00: up to 24:00 for the old week, from 00:00 for the new one.
            runTotal += dayOfMinute(interval.start) * kMinutesPerDay + kMinutesPerDay - interval.start;
            if (runTotal > t.longestRest[size_t(F)]) {
                t.longestRest[size_t(F)] = runTotal;
                t.restEnd[size_t(F)] = interval.end;
            }
            runTotal = minuteOfDay(interval.end);
            if (runTotal > t.longestRest[size_t(E)]) {
                t.longestRest[size_t(E)] = runTotal;
                t.restEnd[size_t(E)] = interval.end;
                t.restStart[size_t(E)] = 0;
            }
        }
        if (opened)
            t.restStart[size_t(F)] = interval.start;
        runEnd = interval.end;
    }
}

// The weekly rest verdicts: under 24 hours, reduced, regular.
int restVerdict(qint64 rest)
{
    return rest < 1440 ? 0 : rest < 2700 ? 1 : 2;
}

// The longest rest a week that the data end before its end may still hold: the rest that reaches the end
// of the data (from the week's start on) going on through the unrecorded rest of the week.
qint64 longestPossibleRest(const std::vector<Interval> &intervals, qint64 weekStart, qint64 weekEnd)
{
    const qint64 dataEnd = intervals.empty() ? weekStart : intervals.back().end;
    qint64 trailing = 0, at = dataEnd;
    for (auto it = intervals.rbegin(); it != intervals.rend() && at > weekStart; ++it) {
        if (it->end != at || it->activity != Rest)
            break;
        trailing += at - std::max(it->start, weekStart);
        at = it->start;
    }
    return trailing + weekEnd - std::max(dataEnd, weekStart);
}

void weeklyRestSecondPass(AnalysisRunContext &context, WindowLists &lists, const std::vector<Interval> &intervals,
                          const WeekTables &t, qint64 lastWeek)
{
    const qint64 dataEnd = intervals.empty() ? 0 : intervals.back().end;
    const int base = context.B;
    QStringList &trace = context.window.tmpDnevna;
    QStringList &out = lists.WeeklyRestResults;
    auto L = [&](qint64 w) { return w >= 1 && w < qint64(t.longestRest.size()) ? t.longestRest[size_t(w)] : 0; };
    for (qint64 w = 1; w <= lastWeek; ++w) {
        const qint64 ws = base + (w - 1) * 7, we = ws + 7;
        trace.append(QStringLiteral("tjedan ") + number(w) + QStringLiteral("  ") + dayText(ws) + QStringLiteral(" 00:00  ") +
                     number(L(w)) + QStringLiteral("  ") + number(t.restStart[size_t(w)]) + u'-' + number(t.restEnd[size_t(w)]));
        if (double(ws) > context.D2 || double(we) < context.D1)
            continue;
        const qint64 start = t.weekStart[size_t(w)];
        const qint64 rest = L(w), before = L(w - 1);
        // A week the data end in is judged only when its unrecorded days cannot change the verdict.
        const qint64 weekEnd = w * kMinutesPerWeek;
        if (weekEnd > dataEnd &&
            restVerdict(std::max(rest, longestPossibleRest(intervals, weekEnd - kMinutesPerWeek, weekEnd))) !=
                restVerdict(rest))
            continue;
        if (rest < 1440) {
            const QString line = ResultLine(901, ws, start, ResultCodeText(901), rest, {0, 0});
            out.append(line);
            trace.append(line);
        } else if (rest < 2700 && (w == 1 || before >= 2700)) {
            out.append(ResultLine(902, ws, start, ResultCodeText(902), rest, {0, 0}));
            trace.append(QStringLiteral("Skraćeni INFO"));
            bool compensated = false;
            for (qint64 k = w + 1; k <= std::min(w + 3, lastWeek); ++k) {
                if (L(k) >= 3240) {
                    out.append(ResultLine(903, base + (k - 1) * 7, start, ResultCodeText(903), L(k), {0, 0}));
                    trace.append(QStringLiteral("Skraćeni nadoknađen INFO"));
                    compensated = true;
                    break;
                }
            }
            // Only when the three weeks after it lie inside the data can the reduced rest be late.
            if (!compensated && (w + 3) * kMinutesPerWeek <= dataEnd) {
                out.append(ResultLine(920, ws, start, ResultCodeText(920), rest, {before, 0}));
                trace.append(ResultLine(910, ws, start, QStringLiteral("Skraćeni nije nadoknađen"), rest, {before, 0}));
            }
        } else if (rest < 2700) {
            const QString line = ResultLine(910, ws, start, ResultCodeText(910), rest, {before, 0});
            out.append(line);
            trace.append(line);
        }
    }
}

constexpr int kCalendarColumns = 13;

TableRow calendarRow(const DayLine &line)
{
    TableRow row(kCalendarColumns);
    FillDayCells(row, line, 0);
    row[0] = dayText(line.day, true); // "Datum" in place of the period
    return row;
}

void weeklyDrivingAndWork(AnalysisRunContext &context, WindowLists &lists, const WeekTables &t)
{
    const int base = context.B;
    // Weeks before the time base have no tables.
    const qint64 firstWeek = std::max<qint64>(floorDiv(wholeDay(context.D1) - base, 7) + 1, 1);
    const qint64 lastWeek = floorDiv(wholeDay(context.D2 + 1) - base, 7) + 1;
    lists.WeeklyDrivingResults.clear();
    lists.WeeklyWorkResults.clear();
    qint64 workSum = 0; // working time of weeks 1 to w
    for (qint64 w = 1; w < firstWeek && w < qint64(t.work.size()); ++w)
        workSum += t.work[size_t(w)];
    for (qint64 w = firstWeek; w <= lastWeek; ++w) {
        const size_t i = size_t(w);
        const qint64 day = base + dayOfMinute(t.lastDayStart[i]);
        workSum += t.work[i];
        context.window.tmpDnevna.append(momentText(base, t.lastDayStart[i]).remove(6, 2) + QStringLiteral("   ") +
                                        number(t.lastWorkEnd[i]) + QStringLiteral("   voznja: ") + number(t.driving[i]) +
                                        QStringLiteral("   rad: ") + number(t.work[i]));
        if (t.driving[i] > 3360)
            lists.WeeklyDrivingResults.append(
                ResultLine(800, day, t.lastDrivingEnd[i], ResultCodeText(800), t.driving[i], {0, 0, 0}));
        if (t.work[i] > 3600)
            lists.WeeklyWorkResults.append(ResultLine(810, day, t.lastWorkEnd[i], ResultCodeText(810), t.work[i], {0, 0}));
        if (w > 1) {
            const qint64 two = t.driving[i] + t.driving[i - 1];
            if (two > 5400)
                lists.WeeklyDrivingResults.append(ResultLine(801, day, t.lastWorkEnd[i], ResultCodeText(801), two,
                                                             {t.driving[i], t.driving[i - 1], 0}));
            if (workSum > 2880 * w)
                lists.WeeklyWorkResults.append(
                    ResultLine(820, day, t.lastWorkEnd[i], WeeklyAverageText(int(w)), workSum, {0, 0}));
        }
    }
}

void removeCodes(QStringList &lines, int from, int to)
{
    lines.removeIf([&](const QString &line) {
        const int code = ResultCode(line);
        return code >= from && code <= to;
    });
}

const QStringList *chosenVariant(int index, const QStringList &v0, const QStringList &v1, const QStringList &v2)
{
    switch (index) {
    case 0: return &v0;
    case 1: return &v1;
    case 2: return &v2;
    default: return nullptr;
    }
}

} // namespace

int RunWeeklyChecks(AnalysisRunContext &context, WindowLists &lists)
{
    QElapsedTimer clock;
    clock.start();
    const std::vector<Interval> &intervals = context.intervals;
    const int base = context.B;
    lists.clearResults();

    // Tables sized to the data and to the weeks of the period.
    qint64 maxWeek = floorDiv(wholeDay(context.D2 + 1) - base, 7) + 1;
    for (const Interval &interval : intervals)
        maxWeek = std::max(maxWeek, weekOf(interval.end));
    WeekTables t(size_t(std::max<qint64>(maxWeek, 1) + 4));

    // Weekly rest.
    qint64 lastWeek = 0;
    weeklyRestFirstPass(intervals, t, lastWeek);
    weeklyRestSecondPass(context, lists, intervals, t, lastWeek);

    // Calendar days and weekly sums.
    const std::vector<CalendarDay> days = BuildCalendarDays(intervals, base, context.options.SCPGroup);
    std::vector<DayLine> lines;
    lines.reserve(days.size());
    for (const CalendarDay &day : days) {
        lists.CalendarDayLines.append(DayLineText(day.line, 14));
        lines.push_back(day.line);
        const size_t w = size_t(floorDiv(day.dayIndex, 7) + 1);
        if (w >= t.driving.size())
            continue;
        t.driving[w] += day.line.driving;
        t.work[w] += day.line.driving + day.line.otherWork;
        t.lastDrivingEnd[w] = day.lastDrivingEnd;
        t.lastWorkEnd[w] = day.lastWorkEnd;
        t.lastDayStart[w] = day.dayIndex * kMinutesPerDay;
    }

    // Day table and the calendar-day checks.
    const qint64 firstDay = wholeDay(context.D1);
    lists.dnTablica.reserve(lines.size());
    for (int k = 0; k < int(lines.size()); ++k) {
        lists.dnTablica.push_back(calendarRow(lines[size_t(k)]));
        if (lines[size_t(k)].day >= firstDay) {
            CheckDailyDriving(lines, k, 100, lists.DailyDrivingResultsV0);
            CheckDailyRestV1(lines, k, 200, lists.DailyRestResultsV0);
        }
    }

    // The accounting days.
    if (context.FirstPeriodRow >= 0)
        RunDailyChecks(context, lists);
    const int elapsed = int(clock.elapsed());

    weeklyDrivingAndWork(context, lists, t);
    WriteOutput(context.Output, lists, context.options);
    return elapsed;
}

void WriteOutput(QStringList &output, WindowLists &lists, const AnalysisOptions &options)
{
    output.clear();
    if (options.InfoShow) {
        removeCodes(lists.DailyRestResults, 550, 599);
        removeCodes(lists.BreakResults, 350, 399);
        removeCodes(lists.WeeklyRestResults, 902, 905);
    }
    if (!options.AnalizaNeSve) {
        AppendSection(output, Section::DailyDrivingV0, lists.DailyDrivingResultsV0);
        AppendSection(output, Section::DailyDrivingV1, lists.DailyDrivingResultsV1);
        AppendSection(output, Section::DailyDrivingV2, lists.DailyDrivingResults);
        AppendSection(output, Section::DailyRestV0, lists.DailyRestResultsV0);
        AppendSection(output, Section::DailyRestV1, lists.DailyRestResultsV1);
        AppendSection(output, Section::DailyRest, lists.DailyRestResults);
    } else {
        if (const QStringList *driving = chosenVariant(options.DVoznjaObracun, lists.DailyDrivingResultsV0,
                                                       lists.DailyDrivingResultsV1, lists.DailyDrivingResults))
            AppendSection(output, Section::DailyDriving, *driving);
        if (const QStringList *rest = chosenVariant(options.DOdmorObracun, lists.DailyRestResultsV0,
                                                    lists.DailyRestResultsV1, lists.DailyRestResults))
            AppendSection(output, Section::DailyRest, *rest);
    }
    AppendSection(output, Section::Breaks, lists.BreakResults);
    AppendSection(output, Section::DailyWorkFirst, lists.DailyWorkResults);
    AppendSection(output, Section::WeeklyDriving, lists.WeeklyDrivingResults);
    AppendSection(output, Section::WeeklyWork, lists.WeeklyWorkResults);
    AppendSection(output, Section::WeeklyRest, lists.WeeklyRestResults);
    if (output.isEmpty())
        output.append(NoFindingsLine());
}

} // namespace analysis::first
