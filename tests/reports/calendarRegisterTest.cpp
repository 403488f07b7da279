// The calendar's marks, the attestation proposals, the period view's days and the working-time register on a
// real database, and their printed pages read back from the page recorder.
#include "dayrecords/core/dayChart.h"
#include "platform/report/document.h"
#include "platform/text/dayNumber.h"
#include "reports/core/attestationDays.h"
#include "reports/core/calendarMarks.h"
#include "reports/core/calendarPaint.h"
#include "reports/core/periodDays.h"
#include "reports/core/registerReport.h"
#include "reports/core/workingTimeRegister.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/settingsFile.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <gtest/gtest.h>

using namespace reports;

namespace {

// The day number is a plain count of days: the tests use it as the key of the calendar's cells and
// subtract two of them to get an index into a list of consecutive days.
int dayOf(int y, int m, int d) { return text::dayNumber(QDate(y, m, d)); }

double moment(int y, int m, int d, int h, int min) { return text::dateTimeToDays(QDate(y, m, d), QTime(h, min)); }

// Both pointers are static, so one database serves a whole suite and rows inserted by one test are
// still there for the next. Each test therefore works on a driver of its own (1, 2, 4 or 5) and on
// its own range of record ids. A new test must pick unused ones, or its inserts collide and its
// counts change.
class ReportsDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The prompts come before the database and go after it, so they are in place for as long
        // as the database exists.
        prompts = new ScriptedPrompts;
        database = new TempDatabase;
    }
    static void TearDownTestSuite()
    {
        // The pointers are not cleared here; the set-up of the next suite overwrites them. This
        // works because the suites run one after another, and the derived fixture uses this same
        // tear-down.
        delete database;
        delete prompts;
    }
    // A fatal failure in SetUp keeps the test body from running, so a database that did not open
    // is reported with its own error text instead of a row of failed expectations.
    void SetUp() override { ASSERT_TRUE(database->isOpen()) << database->errorText().toStdString(); }
    static TDataModule1 &module() { return database->module(); }
    // Runs the statements one by one in the order given. They are decoded as UTF-8 because some
    // names carry letters such as č and ć.
    static void exec(std::initializer_list<const char *> statements)
    {
        for (const char *sql : statements)
            module().ExecSql(QString::fromUtf8(sql));
    }

    static inline ScriptedPrompts *prompts = nullptr;
    static inline TempDatabase *database = nullptr;
};

TEST(CalendarLayout, MonthRowsNullCellsAndCellDates)
{
    const CalendarLayout layout = BuildCalendarLayout(QDate(2024, 2, 10), QDate(2023, 11, 15)); // swapped
    // The later date was passed first, yet the layout starts at the earlier one. Four months are
    // touched, and rowCount is 5 because row 0 lies above them: November is row 1 and February row
    // 4.
    EXPECT_EQ(layout.from, QDate(2023, 11, 15));
    ASSERT_EQ(layout.rowCount(), 5);
    QStringList labels;
    for (const CalendarMonth &m : layout.months)
        labels << m.label;
    EXPECT_EQ(labels, QStringList({"11.2023", "12.2023", "1.2024", "2.2024"}));
    // Row 4 is February 2024, a leap year, so the 29th is a real cell and only the 30th and 31st
    // are null.
    EXPECT_FALSE(layout.isNullCell(4, 29));
    EXPECT_TRUE(layout.isNullCell(4, 30));
    EXPECT_TRUE(layout.isNullCell(4, 31));
    EXPECT_TRUE(layout.isNullCell(1, 31)); // November has 30 days
    // Columns are the days of the month themselves, so row 3, column 5 is 5.1.2024. cellOf goes
    // the other way: 24.12.2023 gives row 2, column 24.
    EXPECT_EQ(layout.cellDate(3, 5), QDate(2024, 1, 5));
    int row = 0, column = 0;
    ASSERT_TRUE(layout.cellOf(QDate(2023, 12, 24), row, column));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 24);
    EXPECT_FALSE(layout.cellOf(QDate(2024, 3, 1), row, column));
    // The period is kept by exact days, not by whole months: 14.11. belongs to the month of the
    // first row but comes one day before the start.
    EXPECT_FALSE(layout.inPeriod(QDate(2023, 11, 14)));
}

