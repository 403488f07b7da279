/*
 * Carries one analysis from the period's dates to the filtered result lines. StartRun sets the
 * time base, LoadIntervals reads the rows, PrepareIntervals turns them into timelines, and
 * FillIntervalTables copies them for display; the stages then read the shared AnalysisRunContext
 * and write to Output. Each step relies on the context fields set by the one before, so the order
 * is fixed. The generation decides which bounds, night windows and timings apply, while Flag
 * decides whether the log and the interval tables are filled.
 */
#include "analysis/core/analysisRun.h"

#include "analysis/core/accountingDays.h"
#include "analysis/core/minuteArithmetic.h"
#include "analysis/core/nightWindows.h"
#include "analysis/core/resultLines.h"
#include "analysis/core/timeBase.h"
#include "analysis/core/timelinePreparation.h"
#include "platform/text/dayNumber.h"

namespace analysis {

namespace {

const QChar kTab(9);

QString msText(qint64 ms) { return QString::number(ms) + QStringLiteral("ms"); }

// The milliseconds are not padded: 2345 gives "2s 345ms" and 2005 gives "2s 5ms".
QString secondsAndMsText(qint64 ms)
{
    return QString::number(ms / 1000) + QStringLiteral("s ") + QString::number(ms % 1000) + QStringLiteral("ms");
}

bool is2015(const AnalysisRunContext &context) { return context.generation == Generation::Y2015; }

} // namespace

// Has to run before the other steps: they read the dates, the time base and the day clock it puts
// into the context.
void StartRun(AnalysisRunContext &context, int DriverId, bool Flag, double D1, double D2)
{
    AnalysisWindowState &window = context.window;
    context.DriverId = DriverId;
    context.Flag = Flag;
    context.D1 = D1;
    context.D2 = D2;
    // -1 stands for "not found yet"; it stays so when FillIntervalTables returns early without
    // Flag.
    context.FirstPeriodRow = -1;

    if (is2015(context)) {
        context.NightWindows.clear();
        window.PerfInfo.clear();
        context.D2Plus2 = D2 + 2;
        const int d2Plus2 = wholeDay(context.D2Plus2);
        window.PerfInfo.append(QStringLiteral("d2Dnevni=") + dayText(d2Plus2, true) + u' '
                               + QString::number(dayOfWeek(d2Plus2)));
        // The horizon is taken from D2 itself, not from D2Plus2, which is kept unmoved beside it.
        context.H = horizonDay(D2);
        window.PerfInfo.append(QStringLiteral("d2(Tjedni)=") + dayText(context.H, true) + u' '
                               + QString::number(dayOfWeek(context.H)));
        // A value left by an earlier run must not hide rows of this one.
        window.FirstAccountingDayStart = 0;
    }
    // Without Flag the log and tmpDnevna of an earlier run stay as they are. The clearing comes
    // before the first log line, which would otherwise be lost.
    if (Flag) {
        window.obradaBox.clear();
        context.log(nowText() + kTab + QStringLiteral("Početak obrade"));
        window.tmpDnevna.clear();
    }
    context.Output.clear();
    // Started before loading, so the reported total covers database time as well as preparation
    // and stages.
    context.clock.start();

    // B comes first because the day clock counts from it, and the load start and horizon minute
    // below need B and the clock in turn.
    context.B = timeBaseDay(D1);
    context.days = DayClock(context.B, context.options.zone);
    if (is2015(context)) {
        context.L = loadStartDay(context.B);
        context.HorizonMinute = horizonMinute(context.days, context.H);
    } else {
        context.WeeklyEnd = D2 + 1;
    }
    // The window keeps its own copy of the base and clock because the context ends with the run,
    // while the interval minutes kept in the window are still read through them.
    window.analizaBoxTag = context.B;
    window.days = context.days;
}

std::vector<IntervalRow> LoadIntervals(AnalysisRunContext &context, const AnalysisSource &source)
{
    AnalysisWindowState &window = context.window;
    // Emptied before the first query, so a database error that leaves this method does not leave
    // the previous run's intervals behind.
    window.OriginalIntervals.clear();
    window.Intervals.clear();
    window.WorkingIntervals.clear();
    context.intervals.clear();
    context.breakAndWorkIntervals.clear();

    std::vector<IntervalRow> rows;
    if (is2015(context)) {
        const std::vector<NightWindowRow> windows = LoadNightWindowRows(source, context.DriverId, context.L, context.H);
        std::vector<NightWindowRow> days;
        // Day rows are queried only when there are at least two window rows; with none or one,
        // BuildNightWindows gets an empty day list.
        if (windows.size() > 1)
            days = LoadNightWindowDayRows(source, context.DriverId, context.L, context.H);
        context.NightWindows = BuildNightWindows(windows, days, context.options.NightWindowStart,
                                                 context.options.NightWindowEnd, window.test3);
        rows = LoadIntervalRows(source, Generation::Y2015, context.DriverId, context.L, context.H);
    } else {
        rows = LoadIntervalRows(source, Generation::First, context.DriverId, context.B, wholeDay(context.D2) + 1);
    }
    context.FirstPeriodRow = -1;
    if (is2015(context)) {
        window.TjObracun.append(QStringLiteral("obrsve ") + QString::number(window.Intervals.size()));
        window.TjObracun.append(window.Intervals);
        window.PerfInfo.append(QStringLiteral("DoConvert SQL... ") + msText(context.clock.elapsed()));
    }
    return rows;
}

void PrepareIntervals(AnalysisRunContext &context, const std::vector<IntervalRow> &rows)
{
    AnalysisWindowState &window = context.window;
    QElapsedTimer clock;
    clock.start();

    PreparationSettings settings;
    settings.generation = context.generation;
    settings.days = context.days;
    settings.horizonMinute = context.HorizonMinute;
    settings.flag = context.Flag;
    settings.options = context.options;
    PreparedTimeline timeline = PrepareTimeline(rows, settings, &window.obradaBox);

    // The text lists are built before the vectors are moved out below; a moved-from vector can no
    // longer be relied on for its content.
    window.OriginalIntervals = intervalLines(timeline.original, context.generation);
    window.WorkingIntervals = intervalLines(timeline.working, context.generation);
    window.Intervals = intervalLines(timeline.intervals, context.generation);
    context.intervals = std::move(timeline.intervals);
    context.breakAndWorkIntervals = std::move(timeline.breakAndWorkIntervals);
    context.RecordsEnd = timeline.recordsEnd;
    context.RecordsStart = timeline.recordsStart;
    context.LastRecordEnd = timeline.lastRecordEnd;
    window.orgTablica.clear();
    window.obrTablica.clear();
    // Counts from an earlier run would hide rows of the new tables. The 2015 run works them out
    // again at its end.
    window.orgTablicaHiddenRows = 0;
    window.obrTablicaHiddenRows = 0;
    if (context.Flag)
        window.orgTablica = std::move(timeline.original);

    if (is2015(context))
        window.PerfInfo.append(QStringLiteral("Priprema obrSve... ") + msText(clock.elapsed()));
}

void FillIntervalTables(AnalysisRunContext &context)
{
    if (!context.Flag)
        return;
    AnalysisWindowState &window = context.window;
    // A copy, not a move: the stages still read context.intervals afterwards.
    window.obrTablica = context.intervals;
    context.FirstPeriodRow = FindFirstPeriodRow(context.intervals, context.days, wholeDay(context.D1));
}

// A row index is valid for one timeline only. When the break and work timeline differs, the first
// row of the period has to be looked up in it anew.
int BreakAndWorkFirstPeriodRow(const AnalysisRunContext &context)
{
    if (context.breakAndWorkIntervals.empty())
        return context.FirstPeriodRow;
    return FindFirstPeriodRow(context.breakAndWorkIntervals, context.days, wholeDay(context.D1));
}

int BreakStartInterval(const AnalysisRunContext &context, int startIndex)
{
    // With a single timeline the daily checks' index already fits and is passed through unchanged.
    if (context.breakAndWorkIntervals.empty())
        return startIndex;
    return FindStartInterval(context.breakAndWorkIntervals, BreakAndWorkFirstPeriodRow(context));
}

int RunAnalysis(AnalysisWindowState &window, const AnalysisSource &source, const AnalysisOptions &options,
                const AnalysisStages &stages, int DriverId, bool Flag, double D1, double D2, QStringList &Output)
{
    // The context holds references to window, options and Output, so it must not be kept beyond
    // this call.
    AnalysisRunContext context(window, options, Output);
    StartRun(context, DriverId, Flag, D1, D2);
    const std::vector<IntervalRow> rows = LoadIntervals(context, source);
    PrepareIntervals(context, rows);

    QElapsedTimer phase;
    phase.start();
    FillIntervalTables(context);

    // The checking stages.
    const bool haveIntervals = !context.intervals.empty();
    if (is2015(context)) {
        window.PerfInfo.append(QStringLiteral("Vizualizacija grid... ") + msText(phase.elapsed()));
        window.PerfInfo.append(QStringLiteral("Nakon toga __DoAnaliza"));
        // Emptied even when the night-work stage is skipped or there are no intervals, so older
        // lines never pass for results of this run.
        window.NightWorkResults.clear();
    }
    phase.restart();
    if (haveIntervals) {
        if (is2015(context) && !options.SkipNocno2016 && stages.CheckNightWork) {
            const int ms = stages.CheckNightWork(context);
            context.log(QStringLiteral("Analiza radnog vremena - noćni rad: ") + secondsAndMsText(ms));
        }
        if (stages.RunWeeklyChecks) {
            const int ms = stages.RunWeeklyChecks(context);
            context.log(QStringLiteral("Analiza aktivnosti prema danima: ") + secondsAndMsText(ms));
        }
    }
    // Taken before the lines are filtered, so "DoAnaliza" measures the stages alone.
    const qint64 stagesMs = phase.elapsed();
    // The stages read beyond the period to judge it; the list shows what falls in it.
    if (haveIntervals)
        KeepLinesOfPeriod(context.Output, wholeDay(context.D1), wholeDay(context.D2));

    // End.
    context.log(nowText() + kTab + QStringLiteral("Završetak obrade"));
    // Read before the hidden rows are counted; that work shows up only under "Filtriranje".
    const qint64 total = context.clock.elapsed();
    if (is2015(context)) {
        phase.restart();
        window.PerfInfo.append(QStringLiteral("DoAnaliza .. ") + msText(stagesMs));
        window.PerfInfo.append(QStringLiteral("Nakon toga filter vizualizacije"));
        // StartRun set this to 0, so a positive value comes from this run's stages; otherwise both
        // hidden counts stay 0.
        if (window.FirstAccountingDayStart > 0) {
            // Splits the day number into whole days from B and minutes of the day, because the day
            // clock converts clock times per day. For 45000.25 that is day 45000 - B and minute
            // 360, which is 06:00.
            const qint64 minute =
                context.days.fromClock(wholeDay(window.FirstAccountingDayStart) - context.B,
                                       text::daysToMinutes(window.FirstAccountingDayStart)
                                           - qint64(wholeDay(window.FirstAccountingDayStart)) * kMinutesPerDay);
            window.obrTablicaHiddenRows = RowsBefore(window.obrTablica, minute);
            window.orgTablicaHiddenRows = RowsBefore(window.orgTablica, minute);
        }
        window.PerfInfo.append(QStringLiteral("Filtriranje .. ") + msText(phase.elapsed()));
    }
    context.log(QStringLiteral("Trajanje prilagodbi i obrade: ") + secondsAndMsText(total));
    return int(total);
}

} // namespace analysis
