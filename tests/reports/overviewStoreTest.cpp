// The overview's lists, changes, report lines and group runs against a real database.
#include "reports/core/groupReports.h"
#include "reports/core/overviewData.h"
#include "reports/core/overviewLines.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/settingsModel.h"
#include "tests/reports/overviewFixture.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <gtest/gtest.h>

using namespace reports;
using overviewtest::DayValues;

namespace {

// GoogleTest builds a new fixture object for each test, so every test starts with its own database
// holding just the three drivers and two vehicles. Entries and days are added by the tests
// themselves.
class OverviewStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here leaves SetUp and keeps the test body from running, so a database
        // that did not open is reported once with its error text.
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        records.driver(1, QStringLiteral("Ivo Ivić"), QStringLiteral("11111111111"));
        records.driver(2, QStringLiteral("Ana Šarić"), QStringLiteral("22222222222"));
        records.driver(3, QStringLiteral("Marko Bez"), QStringLiteral("33333333333"));
        records.vehicle(7, QStringLiteral("ZG-777"));
        records.vehicle(5, QStringLiteral("ST-555"));
    }

    fb::Database &database() { return db.module().DB; }
    fb::Transaction &read() { return db.module().Read; }

    // Ivo's card entry: Monday 4, Tuesday 5 (two vehicles) and Thursday 7 March 2024.
    int ivoMonth()
    {
        // The returned entry id is what the delete and period tests use to address this record.
        const int e = records.entry(1);
        DayValues v;
        // The fraction tells truncation from rounding: with s4 of 540 minutes, 250 / 9 prints as
        // 27,78, while 251 / 9 would print as 27,89.
        v.km = 250.7;
        v.s1 = 720, v.s2 = 60, v.s3 = 120, v.s4 = 540, v.n1 = 30;
        const int d4 = records.day(e, QDate(2024, 3, 4), v);
        // The start and end columns match the outer limits of the intervals: 360 to 600 and 600 to
        // 1020 give 06:00, 17:00 and a span of 11:00.
        records.interval(d4, 1, QDate(2024, 3, 4), 360, 600, 7);
        // The -1 stands for an interval without a vehicle. It adds nothing to the vehicle column,
        // so this day shows ZG-777 alone, without a star or a count.
        records.interval(d4, 1, QDate(2024, 3, 4), 600, 1020, -1);
        const int d5 = records.day(e, QDate(2024, 3, 5), v);
        records.interval(d5, 1, QDate(2024, 3, 5), 300, 700, 7);
        // A second vehicle on the same day turns the vehicle column into the starred form with a
        // count, "*ST-555 (2)".
        records.interval(d5, 1, QDate(2024, 3, 5), 700, 900, 5);
        DayValues rest;
        // A whole day of s1, 1440 minutes, without driving or kilometres: the kilometre and
        // vehicle fields stay empty and the speed is "--".
        rest.s1 = 1440;
        const int d7 = records.day(e, QDate(2024, 3, 7), rest);
        records.interval(d7, 1, QDate(2024, 3, 7), 0, 1440, -1);
        return e;
    }

    ScriptedPrompts prompts;
    TempDatabase db;
    // Members are constructed in the order of declaration, so this one must stay below db, whose
    // module it is given.
    overviewtest::Records records{db.module()};
};

// Both fill switches move together here, so a test need not care which of them applies to its
// mode.
OverviewLineOptions fill(bool days)
{
    OverviewLineOptions o;
    o.fillDays = days;
    o.fillWeekDays = days;
    o.dropEmptyWeeks = true;
    return o;
}

} // namespace

