// The work of one driver's reads on real databases, in page fetches (the engine's count, the same at every run):
// it stays that of the driver's own records whatever other drivers are stored, and for a read of a month that of
// the month whatever other months of the driver are stored. A read that starts from every driver's days or
// intervals, or from all of the driver's, does many times the work.
#include "analysis/core/analysisViews.h"
#include "analysis/core/intervalLoading.h"
#include "dayrecords/core/dayLoading.h"
#include "dayrecords/core/manualEntryStore.h"
#include "platform/fb/fbDatabase.h"
#include "platform/text/dayNumber.h"
#include "registers/core/driverHub.h"
#include "reports/core/activityDays.h"
#include "reports/core/calendarMarks.h"
#include "reports/core/overviewData.h"
#include "reports/core/overviewLines.h"
#include "reports/core/periodDays.h"
#include "reports/core/vehicleUsage.h"
#include "reports/core/workingTimeRegister.h"
#include "shell/core/DBModule.h"
#include "tests/support/officeRecords.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

constexpr int kDriver = 1; // also the vehicle he drives (driver n drives vehicle n)
constexpr int kOfficeDrivers = 120;
const QDate kMarch(office::kYear, 3, 1), kMarchEnd(office::kYear, 3, 31);

// An office's records of the drivers and months given, then the start's database steps, which
// compute the index statistics.
std::unique_ptr<TempDatabase> officeDatabase(int drivers, int firstMonth, int lastMonth)
{
    auto db = std::make_unique<TempDatabase>();
    office::StoreRecords(db->module(), {drivers, firstMonth, lastMonth});
    db->reopen();
    db->upgrade();
    return db;
}

struct Read {
    const char *name;
    bool ofAMonth; // reads March alone
    std::function<size_t(TDataModule1 &, int driver)> run;
};

size_t overview(TDataModule1 &m, int driver, reports::OverviewMode mode)
{
    return reports::LoadOverviewReportDays(m.DB, m.Read, driver, mode, kMarch, kMarchEnd).size();
}

// "Pregled unosa u evidenciju": the day list of the driver given, or of every driver (-1), in March.
size_t overviewList(TDataModule1 &m, int driver)
{
    reports::OverviewFilter filter;
    filter.driverId = driver;
    filter.dayFrom = kMarch;
    filter.dayTo = kMarchEnd;
    return reports::LoadOverviewDays(m.DB, m.Read, filter).size();
}

// Its entries' list of the driver given, or of every driver (-1), for the days from `from` to `to`.
size_t overviewEntries(TDataModule1 &m, int driver, QDate from, QDate to)
{
    reports::OverviewFilter filter;
    filter.driverId = driver;
    filter.dayFrom = from;
    filter.dayTo = to;
    return reports::LoadOverviewEntries(m.DB, m.Read, filter).size();
}

const Read kReads[] = {
    {"day view", true,
     [](TDataModule1 &m, int driver) {
         return LoadDay(m, driver, text::dayNumber(QDate(office::kYear, 3, 15))).records.activities.size();
     }},
    {"2015 analysis", true,
     [](TDataModule1 &m, int driver) {
         return analysis::LoadIntervalRows({m.DB, m.Read}, analysis::Generation::Y2015, driver, text::dayNumber(kMarch),
                                           text::dayNumber(kMarchEnd))
             .size();
     }},
    {"period view", true,
     [](TDataModule1 &m, int driver) {
         return reports::LoadPeriodDays(m, driver, kMarch, kMarchEnd, false).days.size();
     }},
    {"record span", false,
     [](TDataModule1 &m, int driver) { return size_t(reports::LoadDriverRecordSpan(m, driver).lastDay); }},
    {"hub summary", false,
     [](TDataModule1 &m, int driver) { return size_t(registers::LoadHubSummary(m, driver).lastDay.day()); }},
    {"calendar", true,
     [](TDataModule1 &m, int driver) {
         return size_t(reports::LoadCalendarMarks(m, driver, kMarch, kMarchEnd).marks.dayRows.size());
     }},
    {"working-time register", true,
     [](TDataModule1 &m, int driver) {
         return reports::LoadRegister(m, driver, kMarch, kMarchEnd, reports::RegisterOptions{}).rows.size();
     }},
    {"vehicle usage", true,
     [](TDataModule1 &m, int driver) {
         return size_t(reports::LoadVehicleUsage({m.DB, m.Read}, driver, kMarch, kMarchEnd).totalDriving);
     }},
    {"analysis", true,
     [](TDataModule1 &m, int driver) {
         return analysis::LoadIntervalRows({m.DB, m.Read}, analysis::Generation::First, driver, text::dayNumber(kMarch),
                                           text::dayNumber(kMarchEnd))
             .size();
     }},
    {"weekly overview", true,
     [](TDataModule1 &m, int driver) { return overview(m, driver, reports::OverviewMode::Weekly); }},
    {"overview by entries", true,
     [](TDataModule1 &m, int driver) { return overview(m, driver, reports::OverviewMode::ByEntries); }},
    {"overview list", true, overviewList},
    {"overview entries", true,
     [](TDataModule1 &m, int driver) { return overviewEntries(m, driver, kMarch, kMarchEnd); }},
    {"statistics", true,
     [](TDataModule1 &m, int driver) {
         return reports::LoadDriverDays({m.DB, m.Read}, driver, kMarch, kMarchEnd).size();
     }},
    {"manual entry's day", true,
     [](TDataModule1 &m, int driver) {
         return size_t(ExistingEntriesOn(m, driver, QDate(office::kYear, 3, 15)).size());
     }},
};

