// Every read of one driver's records, in an office of 500 and of 2,000 drivers with a year each (500: 183 k days,
// 1.1 M intervals), for the middle and the last driver, beside the same read of the same driver's year stored alone,
// alternately in one process: "x_alone" is their ratio, which stays near 1 when a read starts from the driver.
// Driver n drives vehicle n, so a read that walks the vehicles' index from the lowest key costs most for the last.
// A read of a fixed period is also read with only that period of the driver's stored: "year_x_period" is the ratio
// of the year alone to it, which stays near 1 when the read starts from the period too. The group report reads the
// last 100 drivers beside those 100 alone; the overview window's lists open on every driver's last 30 days beside the
// last driver alone ("x_alone_per_row": the cost of a row against a row of the driver alone), and so does their
// entries' list alone, over the last month and March; over an empty period (after the office's last downloads, as
// the window opens on an office that has not downloaded for a month) beside the last driver alone. The timed
// figure is the office's. Filter by office: --benchmark_filter=/500/ (the 2,000 drivers' database takes minutes to
// build the first time; DRAVEX_OFFICE_CACHE names a folder to keep it in between builds).
#include "bench/office/officeDatabase.h"

#include "analysis/core/analysisViews.h"
#include "analysis/core/intervalLoading.h"
#include "dayrecords/core/dayLoading.h"
#include "dayrecords/core/manualEntryStore.h"
#include "platform/text/dayNumber.h"
#include "registers/core/driverHub.h"
#include "registers/core/virkoExport.h"
#include "reports/core/activityDays.h"
#include "reports/core/calendarMarks.h"
#include "reports/core/groupReports.h"
#include "reports/core/overviewData.h"
#include "reports/core/overviewLines.h"
#include "reports/core/periodDays.h"
#include "reports/core/vehicleUsage.h"
#include "reports/core/workingTimeRegister.h"
#include "shell/core/DBModule.h"
#include "shell/core/repairs/databaseRepairs.h"
#include "tests/support/scriptedPrompts.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <map>
#include <tuple>