TEST_F(OverviewStoreTest, ReportLinesOfADriverMonth)
{
    ivoMonth();
    QStringList lines;
    QString totals;
    // Listing by entries adds no line for 6 March although filling is on, leaves the totals text
    // empty and is the mode that puts the vehicle at the end of each line.
    BuildReportLines(database(), read(), 1, OverviewMode::ByEntries, QDate(2024, 3, 1), QDate(2024, 3, 31), fill(true),
                     lines, totals);
    EXPECT_TRUE(totals.isEmpty());
    EXPECT_EQ(lines, QStringList({
                         "04.03.2024||pon||250,70||06:00||17:00||11:00||12:00||01:00||02:00||09:00||00:30||00:00||"
                         "27,78||11:00||00:30||ZG-777",
                         "05.03.2024||uto||250,70||05:00||15:00||10:00||12:00||01:00||02:00||09:00||00:30||00:00||"
                         "27,78||11:00||00:30||*ST-555 (2)",
                         "07.03.2024||čet||||00:00||24:00||24:00||24:00||00:00||00:00||00:00||00:00||00:00||--||"
                         "00:00||00:00||",
                     }));

    // The same lines and totals variables go in again. The exact comparison below holds only if
    // the call replaces the old lines instead of appending to them.
    BuildReportLines(database(), read(), 1, OverviewMode::Weekly, QDate(2024, 3, 1), QDate(2024, 3, 31), fill(true),
                     lines, totals);
    // The week adds up the three real days: spans 11 + 10 + 24 = 45:00, s4 9 + 9 = 18:00, and
    // 501.4 km / 18 hours = 27,86. Nothing is filled before the 4th or after the 7th, because
    // fillers only close gaps between real days.
    EXPECT_EQ(lines, QStringList({
                         "04.03.2024||pon||250,70||06:00||17:00||11:00||12:00||01:00||02:00||09:00||00:30||00:00||"
                         "27,78||11:00||00:30",
                         "05.03.2024||uto||250,70||05:00||15:00||10:00||12:00||01:00||02:00||09:00||00:30||00:00||"
                         "27,78||11:00||00:30",
                         "06.03.2024||sri||---",
                         "07.03.2024||čet||||00:00||24:00||24:00||24:00||00:00||00:00||00:00||00:00||00:00||--||"
                         "00:00||00:00",
                         "Tjedan:||3 dana||501,40|| || ||45:00||48:00||02:00||04:00||18:00||01:00||00:00||27,86||"
                         "22:00||01:00",
                     }));
    // n1, 60 minutes in all, comes after the 00:00 here, while on the day and week lines it stands
    // before it. The four plain numbers repeat s3, s4, the zero value and n1 in minutes.
    EXPECT_EQ(totals.split(kTotalsSeparator), QStringList({"501,40", "3", "48:00", "02:00", "04:00", "18:00", "00:00",
                                                           "01:00", "240", "1080", "0", "60", "27,86"}));

    // Another driver's records and days outside the period stay out.
    BuildReportLines(database(), read(), 1, OverviewMode::DailySummary, QDate(2024, 3, 5), QDate(2024, 3, 5),
                     fill(true), lines, totals);
    EXPECT_EQ(lines.size(), 1);
    // A driver without days gets no lines at all, even with filling on for a whole month.
    BuildReportLines(database(), read(), 2, OverviewMode::DailySummary, QDate(2024, 3, 1), QDate(2024, 3, 31),
                     fill(true), lines, totals);
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(OverviewStoreTest, DeleteIsAllOrNothing)
{
    const int card = ivoMonth();
    records.vehicleUse(card);
    records.scan(card);
    // One sum over the four tables shows any row lost or left behind. RDB$DATABASE is Firebird's
    // one-row system table, which makes the outer SELECT return a single number. The scan records
    // in SKENLOG are counted apart, since deleting a card entry must not touch them.
    const QString left =
        QStringLiteral("SELECT (SELECT COUNT(*) FROM UNOS)+(SELECT COUNT(*) FROM DUNOS)+"
                       "(SELECT COUNT(*) FROM SATIUNOS)+(SELECT COUNT(*) FROM KVOZILO) FROM RDB$DATABASE");
    const int before = records.count(left);
    {
        // The vehicles go fourth, after the entry, its intervals and days: a failure there undoes them all.
        db.module().ExecSql(QStringLiteral("CREATE EXCEPTION TEST_NO_DELETE 'refused'"));
        db.module().ExecSql(QStringLiteral("CREATE TRIGGER TEST_NO_DELETE FOR KVOZILO ACTIVE BEFORE DELETE AS "
                                           "BEGIN EXCEPTION TEST_NO_DELETE; END"));
        // The trigger makes the database refuse partway through, so this passes only if the
        // deletes before it are rolled back too.
        const OverviewChangeResult failed = DeleteOverviewEntry(db.module(), card);
        EXPECT_FALSE(failed.ok);
        EXPECT_TRUE(failed.message.startsWith(QStringLiteral("Brisanje unosa nije uspjelo - ništa nije obrisano.")));
        EXPECT_EQ(records.count(left), before);
        // The trigger goes first: Firebird does not drop an exception that a trigger still depends
        // on. Both must be gone before the real delete below can succeed.
        db.module().ExecSql(QStringLiteral("DROP TRIGGER TEST_NO_DELETE"));
        db.module().ExecSql(QStringLiteral("DROP EXCEPTION TEST_NO_DELETE"));
    }
    int changedDriver = 0;
    // Connected after the refused attempt, so the id recorded can only come from the delete that
    // succeeds.
    const auto c = QObject::connect(&changes(), &ChangeNotifier::driverRecordsChanged,
                                    [&changedDriver](int id) { changedDriver = id; });
    ASSERT_TRUE(DeleteOverviewEntry(db.module(), card).ok);
    // The lambda refers to a local variable, so the connection must not outlive this test.
    QObject::disconnect(c);
    EXPECT_EQ(changedDriver, 1);
    EXPECT_EQ(records.count(left), 0);
    // A card import leaves the scan records alone; a scanned chart takes its own.
    EXPECT_EQ(records.count(QStringLiteral("SELECT COUNT(*) FROM SKENLOG")), 1);
    // The third argument marks the entry as a scanned chart. Its scan makes two SKENLOG rows, and
    // deleting the chart brings the count back to the card's one.
    const int chart = records.entry(2, 0, 1);
    records.scan(chart);
    ASSERT_TRUE(DeleteOverviewEntry(db.module(), chart).ok);
    EXPECT_EQ(records.count(QStringLiteral("SELECT COUNT(*) FROM SKENLOG")), 1);
    EXPECT_FALSE(DeleteOverviewEntry(db.module(), chart).ok); // gone already
}

TEST_F(OverviewStoreTest, EntryMovedToAnotherDate)
{
    const QDateTime made(QDate(2024, 3, 5), QTime(10, 15, 30));
    const int e = records.entry(1, 0, 0, made);
    // The old time is passed along with the id and must match the stored one for the change to
    // happen. The date moves while the time of day, 10:15:30, is kept.
    ASSERT_TRUE(ChangeEntryDate(db.module(), e, made, QDate(2024, 2, 20)).ok);
    OverviewFilter f;
    // This entry has no days, so the filter by days is switched off to have it listed.
    f.days = false;
    std::vector<OverviewEntry> rows = LoadOverviewEntries(database(), read(), f);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].made, QDateTime(QDate(2024, 2, 20), QTime(10, 15, 30)));
    // The old time no longer matches: nothing changes and the user is told.
    const OverviewChangeResult stale = ChangeEntryDate(db.module(), e, made, QDate(2024, 1, 1));
    EXPECT_FALSE(stale.ok);
    EXPECT_FALSE(stale.message.isEmpty());
    EXPECT_EQ(LoadOverviewEntries(database(), read(), f)[0].made.date(), QDate(2024, 2, 20));
}

