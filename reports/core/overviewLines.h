#pragma once
// The lines of the working-time overview report: one text line per day ("||" between the fields), filler lines
// for days without records, week lines with the week's sums, and the totals of the period. Built from the rows of
// the database (one driver and period) or from the rows the overview window shows.
#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace fb {
class Database;
class Transaction;
} // namespace fb

namespace settings {
class Values;
}

namespace reports {

// One day of records as a day line takes it.
struct OverviewDay {
    QDate date;
    double km = 0;
    int m1 = 0, m2 = 0;                 // first and last activity minute
    int s1 = 0, s2 = 0, s3 = 0, s4 = 0; // rest, availability, other work, driving
    int n1 = 0, n2 = 0;                 // night driving, night other work
    bool hasExtra = false;              // field 16 (vehicle or OUT mark) is printed
    QString extra;
};

// Which days and weeks the summary lines show (the print settings).
struct OverviewLineOptions {
    bool fillDays = false;      // "U popisu ispisuj dane bez aktivnosti"
    bool fillWeekDays = false;  // "U tjednom popisu ispisuj dane bez aktivnosti"
    bool dropEmptyWeeks = true; // "Ne ispisuj prazne tjedne"
};
OverviewLineOptions OverviewLineOptionsFrom(const settings::Values &values);

// How the kilometres enter a day's speed: the database lines drop the fraction, the window's print rounds them.
enum class SpeedKm { Truncated, Rounded };

// Sums of a period.
struct OverviewTotals {
    double km = 0;
    int days = 0;
    int s1 = 0, s2 = 0, s3 = 0, s4 = 0, n1 = 0, n2 = 0;
    void add(const OverviewDay &day);
};

enum class OverviewMode { ByEntries = 0, DailySummary = 1, Weekly = 2 };

// The weekday's short name in Croatian, whatever the machine's locale ("pon" .. "ned").
QString CroatianWeekdayShort(QDate date);
// km × 60 ÷ minutes of driving as an amount; noDriving when there is no driving.
QString AverageSpeedText(double km, int driving, const QString &noDriving);
// A day line with 15 fields (16 when the day has its extra field).
QString DayLineText(const OverviewDay &day, SpeedKm speedKm);
// The record of the period's totals: 13 fields joined by kTotalsSeparator.
inline constexpr QChar kTotalsSeparator = QChar(0x00FE);
QString TotalsRecordText(const OverviewTotals &totals);

// The day-summary lines of the rows (ascending by date, one per day): filler days and week lines as the options
// and weekly say. totals receives the sums of the days with records.
QStringList DaySummaryLines(const std::vector<OverviewDay> &rows, bool weekly, const OverviewLineOptions &options,
                            SpeedKm speedKm, OverviewTotals *totals = nullptr);

// The rows of one driver's days from first to last (both included) as the mode reads them: by entries one row
// per day row of an entry, with its vehicle; otherwise one row per date with the day rows summed.
std::vector<OverviewDay> LoadOverviewReportDays(fb::Database &database, fb::Transaction &read, int driverId,
                                                OverviewMode mode, QDate first, QDate last);

// The report lines of one driver and period. totals gets the totals record in the summary modes, empty by entries.
// Returns the milliseconds taken. Database errors leave as fb::Error.
int BuildReportLines(fb::Database &database, fb::Transaction &read, int driverId, OverviewMode mode, QDate first,
                     QDate last, const OverviewLineOptions &options, QStringList &lines, QString &totals,
                     OverviewTotals *sums = nullptr);

} // namespace reports
