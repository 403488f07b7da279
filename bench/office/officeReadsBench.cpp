// Every read of one driver's records, in an office of 500 drivers with a year each (183 k days, 1.1 M intervals),
// beside the same read of the same driver's year stored alone, alternately in one process: "x_alone" is their
// ratio, which stays near 1 when a read starts from the driver. A read of a fixed period is also read with only
// that period of the driver's stored: "year_x_period" is the ratio of the year alone to it, which stays near 1 when
// the read starts from the period too. The timed figure is the office's.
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

namespace {

using office::kYear;
constexpr int kDriver = 1; // also the vehicle he drives

const QDate kMarch(kYear, 3, 1), kMarchEnd(kYear, 3, 31), kAprilEnd(kYear, 4, 30);

struct Fixture {
    Fixture()
    {
        static int argc = 1;
        static char name[] = "bench_office_reads";
        static char *argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        prompts = new ScriptedPrompts;
        office = office::Open({500, 1, 12}).release();
        year = office::Open({1, 1, 12}).release();
        march = office::Open({1, 3, 3}).release();
        twoMonths = office::Open({1, 3, 4}).release();
    }
    QCoreApplication *app = nullptr;
    ScriptedPrompts *prompts = nullptr;
    TempDatabase *office = nullptr, *year = nullptr, *march = nullptr, *twoMonths = nullptr;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// One read; returns a count of what it read, so that nothing is left out.
using Read = std::function<size_t(TDataModule1 &)>;

struct ReadCase {
    const char *name;
    int periodMonths; // 0: the driver's whole history; 1: March; 2: March and April
    Read read;
};

analysis::AnalysisSource analysisSource(TDataModule1 &m) { return {m.DB, m.Read}; }
reports::ReadSource readSource(TDataModule1 &m) { return {m.DB, m.Read}; }

size_t overviewReport(TDataModule1 &m, reports::OverviewMode mode)
{
    return reports::LoadOverviewReportDays(m.DB, m.Read, kDriver, mode, kMarch, kMarchEnd).size();
}

reports::OverviewFilter overviewFilter()
{
    reports::OverviewFilter f;
    f.driverId = kDriver;
    f.dayFrom = kMarch;
    f.dayTo = kMarchEnd;
    return f;
}

const ReadCase kReads[] = {
    {"PeriodDays29", 1,
     [](TDataModule1 &m) {
         return reports::LoadPeriodDays(m, kDriver, kMarch, kMarch.addDays(28), false).days.size();
     }},
    {"DriverRecordSpan", 0, [](TDataModule1 &m) { return size_t(reports::LoadDriverRecordSpan(m, kDriver).lastDay); }},
    {"HubSummary", 0, [](TDataModule1 &m) { return size_t(registers::LoadHubSummary(m, kDriver).lastDay.day()); }},
    {"CalendarMarksYear", 0,
     [](TDataModule1 &m) {
         return size_t(
             reports::LoadCalendarMarks(m, kDriver, QDate(kYear, 1, 1), QDate(kYear, 12, 31)).marks.dayRows.size());
     }},
    {"RegisterMonth", 1,
     [](TDataModule1 &m) {
         return reports::LoadRegister(m, kDriver, kMarch, kMarchEnd, reports::RegisterOptions{}).rows.size();
     }},
    {"VehicleUsageTwoMonths", 2,
     [](TDataModule1 &m) {
         return size_t(reports::LoadVehicleUsage(readSource(m), kDriver, kMarch, kAprilEnd).totalDriving);
     }},
    {"DayViewDay", 1,
     [](TDataModule1 &m) {
         return LoadDay(m, kDriver, text::dayNumber(QDate(kYear, 3, 15))).records.activities.size();
     }},
    {"AnalysisIntervalsMonth", 1,
     [](TDataModule1 &m) {
         return analysis::LoadIntervalRows(analysisSource(m), analysis::Generation::First, kDriver,
                                           text::dayNumber(kMarch), text::dayNumber(kMarchEnd))
             .size();
     }},
    {"Analysis2015IntervalsMonth", 1,
     [](TDataModule1 &m) {
         return analysis::LoadIntervalRows(analysisSource(m), analysis::Generation::Y2015, kDriver,
                                           text::dayNumber(kMarch), text::dayNumber(kMarchEnd))
             .size();
     }},
    {"AnalysisRecordRange", 0,
     [](TDataModule1 &m) { return size_t(analysis::LoadRecordRange(analysisSource(m), kDriver)->last); }},
    {"OverviewWeeklyMonth", 1, [](TDataModule1 &m) { return overviewReport(m, reports::OverviewMode::Weekly); }},
    {"OverviewDailySummaryMonth", 1,
     [](TDataModule1 &m) { return overviewReport(m, reports::OverviewMode::DailySummary); }},
    {"OverviewByEntriesMonth", 1, [](TDataModule1 &m) { return overviewReport(m, reports::OverviewMode::ByEntries); }},
    {"OverviewListsMonth", 1,
     [](TDataModule1 &m) {
         return reports::LoadOverviewDays(m.DB, m.Read, overviewFilter()).size()
                + reports::LoadOverviewTotals(m.DB, m.Read, overviewFilter()).size()
                + reports::LoadOverviewEntries(m.DB, m.Read, overviewFilter()).size();
     }},
    {"StatisticsDaysMonth", 1,
     [](TDataModule1 &m) { return reports::LoadDriverDays(readSource(m), kDriver, kMarch, kMarchEnd).size(); }},
    {"ManualEntryDay", 1,
     [](TDataModule1 &m) { return size_t(ExistingEntriesOn(m, kDriver, QDate(kYear, 3, 15)).size()); }},
    {"VirkoMonth", 1,
     [](TDataModule1 &m) {
         const registers::VirkoData data = registers::CollectVirkoData(m, kDriver, kMarch, kMarchEnd, {});
         return size_t(data.vehicles.size() + data.activities.size());
     }},
};

double seconds(const Read &read, TDataModule1 &m, size_t &rows)
{
    const auto start = std::chrono::steady_clock::now();
    rows = read(m);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void timeRead(benchmark::State &state, const ReadCase &c)
{
    Fixture &f = fixture();
    TempDatabase *period = c.periodMonths == 2 ? f.twoMonths : f.march;
    size_t officeRows = 0, aloneRows = 0, periodRows = 0;
    // Once each first: plans prepared, pages read.
    seconds(c.read, f.office->module(), officeRows);
    seconds(c.read, f.year->module(), aloneRows);
    if (c.periodMonths > 0)
        seconds(c.read, period->module(), periodRows);
    if (officeRows != aloneRows) {
        state.SkipWithError("the office and the driver alone read differently");
        return;
    }
    double inOffice = 0, alone = 0, onlyPeriod = 0;
    for (auto _ : state) {
        const double t = seconds(c.read, f.office->module(), officeRows);
        state.SetIterationTime(t);
        inOffice += t;
        alone += seconds(c.read, f.year->module(), aloneRows);
        if (c.periodMonths > 0)
            onlyPeriod += seconds(c.read, period->module(), periodRows);
    }
    const double n = double(state.iterations());
    state.counters["alone_ms"] = alone / n * 1000;
    state.counters["x_alone"] = inOffice / alone;
    if (c.periodMonths > 0) {
        state.counters["period_ms"] = onlyPeriod / n * 1000;
        state.counters["year_x_period"] = alone / onlyPeriod;
    }
    state.counters["rows"] = double(officeRows);
}

const bool registered = [] {
    for (const ReadCase &c : kReads)
        benchmark::RegisterBenchmark(c.name, [&c](benchmark::State &state) { timeRead(state, c); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.3);
    return true;
}();

} // namespace