TEST(AttestationDays, AnEndAtMidnightClosesTheDayBefore)
{
    // The last day is inclusive and never earlier than the first. An end of 12.3. 06:00 still
    // counts the 12th, while 12.3. 00:00 gives the 11th. From 10.3. 00:00 to 11.3. 00:00 is the
    // 10th alone. Without an end, or with an end before the start, the start day is the answer.
    struct Case {
        double from, to;
        bool hasEnd;
        int last;
    } cases[] = {
        {moment(2024, 3, 10, 14, 30), moment(2024, 3, 12, 6, 0), true, dayOf(2024, 3, 12)},
        {moment(2024, 3, 10, 14, 30), moment(2024, 3, 12, 0, 0), true, dayOf(2024, 3, 11)},
        {moment(2024, 3, 10, 0, 0), moment(2024, 3, 11, 0, 0), true, dayOf(2024, 3, 10)},
        {moment(2024, 3, 10, 14, 30), 0, false, dayOf(2024, 3, 10)},
        {moment(2024, 3, 10, 14, 30), moment(2024, 3, 9, 8, 0), true, dayOf(2024, 3, 10)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AttestationLastDay(c.from, c.to, c.hasEnd), c.last) << c.from << " " << c.to;
}

TEST_F(ReportsDatabase, CalendarMarksEntriesDayRowsAndAttestationsByDay)
{
    // TIP and PODTIP together give the kind of an entry: 1,1 is a card import, 0,0 a manual entry
    // and 0,1 a chart. UNOS.DV dates the entry and DUNOS.DATUM the day it describes, and the two
    // may differ: entry 16 is dated 20.3., but its day row belongs to 6.3., so it marks both days
    // in different ways.
    exec({
        "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME) VALUES (1,'Kovač Ivo')",
        "INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP,DV) VALUES (11,1,1,1,'2024-03-04 10:00')",
        "INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP,DV) VALUES (12,1,1,1,'2024-03-04 11:00')",
        "INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP,DV) VALUES (13,1,0,0,'2024-03-05 09:00')",
        "INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP,DV) VALUES (14,1,0,0,'2024-03-07 08:00')",
        "INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP,DV) VALUES (15,1,1,1,'2024-03-07 09:00')",
        "INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP,DV) VALUES (16,1,0,1,'2024-03-20 12:00')",
        "INSERT INTO DUNOS (IDD,IDUNOS,DATUM) VALUES (131,13,'2024-03-05')",
        "INSERT INTO DUNOS (IDD,IDUNOS,DATUM) VALUES (161,16,'2024-03-06')",
        // Over two days, ending at midnight: the 13th is not attested.
        "INSERT INTO AKTPOTVRDA (IDP,IDVOZ,MODEL,TIP,RAZOD,RAZDO,DATUM) VALUES "
        "(1,1,0,1,'2024-03-11 08:00','2024-03-13 00:00','2024-03-14')",
        // A working model is not shown, another driver's neither.
        "INSERT INTO AKTPOTVRDA (IDP,IDVOZ,MODEL,TIP,RAZOD,RAZDO) VALUES (2,1,1,1,'2024-03-15 08:00','2024-03-15 "
        "20:00')",
        "INSERT INTO AKTPOTVRDA (IDP,IDVOZ,MODEL,TIP,RAZOD,RAZDO) VALUES (3,99,0,1,'2024-03-16 08:00','2024-03-16 "
        "20:00')",
    });
    const CalendarLoadResult loaded = LoadCalendarMarks(module(), 1, QDate(2024, 3, 1), QDate(2024, 3, 31));
    ASSERT_TRUE(loaded.ok) << loaded.message.toStdString();
    const auto &cells = loaded.marks.cells;
    // A day without marks has no element in the map. The lookup returns an empty string for it and
    // adds nothing, so the size checked further down stays that of the loaded result.
    const auto cell = [&cells](int d) {
        const auto it = cells.find(dayOf(2024, 3, d));
        return it == cells.end() ? QString() : it->second;
    };
    // Two card imports that day, no day rows: navy, "2", the white square.
    EXPECT_EQ(cell(4), QStringLiteral("1XX1XX3XX1XX1XX1XX1XX||UP1XX1XX||UP2XX1XX||UP3XX3XX0|1|||ST1XX1XX||ST2XX1XX||"
                                      "ST3XX1XX||AETXX1XX"));
    EXPECT_EQ(CalendarEntryColor(ParseCalendarCell(cell(4))), QColor(0, 0, 128));
    // A manual entry with its day row.
    const CalendarCounts manual = ParseCalendarCell(cell(5));
    EXPECT_EQ(manual.entries[CalendarManual], 1);
    EXPECT_EQ(manual.dayRows[CalendarManual], 1);
    EXPECT_EQ(CalendarEntryColor(manual), QColor(0, 0, 255));
    // A chart day: its entry is dated later.
    const CalendarCounts chart = ParseCalendarCell(cell(6));
    EXPECT_EQ(chart.E(), 0);
    EXPECT_EQ(chart.dayRows[CalendarChart], 1);
    EXPECT_EQ(ParseCalendarCell(cell(20)).entries[CalendarChart], 1);
    EXPECT_EQ(ParseCalendarCell(cell(20)).N(), 0);
    // Two entries of two kinds: black, "2".
    const CalendarCounts mixed = ParseCalendarCell(cell(7));
    EXPECT_EQ(mixed.E(), 2);
    EXPECT_EQ(CalendarEntryColor(mixed), QColor(Qt::black));
    // The attestation marks its two days only.
    EXPECT_EQ(ParseCalendarCell(cell(11)).A(), 1);
    EXPECT_EQ(ParseCalendarCell(cell(12)).A(), 1);
    EXPECT_TRUE(cell(13).isEmpty());
    EXPECT_TRUE(cell(15).isEmpty());
    EXPECT_TRUE(cell(16).isEmpty());
    // The marked days are 4, 5, 6, 7, 11, 12 and 20. Entries 12 and 11 share the 4th, which is why
    // six entries, two day rows and one two-day attestation make seven cells.
    EXPECT_EQ(cells.size(), 7u);
    EXPECT_EQ(loaded.marks.entries.size(), 6);
    EXPECT_EQ(loaded.marks.dayRows.size(), 2);

    // The printed grid: titles, month label, the navy day and a count.
    report::Document document;
    CalendarPrint print;
    print.caption = QStringLiteral("Kalendarski pregled radnih aktivnosti vozača");
    print.driverName = QStringLiteral("Kovač Ivo");
    print.layout = BuildCalendarLayout(QDate(2024, 3, 1), QDate(2024, 3, 31));
    print.cells = cells;
    BuildCalendarPrint(document, print);
    ASSERT_EQ(document.pageCount(), 1);
    EXPECT_EQ(document.orientation(), QPageLayout::Landscape);
    const report::Page &page = document.pages[0];
    // find compares the whole text of an item: "31" is found once, as the column heading, although
    // the line with the period contains 31.03.2024 as well.
    for (const char *text : {"Kalendarski pregled radnih aktivnosti vozača", "Razdoblje: 01.03.2024 - 31.03.2024",
                             "Vozač: Kovač Ivo", "3.2024", "31"})
        EXPECT_EQ(page.find(QString::fromUtf8(text)).size(), 1u) << text;
    // Each comparison adds 0 or 1. Exactly one navy rectangle is expected, for 4.3., the only day
    // with card imports and nothing else.
    int navy = 0;
    for (const report::RectItem *r : page.rects())
        navy += r->fill == QColor(0, 0, 128);
    EXPECT_EQ(navy, 1);
    const auto twos = page.find(QStringLiteral("2"));
    // The heading of the second column is also a "2", so finding the text is not enough. At least
    // one of the hits has to be white and bold, as a count drawn on a dark cell.
    const bool whiteCount = std::any_of(
        twos.begin(), twos.end(), [](const report::TextItem *t) { return t->color == QColor(Qt::white) && t->bold(); });
    EXPECT_TRUE(whiteCount);
}

TEST_F(ReportsDatabase, AttestationProposalFillsTheGapAroundADay)
{
    exec({
        "INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP,DV) VALUES (21,2,1,1,'2024-03-20 12:00')",
        "INSERT INTO DUNOS (IDD,IDUNOS,DATUM) VALUES (211,21,'2024-03-08')",
        "INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TAKT,DT1,DT2) VALUES (211,2,3,'2024-03-08 16:00','2024-03-08 18:00')",
        "INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TAKT,DT1,DT2) VALUES (211,2,3,'2024-03-14 07:00','2024-03-14 09:00')",
        // A working model counts as well, and ends the gap before the next activity.
        "INSERT INTO AKTPOTVRDA (IDP,IDVOZ,MODEL,TIP,RAZOD,RAZDO) VALUES (21,2,1,1,'2024-03-13 06:00','2024-03-13 "
        "20:00')",
    });
    // The gap around 11.3. opens when the last activity before it ends, 8.3. 18:00, and closes at
    // the nearest start after it. That is the attestation of 13.3. 06:00, which comes before the
    // driving of 14.3. 07:00.
    const AttestationPeriodProposal gap = ProposeAttestationPeriod(module(), 2, QDate(2024, 3, 11));
    ASSERT_TRUE(gap.ok) << gap.message.toStdString();
    EXPECT_EQ(gap.from, QDateTime(QDate(2024, 3, 8), QTime(18, 0)));
    EXPECT_EQ(gap.to, QDateTime(QDate(2024, 3, 13), QTime(6, 0)));
    // Nothing within seven days either side: the day itself.
    const AttestationPeriodProposal alone = ProposeAttestationPeriod(module(), 2, QDate(2024, 6, 11));
    // The fallback runs from midnight to the next midnight. By the rule for ends at midnight this
    // covers 11.6. only, not the 12th.
    EXPECT_EQ(alone.from, QDateTime(QDate(2024, 6, 11), QTime(0, 0)));
    EXPECT_EQ(alone.to, QDateTime(QDate(2024, 6, 12), QTime(0, 0)));
}

TEST_F(ReportsDatabase, PeriodDaysCarryIntervalsAndAttestationMinutes)
{
    // TOD and TDO are minutes from midnight. The two intervals of 9.3. are inserted with the later
    // one first, so the expected order 0-480, 480-600 also shows that the result is sorted.
    // Attestation 42 has no end, 43 ends at midnight, and 44 belongs to another driver and covers
    // nearly the whole period, so it would show up on many days if the driver were not checked.
    exec({
        "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME) VALUES (4,'Babić Ana')",
        "INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP) VALUES (41,4,1,1)",
        "INSERT INTO DUNOS (IDD,IDUNOS,DATUM,O) VALUES (411,41,'2024-03-09',1)",
        "INSERT INTO DUNOS (IDD,IDUNOS,DATUM) VALUES (412,41,'2024-03-31')",
        "INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TOD,TDO,TAKT,SCP) VALUES (411,4,480,600,3,0)",
        "INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TOD,TDO,TAKT,SCP) VALUES (411,4,0,480,0,1)",
        // The clocks of +2 and +1 meet at 03:00 (+2): 02:00-03:00 twice, a day of 25 hours.
        "INSERT INTO DUNOS (IDD,IDUNOS,DATUM) VALUES (413,41,'2024-03-21')",
        "INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TOD,TDO,TAKT,SCP,GMT) VALUES (413,4,0,180,0,0,2)",
        "INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TOD,TDO,TAKT,SCP,GMT) VALUES (413,4,120,1440,3,0,1)",
        "INSERT INTO AKTPOTVRDA (IDP,IDVOZ,MODEL,TIP,RAZOD,RAZDO) VALUES (41,4,0,1,'2024-03-10 14:30','2024-03-12 "
        "06:00')",
        "INSERT INTO AKTPOTVRDA (IDP,IDVOZ,MODEL,TIP,RAZOD) VALUES (42,4,0,0,'2024-03-20 14:30')",
        "INSERT INTO AKTPOTVRDA (IDP,IDVOZ,MODEL,TIP,RAZOD,RAZDO) VALUES (43,4,0,2,'2024-03-22 10:00','2024-03-23 "
        "00:00')",
        "INSERT INTO AKTPOTVRDA (IDP,IDVOZ,MODEL,TIP,RAZOD,RAZDO) VALUES (44,98,0,1,'2024-03-09 00:00','2024-03-30 "
        "00:00')",
    });
    const DriverRecordSpan span = LoadDriverRecordSpan(module(), 4);
    EXPECT_EQ(span.name, QStringLiteral("Babić Ana"));
    EXPECT_EQ(span.firstDay, dayOf(2024, 3, 9));
    EXPECT_EQ(span.lastDay, dayOf(2024, 3, 31));
    const DriverRecordSpan none = LoadDriverRecordSpan(module(), 97);
    // A driver without any records is not an error: the load succeeds and both days are 0, which
    // callers have to take as "no days" and not as a date.
    EXPECT_TRUE(none.ok);
    EXPECT_EQ(none.firstDay, 0);
    EXPECT_EQ(none.lastDay, 0);

    // With the last argument false every day of the period is returned, empty or not: 3.3. to
    // 31.3. is 29 days in a row.
    const PeriodDaysResult all = LoadPeriodDays(module(), 4, QDate(2024, 3, 3), QDate(2024, 3, 31), false);
    ASSERT_TRUE(all.ok) << all.message.toStdString();
    ASSERT_EQ(all.days.size(), 29u);
    // The "missing" entry keeps a day that is not in the result apart from a day that is there
    // with an empty chart; without it the checks for empty charts would pass for both.
    const auto chart = [&all](int d) {
        for (const PeriodDay &day : all.days)
            if (day.day == dayOf(2024, 3, d))
                return day.chart;
        return QStringList{QStringLiteral("missing")};
    };
    // An activity is written as start, end, TAKT, SCP and the O of its day row, which stays empty
    // when the row has none, as on 21.3. An attestation is written as start, end, 100 plus its
    // TIP, its IDP and the reason. Attestation 41 begins at 14:30, minute 870, and is cut at
    // midnight into three days: 870-1440, 0-1440 and 0-360.
    EXPECT_EQ(chart(9), QStringList({"0||480||0||1||1", "480||600||3||0||1"}));
    EXPECT_EQ(chart(10), QStringList({QString::fromUtf8("870||1440||101||41||bio na godišnjem odmoru")}));
    EXPECT_EQ(chart(11), QStringList({QString::fromUtf8("0||1440||101||41||bio na godišnjem odmoru")}));
    EXPECT_EQ(chart(12), QStringList({QString::fromUtf8("0||360||101||41||bio na godišnjem odmoru")}));
    EXPECT_EQ(chart(20), QStringList({QStringLiteral("870||1440||100||42||bio na bolovanju")}));
    // The day of two offsets on its 25 hours, the repeated hour after the first.
    EXPECT_EQ(chart(21), QStringList({"0||180||0||0||", "180||1500||3||0||"}));
    // The days follow each other without gaps, so the distance from 3.3. is the index. The second
    // interval of 21.3. starts at minute 120 of the +1 clock, which is minute 180 of the +2 clock.
    // It is moved by 60 and ends at 1500, and the axis of that day grows with it from 1440.
    EXPECT_EQ(all.days[size_t(dayOf(2024, 3, 21) - dayOf(2024, 3, 3))].axis.length, 1500);
    EXPECT_EQ(all.days[size_t(dayOf(2024, 3, 20) - dayOf(2024, 3, 3))].axis.length, 1440);
    EXPECT_EQ(chart(22), QStringList({QStringLiteral("600||1440||102||43||ostali izostanci")}));
    EXPECT_TRUE(chart(23).isEmpty()); // ended at midnight
    EXPECT_TRUE(chart(31).isEmpty());

    // With the last argument true only days that have something to draw remain. 31.3. is dropped
    // although it has a day row, because that row has no intervals.
    const PeriodDaysResult active = LoadPeriodDays(module(), 4, QDate(2024, 3, 3), QDate(2024, 3, 31), true);
    QList<int> days;
    for (const PeriodDay &day : active.days)
        days << text::dateOfDay(day.day).day();
    EXPECT_EQ(days, QList<int>({9, 10, 11, 12, 20, 21, 22}));

    report::Document document;
    PeriodPrint print;
    print.caption = QStringLiteral("Grafički pregled aktivnosti za razdoblje");
    print.driverName = span.name;
    print.from = QDate(2024, 3, 3);
    print.to = QDate(2024, 3, 31);
    // The full list is printed, so empty days take up room too: 3.3. opens the first page and
    // 31.3. stands on the third. The first page holds two Sundays, so it ends before 17.3.
    print.days = all.days;
    BuildPeriodPrint(document, print, DayChartColors());
    ASSERT_EQ(document.pageCount(), 3);
    EXPECT_EQ(document.pages[0].find(QStringLiteral("03.03.2024.")).size(), 1u);
    EXPECT_EQ(document.pages[0].find(QStringLiteral("ned")).size(), 2u); // 3.3. and 10.3.
    EXPECT_EQ(document.pages[2].find(QStringLiteral("Str. 3 od 3")).size(), 1u);
    EXPECT_EQ(document.pages[2].find(QStringLiteral("31.03.2024.")).size(), 1u);
}

// The rows of driver 5 are inserted once for the suite, and its tests only read them. Days may
// therefore be added for a new test only where they leave the weeks already checked unchanged.
class WorkingTimeRegister : public ReportsDatabase {
protected:
    static void SetUpTestSuite()
    {
        // A static method hides the one of the base class and does not override it, so the base
        // has to be called by name. It creates the database that exec needs, and must come first.
        ReportsDatabase::SetUpTestSuite();
        // S1 is rest, S2 availability and S4 driving, in minutes; S5 is the night time stored with
        // the day. The days from 10.4. to 14.4. have sums but no intervals, so they have a total
        // and no night hours. Night is worked out from SATIUNOS, which is why 16.4., 17.4. and
        // 22.4. have intervals.
        exec({
            "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,OIB) VALUES (5,'Horvat Pero','12345678901')",
            "INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP) VALUES (51,5,1,1)",
            // Four days of 12 hours and a Sunday of 2:30: 50:30 in the week.
            "INSERT INTO DUNOS (IDD,IDUNOS,DATUM,S1,S2,S3,S4) VALUES (510,51,'2024-04-10',720,0,120,600)",
            "INSERT INTO DUNOS (IDD,IDUNOS,DATUM,S1,S2,S3,S4) VALUES (511,51,'2024-04-11',720,0,120,600)",
            "INSERT INTO DUNOS (IDD,IDUNOS,DATUM,S1,S2,S3,S4) VALUES (512,51,'2024-04-12',720,0,120,600)",
            "INSERT INTO DUNOS (IDD,IDUNOS,DATUM,S1,S2,S3,S4) VALUES (513,51,'2024-04-13',720,0,120,600)",
            "INSERT INTO DUNOS (IDD,IDUNOS,DATUM,S1,S4) VALUES (514,51,'2024-04-14',1290,150)",
            // Driving across midnight.
            "INSERT INTO DUNOS (IDD,IDUNOS,DATUM,S1,S4) VALUES (516,51,'2024-04-16',1200,240)",
            "INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TOD,TDO,TAKT) VALUES (516,5,1200,1440,3)",
            "INSERT INTO DUNOS (IDD,IDUNOS,DATUM,S1,S4) VALUES (517,51,'2024-04-17',1320,120)",
            "INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TOD,TDO,TAKT) VALUES (517,5,0,120,3)",
            // Sick leave for the 18th, ending at midnight; rest only on the 19th.
            "INSERT INTO AKTPOTVRDA (IDP,IDVOZ,MODEL,TIP,RAZOD,RAZDO) VALUES (51,5,0,0,'2024-04-18 00:00','2024-04-19 "
            "00:00')",
            "INSERT INTO DUNOS (IDD,IDUNOS,DATUM,S1,NAP) VALUES (519,51,'2024-04-19',1440,'odmor')",
            // Driving into the night, then availability (22.4.).
            "INSERT INTO DUNOS (IDD,IDUNOS,DATUM,S1,S2,S4,S5) VALUES (522,51,'2024-04-22',1200,60,180,90)",
            "INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TOD,TDO,TAKT) VALUES (522,5,1200,1380,3)",
            "INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TOD,TDO,TAKT) VALUES (522,5,1380,1440,1)",
        });
    }
};

TEST_F(WorkingTimeRegister, FortnightRowsAndPrintedLines)
{
    // The period from Wednesday to Friday is widened to whole weeks, 8.4. to 21.4.: 14 days, with
    // a week row after each seven, make 16 rows. The added days are fillers and count for nothing.
    const RegisterResult r = LoadRegister(module(), 5, QDate(2024, 4, 10), QDate(2024, 4, 19), RegisterOptions());
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.dayCount, 14);
    ASSERT_EQ(r.rows.size(), 16u);
    EXPECT_EQ(r.rows[7].IsWeek, 1);
    EXPECT_EQ(r.rows[15].IsWeek, 1);
    // A line holds date, weekday, work, night, total and note, and work is the total less the
    // night. Driving on 16.4. from 20:00 to 24:00 is 04:00 in all, 02:00 of it after 22:00, so
    // 02:00 is left as work. The first week has 4 x 720 + 150 = 3030 minutes, 50:30, which is 150
    // over 48 hours. A day inside the period without records shows zeros, not dashes.
    const QStringList expected = {
        "08.04.2024||pon||----",
        "09.04.2024||uto||----",
        "10.04.2024||sri||12:00||00:00||12:00||",
        QString::fromUtf8("11.04.2024||čet||12:00||00:00||12:00||"),
        "12.04.2024||pet||12:00||00:00||12:00||",
        "13.04.2024||sub||12:00||00:00||12:00||",
        "14.04.2024||ned||02:30||00:00||02:30||",
        QString::fromUtf8("UKUPNO (tjedno)|| ||50:30||00:00||50:30|| Višak (iznad 48 sati): 02:30"),
        "15.04.2024||pon||00:00||00:00||00:00||",
        "16.04.2024||uto||02:00||02:00||04:00||",
        "17.04.2024||sri||00:00||02:00||02:00||",
        QString::fromUtf8("18.04.2024||čet||00:00||00:00||00:00||Potvrda - bio na bolovanju"),
        "19.04.2024||pet||00:00||00:00||00:00||odmor",
        "20.04.2024||sub||----",
        "21.04.2024||ned||----",
        "UKUPNO (tjedno)|| ||02:00||04:00||06:00|| ",
    };
    // Joined into one std::string, a mismatch is reported as readable text with the differing
    // lines, where a list of QString would be hard to read.
    EXPECT_EQ(RegisterPrintLines(r.rows).join(QLatin1Char('\n')).toStdString(),
              expected.join(QLatin1Char('\n')).toStdString());

    // The window's texts and hints.
    EXPECT_EQ(RegisterCellText(r.rows[7], ColumnNotes), QString::fromUtf8("Višak (iznad 48 sati): 02:30"));
    // The window and the print differ: a week under 48 hours gets a text here but a blank note on
    // paper, and a filler's cell is empty here but dashes on paper.
    EXPECT_EQ(RegisterCellText(r.rows[15], ColumnNotes), QStringLiteral("manje od 48 sati tjedno"));
    EXPECT_EQ(RegisterCellText(r.rows[0], ColumnWork), QString());
    EXPECT_EQ(RegisterCellText(r.rows[8], ColumnTotal), QStringLiteral("00:00"));
    // The hint does not follow the total: 15.4. and 19.4. both show 00:00, but only the 19th has a
    // day row. A Sunday adds a second line.
    EXPECT_EQ(RegisterRowHint(r.rows[8]), QStringLiteral("Nije radio"));
    EXPECT_EQ(RegisterRowHint(r.rows[12]), QStringLiteral("Radio"));
    EXPECT_EQ(RegisterRowHint(r.rows[6]), QStringLiteral("Radio\nNedjelja!"));

    // The printed register.
    RegisterReportInput in;
    in.lines = RegisterPrintLines(r.rows);
    in.companyName = QStringLiteral("Prijevoz d.o.o.");
    in.driverName = QStringLiteral("Horvat Pero");
    in.period = QStringLiteral("za razdoblje od 10.04.2024 do 19.04.2024");
    // The date comes from the first argument and only the time of day from the second, hence
    // 02.05.2024 09:15 and not 06.05.
    in.printedAt = RegisterPrintMoment(QDate(2024, 5, 2), QDateTime(QDate(2024, 5, 6), QTime(9, 15)));
    in.footerLeft = QStringLiteral("Obradio:");
    report::Document document;
    TrptRS rpt;
    EXPECT_EQ(rpt.Prepare(document, in), 1);
    EXPECT_EQ(rpt.PageTotal, 1);
    const report::Page &page = document.pages[0];
    for (const char *text :
         {"Evidencija radnog vremena osobe koja obavlja mobilnu djelatnost", "za razdoblje od 10.04.2024 do 19.04.2024",
          "Prijevoz d.o.o.", "Horvat Pero", "Str. 1 od 1", "Datum i vrijeme ispisa: 02.05.2024 09:15",
          "Obradio:", " Višak (iznad 48 sati): 02:30", "Potvrda - bio na bolovanju"})
        EXPECT_EQ(page.find(QString::fromUtf8(text)).size(), 1u) << text;
    EXPECT_EQ(page.find(QStringLiteral("----")).size(), 16u); // four filler lines, four fields each
    // The week line shows 50:30 twice, as work and as total, because the week has no night hours.
    const auto weekTotal = page.find(QStringLiteral("50:30"));
    ASSERT_EQ(weekTotal.size(), 2u);
    EXPECT_NE(weekTotal[0]->bold(), weekTotal[1]->bold()); // only the total of the week line is bold
    // The column titles on pale green, the lines on the paper.
    EXPECT_EQ(page.fillAt(page.find(QStringLiteral("Nadnevak")).at(0)->rect.center()), QColor(241, 255, 242));
    // An invalid colour means that no filled rectangle lies under the text.
    EXPECT_FALSE(page.fillAt(weekTotal[0]->rect.center()).isValid());
    const auto dayTotal = page.find(QStringLiteral("04:00"));
    ASSERT_EQ(dayTotal.size(), 2u); // the night of the week line and the 16th's total
}

