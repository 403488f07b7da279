#pragma once
// What the analysis windows show besides the result lines: the day list of the graphic view, the totals of
// marked interval rows, and the driver's name, OIB and first and last record dates.
#include "analysis/core/dayClock.h"
#include "analysis/core/intervalLines.h"
#include "analysis/core/intervalLoading.h"
#include "dayrecords/core/dayTimeline.h"

#include <optional>
#include <QString>
#include <QStringList>
#include <vector>

namespace analysis {

struct DayListItem {
    int day = 0;      // day number
    QString text;     // "dd.mm.yyyy." "||" day number
    QStringList rows; // chart rows: start "||" end (minutes on the axis) "||" activity "||" status [|| fifth]
    DayAxis axis;     // the day's length and clock change, as the run's days have them
};

// The axis of day index d of the run: its length and where its clock goes forward or back.
DayAxis AxisOfDay(const DayClock &days, qint64 d);

// One item per day from the time base of the run to d2; the intervals are lines of the run (minutes on its
// days), the chart rows their minutes from the day's start in real time, on an axis as long as the day (23 or
// 25 hours where summer time begins or ends). Days without intervals are left out with onlyWithActivities.
std::vector<DayListItem> BuildDayList(const QStringList &intervalLines, Generation generation, const DayClock &days,
                                      double d2, bool onlyWithActivities);

// Sums of marked interval rows: (activity item index, "Trajanje" text) per row.
struct MarkedRow {
    int activity = 0;
    QString duration;
};
QString MarkedTotalsText(const std::vector<MarkedRow> &rows);

struct DriverFacts {
    QString name;
    QString oib;
};
DriverFacts LoadDriverFacts(const AnalysisSource &source, int driverId);

// The first and last day with a day row of the driver; empty when the driver has none.
struct RecordRange {
    int first = 0;
    int last = 0;
};
std::optional<RecordRange> LoadRecordRange(const AnalysisSource &source, int driverId);

} // namespace analysis
