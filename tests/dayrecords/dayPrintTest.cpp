// One stored day (a card day with rest, work, driving and two attestations) loaded as the day view loads it,
// its table and totals, and the day report printed from them.
#include "dayrecords/core/dayPrint.h"
#include "dayrecords/core/activityNames.h"
#include "dayrecords/core/dayLoading.h"
#include "dayrecords/core/daySummary.h"
#include "dayrecords/core/mojPrinter.h"
#include "platform/report/units.h"
#include "platform/text/dayNumber.h"
#include "shell/core/DBModule.h"
#include "shell/core/settingsModel.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <gtest/gtest.h>

namespace {

// SetUp writes the driver id 7 and the dates as literals inside its SQL, so a change to either
// constant has to be carried into those statements too, or load() asks for a day that was not
// stored.
const int kDriver = 7;
const QDate kDate(2024, 2, 1);

// The day print as its preview shows it.
report::Document RenderedDayPrint(const DayPrintData &data)
{
    TMojPrinter printer;
    BuildDayPrint(printer, data);
    report::Document doc;
    // Render() puts the pages into the document set here, so the target must be set before the
    // call and the document must outlive it. The finished document is then returned by value and
    // no longer depends on the printer.
    printer.PreviewTarget = &doc;
    printer.Render();
    return doc;
}

class StoredDay : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp makes GoogleTest skip the test body, so no test runs its
        // statements against a database that did not open.
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        TDataModule1 &m = *DataModule1;
        m.ExecSql("INSERT INTO DJELATNICI (IDDJ, IMEPREZIME) VALUES (7, 'Ivo Ivić')");
        m.ExecSql("INSERT INTO VOZILO (IDVOZ, OZNAKA) VALUES (3, 'ZG-123-AB')");
        m.ExecSql("INSERT INTO UNOS (IDUNOS, IDVOZAC, TIP, PODTIP, DV) VALUES (11, 7, 1, 0, '2024-02-03 09:15:00')");
        // The 350 km equal the 200 and 150 km of the two driving intervals below. DNOD and DNDO
        // are the night's limits in minutes, 0 to 300, which is 00:00 to 05:00.
        m.ExecSql("INSERT INTO DUNOS (IDD, IDUNOS, DATUM, DKM, DNOD, DNDO) VALUES (1, 11, '2024-02-01', 350, 0, 300)");
        // A second day three days later, there to be found as one of the driver's other days; it
        // has no intervals.
        m.ExecSql("INSERT INTO DUNOS (IDD, IDUNOS, DATUM, DKM) VALUES (2, 11, '2024-02-04', 10)");
        // The fields are TOD, TDO, TAKT, SCP and KM. The intervals cover 0 to 1440 without gap or
        // overlap: rest 360 + 45 + 440 = 845, work 60, driving 300 + 235 = 535, together 1440. The
        // totals expected in the tests rest on these numbers.
        const char *intervals[] = {"0, 360, 0, 0, NULL",   "360, 420, 2, NULL, NULL", "420, 720, 3, 2, 200",
                                   "720, 765, 0, 0, NULL", "765, 1000, 3, 0, 150",    "1000, 1440, 0, 0, NULL"};
        for (const char *values : intervals)
            m.ExecSql(QStringLiteral("INSERT INTO SATIUNOS (IDDUNOS, IDVOZAC, IDVOZILO, TOD, TDO, TAKT, SCP, KM) "
                                     "VALUES (1, 7, 3, %1)")
                          .arg(QString::fromLatin1(values)));
        // From 10:00 the day before to 08:00; and one of a kind without a name, open-ended.
        m.ExecSql("INSERT INTO AKTPOTVRDA (IDP, IDVOZ, MODEL, TIP, RAZOD, RAZDO, DATVRI) VALUES "
                  "(5, 7, 0, 1, '2024-01-31 10:00', '2024-02-01 08:00', '2024-02-05 12:00')");
        // With no end stored, the attestation is expected to run from 20:00 to the end of the day,
        // 1200 to 1440.
        m.ExecSql("INSERT INTO AKTPOTVRDA (IDP, IDVOZ, MODEL, TIP, RAZOD, RAZDO, DATVRI) VALUES "
                  "(6, 7, 0, 9, '2024-02-01 20:00', NULL, '2024-02-05 12:30')");
        // Ending at 00:00 of the day: nothing of the day attested, left out.
        m.ExecSql("INSERT INTO AKTPOTVRDA (IDP, IDVOZ, MODEL, TIP, RAZOD, RAZDO, DATVRI) VALUES "
                  "(7, 7, 0, 1, '2024-01-30 12:00', '2024-02-01 00:00', '2024-02-05 12:00')");
        // Not official: left out.
        m.ExecSql("INSERT INTO AKTPOTVRDA (IDP, IDVOZ, MODEL, TIP, RAZOD, RAZDO) VALUES "
                  "(8, 7, 1, 2, '2024-02-01 01:00', '2024-02-01 02:00')");
    }

    DayLoadResult load() { return LoadDay(*DataModule1, kDriver, text::dayNumber(kDate)); }

    // Members are constructed in the order of declaration and destroyed in reverse, so the prompts
    // exist before the database is opened and outlast it. Keep this order.
    ScriptedPrompts prompts;
    TempDatabase db;
};

