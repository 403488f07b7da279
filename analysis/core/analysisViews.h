#pragma once
// What the analysis windows show besides the result lines: the day list of the graphic view, the totals of
// marked interval rows, and the driver's name, OIB and first and last record dates.
#include "analysis/core/dayClock.h"
#include "analysis/core/intervalLines.h"
#include "analysis/core/intervalLoading.h"

#include <optional>
#include <QString>
#include <QStringList>
#include <vector>

namespace analysis {

struct DayListItem {
    int day = 0;      // day number
    QString text;     // "dd.mm.yyyy." "||" day number
    QStringList rows; // chart rows: start "||" end (minutes of the day) "||" activity "||" status [|| fifth]
};

// One item per day from the time base of the run to d2; the intervals are lines of the run (minutes on its
// days), the chart rows their times on the local clock. Days without intervals are left out with
// onlyWithActivities.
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
