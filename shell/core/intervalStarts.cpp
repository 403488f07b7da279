/*
 * Limits interval starts to a range of days, widened by one day on each side.
 */
#include "shell/core/intervalStarts.h"

#include "platform/fb/fbStatement.h"

const char *const kIntervalStartsNearDays =
    "(SATIUNOS.DT1>=:START1 AND SATIUNOS.DT1<:START2END OR SATIUNOS.DT1 IS NULL)";

void BindIntervalStartsNearDays(fb::Statement &statement, int fromDay, int toDay)
{
    statement.param(QStringLiteral("START1")).setDayNumber(fromDay - 1);
    // The upper bound is exclusive: for days 10 to 12 it is 14, so a start late on day 13 still
    // matches.
    statement.param(QStringLiteral("START2END")).setDayNumber(toDay + 2);
}
