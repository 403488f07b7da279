#include "analysis/core/accountingDays.h"

#include "analysis/core/minuteArithmetic.h"

#include <algorithm>

namespace analysis {

NextAccountingDay FindNextAccountingDay(const std::vector<Interval> &intervals, int from, qint64 dayEnd)
{
    NextAccountingDay next;
    for (int k = std::max(from, 0); k < int(intervals.size()); ++k) {
        const Interval &line = intervals[size_t(k)];
        if (line.start < dayEnd)
            continue;
        if (!next.found && line.activity != Rest) {
            next.found = true;
            next.start = line.start;
            next.index = k;
        }
        if (!next.workFollows && (line.activity == OtherWork || line.activity == Driving)) {
            next.workFollows = true;
            const bool crewBits = (line.status & (Crew | CoDriver)) != 0;
            next.crewNext = crewBits && line.start - dayEnd < kMinutesPerDay ? 1 : 0;
        }
        if (next.found && next.workFollows)
            break;
    }
    return next;
}

} // namespace analysis
