/*
 * Sums a driver's daily minutes into groups by week, month, weekday or day of the month and turns
 * the groups into table rows with sums or averages. ComputeStatistics first sizes the groups from
 * the period, then adds each day to its group, and last formats the rows. Group indexes count from
 * 1 throughout, with index - 1 as the place in the vector.
 */
#include "reports/core/driverStatistics.h"

namespace reports {

namespace {

struct Group {
    int minutes[4] = {0, 0, 0, 0};
    // 0 means no records yet; the weekday and month-day modes leave both at 0 and use the counters
    // below instead.
    int first = 0, last = 0; // day numbers with records (weeks and months)
    int days = 0, workingDays = 0;
};

// Day 0 is 30.12.1899, so 45292 is 1.1.2024.
QDate dateOfDayNumber(int day) { return QDate(1899, 12, 30).addDays(day); }

// Counts from 1, the start's own month: from November 2023, February 2024 gives 2 + 1 - 11 + 12 =
// 4.
int monthsFrom(QDate from, QDate date) { return date.month() + 1 - from.month() + 12 * (date.year() - from.year()); }

} // namespace

StatisticsTable ComputeStatistics(const std::vector<ActivityDay> &days, QDate from, StatisticsMode mode)
{
    StatisticsTable table;
    const bool byWeek = mode == StatisticsMode::WeeklySums;
    const bool byMonth = mode == StatisticsMode::MonthlySums;
    const bool byWeekday = mode == StatisticsMode::WeekdayAverages || mode == StatisticsMode::WeekdaySums;
    const bool averages = mode == StatisticsMode::WeekdayAverages || mode == StatisticsMode::MonthDayAverages;
    // The Monday on or before the start: a Monday moves by 0 days, a Sunday back by 6.
    const QDate monday = from.addDays(1 - from.dayOfWeek());
    // Takes the vector to hold one element per day of the period, starting at from.
    const QDate to = from.addDays(qint64(days.size()) - 1);

    // Sized from the period, so a long period never runs out of weeks.
    size_t groupCount = 31;
    // Ten days from a Wednesday end 11 days after that week's Monday, so 11 / 7 + 1 = 2 weeks.
    if (byWeek)
        groupCount = size_t(monday.daysTo(to) / 7 + 1);
    else if (byMonth)
        groupCount = size_t(std::max(1, monthsFrom(from, to)));
    else if (byWeekday)
        groupCount = 7;
    std::vector<Group> groups(groupCount);

    int highest = 0;
    for (const ActivityDay &day : days) {
        // Elements without a day number still count towards the period's length but add nothing to
        // a group.
        if (day.day <= 0)
            continue;
        const QDate date = dateOfDayNumber(day.day);
        int index = 0;
        if (byWeek)
            index = int(monday.daysTo(date) / 7) + 1;
        else if (byMonth)
            index = monthsFrom(from, date);
        else if (byWeekday)
            index = date.dayOfWeek() % 7 + 1; // 1 = Sunday
        else
            index = date.day();
        // Keeps a date beyond the sized groups from being written past the vector's end.
        if (index < 1 || index > int(groups.size()))
            continue;
        Group &g = groups[size_t(index - 1)];
        for (int a = 0; a < 4; ++a)
            g.minutes[a] += day.minutes[a];
        if (byWeek || byMonth) {
            if (g.first == 0 || day.day < g.first)
                g.first = day.day;
            g.last = std::max(g.last, day.day);
        } else {
            ++g.days;
            if (day.hasWork())
                ++g.workingDays;
        }
        highest = std::max(highest, index);
    }

    table.parameterHeader = byWeek      ? QStringLiteral("Tjedan")
                            : byMonth   ? QStringLiteral("Mjesec")
                            : byWeekday ? QStringLiteral("Dan u tjednu")
                                        : QStringLiteral("Dan u mjesecu");
    table.descriptionHeader = byWeek || byMonth ? QStringLiteral("Od-do") : QStringLiteral("U obračunu");
    table.showFooter = !averages;

    // Weeks and months stop at the last one with records, and empty ones before it keep their row.
    // The other modes list all 7 or 31 groups.
    const int rowCount = byWeek || byMonth ? highest : int(groups.size());
    for (int n = 1; n <= rowCount; ++n) {
        const Group &g = groups[size_t(n - 1)];
        StatisticsRow row;
        row.driving = g.minutes[Driving];
        row.availability = g.minutes[Availability];
        row.work = g.minutes[OtherWork];
        // Only three of the four summed activities enter the total.
        row.total = row.driving + row.availability + row.work;
        if (byWeek) {
            const QDate start = monday.addDays(7 * (n - 1));
            row.parameter = QString::number(n) + QStringLiteral("||") + start.toString(QStringLiteral("dd.MM"))
                            + QStringLiteral(" - ") + start.addDays(6).toString(QStringLiteral("dd.MM.yyyy"));
            row.description = g.first == 0
                                  ? QStringLiteral("--")
                                  : dateOfDayNumber(g.first).toString(QStringLiteral("dd.MM")) + QLatin1Char('-')
                                        + dateOfDayNumber(g.last).toString(QStringLiteral("dd.MM.yyyy"));
        } else if (byMonth) {
            const QDate month =
                g.first ? dateOfDayNumber(g.first) : QDate(from.year(), from.month(), 1).addMonths(n - 1);
            row.parameter = MonthYearName(month);
            row.description = g.first == 0
                                  ? QStringLiteral("---")
                                  : dateOfDayNumber(g.first).toString(QStringLiteral("dd.MM.")) + QLatin1Char('-')
                                        + dateOfDayNumber(g.last).toString(QStringLiteral("dd.MM.yyyy"));
        } else {
            // Sunday first, as the groups are numbered.
            row.parameter = byWeekday ? WeekdayName(n == 1 ? 7 : n - 1) : QString::number(n);
            // Days counted and, in brackets, those with work: "4 (3)".
            row.description = QStringLiteral("%1 (%2)").arg(g.days).arg(g.workingDays);
        }
        if (averages) {
            if (g.days > 0) {
                // Whole minutes, with the fraction dropped: 1000 minutes over 3 days give 333.
                row.driving /= g.days;
                row.availability /= g.days;
                row.work /= g.days;
                table.maximum = std::max(table.maximum, row.total / g.days);
            } else {
                // -1 tells a group without days from a true average of 0, and avoids dividing by
                // zero.
                row.driving = row.availability = row.work = -1;
            }
        } else {
            table.maximum = std::max(table.maximum, row.total);
            // The totals grow only in the sum modes, the same ones that show the footer.
            table.totalDriving += row.driving;
            table.totalAvailability += row.availability;
            table.totalWork += row.work;
        }
        table.rows.push_back(row);
    }
    return table;
}

} // namespace reports
