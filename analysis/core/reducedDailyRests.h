#pragma once
// Art 8(4): at most three reduced daily rests between two weekly rests. Both generations count a day's reduced
// rests from the end of the last weekly rest before it, as the weekly-rest reading places the weekly rests.
#include "analysis/core/accountingDays.h"
#include "analysis/core/analysisRun.h"

#include <functional>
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

// The reduced daily rests (IsReducedDailyRest) of the days k, k - 1, ... that begin at or after the end of the last
// weekly rest before day k, day k included. examined is called with each day looked at, counted with each counted and
// the count so far.
int ReducedRestsSinceWeeklyRest(const std::vector<DayLine> &days, size_t k, const WeeklyRests &weeklyRests,
                                const std::function<void(const DayLine &)> &examined = {},
                                const std::function<void(const DayLine &, int)> &counted = {});

} // namespace analysis
