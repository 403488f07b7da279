/*
 * Walks the break-and-work timeline once and gathers the working lines of each calendar day into
 * one group: first start, last start, last end and first start inside the night window, with the
 * summed length beside it. A group is judged when a working line of another day follows, or after
 * the loop when the timeline runs on past its day. Judging writes the table row and, for a day
 * with night work and more than 10 hours, the trace and a 660 or 661 result. The options choose
 * between the day's span and its summed time.
 */
#include "analysis/core/nightWork2015.h"

#include "analysis/core/fieldText.h"
#include "analysis/core/minuteArithmetic.h"
#include "analysis/core/resultLines.h"
#include "shell/core/commonFunctions.h"

#include <QElapsedTimer>
#include <QHash>

namespace analysis::y2015 {

namespace {

constexpr qint64 kWorkingTimeLimit = 600; // from first start to last end, and summed

// Text that is not a number becomes -1, which InNightWindow takes as a missing window.
int windowBound(const QString &field)
{
    bool ok = false;
    const int value = field.toInt(&ok);
    return ok ? value : -1;
}

NightWindow windowOfLine(const QString &line)
{
    return NightWindow{windowBound(GetField(line, 2)), windowBound(GetField(line, 3))};
}

// The working lines of one day. Starts and ends are real minutes since the day's start; nightStart
// stays -1 until a line starts in the window.
struct DayGroup {
    qint64 day = 0;        // day index
    qint64 firstStart = 0; // minutes of the day
    qint64 lastStart = 0;
    qint64 lastEnd = 0;
    qint64 nightStart = -1;
    QString firstActivity;
    QString lastActivity;
};

} // namespace

NightWindow LookupNightWindow(const QStringList &nightWindows, qint64 day)
{
    for (const QString &line : nightWindows)
        if (ParseDecimal(GetField(line, 1)) == double(day))
            return windowOfLine(line);
    return NightWindow{};
}

bool InNightWindow(int minute, const NightWindow &window)
{
    if (window.start < 0 || window.end < 0 || window.start == window.end)
        return false;
    // A window from 0 to 300 holds minute 300 but not 301.
    if (window.start < window.end)
        return window.start <= minute && minute <= window.end;
    // Across midnight the end minute lies outside: 22:00-06:00 holds 22:00 to 05:59.
    return minute >= window.start || minute < window.end;
}

QString ActivityName(int activity)
{
    switch (activity) {
    case Rest:
        return QStringLiteral("odmor");
    case Availability:
        return QStringLiteral("spremnost");
    case OtherWork:
        return QStringLiteral("ostali rad");
    case Driving:
        return QStringLiteral("vožnja");
    default:
        return QStringLiteral("?");
    }
}

bool CountsAsWorkingTime(int activity, const AnalysisOptions &options)
{
    // Driving counts whatever the options say; rest and unknown activities do not count.
    switch (activity) {
    case Driving:
        return true;
    case Availability:
        return !options.RVSpremnostNe;
    case OtherWork:
        return !options.RVOstaloNe;
    default:
        return false;
    }
}

int CheckNightWork(AnalysisRunContext &context, WindowLists &lists)
{
    QElapsedTimer clock;
    clock.start();
    AnalysisWindowState &window = context.window;
    const AnalysisOptions &options = context.options;
    window.NightWorkResults.clear();
    lists.nocTablica.clear();

    const QStringList &windows = context.NightWindows;
    const bool single = windows.size() == 1 && GetField(windows.front(), 1) == QStringLiteral("XXX");
    // With a single XXX line the window is set here once and the loop leaves it alone.
    NightWindow night = single ? windowOfLine(windows.front()) : NightWindow{};
    // Per-day mode: the first line of each day, looked up once.
    QHash<qint64, NightWindow> dayWindows;
    if (!single) {
        for (const QString &line : windows) {
            const double day = ParseDecimal(GetField(line, 1));
            // A key with a fraction can match no whole day, so its line is skipped.
            if (!dayWindows.contains(qint64(day)) && day == double(qint64(day)))
                dayWindows.insert(qint64(day), windowOfLine(line));
        }
    }

    DayGroup group;
    bool open = false;
    qint64 summed = 0, limitMoment = -1;

    const DayClock &days = context.days;
    // Offsets from the start of the group's day are real minutes; the texts and the night window read the clock.
    auto onClock = [&](qint64 offset) { return days.clockMinuteIn(group.day, days.dayStart(group.day) + offset); };
    auto clockText = [&](qint64 offset) { return hhmm(onClock(offset)); };
    // Judges the group and resets summed and limitMoment for the next day. It reads group, so it
    // must run before the caller overwrites that.
    auto close = [&]() {
        const qint64 dayNumber = context.B + group.day;
        const qint64 span = group.lastEnd - group.firstStart;
        bool found = false;
        if (options.RVDirekt) {
            // Exactly 600 minutes is no finding, and without a start in the night window the
            // length does not matter.
            found = (group.lastStart - group.firstStart > kWorkingTimeLimit || span > kWorkingTimeLimit)
                    && group.nightStart != -1;
        } else {
            found = summed > kWorkingTimeLimit && group.nightStart != -1;
        }
        if (found) {
            window.test3.append(dayText(dayNumber) + QStringLiteral(" - ") + clockText(group.nightStart)
                                + QStringLiteral(", radno vrijeme od ") + clockText(group.firstStart)
                                + QStringLiteral(" do ") + clockText(group.lastStart) + u'(' + clockText(group.lastEnd)
                                + u')');
            window.test3.append(QStringLiteral("Radno vrijeme = ") + hhmm(group.lastStart - group.firstStart)
                                + QStringLiteral("  ") + hhmm(span));
            if (options.RVDirekt) {
                // The length up to the last start is taken when it alone passes 10 hours, else the
                // one up to the last end: starts at 360 and 900 with an end at 1000 give 540 and
                // 640, so 640.
                const qint64 w =
                    group.lastStart - group.firstStart > kWorkingTimeLimit ? group.lastStart - group.firstStart : span;
                window.NightWorkResults.append(
                    ResultLine(660, dayNumber, days.dayStart(group.day) + w,
                               NightWorkSpanText(int(onClock(group.firstStart)), int(onClock(group.firstStart + w))),
                               onClock(group.nightStart), {onClock(group.lastEnd), span}));
            } else {
                // Fields 5 to 7 hold the night start, the last end and the summed minutes, where
                // ResultDetailText looks for them; the 660 line has the span in field 7.
                window.NightWorkResults.append(ResultLine(661, dayNumber, limitMoment, NightWorkTotalText(int(summed)),
                                                          onClock(group.nightStart), {onClock(group.lastEnd), summed}));
            }
        }
        lists.nocTablica.push_back(
            TableRow{dayText(dayNumber, true), hhmm(night.start) + u'-' + hhmm(night.end),
                     QString::number(onClock(group.firstStart)),
                     clockText(group.firstStart) + QStringLiteral(" (") + group.firstActivity + u')',
                     QString::number(onClock(group.lastStart)),
                     clockText(group.lastStart) + u'-' + clockText(group.lastEnd) + QStringLiteral(" (")
                         + group.lastActivity + u')',
                     QString::number(span), hhmm(span), QString::number(summed), hhmm(summed)});
        summed = 0;
        limitMoment = -1;
    };

    // Working time: here a crew's availability is rest where the options ask for it.
    const std::vector<Interval> &intervals = context.breakAndWorkTimeline();
    qint64 lastLineDay = 0;
    // A negative first row is raised to 0 before the cast, which would otherwise make it a huge
    // index and skip the whole loop.
    for (size_t i = size_t(std::max(BreakAndWorkFirstPeriodRow(context), 0)); i < intervals.size(); ++i) {
        const Interval &line = intervals[i];
        const qint64 d = days.dayOf(line.start);
        const qint64 m = line.start - days.dayStart(d);
        // The clock minute serves only the window test; lengths are built from m, which a clock
        // change does not distort.
        const int clockMinute = int(days.clockMinuteIn(d, line.start));
        const qint64 length = line.end - line.start;
        // Set before the filter below, so a mere rest line on a later day is enough to have the
        // last group judged.
        lastLineDay = d;
        if ((!open || d != group.day) && !single)
            night = dayWindows.value(context.B + d, NightWindow{});
        if (!CountsAsWorkingTime(line.activity, options))
            continue;
        if (!open || d != group.day) {
            if (open)
                close();
            open = true;
            group = DayGroup{};
            group.day = d;
            group.firstStart = group.lastStart = m;
            group.firstActivity = group.lastActivity = ActivityName(line.activity);
            group.nightStart = InNightWindow(clockMinute, night) ? m : -1;
            group.lastEnd = m + length;
        } else {
            group.lastStart = m;
            group.lastActivity = ActivityName(line.activity);
            group.lastEnd = m + length;
            // Only the first start in the window is kept, as the beginning of the day's night
            // work.
            if (group.nightStart == -1 && InNightWindow(clockMinute, night))
                group.nightStart = m;
        }
        summed += length;
        // The moment the sum reached 600 minutes: with 570 before and a line of 60 the sum is 630,
        // so the moment lies 30 minutes before the line's end.
        if (summed >= kWorkingTimeLimit && limitMoment == -1)
            limitMoment = line.end - (summed - kWorkingTimeLimit);
    }
    // The last day of the timeline is not evaluated: what follows it is unknown.
    if (open && lastLineDay != group.day)
        close();
    return int(clock.elapsed());
}

} // namespace analysis::y2015