// A day where the clock of a +3 zone setting meets that of +2 has 00:00-01:00 twice: listed as it happened, the
// hour at +3 first, each row with its offset, on a chart of the day's 25 hours; printed so.
TEST_F(StoredDay, ADayOfTwoOffsetsIsShownInRealTime)
{
    TDataModule1 &m = *DataModule1;
    m.ExecSql("INSERT INTO DUNOS (IDD, IDUNOS, DATUM, DNOD, DNDO) VALUES (3, 11, '2024-02-10', 0, 300)");
    // The fields are TOD, TDO, TAKT and GMT. The half hour at +2 is stored before the hour at +3
    // although it happened later, so the expected order below cannot come from the stored order
    // alone.
    for (const char *values : {"0, 30, 0, 2", "0, 60, 3, 3", "30, 1440, 0, 2"})
        m.ExecSql(QStringLiteral("INSERT INTO SATIUNOS (IDDUNOS, IDVOZAC, IDVOZILO, TOD, TDO, TAKT, GMT) "
                                 "VALUES (3, 7, 3, %1)")
                      .arg(QString::fromLatin1(values)));
    // load() is tied to kDate, so this day is loaded directly.
    const DayLoadResult result = LoadDay(m, kDriver, text::dayNumber(QDate(2024, 2, 10)));
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    const DayRecords &r = result.records;
    QStringList charted;
    for (const QString &row : r.ChartRows)
        charted << row.section("||", 0, 2);
    EXPECT_EQ(charted, QStringList({"0||60||3", "60||90||0", "90||1500||0"}));
    EXPECT_EQ(r.axis.length, 1500);

    DayPrintData data;
    data.chartRows = r.ChartRows;
    // The chart rows are already in axis minutes and run to 1500, so the axis has to travel with
    // them.
    data.axis = r.axis;
    data.rows = BuildDayTable(r.activities);
    QStringList listed;
    for (const DayTableRow &row : data.rows)
        listed << row.from + ' ' + row.offset;
    // The table names clock times, not axis minutes, so two rows start at 00:00 and just the
    // offset tells them apart.
    EXPECT_EQ(listed, QStringList({"00:00 GMT +3", "00:00 GMT +2", "00:30 GMT +2"}));
    // The day's length is passed as the limit for over24: 60 + 30 + 1410 = 1500 minutes fill this
    // day exactly.
    data.totals = RecalcDaySums(data.rows, r.kilometres, r.axis.length);
    EXPECT_EQ(data.totals.overall, 1500);
    EXPECT_FALSE(data.totals.over24); // the day holds its 25 hours
    data.colors = ChartColorsFromSettings(settings::Defaults(QString()));
    const report::Document doc = RenderedDayPrint(data);
    const report::Page &page = doc.pages.at(0);
    const QStringList lines = page.textLines();
    for (const char *line : {"Vožnja 00:00 +3 01:00 01:00 Vozač Samostalno ZG-123-AB",
                             "Odmor 00:00 +2 00:30 00:30 Vozač Samostalno ZG-123-AB"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line << "\n" << lines.join("\n").toStdString();
}

TEST_F(StoredDay, LoadsIntervalsAttestationsEntriesAndOtherDays)
{
    const DayLoadResult result = load();
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    const DayRecords &r = result.records;
    EXPECT_EQ(r.driverName, "Ivo Ivić");
    ASSERT_EQ(r.activities.size(), 6u);
    EXPECT_EQ(r.activities[1].flags, 0); // a NULL SCP reads 0
    // Six intervals and two attestations.
    EXPECT_EQ(r.ChartRows.size(), 8);
    EXPECT_EQ(r.ChartRows[2], "420||720||3||2||200||||0||300||ZG-123-AB||XIX|||XIX|1||XIX|0");
    // The first attestation began the day before and is cut to start at 0; its end, 08:00, is
    // minute 480. The third field is 100 plus the stored TIP, giving 101 and 109, and the last
    // stays empty for the kind without a name.
    EXPECT_EQ(r.AetrRows, QStringList({"0||480||101||5||bio na godišnjem odmoru", "1200||1440||109||6||"}));
    // Attestation rows follow the interval rows, so the index 6 depends on the number of intervals
    // in SetUp.
    EXPECT_EQ(r.ChartRows.mid(6), r.AetrRows);
    ASSERT_EQ(r.EntryRows.size(), 3);
    EXPECT_TRUE(r.EntryRows[0].startsWith("11||"));
    EXPECT_TRUE(r.EntryRows[0].endsWith("||1||0||1||00:00||05:00"));
    EXPECT_TRUE(r.EntryRows[1].startsWith("5||"));
    EXPECT_TRUE(r.EntryRows[1].endsWith("||100||0"));
    EXPECT_EQ(r.kilometres, "350,00");
    // The loaded day itself is not listed.
    EXPECT_EQ(r.otherDays, QList<int>({text::dayNumber(kDate) + 3}));
    ASSERT_EQ(r.attestations.size(), 2u);
    EXPECT_EQ(r.attestations[0].caption, "31.01.2024. 10:00 - 01.02. 08:00  bio na godišnjem odmoru");
    EXPECT_TRUE(r.entriesMade.empty());
}

TEST_F(StoredDay, TableAndTotalsFromTheMinutes)
{
    const DayRecords r = load().records;
    const std::vector<DayTableRow> rows = BuildDayTable(r.activities);
    ASSERT_EQ(rows.size(), 6u);
    // Minute 1000 is 16 hours and 40 minutes. The end of the day reads 24:00, not 00:00.
    EXPECT_EQ(rows.back().from, "16:40");
    EXPECT_EQ(rows.back().to, "24:00");
    EXPECT_EQ(rows.back().duration, "07:20");
    EXPECT_EQ(CrewText(rows[2]), "Posada");
    EXPECT_EQ(rows[2].km, "200,00");
    const DayTotals t = RecalcDaySums(rows, r.kilometres);
    EXPECT_EQ(t.sums.activity[0], 845);
    EXPECT_EQ(t.sums.activity[2], 60);
    EXPECT_EQ(t.sums.activity[3], 535);
    EXPECT_EQ(t.overall, 1440);
    EXPECT_EQ(t.total, "24:00");
    EXPECT_FALSE(t.over24);
    EXPECT_EQ(t.kmText, "350");
    // The speed is taken over driving time alone: 350 km in 535 minutes is 350 * 60 / 535 = 39.25
    // km/h.
    EXPECT_EQ(t.averageSpeed, "39,25");
    // Rest at either end of the day is left out: work starts at minute 360 and the last driving
    // ends at 1000. The difference, 640 minutes, still includes the 45 minutes of rest between
    // them.
    EXPECT_EQ(t.first, "06:00");
    EXPECT_EQ(t.last, "16:40");
    EXPECT_EQ(t.difference, "10:40");
    // The first rest, 0 to 360, covers the whole night from 0 to 300.
    EXPECT_EQ(t.sums.nightTotal, 300);
    EXPECT_EQ(t.rows[3], QStringList({"Vožnja", "08:55", "535"}));
}

TEST(DayTotals, WholeDayAndEmptyAndOverlongDays)
{
    auto interval = [](int from, int to, int activity) {
        DayInterval a;
        a.from = from;
        a.to = to;
        a.activity = activity;
        return a;
    };
    // A whole day of rest counts 24 hours and shows to 24:00.
    DayTotals whole = RecalcDaySums(BuildDayTable({interval(0, 1440, 0)}), QString());
    EXPECT_EQ(whole.total, "24:00");
    EXPECT_EQ(whole.sums.activity[0], 1440);
    // Without driving time or kilometres the speed is an empty text, not a zero.
    EXPECT_EQ(whole.averageSpeed, "");
    EXPECT_TRUE(whole.first.isEmpty());
    // A row from 0 to 0 is empty; more than 24 hours is flagged.
    const auto rows = BuildDayTable({interval(0, 0, 3), interval(0, 1000, 3), interval(500, 1440, 2)});
    // The empty interval keeps its row with a blank start, so row indexes still match the
    // intervals.
    EXPECT_TRUE(rows[0].from.isEmpty());
    EXPECT_EQ(rows[0].duration, "00:00");
    const DayTotals over = RecalcDaySums(rows, QStringLiteral("120"));
    // Overlapping intervals are added in full: 0 + 1000 + 940 = 1940, with 500 to 1000 counted
    // twice.
    EXPECT_EQ(over.overall, 1940);
    EXPECT_TRUE(over.over24);
    // Without kilometres in the rows the day's distance gives the speed.
    EXPECT_EQ(over.averageSpeed, "7,20");
}

TEST_F(StoredDay, DayPrintHasChartTableAndTotals)
{
    const DayRecords r = load().records;
    DayPrintData data;
    data.driverName = r.driverName;
    data.dateText = "01.02.2024.";
    data.kilometres = r.kilometres;
    data.chartRows = r.ChartRows;
    data.rows = BuildDayTable(r.activities);
    data.totals = RecalcDaySums(data.rows, r.kilometres);
    data.entries = {{"11", "03.02.2024. 09:15:00", "Digitalni tahograf", "00:00 - 05:00"}};
    data.colors = ChartColorsFromSettings(settings::Defaults(QString()));
    const report::Document doc = RenderedDayPrint(data);

    ASSERT_EQ(doc.pageCount(), 1);
    const report::Page &page = doc.pages[0];
    const QStringList lines = page.textLines();
    for (const char *line : {"Pregled radnih aktivnosti vozača", "Aktivnost Od Do Trajanje Km Vozač Posada Vozilo",
                             "Vožnja 07:00 12:00 05:00 200,00 Vozač Posada ZG-123-AB",
                             "Odmor 16:40 24:00 07:20 Vozač Samostalno ZG-123-AB"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line << "\n" << lines.join("\n").toStdString();
    EXPECT_EQ(page.find("Ivo Ivić").size(), 1u);
    EXPECT_EQ(page.find("01.02.2024.").size(), 1u);
    EXPECT_EQ(page.find("350,00").size(), 1u);
    // Two driving bars, the driving total's box and the legend's box.
    int red = 0;
    for (const report::RectItem *rect : page.rects())
        red += rect->fill == QColor(255, 0, 0);
    EXPECT_EQ(red, 4);
    // Both attestations get the mark, but one of them has no text, hence the single match on the
    // next line.
    EXPECT_EQ(page.find("AETR").size(), 2u);
    EXPECT_EQ(page.find("bio na godišnjem odmoru").size(), 1u);
    // The totals under the table.
    for (const char *text : {"Sumarno", "Unosi", "08:55", "535", "39,25 km/h", "10:40", "Digitalni tahograf"})
        EXPECT_FALSE(page.find(QString::fromUtf8(text)).empty()) << text;
    const double tableBottom = page.find("16:40").front()->rect.bottom();
    EXPECT_GT(page.find("Sumarno").front()->rect.top(), tableBottom);
    // The day and the print time follow each other without a separator, and the time is written
    // 14-05.
    EXPECT_EQ(DayPrintJobTitle("Ivo Ivić", text::dayNumber(kDate), QDateTime(QDate(2024, 3, 2), QTime(14, 5))),
              "Ivo Ivić 2024-02-012024-03-02 14-05 DRAVEX Dnevni izvjestaj");
}

TEST_F(StoredDay, TotalsThatDoNotFitUnderTheTableContinueOnTheNextPage)
{
    const DayRecords r = load().records;
    DayPrintData data;
    data.driverName = r.driverName;
    data.chartRows = r.ChartRows;
    const std::vector<DayTableRow> day = BuildDayTable(r.activities);
    // The totals stay those of the stored day while rows are added below, so the summary keeps its
    // content and the table's length is what moves the page break.
    data.totals = RecalcDaySums(day, r.kilometres);
    data.entries = {{"11", "03.02.2024. 09:15:00", "Digitalni tahograf", "00:00 - 05:00"}};
    // From a table that leaves the whole summary room to one that leaves barely the 18 mm the break allows.
    for (int extra = 0; extra <= 60; ++extra) {
        SCOPED_TRACE(extra);
        data.rows = day;
        for (int i = 0; i < extra; ++i)
            data.rows.push_back(day.front());
        // A new printer and document for each round, so no pages or settings carry over from the
        // previous table length.
        TMojPrinter printer;
        BuildDayPrint(printer, data);
        report::Document doc;
        printer.PreviewTarget = &doc;
        printer.Render();
        // The summary stays in one piece, on the page where its heading stands.
        const double paperEnd = doc.pageSize().height() - report::mm(printer.MarginBottom);
        int summaryPage = -1;
        for (int p = 0; p < doc.pageCount(); ++p)
            if (!doc.pages[size_t(p)].find(QStringLiteral("Sumarno")).empty())
                summaryPage = p;
        // This has to stop the test before the value is used as a page index, since -1 cast to
        // size_t would be far out of range.
        ASSERT_GE(summaryPage, 0);
        for (const char *name : {"Noć ukupno", "Noćna vožnja", "Noćni ostali rad", "Prosječna brzina", "Razlika"}) {
            const std::vector<const report::TextItem *> found =
                doc.pages[size_t(summaryPage)].find(QString::fromUtf8(name));
            // A line that slipped to another page gives a count of 0 here, and the assertion also
            // protects the front() call that follows.
            ASSERT_EQ(found.size(), 1u) << name;
            EXPECT_LT(found.front()->rect.bottom(), paperEnd) << name;
        }
    }
}

} // namespace