namespace {

using office::kYear;

const QDate kMarch(kYear, 3, 1), kMarchEnd(kYear, 3, 31), kAprilEnd(kYear, 4, 30);
const QDate kLast30From(kYear, 12, 2), kLast30To(kYear, 12, 31);
constexpr int kOffices[] = {500, 2000};
constexpr int kGroupDrivers = 100;

// The databases, each opened the first time a benchmark asks for it.
struct Fixture {
    Fixture()
    {
        static int argc = 1;
        static char name[] = "bench_office_reads";
        static char *argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        prompts = new ScriptedPrompts;
    }
    TempDatabase &database(const office::Shape &shape)
    {
        const auto key = std::make_tuple(shape.drivers, shape.firstMonth, shape.lastMonth, shape.firstDriver);
        auto it = databases.find(key);
        if (it == databases.end())
            it = databases.emplace(key, office::Open(shape).release()).first;
        return *it->second;
    }
    TempDatabase &office(int drivers) { return database({drivers, 1, 12}); }
    TempDatabase &alone(int driver) { return database({1, 1, 12, driver}); }
    QCoreApplication *app = nullptr;
    ScriptedPrompts *prompts = nullptr;
    std::map<std::tuple<int, int, int, int>, TempDatabase *> databases;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// One read of a driver's records; returns a count of what it read, so that nothing is left out.
using Read = std::function<size_t(TDataModule1 &, int driver)>;

struct ReadCase {
    const char *name;
    int periodMonths; // 0: the driver's whole history; 1: March; 2: March and April
    Read read;
};

analysis::AnalysisSource analysisSource(TDataModule1 &m) { return {m.DB, m.Read}; }
reports::ReadSource readSource(TDataModule1 &m) { return {m.DB, m.Read}; }

size_t overviewReport(TDataModule1 &m, int driver, reports::OverviewMode mode)
{
    return reports::LoadOverviewReportDays(m.DB, m.Read, driver, mode, kMarch, kMarchEnd).size();
}

reports::OverviewFilter overviewFilter(int driver, QDate from, QDate to)
{
    reports::OverviewFilter f;
    f.driverId = driver;
    f.dayFrom = from;
    f.dayTo = to;
    return f;
}

// The overview window's three lists.
size_t overviewLists(TDataModule1 &m, const reports::OverviewFilter &filter)
{
    return reports::LoadOverviewDays(m.DB, m.Read, filter).size()
           + reports::LoadOverviewTotals(m.DB, m.Read, filter).size()
           + reports::LoadOverviewEntries(m.DB, m.Read, filter).size();
}

const ReadCase kReads[] = {
    {"PeriodDays29", 1,
     [](TDataModule1 &m, int driver) {
         return reports::LoadPeriodDays(m, driver, kMarch, kMarch.addDays(28), false).days.size();
     }},
    {"DriverRecordSpan", 0,
     [](TDataModule1 &m, int driver) { return size_t(reports::LoadDriverRecordSpan(m, driver).lastDay); }},
    {"HubSummary", 0,
     [](TDataModule1 &m, int driver) { return size_t(registers::LoadHubSummary(m, driver).lastDay.day()); }},
    {"CalendarMarksYear", 0,
     [](TDataModule1 &m, int driver) {
         return size_t(
             reports::LoadCalendarMarks(m, driver, QDate(kYear, 1, 1), QDate(kYear, 12, 31)).marks.dayRows.size());
     }},
    {"RegisterMonth", 1,
     [](TDataModule1 &m, int driver) {
         return reports::LoadRegister(m, driver, kMarch, kMarchEnd, reports::RegisterOptions{}).rows.size();
     }},
    {"VehicleUsageTwoMonths", 2,
     [](TDataModule1 &m, int driver) {
         return size_t(reports::LoadVehicleUsage(readSource(m), driver, kMarch, kAprilEnd).totalDriving);
     }},
    {"DayViewDay", 1,
     [](TDataModule1 &m, int driver) {
         return LoadDay(m, driver, text::dayNumber(QDate(kYear, 3, 15))).records.activities.size();
     }},
    {"AnalysisIntervalsMonth", 1,
     [](TDataModule1 &m, int driver) {
         return analysis::LoadIntervalRows(analysisSource(m), analysis::Generation::First, driver,
                                           text::dayNumber(kMarch), text::dayNumber(kMarchEnd))
             .size();
     }},
    {"Analysis2015IntervalsMonth", 1,
     [](TDataModule1 &m, int driver) {
         return analysis::LoadIntervalRows(analysisSource(m), analysis::Generation::Y2015, driver,
                                           text::dayNumber(kMarch), text::dayNumber(kMarchEnd))
             .size();
     }},
    {"AnalysisRecordRange", 0,
     [](TDataModule1 &m, int driver) { return size_t(analysis::LoadRecordRange(analysisSource(m), driver)->last); }},
    {"OverviewWeeklyMonth", 1,
     [](TDataModule1 &m, int driver) { return overviewReport(m, driver, reports::OverviewMode::Weekly); }},
    {"OverviewDailySummaryMonth", 1,
     [](TDataModule1 &m, int driver) { return overviewReport(m, driver, reports::OverviewMode::DailySummary); }},
    {"OverviewByEntriesMonth", 1,
     [](TDataModule1 &m, int driver) { return overviewReport(m, driver, reports::OverviewMode::ByEntries); }},
    {"OverviewListsMonth", 1,
     [](TDataModule1 &m, int driver) { return overviewLists(m, overviewFilter(driver, kMarch, kMarchEnd)); }},
    {"OverviewEntriesMonth", 1,
     [](TDataModule1 &m, int driver) {
         return reports::LoadOverviewEntries(m.DB, m.Read, overviewFilter(driver, kMarch, kMarchEnd)).size();
     }},
    {"StatisticsDaysMonth", 1,
     [](TDataModule1 &m, int driver) {
         return reports::LoadDriverDays(readSource(m), driver, kMarch, kMarchEnd).size();
     }},
    {"ManualEntryDay", 1,
     [](TDataModule1 &m, int driver) { return size_t(ExistingEntriesOn(m, driver, QDate(kYear, 3, 15)).size()); }},
    {"VirkoMonth", 1,
     [](TDataModule1 &m, int driver) {
         const registers::VirkoData data = registers::CollectVirkoData(m, driver, kMarch, kMarchEnd, {});
         return size_t(data.vehicles.size() + data.activities.size());
     }},
};

double seconds(const std::function<size_t(TDataModule1 &)> &read, TDataModule1 &m, size_t &rows)
{
    const auto start = std::chrono::steady_clock::now();
    rows = read(m);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times read on the office beside alone (and the period alone, if any), alternately. With perRow the two read
// different rows (every driver's against one driver's) and are compared by the cost of a row.
void timeBeside(benchmark::State &state, const std::function<size_t(TDataModule1 &)> &read, TempDatabase &office,
                TempDatabase &alone, TempDatabase *period, bool perRow)
{
    size_t officeRows = 0, aloneRows = 0, periodRows = 0;
    // Once each first: plans prepared, pages read.
    seconds(read, office.module(), officeRows);
    seconds(read, alone.module(), aloneRows);
    if (period)
        seconds(read, period->module(), periodRows);
    if (!perRow && officeRows != aloneRows) {
        state.SkipWithError("the office and the driver alone read differently");
        return;
    }
    double inOffice = 0, onItsOwn = 0, onlyPeriod = 0;
    for (auto _ : state) {
        const double t = seconds(read, office.module(), officeRows);
        state.SetIterationTime(t);
        inOffice += t;
        onItsOwn += seconds(read, alone.module(), aloneRows);
        if (period)
            onlyPeriod += seconds(read, period->module(), periodRows);
    }
    const double n = double(state.iterations());
    state.counters["alone_ms"] = onItsOwn / n * 1000;
    state.counters["x_alone"] = inOffice / onItsOwn;
    if (perRow && officeRows > 0 && aloneRows > 0)
        state.counters["x_alone_per_row"] = (inOffice / double(officeRows)) / (onItsOwn / double(aloneRows));
    if (period) {
        state.counters["period_ms"] = onlyPeriod / n * 1000;
        state.counters["year_x_period"] = onItsOwn / onlyPeriod;
    }
    state.counters["rows"] = double(officeRows);
    state.counters["alone_rows"] = double(aloneRows);
}

void timeRead(benchmark::State &state, const ReadCase &c, int drivers, int driver)
{
    Fixture &f = fixture();
    TempDatabase *period = c.periodMonths > 0 ? &f.database({1, 3, c.periodMonths == 2 ? 4 : 3, driver}) : nullptr;
    timeBeside(
        state, [&c, driver](TDataModule1 &m) { return c.read(m, driver); }, f.office(drivers), f.alone(driver), period,
        false);
}

// "Radne aktivnosti vozača po danima (unosi)" of the office's last 100 drivers, March.
void timeGroupReport(benchmark::State &state, int drivers)
{
    Fixture &f = fixture();
    const int first = drivers - kGroupDrivers + 1;
    const auto read = [first](TDataModule1 &m) {
        const reports::GroupRoutine routine = reports::OverviewGroupRoutine(
            m.DB, m.Read, reports::GroupReportKind::ByEntries, reports::OverviewLineOptions{}, kMarch, kMarchEnd);
        size_t lines = 0;
        for (int driver = first; driver < first + kGroupDrivers; ++driver)
            lines += size_t(routine(driver).lines.size());
        return lines;
    };
    timeBeside(state, read, f.office(drivers), f.database({kGroupDrivers, 1, 12, first}), nullptr, false);
}

// "Pregled unosa u evidenciju" as it opens: every driver's last 30 days.
void timeOverviewOpening(benchmark::State &state, int drivers)
{
    Fixture &f = fixture();
    const auto read = [](TDataModule1 &m) { return overviewLists(m, overviewFilter(-1, kLast30From, kLast30To)); };
    timeBeside(state, read, f.office(drivers), f.alone(drivers), nullptr, true);
}

// Its entries' list alone, of every driver: over the last 30 days of an office whose last downloads are older (no
// row, beside the last driver alone), and over a month with rows (per row, beside the last driver alone).
void timeEveryDriversEntries(benchmark::State &state, int drivers, QDate from, QDate to)
{
    Fixture &f = fixture();
    const auto read = [from, to](TDataModule1 &m) {
        return reports::LoadOverviewEntries(m.DB, m.Read, overviewFilter(-1, from, to)).size();
    };
    timeBeside(state, read, f.office(drivers), f.alone(drivers), nullptr, from <= kLast30To);
}

// The vehicle usage window's vehicles and the repairs' check of manual entries' vehicles (none in the office), each
// beside the last driver alone: the list grows with the vehicles registered, the check with the entries.
void timeVehicleList(benchmark::State &state, int drivers, bool manualEntriesCheck)
{
    Fixture &f = fixture();
    const auto read = [manualEntriesCheck](TDataModule1 &m) {
        return manualEntriesCheck ? size_t(repair::FindManualEntryVehicles(m).size())
                                  : reports::LoadVehiclesWithIntervals(readSource(m)).size();
    };
    timeBeside(state, read, f.office(drivers), f.alone(drivers), nullptr, true);
}

const bool registered = [] {
    const auto timed = [](benchmark::internal::Benchmark *b) {
        b->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.3);
    };
    for (const int drivers : kOffices) {
        for (const ReadCase &c : kReads) {
            for (const auto &[place, driver] : {std::pair{"middle", drivers / 2}, std::pair{"last", drivers}}) {
                timed(benchmark::RegisterBenchmark(
                    QStringLiteral("%1/%2/%3")
                        .arg(QLatin1String(c.name))
                        .arg(drivers)
                        .arg(QLatin1String(place))
                        .toStdString()
                        .c_str(),
                    [&c, drivers, driver](benchmark::State &state) { timeRead(state, c, drivers, driver); }));
            }
        }
        timed(
            benchmark::RegisterBenchmark(QStringLiteral("GroupByEntries100/%1/last").arg(drivers).toStdString().c_str(),
                                         [drivers](benchmark::State &state) { timeGroupReport(state, drivers); }));
        timed(benchmark::RegisterBenchmark(
            QStringLiteral("OverviewOpeningEveryDriver/%1/").arg(drivers).toStdString().c_str(),
            [drivers](benchmark::State &state) { timeOverviewOpening(state, drivers); }));
        const std::tuple<const char *, QDate, QDate> entriesPeriods[] = {
            {"Empty", kLast30To.addDays(60), kLast30To.addDays(89)},
            {"LastMonth", kLast30From, kLast30To},
            {"March", kMarch, kMarchEnd},
        };
        for (const auto &[name, from, to] : entriesPeriods) {
            timed(benchmark::RegisterBenchmark(
                QStringLiteral("OverviewEntriesEveryDriver%1/%2/")
                    .arg(QLatin1String(name))
                    .arg(drivers)
                    .toStdString()
                    .c_str(),
                [drivers, from, to](benchmark::State &state) { timeEveryDriversEntries(state, drivers, from, to); }));
        }
        timed(benchmark::RegisterBenchmark(
            QStringLiteral("VehicleUsageVehicles/%1/").arg(drivers).toStdString().c_str(),
            [drivers](benchmark::State &state) { timeVehicleList(state, drivers, false); }));
        timed(benchmark::RegisterBenchmark(
            QStringLiteral("ManualEntryVehiclesCheck/%1/").arg(drivers).toStdString().c_str(),
            [drivers](benchmark::State &state) { timeVehicleList(state, drivers, true); }));
    }
    return true;
}();

} // namespace