// The page fetches of a read run again (its statement prepared and its pages read once before).
qint64 fetches(const Read &read, TDataModule1 &m, int driver, size_t &result)
{
    read.run(m, driver);
    const qint64 before = m.DB.pageFetches();
    result = read.run(m, driver);
    return m.DB.pageFetches() - before;
}

TEST(DriverReads, DoTheWorkOfTheDriversRecordsWhateverElseIsStored)
{
    ScriptedPrompts prompts;
    const auto alone = officeDatabase(1, 1, 3);
    const auto withOthers = officeDatabase(kOfficeDrivers, 1, 3);
    const auto onlyMarch = officeDatabase(1, 3, 3);
    ASSERT_TRUE(alone->isOpen() && withOthers->isOpen() && onlyMarch->isOpen());
    for (const Read &read : kReads) {
        SCOPED_TRACE(read.name);
        size_t aloneResult = 0, marchResult = 0;
        const qint64 own = fetches(read, alone->module(), kDriver, aloneResult);
        ASSERT_GT(own, 0);
        // The first, the middle and the last driver: each drives a vehicle of his own, so a read that walks the
        // vehicles' index from the lowest key costs nothing for the first and most for the last.
        for (const int driver : {kDriver, kOfficeDrivers / 2, kOfficeDrivers}) {
            SCOPED_TRACE(driver);
            size_t withOthersResult = 0;
            const qint64 amongOthers = fetches(read, withOthers->module(), driver, withOthersResult);
            EXPECT_EQ(withOthersResult, aloneResult);
            // 120 drivers: a read of every driver's rows does some 120 times the work, one that walks the vehicles
            // below the driver's own some 3 times for the last; an index one level deeper adds a fetch to each
            // look-up.
            EXPECT_LT(double(amongOthers) / double(own), 2.0)
                << own << " fetches alone, " << amongOthers << " among " << kOfficeDrivers;
        }
        if (read.ofAMonth) {
            const qint64 month = fetches(read, onlyMarch->module(), kDriver, marchResult);
            EXPECT_EQ(marchResult, aloneResult);
            // Three months stored: a read of all of the driver's days does some three times the work.
            EXPECT_LT(double(own) / double(month), 1.5)
                << month << " fetches with March alone, " << own << " with three months";
        }
    }
}

// "Pregled unosa u evidenciju" opens on every driver's days of the period: each row costs what a row of one driver's
// list costs, whichever vehicle holds it.
TEST(DriverReads, EveryDriversDayListCostsPerRowWhatOneDriversDoes)
{
    ScriptedPrompts prompts;
    const auto alone = officeDatabase(1, 1, 3);
    const auto withOthers = officeDatabase(kOfficeDrivers, 1, 3);
    ASSERT_TRUE(alone->isOpen() && withOthers->isOpen());
    const Read everyDriver{"every driver's list", true, overviewList};
    size_t oneRows = 0, everyRows = 0;
    const qint64 one = fetches(everyDriver, alone->module(), kDriver, oneRows);
    const qint64 every = fetches(everyDriver, withOthers->module(), -1, everyRows);
    ASSERT_GT(oneRows, 0u);
    EXPECT_EQ(everyRows, oneRows * kOfficeDrivers);
    const double perRowAlone = double(one) / double(oneRows), perRow = double(every) / double(everyRows);
    EXPECT_LT(perRow / perRowAlone, 1.5) << perRowAlone << " fetches a row alone, " << perRow << " for every driver";
}

