#pragma once
// Art 8(4): at most three reduced daily rests between two weekly rests. Both generations count a day's reduced
// rests from the end of the last weekly rest before it, as the weekly-rest reading places the weekly rests.
#include "analysis/core/accountingDays.h"
#include "analysis/core/analysisRun.h"

#include <vector>

namespace analysis {

// The weekly rests of a run, as the weekly-rest reading counts them for the weeks.
class WeeklyRests {
public:
    struct Span {
        qint64 start = 0, end = 0;
    };
    WeeklyRests() = default;
    explicit WeeklyRests(std::vector<Span> spans);
    static WeeklyRests Of(const AnalysisRunContext &context);

    // The end of the last weekly rest that ended by the minute; the lowest minute when none did.
    qint64 lastEndBy(qint64 minute) const;

private:
    std::vector<Span> spans_; // in the order of their ends
};

// The reduced daily rests (IsReducedDailyRest) of a list of days, counted from the end of the last weekly rest
// before each day.
class ReducedRestCount {
public:
    ReducedRestCount(const std::vector<DayLine> &days, const WeeklyRests &weeklyRests);
    // The first day of the count of day k: the first that begins at or after the end of the last weekly rest
    // before day k begins.
    size_t firstOf(size_t k) const;
    // The reduced rests of the days firstOf(k) to k, day k included.
    int upTo(size_t k) const;

private:
    const std::vector<DayLine> &days_;
    const WeeklyRests &weeklyRests_;
    std::vector<int> before_; // index i: the reduced rests of the days before day i
};

} // namespace analysis
