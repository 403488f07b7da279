#include "reports/core/attestationDays.h"

#include "platform/text/dayNumber.h"

#include <algorithm>
#include <cmath>

namespace reports {

int AttestationLastDay(double from, double to, bool hasEnd)
{
    const int firstDay = int(std::floor(from));
    if (!hasEnd || to <= from)
        return firstDay;
    // Minutes, so that a stored 00:00 that reads back a hair off still counts as midnight.
    const qint64 endMinute = text::daysToMinutes(to);
    const int endDay = int(endMinute / 1440);
    const bool atMidnight = endMinute % 1440 == 0;
    return atMidnight ? std::max(firstDay, endDay - 1) : endDay;
}

bool AttestationCoversDay(double from, double to, bool hasEnd, int day)
{
    return int(std::floor(from)) <= day && day <= AttestationLastDay(from, to, hasEnd);
}

} // namespace reports
