#pragma once
// A read that names the driver only on the intervals (SATIUNOS.IDVOZAC) bounds their starts (SATIUNOS.DT1) too, so
// that the index of the driver and the start (SATIUNOS_IDVOZAC_DT1) gives the intervals of the period rather than
// all of the driver's. Every writer stores an interval's start on the date of its day row (DUNOS.DATUM); the bound
// takes a day either side, which also holds a start told in another zone's clock, and the intervals stored without
// a start. It only narrows what the day rows' dates select.

namespace fb {
class Statement;
}

// The condition on SATIUNOS, with the parameters :START1 and :START2END.
extern const char *const kIntervalStartsNearDays;

// Binds those parameters for the days fromDay to toDay (day numbers, both whole).
void BindIntervalStartsNearDays(fb::Statement &statement, int fromDay, int toDay);
