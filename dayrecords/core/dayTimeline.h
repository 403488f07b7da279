#pragma once
// A day's length and where each of its lines stands in real time, told by the offsets of the day's own lines. A day
// of two offsets (the clock going back or forward, a change of the time-zone setting met on that day) runs from its
// midnight on the first offset to its midnight on the last: 25 or 26 hours when the clock goes back (the repeated
// hour twice), 23 or 22 when it goes forward (the skipped hour left out). Any other day has 24 hours.
#include "dayrecords/core/realTimeOrder.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The day's real-time axis: minute 0 is the day's midnight, length its minutes.
struct DayAxis {
    int length = 1440;
    int changeAt = -1; // the axis minute the clock changes at; -1 none
    int shift = 0;     // minutes the axis runs ahead of the clock after the change (60 autumn, -60 spring)

    bool twoOffsets() const { return changeAt >= 0; }
    // The clock's minute of the day at an axis minute.
    int clockMinute(int axisMinute) const;
    // A minute of the day's clock on the axis; a repeated minute is taken on its first pass.
    int axisMinute(int clockMinute) const;

    bool operator==(const DayAxis &) const = default;
};

struct DayTimeline {
    DayAxis axis;
    std::vector<std::pair<int, int>> spans; // each line's start and end on the axis, in the lines' order
};

DayTimeline DayTimelineOf(const std::vector<LineClock> &lines);

// Chart rows ("start||end||..."), those of lines first in the lines' order, with their start and end put on the
// axis; rows after the lines (attestations) are told in the day's clock and moved to their first pass.
QStringList ChartRowsOnAxis(const QStringList &rows, const DayTimeline &timeline);

// "GMT +2", "GMT -1", "GMT 0": a line's offset as the day's lists show it.
QString OffsetText(int zone);