TEST_F(OverviewStoreTest, FiltersIncludeTheirLastDay)
{
    ivoMonth(); // entered 5 March 2024 at 10:00
    OverviewFilter f;
    f.entryDates = true;
    f.entryFrom = QDate(2024, 3, 4);
    // The entry was made at 10:00 on this last day. A plain comparison with midnight of 5 March
    // would miss it, so the whole day has to count.
    f.entryTo = QDate(2024, 3, 5);
    f.dayFrom = QDate(2024, 3, 7);
    f.dayTo = QDate(2024, 3, 7);
    EXPECT_EQ(LoadOverviewEntries(database(), read(), f).size(), 1u);
    // Both limits apply to the days: the entry must be made in its range and the day must lie in
    // its own. Of the three days only the 7th passes.
    EXPECT_EQ(LoadOverviewDays(database(), read(), f).size(), 1u);
    f.entryTo = QDate(2024, 3, 4);
    EXPECT_TRUE(LoadOverviewEntries(database(), read(), f).empty());
    // The 7th still lies in the day range, but its entry now falls outside the entry range, and
    // its days go with it.
    EXPECT_TRUE(LoadOverviewDays(database(), read(), f).empty());
}

// An entry is listed when its span of days overlaps the period, a gap of its days included, with its sums, first
// and last day over all its days; for one driver and for every driver alike. Ana's entry of 20 March lies after.
TEST_F(OverviewStoreTest, EntriesWhoseDaysSpanThePeriod)
{
    const int ivo = ivoMonth(); // 4, 5 and 7 March 2024
    records.day(records.entry(2), QDate(2024, 3, 20), DayValues{});
    const struct {
        int from, to;
        bool listed;
    } cases[] = {{1, 3, false}, {1, 4, true}, {5, 5, true}, {6, 6, true}, {7, 7, true}, {8, 19, false}};
    for (const auto &c : cases) {
        for (const int driver : {-1, 1}) {
            SCOPED_TRACE(QStringLiteral("%1.-%2. 3., driver %3").arg(c.from).arg(c.to).arg(driver).toStdString());
            OverviewFilter f;
            f.driverId = driver;
            f.dayFrom = QDate(2024, 3, c.from);
            f.dayTo = QDate(2024, 3, c.to);
            const std::vector<OverviewEntry> rows = LoadOverviewEntries(database(), read(), f);
            ASSERT_EQ(rows.size(), c.listed ? 1u : 0u);
            if (!c.listed)
                continue;
            EXPECT_EQ(rows[0].id, ivo);
            EXPECT_EQ(rows[0].first, QDate(2024, 3, 4));
            EXPECT_EQ(rows[0].last, QDate(2024, 3, 7));
            // The sum is 250.7 twice, whichever part of the entry the period touches. For the
            // period of the 6th alone, none of the summed days lies inside it.
            EXPECT_DOUBLE_EQ(rows[0].km, 501.4);
        }
    }
}

