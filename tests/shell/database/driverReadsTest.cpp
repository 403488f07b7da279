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

constexpr int kDriver = 1; // also the vehicle he drives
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
    std::function<size_t(TDataModule1 &)> run;
};

size_t overview(TDataModule1 &m, reports::OverviewMode mode)
{
    return reports::LoadOverviewReportDays(m.DB, m.Read, kDriver, mode, kMarch, kMarchEnd).size();
}

const Read kReads[] = {
    {"day view", true,
     [](TDataModule1 &m) {
         return LoadDay(m, kDriver, text::dayNumber(QDate(office::kYear, 3, 15))).records.activities.size();
     }},
    {"2015 analysis", true,
     [](TDataModule1 &m) {
         return analysis::LoadIntervalRows({m.DB, m.Read}, analysis::Generation::Y2015, kDriver,
                                           text::dayNumber(kMarch), text::dayNumber(kMarchEnd))
             .size();
     }},
    {"period view", true,
     [](TDataModule1 &m) { return reports::LoadPeriodDays(m, kDriver, kMarch, kMarchEnd, false).days.size(); }},
    {"record span", false, [](TDataModule1 &m) { return size_t(reports::LoadDriverRecordSpan(m, kDriver).lastDay); }},
    {"hub summary", false, [](TDataModule1 &m) { return size_t(registers::LoadHubSummary(m, kDriver).lastDay.day()); }},
    {"calendar", true,
     [](TDataModule1 &m) {
         return size_t(reports::LoadCalendarMarks(m, kDriver, kMarch, kMarchEnd).marks.dayRows.size());
     }},
    {"working-time register", true,
     [](TDataModule1 &m) {
         return reports::LoadRegister(m, kDriver, kMarch, kMarchEnd, reports::RegisterOptions{}).rows.size();
     }},
    {"vehicle usage", true,
     [](TDataModule1 &m) {
         return size_t(reports::LoadVehicleUsage({m.DB, m.Read}, kDriver, kMarch, kMarchEnd).totalDriving);
     }},
    {"analysis", true,
     [](TDataModule1 &m) {
         return analysis::LoadIntervalRows({m.DB, m.Read}, analysis::Generation::First, kDriver,
                                           text::dayNumber(kMarch), text::dayNumber(kMarchEnd))
             .size();
     }},
    {"weekly overview", true, [](TDataModule1 &m) { return overview(m, reports::OverviewMode::Weekly); }},
    {"overview by entries", true, [](TDataModule1 &m) { return overview(m, reports::OverviewMode::ByEntries); }},
    {"statistics", true,
     [](TDataModule1 &m) {
         return reports::LoadDriverDays({m.DB, m.Read}, kDriver, kMarch, kMarchEnd).size();
     }},
    {"manual entry's day", true,
     [](TDataModule1 &m) { return size_t(ExistingEntriesOn(m, kDriver, QDate(office::kYear, 3, 15)).size()); }},
};

// The page fetches of a read run again (its statement prepared and its pages read once before).
qint64 fetches(const Read &read, TDataModule1 &m, size_t &result)
{
    read.run(m);
    const qint64 before = m.DB.pageFetches();
    result = read.run(m);
    return m.DB.pageFetches() - before;
}

TEST(DriverReads, DoTheWorkOfTheDriversRecordsWhateverElseIsStored)
{
    ScriptedPrompts prompts;
    const auto alone = officeDatabase(1, 1, 3);
    const auto withOthers = officeDatabase(30, 1, 3);
    const auto onlyMarch = officeDatabase(1, 3, 3);
    ASSERT_TRUE(alone->isOpen() && withOthers->isOpen() && onlyMarch->isOpen());
    for (const Read &read : kReads) {
        SCOPED_TRACE(read.name);
        size_t aloneResult = 0, withOthersResult = 0, marchResult = 0;
        const qint64 own = fetches(read, alone->module(), aloneResult);
        const qint64 amongOthers = fetches(read, withOthers->module(), withOthersResult);
        EXPECT_EQ(withOthersResult, aloneResult);
        ASSERT_GT(own, 0);
        // 30 drivers: a read of every driver's rows does some 30 times the work; an index one level deeper adds a
        // fetch to each look-up.
        EXPECT_LT(double(amongOthers) / double(own), 2.0) << own << " fetches alone, " << amongOthers << " among 30";
        if (read.ofAMonth) {
            const qint64 month = fetches(read, onlyMarch->module(), marchResult);
            EXPECT_EQ(marchResult, aloneResult);
            // Three months stored: a read of all of the driver's days does some three times the work.
            EXPECT_LT(double(own) / double(month), 1.5)
                << month << " fetches with March alone, " << own << " with three months";
        }
    }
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
