/*
 * Runs the weekly stage of the first analysis and writes the complete output. RunWeeklyChecks
 * empties the result lists, adds the weekly-rest findings, and builds the calendar days, which
 * feed both the day table with its checks and the per-week sums. The accounting-day stage follows
 * when there is a first period row, then the weekly limits are checked against the sums.
 * WriteOutput comes last, because it builds the text only from what the earlier steps left in
 * WindowLists.
 */
#include "analysis/core/weeklyFirst.h"

#include "analysis/core/accountingDaysFirst.h"
#include "analysis/core/dailyFirst.h"
#include "analysis/core/dailyRestFirst.h"
#include "analysis/core/fieldText.h"
#include "analysis/core/minuteArithmetic.h"
#include "analysis/core/resultLines.h"
#include "analysis/core/weeklyRest.h"
#include "platform/text/dayNumber.h"
#include "shell/core/commonFunctions.h"

#include <algorithm>
#include <QElapsedTimer>

namespace analysis::first {

namespace {

// The per-week tables, index = week number (0 unused); sized to the period.
struct WeekTables {
    // A vector built from a count holds that many zeros, so a week without calendar days reads as
    // no driving and no work.
    explicit WeekTables(size_t weeks)
        : driving(weeks), work(weeks), lastDrivingEnd(weeks), lastWorkEnd(weeks), lastDayStart(weeks)
    {
    }
    std::vector<qint64> driving, work, lastDrivingEnd, lastWorkEnd, lastDayStart;
};

// The weekly rest of every week, over the time the records cover.
void checkWeeklyRest(AnalysisRunContext &context, WindowLists &lists)
{
    const int base = context.B;
    QStringList &trace = context.window.tmpDnevna;
    QStringList &out = lists.WeeklyRestResults;
    const WeeklyRestReading reading =
        ReadWeeklyRest(context.intervals, WeeklyRestPeriod{context.days, context.D1, context.D2, context.RecordsEnd,
                                                           context.RecordsStart});
    // This single pass relies on the findings being sorted by week; one out of order would stop
    // the cursor and hold back all that follow.
    auto finding = reading.findings.begin();
    for (int w = 1; w <= reading.lastWeek; ++w) {
        // A day number, while start is the same week's beginning in minutes; dayText and
        // ResultLine's date take the former, the moment takes the latter.
        const qint64 ws = base + qint64(w - 1) * 7;
        const qint64 start = context.days.weekStart(w);
        trace.append(QStringLiteral("tjedan ") + number(w) + QStringLiteral("  ") + dayText(ws)
                     + QStringLiteral(" 00:00  ") + number(reading.restOf(w)) + QStringLiteral("  ")
                     + number(reading.restStart[size_t(w - 1)]) + u'-' + number(reading.restEnd[size_t(w - 1)]));
        for (; finding != reading.findings.end() && finding->week == w; ++finding) {
            const WeeklyRestFinding &f = *finding;
            // For a 903 this is the week in which the compensating rest begins, not week w, so the
            // line can be dated later than the week it is traced under.
            const qint64 dated = base + qint64(f.dateWeek - 1) * 7;
            const QString line =
                ResultLine(f.code, dated, f.moment, ResultCodeText(f.code, f.lateStart), f.rest, {f.other, 0});
            out.append(line);
            // The full line is already in the result list; the cases only choose the wording of
            // the trace.
            switch (f.code) {
            case 902:
                trace.append(QStringLiteral("Skraćeni INFO"));
                break;
            case 903:
                trace.append(QStringLiteral("Skraćeni nadoknađen INFO"));
                break;
            case 920:
                trace.append(
                    ResultLine(910, dated, start, QStringLiteral("Skraćeni nije nadoknađen"), f.rest, {f.other, 0}));
                break;
            default:
                trace.append(line);
                break;
            }
        }
    }
}

constexpr int kCalendarColumns = 13;

// Column 0 is replaced after FillDayCells has run; in the other order the date would be lost to
// the period text.
TableRow calendarRow(const DayLine &line)
{
    TableRow row(kCalendarColumns);
    FillDayCells(row, line, DayClock());
    row[0] = dayText(line.day, true); // "Datum" in place of the period
    return row;
}

// Checks the weeks of the period against the one-week, two-week and average limits. The tables
// must be filled by then, and both weekly lists are rebuilt from empty.
void weeklyDrivingAndWork(AnalysisRunContext &context, WindowLists &lists, const WeekTables &t)
{
    const int base = context.B;
    // Weeks before the time base have no tables.
    const qint64 firstWeek = std::max<qint64>(floorDiv(wholeDay(context.D1) - base, 7) + 1, 1);
    // RunWeeklyChecks sizes the tables from this same expression, which keeps t.work[i] and the
    // others in range up to lastWeek. Change both together.
    const qint64 lastWeek = floorDiv(wholeDay(context.D2 + 1) - base, 7) + 1;
    lists.WeeklyDrivingResults.clear();
    lists.WeeklyWorkResults.clear();
    qint64 workSum = 0; // working time of weeks 1 to w
    // Brings in the work of the weeks before the period, since the average below is over all weeks
    // from 1 to w. The size test covers a period start that lies beyond the tables.
    for (qint64 w = 1; w < firstWeek && w < qint64(t.work.size()); ++w)
        workSum += t.work[size_t(w)];
    for (qint64 w = firstWeek; w <= lastWeek; ++w) {
        const size_t i = size_t(w);
        const qint64 day = base + context.days.dayOf(t.lastDayStart[i]);
        workSum += t.work[i];
        context.window.tmpDnevna.append(context.days.momentText(t.lastDayStart[i]).remove(6, 2) + QStringLiteral("   ")
                                        + number(t.lastWorkEnd[i]) + QStringLiteral("   voznja: ")
                                        + number(t.driving[i]) + QStringLiteral("   rad: ") + number(t.work[i]));
        // Minutes, compared strictly: a week of exactly 3360 (56 hours) passes, and so does work
        // of exactly 3600 (60 hours).
        if (t.driving[i] > 3360)
            lists.WeeklyDrivingResults.append(
                ResultLine(800, day, t.lastDrivingEnd[i], ResultCodeText(800), t.driving[i], {0, 0, 0}));
        if (t.work[i] > 3600)
            lists.WeeklyWorkResults.append(
                ResultLine(810, day, t.lastWorkEnd[i], ResultCodeText(810), t.work[i], {0, 0}));
        // Index 0 is not a real week, so week 1 has nothing to be paired with.
        if (w > 1) {
            const qint64 two = t.driving[i] + t.driving[i - 1];
            if (two > 5400)
                lists.WeeklyDrivingResults.append(ResultLine(801, day, t.lastWorkEnd[i], ResultCodeText(801), two,
                                                             {t.driving[i], t.driving[i - 1], 0}));
            // Multiplying avoids a division: after three weeks the bound is 8640, so a total of
            // 8700, an average of 2900, gives an 820. The total is what the line reports.
            if (workSum > 2880 * w)
                lists.WeeklyWorkResults.append(
                    ResultLine(820, day, t.lastWorkEnd[i], WeeklyAverageText(int(w)), workSum, {0, 0}));
        }
    }
}

// Removes the lines whose code lies in the range, both ends included, from the list itself.
void removeCodes(QStringList &lines, int from, int to)
{
    lines.removeIf([&](const QString &line) {
        const int code = ResultCode(line);
        return code >= from && code <= to;
    });
}

// Picks one of three lists by the option's value and returns a pointer to the caller's list, not a
// copy. Any other index gives null, and the caller then leaves the section out.
const QStringList *chosenVariant(int index, const QStringList &v0, const QStringList &v1, const QStringList &v2)
{
    switch (index) {
    case 0:
        return &v0;
    case 1:
        return &v1;
    case 2:
        return &v2;
    default:
        return nullptr;
    }
}

} // namespace

// Clears first because the steps append to the lists. The calendar days are gathered in full
// before they are checked, and the weekly limits wait until the sums are complete. The time
// returned leaves out the weekly limits and the output.
int RunWeeklyChecks(AnalysisRunContext &context, WindowLists &lists)
{
    QElapsedTimer clock;
    clock.start();
    const std::vector<Interval> &intervals = context.intervals;
    const int base = context.B;
    lists.clearResults();

    // Tables sized to the data and to the weeks of the period.
    qint64 maxWeek = floorDiv(wholeDay(context.D2 + 1) - base, 7) + 1;
    // Intervals may reach past the period, and their weeks need room as well.
    for (const Interval &interval : intervals)
        maxWeek = std::max<qint64>(maxWeek, context.days.weekOf(interval.end));
    // At least week 1 is provided for, even when the period and the data end before the time base;
    // the extra entries include the unused index 0.
    WeekTables t(size_t(std::max<qint64>(maxWeek, 1) + 4));

    checkWeeklyRest(context, lists);

    // Calendar days and weekly sums.
    const std::vector<CalendarDay> days = BuildCalendarDays(intervals, context.days, context.options.SCPGroup);
    std::vector<DayLine> lines;
    lines.reserve(days.size());
    for (const CalendarDay &day : days) {
        lists.CalendarDayLines.append(DayLineText(day.line, 14));
        lines.push_back(day.line);
        // Day index -3 gives week 0, whose entry is not read later. Day index -8 gives week -1,
        // which the cast turns into a huge number, so the size test below skips it.
        const size_t w = size_t(floorDiv(day.dayIndex, 7) + 1);
        if (w >= t.driving.size())
            continue;
        t.driving[w] += day.line.driving;
        // Availability is not added here, unlike in the weekly work of the 2015 analysis.
        t.work[w] += day.line.driving + day.line.otherWork;
        // Overwritten day by day, so the moments are those of the week's last calendar day, while
        // driving and work add up.
        t.lastDrivingEnd[w] = day.lastDrivingEnd;
        t.lastWorkEnd[w] = day.lastWorkEnd;
        t.lastDayStart[w] = context.days.dayStart(day.dayIndex);
    }

    // Day table and the calendar-day checks.
    const qint64 firstDay = wholeDay(context.D1);
    lists.dnTablica.reserve(lines.size());
    for (int k = 0; k < int(lines.size()); ++k) {
        lists.dnTablica.push_back(calendarRow(lines[size_t(k)]));
        // Earlier days still get a table row, but only days from the start of the period are
        // checked. The checks receive the whole vector with an index, so lines must be complete
        // before this loop.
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

// Starts from an empty output, so it can be called again. The removal below changes the lists
// themselves: rows taken out are gone for later readers of lists too.
void WriteOutput(QStringList &output, WindowLists &lists, const AnalysisOptions &options)
{
    output.clear();
    // Of the weekly-rest codes only 902 to 905 go; 901, 910 and 920 are infringements and stay.
    if (options.InfoShow) {
        removeCodes(lists.DailyRestResults, 550, 599);
        removeCodes(lists.BreakResults, 350, 399);
        removeCodes(lists.WeeklyRestResults, 902, 905);
    }
    // Without AnalizaNeSve all three variants of daily driving and daily rest appear, each under
    // its own section. With it, one variant of each is chosen, and the two choices are
    // independent: driving may use 0 while rest uses 2.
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
    // Tested after the removal and the choice of variants, so it reflects what was really written,
    // not what the checks found.
    if (output.isEmpty())
        output.append(NoFindingsLine());
}

} // namespace analysis::first