TEST_F(OverviewStoreTest, TotalsPerDayAndTheirSums)
{
    const int e1 = ivoMonth();
    Q_UNUSED(e1);
    // A second entry of the same driver on 4 March, so that one total row has to combine two
    // records.
    const int e2 = records.entry(1, 0, 0);
    DayValues v;
    v.s3 = 60, v.s4 = 601, v.km = 10;
    records.day(e2, QDate(2024, 3, 4), v);
    DayValues out;
    // Marked as OUT, with a range in minutes: 495 is 08:15 and 600 is 10:00.
    out.s3 = 30, out.out = true, out.m100 = 495, out.m200 = 600;
    records.day(e2, QDate(2024, 3, 8), out);
    OverviewFilter f;
    f.driverId = 1;
    f.dayFrom = QDate(2024, 3, 1);
    f.dayTo = QDate(2024, 3, 31);
    std::vector<OverviewTotalRow> rows = LoadOverviewTotals(database(), read(), f);
    ASSERT_EQ(rows.size(), 3u); // the OUT day is left out
    EXPECT_EQ(rows[0].records, 2);
    // 540 from the first entry and 601 from the second. The first already fills 1440 minutes with
    // s1 to s4, so the day passes 24 hours, and that mark wins over the one for s4 above 10 hours.
    EXPECT_EQ(rows[0].s4, 1141);
    EXPECT_EQ(DayStatusMark(rows[0].total, rows[0].s3, rows[0].s4), QStringLiteral("> 24"));
    f.includeOut = true;
    rows = LoadOverviewTotals(database(), read(), f);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(OutMarkText(rows[3].m100, rows[3].m200), QStringLiteral("OUT!08:15-10:00"));
    const OverviewSums sums = SumOverviewTotals(rows);
    EXPECT_EQ(sums.rows, 4);
    EXPECT_EQ(sums.drivers, 1);
    // The two driving days give 501.4 and the second entry adds 10. The OUT day counts as a row
    // but brings no kilometres.
    EXPECT_NEAR(sums.km, 511.4, 1e-9);
    // All drivers: no totals.
    f.driverId = -1;
    EXPECT_TRUE(LoadOverviewTotals(database(), read(), f).empty());
}

TEST(OverviewStatus, Marks)
{
    // Every limit is strict and tested at its edge. Rest is 1440 less s3 and s4: 480 + 500 leaves
    // 460, below 8 hours; 281 + 500 leaves 659, below 11 hours; 280 + 500 leaves exactly 660 and
    // gives no mark. The s4 limits are 600 and 540 minutes.
    struct Case {
        int total, s3, s4;
        const char *mark;
    } cases[] = {{1440, 0, 0, ""},        {1441, 0, 0, "> 24"},     {1440, 0, 601, "V>10"}, {1440, 0, 541, "V>9"},
                 {1440, 480, 500, "O<8"}, {1440, 281, 500, "O<11"}, {1440, 280, 500, ""}};
    for (const Case &c : cases)
        EXPECT_EQ(DayStatusMark(c.total, c.s3, c.s4), QString::fromUtf8(c.mark)) << c.s3 << " " << c.s4;
    EXPECT_EQ(EntryPeriodText(QDate(), QDate()), QStringLiteral("N/A"));
    EXPECT_EQ(VehicleText(QStringLiteral("ZG-1"), 2), QStringLiteral("*ZG-1 (2)"));
}

