#pragma once
// The statistics of a driver's days: sums by week or month, sums or averages by weekday or day of the month.
#include "reports/core/activityDays.h"

#include <QDate>
#include <QString>

#include <vector>

namespace reports {

enum class StatisticsMode {
    WeeklySums = 0,       // "Sumarno tjedno"
    MonthlySums = 1,      // "Sumarno mjesečno"
    WeekdayAverages = 2,  // "Prosječno - dan u tjednu"
    MonthDayAverages = 3, // "Prosječno - dan u mjesecu"
    WeekdaySums = 4,      // "Sumarno - dan u tjednu"
    MonthDaySums = 5,     // "Sumarno - dan u mjesecu"
};

struct StatisticsRow {
    QString parameter;   // the group: "3||14.03 - 20.03.2011" (week), month, weekday or day of the month
    QString description; // first and last day with records, or "days (working days)"
    // Minutes shown (sums or truncated averages); -1 marks an averages row without days.
    int driving = 0;
    int availability = 0;
    int work = 0;
    int total = 0; // the group's summed work total
    bool hasData() const { return driving != -1; }
};

struct StatisticsTable {
    QString parameterHeader;
    QString descriptionHeader;
    bool showFooter = true;
    std::vector<StatisticsRow> rows;
    int maximum = -1; // scale of the bars
    int totalDriving = 0, totalAvailability = 0, totalWork = 0;
};

// Groups the days of a period that starts on `from` (days[0] is `from`).
StatisticsTable ComputeStatistics(const std::vector<ActivityDay> &days, QDate from, StatisticsMode mode);

} // namespace reports