TEST_F(WorkingTimeRegister, NightAndWorkingTimeOptions)
{
    struct Case {
        const char *name;
        RegisterOptions options;
        int work, night, total;
    } cases[4];
    // 22.4. has driving from 20:00 to 23:00 and availability from 23:00 to 24:00, 240 minutes in
    // all. From 22:00 on there are 60 minutes of each. Leaving availability out of the night moves
    // its 60 minutes to work. Leaving it out of working time lowers the total to 180, but the
    // night stays 120, so work falls to 60. The stored night is S5, 90. In each case work and
    // night add up to the total.
    cases[0] = {"all activities", RegisterOptions(), 120, 120, 240};
    cases[1] = {"availability left out of night", RegisterOptions(), 180, 60, 240};
    cases[1].options.nightAllActivities = false;
    cases[1].options.nightNoAvailability = true;
    cases[2] = {"availability not working time", RegisterOptions(), 60, 120, 180};
    cases[2].options.workNoAvailability = true;
    cases[3] = {"night from the database", RegisterOptions(), 150, 90, 240};
    cases[3].options.nightFromDatabase = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // 22.4. is a Monday, so the requested day is row 0, followed by six fillers and the week
        // row.
        const RegisterResult r = LoadRegister(module(), 5, QDate(2024, 4, 22), QDate(2024, 4, 22), c.options);
        ASSERT_EQ(r.rows.size(), 8u);
        const QString &v = r.rows[0].Values;
        EXPECT_EQ(GetField(v, 1).toInt(), c.work);
        EXPECT_EQ(GetField(v, 2).toInt(), c.night);
        EXPECT_EQ(GetField(v, 3).toInt(), c.total);
    }
    // A negative working time is written with its sign.
    EXPECT_EQ(RegisterDuration(-90), QStringLiteral("-01:30"));
    EXPECT_EQ(RegisterDuration(1530), QStringLiteral("25:30"));
}

