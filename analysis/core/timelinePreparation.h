#pragma once
// Preparation of a driver's loaded intervals into the timeline the checks read: availability as rest where
// the options ask for it, holes and unrecorded days filled, short rests between work turned into other
// work, neighbouring lines of one day merged. Pure: rows in, interval lists and log lines out.
#include "analysis/core/analysisOptions.h"
#include "analysis/core/dayClock.h"
#include "analysis/core/intervalLines.h"
#include "analysis/core/intervalRows.h"

#include <limits>
#include <QStringList>
#include <vector>

namespace analysis {

struct PreparationSettings {
    Generation generation = Generation::First;
    DayClock days;            // the days from the time base; the rows' local times are put on real time
    qint64 horizonMinute = 0; // 2015: the timeline is filled with whole-day rests up to here
    bool flag = true;         // write the log lines
    AnalysisOptions options;
};

struct PreparedTimeline {
    std::vector<Interval> original; // OriginalIntervals: every interval as loaded (2015: fifth field = OUT)
    std::vector<Interval> working;  // WorkingIntervals: after availability as rest (and ExcludeOUT)
    // Intervals: the prepared timeline. Availability in it is rest only with SpremnostOdmorUvijek: a crew's
    // availability is no daily or weekly rest (Art 4(f)).
    std::vector<Interval> intervals;
    // The prepared timeline of the break and working-time checks, made from working, where the crew and co-driver
    // boxes turned availability into rest (Art 7); empty when they turned none.
    std::vector<Interval> breakAndWorkIntervals;
    qint64 recordsEnd = -1; // end of the last day with records (-1: none); 2015 rest fills what follows
    qint64 recordsStart = std::numeric_limits<qint64>::min(); // the first recorded minute (lowest: none)
    qint64 lastRecordEnd = -1;                                // the minute the records end (-1: none)
};

// Runs the conversion of the rows, the day walk, the end fill, the merge pass and the removal.
// Log lines are appended to log when settings.flag is set and log is given.
PreparedTimeline PrepareTimeline(const std::vector<IntervalRow> &rows, const PreparationSettings &settings,
                                 QStringList *log);

} // namespace analysis