// The window opens on the last 30 days, which hold nothing in an office whose last downloads are older: every
// driver's entries' list then does the work of one driver's, and a month's list costs per row what his does.
TEST(DriverReads, EveryDriversEntriesCostWhatTheirRowsCost)
{
    ScriptedPrompts prompts;
    const auto alone = officeDatabase(1, 1, 3);
    const auto withOthers = officeDatabase(kOfficeDrivers, 1, 3);
    ASSERT_TRUE(alone->isOpen() && withOthers->isOpen());
    const Read empty{"an empty period", false, [](TDataModule1 &m, int driver) {
                         return overviewEntries(m, driver, QDate(office::kYear, 5, 2), QDate(office::kYear, 5, 31));
                     }};
    size_t oneRows = 0, everyRows = 0;
    const qint64 one = fetches(empty, alone->module(), -1, oneRows);
    const qint64 every = fetches(empty, withOthers->module(), -1, everyRows);
    EXPECT_EQ(everyRows, 0u);
    // An index one level deeper adds a fetch to each look-up.
    EXPECT_LE(every, one + 4) << one << " fetches alone, " << every << " among " << kOfficeDrivers;

    const Read march{"March", true,
                     [](TDataModule1 &m, int driver) { return overviewEntries(m, driver, kMarch, kMarchEnd); }};
    const qint64 oneMarch = fetches(march, alone->module(), -1, oneRows);
    const qint64 everyMarch = fetches(march, withOthers->module(), -1, everyRows);
    ASSERT_EQ(oneRows, 1u);
    EXPECT_EQ(everyRows, size_t(kOfficeDrivers));
    EXPECT_LT(double(everyMarch) / double(everyRows) / double(oneMarch), 1.5)
        << oneMarch << " fetches alone, " << everyMarch << " for every driver";
}

// The reads that name the driver on the intervals take a day's intervals whoever's entry holds the day (a manual
// entry given to another driver keeps its other days' intervals), with or without a start, and with a start told
// in another zone's clock; never those of the days beside it.
TEST(DriverReads, TakeTheDaysIntervalsHoweverTheirStartIsStored)
{
    ScriptedPrompts prompts;
    TempDatabase db;
    ASSERT_TRUE(db.isOpen());
    for (const char *sql : {
             "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC,AKTIVNOALL) VALUES (1,'Vozač 1',1,1)",
             "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC,AKTIVNOALL) VALUES (2,'Vozač 2',1,1)",
             "INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP) VALUES (1,2,0,0)",
             "INSERT INTO DUNOS (IDD,IDUNOS,DATUM) VALUES (14,1,'2024-03-14')",
             "INSERT INTO DUNOS (IDD,IDUNOS,DATUM) VALUES (15,1,'2024-03-15')",
             "INSERT INTO DUNOS (IDD,IDUNOS,DATUM) VALUES (16,1,'2024-03-16')",
             "INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TOD,TDO,TAKT,DT1) VALUES (14,1,1380,1440,0,'2024-03-14 23:00')",
             "INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TOD,TDO,TAKT,DT1) VALUES (15,1,0,60,0,'2024-03-14 22:00')",
             "INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TOD,TDO,TAKT,DT1) VALUES (15,1,60,120,3,NULL)",
             "INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TOD,TDO,TAKT,DT1) VALUES (15,1,120,1380,2,'2024-03-15 02:00')",
             "INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TOD,TDO,TAKT,DT1) VALUES (15,1,1380,1440,0,'2024-03-15 23:00')",
             "INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TOD,TDO,TAKT,DT1) VALUES (16,1,0,60,0,'2024-03-16 00:00')",
         })
        db.module().ExecSql(QString::fromUtf8(sql));
    const int day = text::dayNumber(QDate(2024, 3, 15));
    const std::vector<int> starts{0, 60, 120, 1380};

    std::vector<int> dayView;
    for (const DayInterval &interval : LoadDay(db.module(), kDriver, day).records.activities)
        dayView.push_back(interval.from);
    EXPECT_EQ(dayView, starts);

    std::vector<int> analysis2015;
    for (const analysis::IntervalRow &row : analysis::LoadIntervalRows(
             {db.module().DB, db.module().Read}, analysis::Generation::Y2015, kDriver, day, day)) {
        EXPECT_EQ(row.DATUM, day);
        analysis2015.push_back(row.TOD);
    }
    EXPECT_EQ(analysis2015, starts);
}

} // namespace
