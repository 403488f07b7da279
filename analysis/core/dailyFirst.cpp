/*
 * Finds where the first accounting day starts, builds the days in two variants (v1, then v2), and
 * turns each variant into table rows, a driving total and check results. Rows and totals cover
 * every day built, while the checks apply only from D1 on. The order matters because lists are
 * shared: the result lists are emptied first, CalendarDayLines is filled by v1 and then refilled
 * by v2, and the closing driving-block check appends to DailyDrivingResultsV1 and TjPregled after
 * the day checks have written to them.
 */
#include "analysis/core/dailyFirst.h"

#include "analysis/core/accountingDaysFirst.h"
#include "analysis/core/dailyRestFirst.h"
#include "analysis/core/drivingBlocksFirst.h"
#include "analysis/core/fieldText.h"
#include "analysis/core/minuteArithmetic.h"
#include "analysis/core/reducedDailyRests.h"
#include "analysis/core/workingTime.h"
#include "platform/text/dayNumber.h"
#include "shell/core/commonFunctions.h"

namespace analysis::first {

namespace {

// Start, end and activity of an interval, its start as "dd.mm.yyyy HH:MM:SS" and the time base.
QString startTrace(const Interval &interval, const DayClock &days)
{
    return number(interval.start) + u' ' + number(interval.end) + u' ' + number(interval.activity) + u' '
           + days.momentText(interval.start) + QStringLiteral(":00  (prvi=") + dayText(days.baseDay(), true) + u')';
}

// "d.m.yy hh:mm".
QString compactMoment(const DayClock &days, qint64 minute)
{
    const QDate date = text::dateOfDay(int(days.baseDay() + days.dayOf(minute)));
    return QString::number(date.day()) + u'.' + QString::number(date.month()) + u'.'
           + QStringLiteral("%1").arg(date.year() % 100, 2, 10, QChar(u'0')) + u' ' + days.clockText(minute);
}

// Per-activity sums in consecutive 24-hour windows from the start interval (diagnostic only).
void traceFixedWindows(const std::vector<Interval> &intervals, int startIndex, const DayClock &days, QStringList &trace)
{
    // The windows lie end to end from the start interval, whatever accounting days are built
    // later. An interval across a border is shared out: with a window ending at 1920, rest from
    // 1900 to 1950 gives 20 minutes to that window and 30 to the next.
    const qint64 anchor = intervals[size_t(startIndex)].start;
    const qint64 lastEnd = intervals.back().end;
    qint64 ws = anchor;
    size_t i = size_t(startIndex);
    while (ws < lastEnd) {
        const qint64 we = ws + kMinutesPerDay;
        qint64 sums[4] = {0, 0, 0, 0};
        // Only intervals that ended by the window start are passed for good, so one reaching over
        // the border is met again in the next window. This relies on the intervals being in time
        // order.
        while (i < intervals.size() && intervals[i].end <= ws)
            ++i;
        for (size_t j = i; j < intervals.size() && intervals[j].start < we; ++j) {
            // The activity is used as the index into sums, so values outside 0 to 3 must be kept
            // out.
            const qint64 overlap = std::min(intervals[j].end, we) - std::max(intervals[j].start, ws);
            if (overlap > 0 && intervals[j].activity >= 0 && intervals[j].activity <= 3)
                sums[intervals[j].activity] += overlap;
        }
        trace.append(compactMoment(days, ws) + u' ' + compactMoment(days, we) + kFieldSeparator
                     + QStringList{number(ws), number(we), number(sums[Driving]), number(sums[Rest]),
                                   number(sums[Availability]), number(sums[OtherWork])}
                           .join(kFieldSeparator));
        ws = we;
    }
    // ws already stands one window past the last one traced, so ws - kMinutesPerDay is the start
    // of that last window.
    trace.append(number(lastEnd) + QStringLiteral("  ") + number(ws - kMinutesPerDay) + QStringLiteral("  ")
                 + number(ws));
}

// RunDailyChecks writes cells 15 and 17 by index, so a row needs at least 18 cells.
constexpr int kDayTableColumns = 18;

TableRow dayRow(const DayLine &line, const DayClock &days)
{
    TableRow row(kDayTableColumns);
    FillDayCells(row, line, days);
    return row;
}

} // namespace

void RunDailyChecks(AnalysisRunContext &context, WindowLists &lists)
{
    const std::vector<Interval> &intervals = context.intervals;
    const AnalysisOptions &options = context.options;
    const int base = context.B;
    const DayClock &days = context.days;
    // Not emptied here, unlike the result lists: the trace lines add to what the window already
    // holds.
    QStringList &tmpDnevna = context.window.tmpDnevna;
    // Emptied before the early returns below, so that a run without a usable start interval does
    // not leave the results of an earlier run standing.
    lists.BreakResults.clear();
    lists.DailyWorkResults.clear();
    lists.DailyDrivingResultsV1.clear();
    lists.DailyRestResultsV1.clear();
    lists.DailyDrivingResults.clear();
    lists.DailyRestResults.clear();
    lists.obTablica.clear();
    lists.obTablica2.clear();

    const int i0 = context.FirstPeriodRow;
    if (i0 < 0 || i0 >= int(intervals.size()))
        return;
    tmpDnevna.append(startTrace(intervals[size_t(i0)], days));
    const int startIndex = FindStartInterval(intervals, i0);
    if (startIndex < 0)
        return;
    tmpDnevna.append(startTrace(intervals[size_t(startIndex)], days));
    traceFixedWindows(intervals, startIndex, days, tmpDnevna);

    // A day number, compared with the day of a v1 line. Less the time base it becomes the day
    // index dayStart expects, and v2 days are selected by that minute instead.
    const qint64 firstDay = wholeDay(context.D1);
    const qint64 firstMinute = days.dayStart(firstDay - base);

    // Art 8(4): reduced daily rests are counted between weekly rests.
    const WeeklyRests weeklyRests = WeeklyRests::Of(context);

    // Variant v1.
    lists.test1.clear();
    lists.test2.clear();
    const std::vector<DayLine> v1 = BuildDaysV1(intervals, startIndex, days, &tmpDnevna, &lists.test1);
    const ReducedRestCount v1ReducedRests(v1, weeklyRests);
    lists.CalendarDayLines.clear();
    qint64 total = 0;
    // The last v1 day may run past the end of the data: its rest goes on where nothing is recorded.
    const qint64 dataEnd = intervals.back().end;
    lists.obTablica.reserve(v1.size());
    // Days before D1 stay in the list, the table and the total. The checks need them as well:
    // CheckDailyDriving looks back over earlier lines of the same calendar week to count extended
    // days.
    for (int k = 0; k < int(v1.size()); ++k) {
        const DayLine &line = v1[size_t(k)];
        lists.CalendarDayLines.append(DayLineText(line, 16));
        lists.obTablica.push_back(dayRow(line, days));
        total += line.driving;
        if (line.day >= firstDay) {
            CheckDailyDriving(v1, k, 400, lists.DailyDrivingResultsV1);
            if (line.end <= dataEnd)
                CheckDailyRestV1(v1, k, 500, lists.DailyRestResultsV1, &v1ReducedRests);
        }
    }
    lists.VoznjaUk1 = hhmm(total);

    // Variant v2.
    const std::vector<DayLine> v2 = BuildDaysV2(
        intervals, startIndex, DaysV2Settings{days, context.D2, options.KorektObracunskiDan2013, context.LastRecordEnd},
        &tmpDnevna);
    lists.test3.clear();
    lists.CalendarDayLines.clear();
    // Has to come before the loop below and CheckDrivingBlocks, which both append their trace to
    // this list.
    lists.TjPregled.clear();
    // With DnevniSljedeci off, CheckDailyRestV2 writes only a dash into the korekcija cell.
    lists.obTablica2KorekcijaShown = options.DnevniSljedeci;
    total = 0;
    // One entry for each v2 line, in the same order: CheckDailyDriving finds the entry by the
    // line's position in v2. An empty entry gives no daily driving result, because that day is
    // judged together with an earlier one.
    const std::vector<std::optional<qint64>> dailyDriving = DailyDrivingOfDays(v2);
    const ReducedRestCount v2ReducedRests(v2, weeklyRests);
    lists.obTablica2.reserve(v2.size());
    for (int k = 0; k < int(v2.size()); ++k) {
        const DayLine &line = v2[size_t(k)];
        lists.CalendarDayLines.append(DayLineText(line));
        TableRow row = dayRow(line, days);
        row[15] = days.momentText(line.start);
        total += line.driving;
        if (line.start >= firstMinute) {
            FillCheckedDayCells(row, line);
            CheckDailyDriving(v2, k, 400, lists.DailyDrivingResults, &dailyDriving);
            // The rest check runs even where its verdict is dropped, since it also fills the
            // korekcija cell and the trace. Its results wait in a separate list until
            // DailyRestKnown accepts the day.
            QStringList restLines;
            CheckDailyRestV2(v2, k, options, restLines, &row[17], &lists.TjPregled, &v2ReducedRests);
            if (DailyRestKnown(line, intervals, context.LastRecordEnd))
                lists.DailyRestResults += restLines;
        }
        lists.obTablica2.push_back(std::move(row));
    }
    lists.VoznjaUk2 = hhmm(total);

    // Driving blocks and breaks, then working time.
    CheckDrivingBlocks(context, lists, BreakStartInterval(context, startIndex));
    CheckWorkingTimeBreaks(context, lists.DailyWorkResults, false);
}

} // namespace analysis::first
