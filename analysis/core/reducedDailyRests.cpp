#include "analysis/core/reducedDailyRests.h"

#include "analysis/core/weeklyRest.h"

#include <algorithm>
#include <limits>

namespace analysis {

namespace {

constexpr qint64 kWeeklyRestAtLeast = 1440; // a reduced weekly rest is 24 hours or more

} // namespace

WeeklyRests::WeeklyRests(std::vector<Span> spans) : spans_(std::move(spans))
{
    std::sort(spans_.begin(), spans_.end(), [](const Span &a, const Span &b) { return a.end < b.end; });
}

WeeklyRests WeeklyRests::Of(const AnalysisRunContext &context)
{
    const WeeklyRestReading reading =
        ReadWeeklyRest(context.intervals, WeeklyRestPeriod{context.days, context.D1, context.D2, context.RecordsEnd,
                                                           context.RecordsStart});
    // Every weekly rest the driver took ends a run of reduced daily rests, not only the one counted for its week.
    std::vector<Span> spans;
    for (const CountedWeeklyRest &r : reading.weeklyRests)
        spans.push_back({r.start, r.end});
    return WeeklyRests(std::move(spans));
}

qint64 WeeklyRests::lastEndBy(qint64 minute) const
{
    const auto after =
        std::upper_bound(spans_.begin(), spans_.end(), minute, [](qint64 m, const Span &s) { return m < s.end; });
    return after == spans_.begin() ? std::numeric_limits<qint64>::min() : (after - 1)->end;
}

ReducedRestCount::ReducedRestCount(const std::vector<DayLine> &days, const WeeklyRests &weeklyRests)
    : days_(days), weeklyRests_(weeklyRests), before_(days.size() + 1, 0)
{
    for (size_t i = 0; i < days.size(); ++i)
        before_[i + 1] = before_[i] + (IsReducedDailyRest(days[i]) ? 1 : 0);
}

size_t ReducedRestCount::firstOf(size_t k) const
{
    const qint64 from = weeklyRests_.lastEndBy(days_[k].start);
    // The days are in time order.
    const auto first = std::lower_bound(days_.begin(), days_.begin() + qint64(k), from,
                                        [](const DayLine &day, qint64 minute) { return day.start < minute; });
    return size_t(first - days_.begin());
}

int ReducedRestCount::upTo(size_t k) const { return before_[k + 1] - before_[firstOf(k)]; }

} // namespace analysis