TEST_F(OverviewStoreTest, GroupOfThreeDriversGivesTwoCopies)
{
    ivoMonth();
    const int e = records.entry(2);
    DayValues v;
    v.s4 = 300, v.s1 = 1140, v.km = 400;
    records.day(e, QDate(2024, 3, 12), v);
    records.entry(3); // an entry without days in the period

    settings::Values values;
    values.set(settings::Setting::Tvrtka_Naziv, QStringLiteral("Prijevoz d.o.o."));
    const QDate from(2024, 3, 1), to(2024, 3, 31);
    QStringList progress;
    // Copies follow the order of the ids given, and a driver without days in the period gets none.
    // The progress text compares the copies kept with the four ids passed in, hence "2 od 4".
    const GroupRun run = RunGroupReport(
        {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral(""), QStringLiteral("2")},
        OverviewGroupRoutine(database(), read(), GroupReportKind::DailySummary, fill(false), from, to),
        [&](int id) { return LoadGroupDriverHeader(database(), read(), id, values); }, from, to, QDate(2024, 4, 2),
        [&](int, int kept) { progress << GroupProgressText(kept, 4); });
    ASSERT_EQ(run.copies.size(), 2u);
    EXPECT_EQ(run.copies[0].header.driverName, QStringLiteral("Ivo Ivić"));
    EXPECT_EQ(run.copies[1].header.driverName, QStringLiteral("Ana Šarić"));
    EXPECT_EQ(run.copies[1].header.companyName, QStringLiteral("Prijevoz d.o.o."));
    EXPECT_EQ(run.copies[1].result.totals.s4, 300);
    EXPECT_EQ(progress.last(), QStringLiteral("2 od 4 u izvještaju"));
    ASSERT_EQ(run.log.size(), 2);
    // Log lines are numbered by copies kept, so Ana is number 2 although her id stands fourth in
    // the list.
    EXPECT_TRUE(run.log[1].startsWith(QStringLiteral("2. Ana Šarić ")));
    EXPECT_TRUE(run.log[1].endsWith(QStringLiteral("IDV=2  r[].count=1")));

    report::Document document;
    OverviewReportInputs base;
    base.printedAt = QDateTime(QDate(2024, 4, 2), QTime(9, 0));
    // The base inputs hold what all copies share, here the print time. Each copy fits on one page,
    // so two copies make two pages.
    const int pages = BuildGroupOverviewDocument(document, run, GroupReportKind::DailySummary, base);
    ASSERT_EQ(pages, 2);
    EXPECT_EQ(document.title, QString::fromUtf8("DRAVEX grupni izvještaj")); // the preview's title, in Croatian
    // Each copy its own driver, its own summary and its own page number without a total.
    const QStringList first = document.pages[0].textLines();
    const QStringList second = document.pages[1].textLines();
    EXPECT_TRUE(first.join('\n').contains(QStringLiteral("Ivo Ivić")));
    EXPECT_TRUE(second.join('\n').contains(QStringLiteral("Ana Šarić")));
    EXPECT_TRUE(second.join('\n').contains(QStringLiteral("Broj stavki: 1")));
    // Numbering starts again at 1 for each copy, so the second page of the document is also "Str.
    // 1".
    EXPECT_FALSE(document.pages[1].find(QStringLiteral("Str. 1")).empty());
    EXPECT_TRUE(second.filter(QStringLiteral(" od ")).filter(QStringLiteral("Str.")).isEmpty());
    EXPECT_TRUE(second.join('\n').contains(QStringLiteral("Pregled evidentiranog radnog vremena - sumarno po danima")));

    // A period of a single day is accepted, and so are exactly 100 drivers. Reversed dates, no
    // driver and 101 drivers are each refused with their own text, while an empty text means the
    // request may run.
    EXPECT_EQ(GroupRequestError(from, from, 1), QString());
    EXPECT_EQ(GroupRequestError(from.addDays(1), from, 1), QStringLiteral("Datumi pogrešno definirani!"));
    EXPECT_EQ(GroupRequestError(from, to, 0), QStringLiteral("Niste odabrali nijednog vozača!"));
    EXPECT_EQ(GroupRequestError(from, to, 100), QString());
    EXPECT_EQ(GroupRequestError(from, to, 101), QStringLiteral("Maksimalno 100 vozača!"));
}
