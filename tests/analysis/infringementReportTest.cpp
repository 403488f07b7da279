// The infringement report read back from its recorded pages: title block, rows and their heights, the closing
// block, the footer and the page numbers.
#include "analysis/core/infringementReport.h"
#include "analysis/core/resultLines.h"
#include "platform/report/replay.h"
#include "platform/report/units.h"
#include "platform/text/dayNumber.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace analysis;

namespace {

// Result lines carry minutes counted from 04.03.2024 00:00, the base given to the DayClock. Monday
// 18.03 lies 14 days later, so it begins at minute 20160 (14 * 1440), 20520 is its 06:00 and 20880
// its 12:00.
const int kBase = text::dayNumber(QDate(2024, 3, 4));
const int kMonday = text::dayNumber(QDate(2024, 3, 18));

// The period from 18.03 to 24.03 does not limit the rows: the two-page test passes forty days, up
// to 26.04, and its page count relies on the later ones being printed too. The two OIB numbers
// differ so that a search for the driver's cannot hit the company's.
InfringementReportInputs inputs(const QStringList &lines)
{
    InfringementReportInputs in;
    in.lines = lines;
    in.days = DayClock(kBase);
    in.companyName = QStringLiteral("Prijevoz Žuljević d.o.o.");
    in.companyOib = QStringLiteral("11111111111");
    in.companyAddress = QStringLiteral("Ulica 1, Đakovo");
    in.driverName = QStringLiteral("Šimić Željko");
    in.driverOib = QStringLiteral("12345678903");
    in.from = QDate(2024, 3, 18);
    in.to = QDate(2024, 3, 24);
    in.title = QStringLiteral("Analiza prekršaja djelatnika");
    in.printedAt = QDateTime(QDate(2024, 4, 2), QTime(9, 5));
    in.footerText = QStringLiteral("DRAVEX");
    return in;
}

// A section of n driving lines, one a day from the Monday.
QStringList drivingSection(int n)
{
    // The count in the header line is given separately from the rows, so it has to be kept equal
    // to the number of lines added below.
    QStringList lines{HeaderLine(Section::DailyDriving, n)};
    // Each line moves on by one day in both the day number and the minute, so every moment is
    // 06:00. The duration grows by a minute per row (620 is 10:20, 621 is 10:21), which keeps each
    // printed duration unique for only().
    for (int i = 0; i < n; ++i)
        lines << ResultLine(412, kMonday + i, 20520 + i * 1440, ResultCodeText(412), 620 + i, {0});
    return lines;
}

// Null stands for "missing" as well as for "printed more than once", so a non-null result proves
// exactly one occurrence.
const report::TextItem *only(const report::Page &page, const QString &text)
{
    const auto found = page.find(text);
    return found.size() == 1 ? found.front() : nullptr;
}

TEST(InfringementReport, RowsTitleAndFooterOfAOnePageReport)
{
    QStringList lines = drivingSection(2);
    // Both night lines share day, moment and extra values {700, 650} but differ in code and
    // duration (120 and 130), so the checks below can tell which value each code prints.
    lines << HeaderLine(Section::Breaks, 1)
          << ResultLine(300, kMonday, 20880, ResultCodeText(300), 30, QStringList{QStringLiteral("15 + 15")})
          << HeaderLine(Section::NightWork, 2)
          << ResultLine(660, kMonday, 20520, NightWorkSpanText(0, 600), 120, {700, 650})
          << ResultLine(661, kMonday, 20520, NightWorkTotalText(650), 130, {700, 650})
          << HeaderLine(Section::WeeklyRest, 1) << ResultLine(902, kMonday, 20160, ResultCodeText(902), 1500, {0, 0});
    report::Document document;
    // The return value is the page count. It has to be asserted before the first page is read,
    // since a document without pages would make the index invalid.
    ASSERT_EQ(BuildInfringementReport(document, inputs(lines)), 1);
    const report::Page &page = document.pages[0];

    for (const char *text : {"Analiza prekršaja djelatnika", "za razdoblje od 18.03.2024 do 24.03.2024",
                             "Tvrtka:", "Prijevoz Žuljević d.o.o.", "OIB djelatnika:", "12345678903", "Šimić Željko",
                             "Datum i vrijeme ispisa: 02.04.2024 09:05", "DRAVEX", "Str. 1/1"})
        EXPECT_NE(only(page, QString::fromUtf8(text)), nullptr) << text;
    EXPECT_EQ(page.find(InfringementReportCaption()).size(), 1u);

    // Four headers with their counts; a header row is 44 pixels high: its title sits 15 below its top, the
    // next row's date 1 below the header's end.
    EXPECT_EQ(page.find(QStringLiteral("Broj stavki: 2")).size(), 2u);
    // Driving and night work have two rows each, breaks and weekly rest one each, hence two
    // headers for either count.
    EXPECT_EQ(page.find(QStringLiteral("Broj stavki: 1")).size(), 2u);
    const report::TextItem *header = only(page, QStringLiteral("DNEVNO VRIJEME VOŽNJE"));
    ASSERT_NE(header, nullptr);
    EXPECT_NEAR(header->points(), 14, 0.01);
    // Several sections have a row for this Monday; the first hit is taken as the first driving
    // row, directly under the header measured here.
    const auto mondays = page.find(QStringLiteral("18.03.2024"));
    ASSERT_FALSE(mondays.empty());
    // Title to date is 29 pixels of remaining header plus 1, so 30. That equals the row height
    // checked next only by coincidence; a changed header height affects this check alone.
    EXPECT_NEAR(mondays.front()->rect.top() - header->rect.top(), report::fromReportPixels(44 - 15 + 1), 1);
    // A result row is 30 high.
    const auto tuesdays = page.find(QStringLiteral("19.03.2024"));
    // Only the second driving line falls on 19.03. A single hit also means that find compares the
    // whole text item, because that row's moment, 19.03.2024 06:00, begins with the same date.
    ASSERT_EQ(tuesdays.size(), 1u);
    EXPECT_NEAR(tuesdays.front()->rect.top() - mondays.front()->rect.top(), report::fromReportPixels(30), 1);

    // The second row of each result: the moment and the durations.
    EXPECT_FALSE(page.find(QStringLiteral("18.03.2024 06:00")).empty());
    EXPECT_NE(only(page, QStringLiteral("Trajanje: 10:20")), nullptr);
    // The 30 minutes become 00:30, and the line's extra text follows in brackets.
    EXPECT_NE(only(page, QStringLiteral("Prekidi: 00:30 (15 + 15)")), nullptr);
    // The values come from the 660 line: 120 minutes is 02:00, 700 is 11:40 and 650 is 10:50.
    EXPECT_NE(only(page, QStringLiteral("Noćni rad: 02:00   Zadnji rad: 11:40   Radno vrijeme: 10:50")), nullptr);
    // 661 prints its night work as a duration.
    EXPECT_NE(only(page, QStringLiteral("Trajanje: 02:10")), nullptr);
    // Only the information row carries the mark.
    EXPECT_EQ(page.find(InformationMarkText()).size(), 1u);
}

TEST(InfringementReport, TwoPagesNumberedAndGroupModeNumbering)
{
    // Forty rows of 30 pixels and a header of 44 need 1244 pixels, more than one page takes.
    const QStringList lines = drivingSection(40);
    report::Document document;
    ASSERT_EQ(BuildInfringementReport(document, inputs(lines)), 2);
    EXPECT_EQ(document.pages[0].find(QStringLiteral("Str. 1/2")).size(), 1u);
    EXPECT_EQ(document.pages[1].find(QStringLiteral("Str. 2/2")).size(), 1u);
    // The title block only on the first page, the footer on both.
    EXPECT_TRUE(document.pages[1].find(QStringLiteral("Tvrtka:")).empty());
    EXPECT_EQ(document.pages[1].find(QStringLiteral("DRAVEX")).size(), 1u);

    InfringementReportInputs group = inputs(lines);
    group.groupMode = true;
    // The lambda below captures both reports by reference, so they must stay alive until prepare
    // has run.
    report::BandReport first, second;
    SetUpInfringementReport(first, group);
    SetUpInfringementReport(second, group);
    report::CompositeReport composite;
    composite.addReports = [&](report::CompositeReport &c) {
        c.add(first);
        c.add(second);
    };
    report::Document job;
    ASSERT_EQ(composite.prepare(job), 4);
    // This is the second page of the second report. Alone it would read "Str. 2/2"; in group mode
    // the number runs on across the reports and no total is printed.
    EXPECT_EQ(job.pages[3].find(QStringLiteral("Str. 4")).size(), 1u);
}

TEST(InfringementReport, OptionalBlocks)
{
    const QStringList lines = drivingSection(1);
    // The cases are filled by position, so the order of these members must match the rows below.
    const struct {
        const char *name;
        QString introduction, closing;
        bool date, signature, timestamp;
        QString driverOib;
        QStringList present, absent;
    } cases[] = {
        {"bare",
         {},
         {},
         false,
         false,
         false,
         {},
         {},
         {"Izrađeno:", "Vozač primio:", "OIB djelatnika:", "Datum i vrijeme ispisa: 02.04.2024 09:05"}},
        {"full",
         "Uvodni tekst.",
         "Završni tekst.",
         true,
         true,
         true,
         "1",
         {"Uvodni tekst.", "Završni tekst.", "Izrađeno:", "05.04.2024.", "Vozač primio:", "____________________",
          "OIB djelatnika:"},
         {}},
        {"signature only", {}, {}, false, true, true, " ", {"Vozač primio:"}, {"Izrađeno:", "OIB djelatnika:"}},
    };
    for (const auto &c : cases) {
        InfringementReportInputs in = inputs(lines);
        in.introduction = c.introduction;
        in.closing = c.closing;
        in.printCreationDate = c.date;
        // The date and the signature caption are set in every case, so where their texts are
        // absent it is the flag that suppressed them, not a missing value.
        in.creationDate = QDate(2024, 4, 5);
        in.printSignature = c.signature;
        in.signatureCaption = QStringLiteral("Vozač primio:");
        // The stamp is on by default: inputs() leaves this flag alone, yet the one-page test
        // expects the stamp.
        in.printTimestamp = c.timestamp;
        // An empty number and a single blank both drop the whole OIB line, label included, while
        // "1" is enough to print it.
        in.driverOib = c.driverOib;
        report::Document document;
        BuildInfringementReport(document, in);
        const QStringList text = document.pages[0].textLines();
        // Joining the lines allows a search for parts of a text, unlike find. One result row
        // leaves the closing block on the first page.
        const QString all = text.join(QLatin1Char('\n'));
        for (const QString &p : c.present)
            EXPECT_TRUE(all.contains(p)) << c.name << ": " << p.toStdString();
        for (const QString &a : c.absent)
            EXPECT_FALSE(all.contains(a)) << c.name << ": " << a.toStdString();
    }
}

TEST(InfringementReport, PdfReadsBackWithCroatianLetters)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext not installed";
    // The directory is deleted with this object, so it must outlive the pdftotext run.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prekrsaji.pdf"));
    report::Document document;
    BuildInfringementReport(document, inputs(drivingSection(2)));
    QString error;
    ASSERT_TRUE(report::WritePdf(document, path, error)) << error.toStdString();
    QProcess process;
    // The "-" sends the text to standard output, and -layout keeps the words of a printed row on
    // one line.
    process.start(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // False covers a program that failed to start as well as one that takes over 20 seconds; the
    // output is read only once it is complete.
    ASSERT_TRUE(process.waitForFinished(20000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    for (const char *expected : {"Šimić Željko", "DNEVNO VRIJEME VOŽNJE", "Dnevno ukupno vrijeme vožnje veće od 10h",
                                 "Trajanje: 10:20", "Str. 1/1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

} // namespace
