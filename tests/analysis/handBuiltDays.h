#pragma once
// A hand-built timeline run through the weekly stage (and with it the daily stage) of either generation, as the
// run calls them, for the checks both generations make alike on the same records.
#include "analysis/core/weekly2015.h"
#include "analysis/core/weeklyFirst.h"
#include "tests/analysis/analysis2015Support.h"

#include <gtest/gtest.h>
#include <string>

namespace analysis::handbuilt {

using testing2015::dayOf;
using testing2015::Timeline;

// The time base 04.03.2024; the period runs from Monday 18.03.2024 (day index 14) to Tuesday 26.03.2024, so that
// both generations check every accounting day that begins from Monday 18.03 to Monday 25.03.
constexpr int kMonday = 14;
constexpr int kLastDay = 22;

inline qint64 at(qint64 day, qint64 hour, qint64 minute = 0) { return day * kMinutesPerDay + hour * 60 + minute; }

struct Findings {
    QStringList driving; // DailyDrivingResults (the first generation's v2 days)
    QStringList rest;    // DailyRestResults
    QStringList breaks;  // BreakResults
    QStringList output;
};

inline Findings RunStages(Generation generation, Timeline timeline, const AnalysisOptions &options)
{
    const int base = dayOf(2024, 3, 4);
    AnalysisWindowState window(generation);
    Findings found;
    AnalysisRunContext context(window, options, found.output);
    context.B = base;
    context.days = DayClock(base); // days of 24 hours: the timelines are written so
    context.D1 = base + kMonday;
    context.D2 = base + kLastDay;
    context.RecordsEnd = (dayOfMinute(timeline.now() - 1) + 1) * kMinutesPerDay;
    context.LastRecordEnd = timeline.now();
    if (generation == Generation::Y2015) {
        context.D2Plus2 = context.D2 + 2;
        context.H = horizonDay(context.D2);
        context.HorizonMinute = horizonMinute(context.days, context.H);
        context.NightWindows = QStringList{QStringLiteral("XXX||0||300")};
        if (timeline.now() < context.HorizonMinute)
            timeline.restUntil(context.HorizonMinute, CardNotInserted);
    } else {
        timeline.restUntil(context.RecordsEnd, CardNotInserted);
    }
    context.intervals = timeline.lines;
    window.Intervals = intervalLines(context.intervals, generation);
    context.FirstPeriodRow = FindFirstPeriodRow(context.intervals, context.days, wholeDay(context.D1));
    if (generation == Generation::Y2015) {
        y2015::WindowLists lists;
        y2015::RunWeeklyChecks(context, lists);
        found.driving = lists.DailyDrivingResults;
        found.rest = lists.DailyRestResults;
        found.breaks = lists.BreakResults;
    } else {
        first::WindowLists lists;
        first::RunWeeklyChecks(context, lists);
        found.driving = lists.DailyDrivingResults;
        found.rest = lists.DailyRestResults;
        found.breaks = lists.BreakResults;
    }
    return found;
}

// The test name of a generation parameter.
inline std::string GenerationName(const ::testing::TestParamInfo<Generation> &param)
{
    return param.param == Generation::Y2015 ? "Y2015" : "First";
}

} // namespace analysis::handbuilt