TEST_F(WorkingTimeRegister, EndBeforeStartGivesFillerRowsOnly)
{
    // Both ends have records in the database, but no day lies between a start on Friday and an end
    // on Wednesday, so none of them is loaded. Only the filling up to whole weeks is left.
    const RegisterResult r = LoadRegister(module(), 5, QDate(2024, 4, 12), QDate(2024, 4, 10), RegisterOptions());
    ASSERT_TRUE(r.ok);
    // Four fillers before Friday, four after Wednesday: one week and one left over.
    ASSERT_EQ(r.rows.size(), 9u);
    EXPECT_EQ(r.rows[7].IsWeek, 1);
    // Index 7 is left out because it is the week row, which follows the seventh filler.
    for (size_t i : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 8u})
        EXPECT_TRUE(r.rows[i].isFiller());
}

TEST_F(WorkingTimeRegister, OptionsKeptInTheSettingsFile)
{
    // The settings go to the temporary database's folder, so the first reads find no keys and
    // return the defaults. Times of day are kept as minutes, 22:00 as 1320.
    SetSettingsFolder(database->folder());
    EXPECT_TRUE(ReadRegisterOptions().nightAllActivities); // missing keys
    EXPECT_EQ(ReadRegisterOptions().nightFrom, 22 * 60);
    RegisterOptions o;
    o.nightAllActivities = false;
    o.nightNoOtherWork = true;
    o.nightFrom = 21 * 60 + 30;
    o.nightTo = 5 * 60;
    ASSERT_TRUE(WriteRegisterOptions(o));
    const RegisterOptions back = ReadRegisterOptions();
    EXPECT_FALSE(back.nightAllActivities);
    EXPECT_TRUE(back.nightNoOtherWork);
    EXPECT_EQ(back.nightFrom, 21 * 60 + 30);
    EXPECT_EQ(back.nightTo, 5 * 60);
    // The round trip above would still hold if writing and reading changed their key names
    // together; this line reads the value by its literal form and key.
    EXPECT_EQ(ReadFormSetting(QStringLiteral("ERSatiForma2"), QStringLiteral("SveUkljuci")), 0);
    // The folder setting outlives the test, so it must not go on pointing at the temporary
    // database's folder.
    SetSettingsFolder(QString());
}

} // namespace
