#pragma once
// A prepared 2015 timeline written minute by minute, and a run context around it, for the tests of the
// 2015 checking stages without a database.
#include "analysis/core/analysis2015.h"
#include "analysis/core/analysisFirst.h"
#include "analysis/core/intervalGrid.h"
#include "analysis/core/minuteArithmetic.h"
#include "analysis/core/timeBase.h"
#include "analysis/core/weeklyFirst.h"
#include "platform/text/dayNumber.h"

#include <memory>
#include <QDate>

namespace analysis::testing2015 {

inline int dayOf(int y, int m, int d) { return text::dayNumber(QDate(y, m, d)); }

// Lines appended one after another from minute 0 of the time base, split at every midnight.
class Timeline {
public:
    Timeline &add(int activity, qint64 minutes, int status = 0)
    {
        while (minutes > 0) {
            const qint64 midnight = (dayOfMinute(now_) + 1) * kMinutesPerDay;
            const qint64 end = std::min(now_ + minutes, midnight);
            lines.push_back(Interval{now_, end, activity, status, 0});
            minutes -= end - now_;
            now_ = end;
        }
        return *this;
    }
    Timeline &rest(qint64 minutes, int status = 0) { return add(Rest, minutes, status); }
    Timeline &drive(qint64 minutes, int status = 0) { return add(Driving, minutes, status); }
    Timeline &work(qint64 minutes, int status = 0) { return add(OtherWork, minutes, status); }
    Timeline &available(qint64 minutes, int status = 0) { return add(Availability, minutes, status); }
    // Rest up to the given minute from the time base.
    Timeline &restUntil(qint64 minute, int status = 0) { return rest(minute - now_, status); }
    // Rest up to day index d at the given time of day.
    Timeline &restUntil(qint64 day, int hour, int minute)
    {
        return restUntil(day * kMinutesPerDay + hour * 60 + minute);
    }
    // One week from its Monday 00:00: days of 14 hours of work and 10 hours of rest; with a long rest, Monday's
    // work is followed by that rest and by work up to the next midnight.
    Timeline &week(qint64 longestRest = 0)
    {
        const qint64 end = now_ + kMinutesPerWeek;
        if (longestRest > 0)
            work(840).rest(longestRest);
        while (now_ < end) {
            if (minuteOfDay(now_) == 0)
                work(840).rest(600);
            else
                work(kMinutesPerDay - minuteOfDay(now_));
        }
        return *this;
    }
    qint64 now() const { return now_; }

    std::vector<Interval> lines;

private:
    qint64 now_ = 0;
};

// The period of the tests: 18.03.2024 (Monday) to 24.03.2024; the time base is 04.03.2024, day index 14 is
// D1 and the horizon day (31.03.2024) has day index 27.
struct Run2015 {
    static constexpr int kD1 = 14;
    static constexpr int kD2 = 20;
    static constexpr int kHorizon = 27;

    Run2015() : context(window, options, output)
    {
        context.B = dayOf(2024, 3, 4);
        context.days = DayClock(context.B); // days of 24 hours: the timelines below are written so
        context.D1 = context.B + kD1;
        context.D2 = context.B + kD2;
        context.D2Plus2 = context.D2 + 2;
        context.H = horizonDay(context.D2);
        context.HorizonMinute = horizonMinute(context.days, context.H);
        context.NightWindows = QStringList{QStringLiteral("XXX||0||300")};
    }

    // Takes the timeline, filled with rest up to the horizon when it ends before it.
    void set(Timeline timeline, bool fillToHorizon = true)
    {
        // The records end with the day of the last line, as the run's preparation finds it.
        context.RecordsEnd = (dayOfMinute(timeline.now() - 1) + 1) * kMinutesPerDay;
        if (fillToHorizon && timeline.now() < context.HorizonMinute)
            timeline.restUntil(context.HorizonMinute, 1);
        context.intervals = timeline.lines;
        window.Intervals = intervalLines(context.intervals, Generation::Y2015);
        context.FirstPeriodRow = FindFirstPeriodRow(context.intervals, context.days, wholeDay(context.D1));
    }

    qint64 day(int index) const { return context.B + index; }

    AnalysisWindowState window{Generation::Y2015};
    AnalysisOptions options;
    QStringList output;
    AnalysisRunContext context;
    y2015::WindowLists lists;
};

// The first analysis's weekly stage (and with it its daily stage) over recorded lines, on the time base of
// Run2015 with the period on the given day indexes.
struct FirstRunOnDates {
    void run(const std::vector<Interval> &records, int d1 = Run2015::kD1, int d2 = Run2015::kD2, qint64 recordsEnd = -1)
    {
        AnalysisRunContext context(window, options, output);
        context.B = dayOf(2024, 3, 4);
        context.days = DayClock(context.B);
        context.D1 = context.B + d1;
        context.D2 = context.B + d2;
        context.intervals = records;
        context.RecordsEnd = recordsEnd;
        context.RecordsStart = recordsStart;
        context.FirstPeriodRow = FindFirstPeriodRow(context.intervals, context.days, wholeDay(context.D1));
        first::RunWeeklyChecks(context, lists);
    }

    qint64 recordsStart = std::numeric_limits<qint64>::min(); // the first recorded minute; lowest: the lines' first
    AnalysisWindowState window{Generation::First};
    AnalysisOptions options;
    QStringList output;
    first::WindowLists lists;
};

// Lines of a list whose code is one of the given.
inline QStringList withCodes(const QStringList &lines, std::initializer_list<int> codes)
{
    QStringList found;
    for (const QString &line : lines)
        for (int code : codes)
            if (line.startsWith(QString::number(code) + QStringLiteral("||")))
                found.append(line);
    return found;
}

} // namespace analysis::testing2015
