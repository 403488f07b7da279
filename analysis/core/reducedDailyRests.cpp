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
        ReadWeeklyRest(context.intervals, WeeklyRestPeriod{context.days, context.D1, context.D2, context.RecordsEnd});
    std::vector<Span> spans;
    for (size_t w = 0; w < reading.rest.size() && w < reading.restStart.size() && w < reading.restEnd.size(); ++w)
        if (reading.rest[w] >= kWeeklyRestAtLeast)
            spans.push_back({reading.restStart[w], reading.restEnd[w]});
    return WeeklyRests(std::move(spans));
}

qint64 WeeklyRests::lastEndBy(qint64 minute) const
{
    const auto after =
        std::upper_bound(spans_.begin(), spans_.end(), minute, [](qint64 m, const Span &s) { return m < s.end; });
    return after == spans_.begin() ? std::numeric_limits<qint64>::min() : (after - 1)->end;
}

int ReducedRestsSinceWeeklyRest(const std::vector<DayLine> &days, size_t k, const WeeklyRests &weeklyRests,
                                const std::function<void(const DayLine &)> &examined,
                                const std::function<void(const DayLine &, int)> &counted)
{
    const qint64 from = weeklyRests.lastEndBy(days[k].start);
    int count = 0;
    for (qint64 i = qint64(k); i >= 0 && days[size_t(i)].start >= from; --i) {
        const DayLine &day = days[size_t(i)];
        if (examined)
            examined(day);
        if (IsReducedDailyRest(day)) {
            ++count;
            if (counted)
                counted(day, count);
        }
    }
    return count;
}

} // namespace analysis
