#pragma once
// Group reports: one report kind run for many drivers over one period; the drivers with results each get a copy of
// the report in one print job, in the order they were ticked.
#include "analysis/core/infringementReport.h"
#include "reports/core/overviewReport.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace settings {
class Values;
}

namespace reports {

enum class GroupReportKind { ByEntries = 0, Weekly = 1, Infringements = 2, DailySummary = 3 };

inline constexpr int kMaxGroupDrivers = 100;

// The items of the report-kind box, in the order of GroupReportKind.
QStringList GroupReportKindNames();
OverviewMode OverviewModeOf(GroupReportKind kind);

// The drivers with entries: "IMEPREZIME||IDVOZAC||OIB||active" (active 1 when not set).
QStringList LoadGroupDrivers(fb::Database &database, fb::Transaction &read, bool activeOnly);

// The driver and the company a copy is printed for.
struct GroupDriverHeader {
    QString driverName, driverOib;
    QString companyName, companyOib, companyAddress;
};
GroupDriverHeader LoadGroupDriverHeader(fb::Database &database, fb::Transaction &read, int driverId,
                                        const settings::Values &values);

// What one driver's routine gives.
struct GroupRoutineResult {
    QStringList lines;
    QString totalsText;      // the totals record (summary kinds)
    OverviewTotals totals;   // the same as numbers
    analysis::DayClock days; // infringements: the days of the run the lines come from
};
using GroupRoutine = std::function<GroupRoutineResult(int driverId)>;

struct GroupCopy {
    int driverId = 0;
    GroupDriverHeader header;
    QDate from, to, reportDate;
    GroupRoutineResult result;
    int milliseconds = 0;
};

struct GroupRun {
    int checked = 0; // drivers ticked
    std::vector<GroupCopy> copies;
    QStringList log;
    qint64 milliseconds = 0;
};

// The refusal of a request before anything runs, or empty.
QString GroupRequestError(QDate from, QDate to, int checkedDrivers);

// The overview lines of one driver as the kind wants them.
GroupRoutine OverviewGroupRoutine(fb::Database &database, fb::Transaction &read, GroupReportKind kind,
                                  const OverviewLineOptions &options, QDate from, QDate to);

// The infringement analysis of each driver, given as analysis, run only for a driver with activity recorded in
// the period: an analysis of no records finds no infringements, and its copy would say so of a driver who has none
// to check. Such a driver gives no lines and so no copy.
GroupRoutine InfringementGroupRoutine(fb::Database &database, fb::Transaction &read, QDate from, QDate to,
                                      GroupRoutine analysis);
// Whether the driver has any activity interval on a day from from to to.
bool DriverHasActivity(fb::Database &database, fb::Transaction &read, int driverId, QDate from, QDate to);

// Runs the routine for each id in order (ids that are not numbers are skipped) and keeps the drivers whose routine
// gave at least one line. progress(done, kept) after each driver.
GroupRun RunGroupReport(const QStringList &driverIds, const GroupRoutine &routine,
                        const std::function<GroupDriverHeader(int driverId)> &header, QDate from, QDate to,
                        QDate reportDate, const std::function<void(int done, int kept)> &progress = {});

QString GroupProgressText(int kept, int checked); // "k od n u izvještaju"
QString GroupDoneMessage(const GroupRun &run);    // the closing message with the log
QString GroupNoDataMessage();

// One copy of the overview report per driver; every copy numbers its own pages ("Str. n").
int BuildGroupOverviewDocument(report::Document &document, const GroupRun &run, GroupReportKind kind,
                               const OverviewReportInputs &base);
// One infringement report per driver.
int BuildGroupInfringementDocument(report::Document &document, const GroupRun &run,
                                   const analysis::InfringementReportInputs &base);
QString GroupJobTitle(); // "DRAVEX grupni izvještaj"

} // namespace reports
