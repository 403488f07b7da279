// The inspection report: a fixture inspection with three drivers (and one removed) and four fines filled into the
// built template and read back cell by cell; the templates and outputs that are refused.
#include "inspections/core/fineStore.h"
#include "inspections/core/inspectionReport.h"
#include "platform/xlsx/xlsxTemplate.h"
#include "platform/xlsx/xlsxWorkbook.h"
#include "shell/core/session.h"
#include "tests/inspections/fineFixture.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

using namespace inspections;

namespace {

// The path comes in as a macro. A test that needs a damaged template changes a copy, because the
// other tests fill this same file.
const QString kTemplate = QStringLiteral(INSPECTION_TEMPLATE);

// Holds inspection 40 with data picked so that each variant of a cell's text or format turns up in
// some row. Tests either fill the report through write() or change the rows first and then fill
// it.
class Report : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        ASSERT_TRUE(QFile::exists(kTemplate));
        // The session is global and outlives the fixture, so TearDown() sets the user back to -1.
        // The number matches the inspector row inserted below.
        CurrentSession.LogonUserId = 7;
        TDataModule1 &data = db.module();
        fineFixture::inspector(data, 7, QStringLiteral("Ana"), QStringLiteral("Horvat"));
        fineFixture::inspection(data, 40, QStringLiteral("12/2024"));
        // One value at midnight and one with a time of day bring out both date formats: the first
        // reads back as a day alone, the second with hours and minutes.
        const QDateTime midnight(QDate(2024, 4, 1), QTime(0, 0));
        const QDateTime evening(QDate(2024, 4, 30), QTime(18, 45));
        fineFixture::driver(data, 1, 40, 11, QStringLiteral("Marko"), QStringLiteral("Kovač"), midnight, evening, 1);
        // The end is missing here and both ends are missing for the next driver; the form shows
        // "-" in those cells. Kinds 1, 0 and 3 give three different tachograph texts.
        fineFixture::driver(data, 2, 40, 12, QStringLiteral("Petar"), QStringLiteral("Perić"), evening, QVariant(), 0);
        fineFixture::driver(data, 3, 40, 13, QStringLiteral("Iva"), QStringLiteral("Ivić"), QVariant(), QVariant(), 3);
        // The last argument sets DEL, so this driver must not get a block although the rest of the
        // row is complete.
        fineFixture::driver(data, 4, 40, 14, QStringLiteral("Maknut"), QStringLiteral("Uklonjen"), midnight, evening, 1,
                            1);
        const int definition =
            fineFixture::definition(data, 12, QStringLiteral("34"), 1, QStringLiteral("a)"), 150, QStringLiteral("KM"),
                                    LegalPerson | Driver, QStringLiteral("Prekoračenje\r\nvremena vožnje"));
        // The empty point tests the shorter article text: "čl. 35, st.2" here against "čl. 34,
        // st.1 t.a)" for the first definition.
        const int noPoint = fineFixture::definition(data, 13, QStringLiteral("35"), 2, QString(), 400,
                                                    QStringLiteral("KM"), ResponsiblePerson, QStringLiteral("Odmor"));
        // Row rbr of this list ends up in row 3 + rbr of sheet 3, so fine 1 is read back from row
        // 4 and fine 4 from row 7.
        struct {
            int definition, liable, rbr;
            const char *amount, *time, *placeText, *note, *summary, *penalty;
        } fines[] = {
            {definition, LegalPerson | Driver, 1, "100", "14:05", "", "Prva", "Vožnja", "Novčana"},
            {noPoint, ResponsiblePerson, 2, "200,50", "", "kod Lučkog", "", "", "Opomena"},
            {definition, WorkshopManager, 3, "300", "08:00", "", "", "Tahograf", ""},
            {noPoint, 0, 4, "400", "", "", "Četvrta", "", ""},
        };
        for (const auto &f : fines) {
            FineRecord r;
            r.definitionId = f.definition;
            r.inspectorId = 7;
            r.checkDate = QDate(2024, 5, 3);
            // The running number moves the day, giving 21 to 24 April, so the infringement dates
            // differ from one another and from the check date.
            r.infringementDate = QDate(2024, 4, 20 + f.rbr);
            // An empty C string starts with its terminating zero, so fines 2 and 4 are saved
            // without a time and fine 2 is later expected in the date-only format.
            r.timeOn = *f.time != 0;
            r.timeText = QString::fromLatin1(f.time);
            // Amounts are entered as text with a decimal comma; "200,50" must come back from the
            // sheet as the number 200.5.
            r.amount = QString::fromLatin1(f.amount);
            // Fine 2 alone gets place 2, which reads back as "na putu - gradski" with the free
            // text on a second line.
            r.place = f.rbr == 2 ? 2 : 0;
            r.placeText = QString::fromUtf8(f.placeText);
            r.registration = QStringLiteral("ZG-%1").arg(f.rbr);
            r.liable = f.liable;
            // Fine 4 has no liability flags, just this text, and its cell is expected as an empty
            // first line followed by "opisno".
            r.liableText = f.rbr == 4 ? QStringLiteral("opisno") : QString();
            // All four fines carry a driver, a workshop and a responsible person, so the cell in
            // column G shows whether the liable flags pick the right one.
            r.driverRow = QStringLiteral("Kovač Marko||11");
            r.workshopRow = QStringLiteral("Servis d.o.o.||5");
            r.responsible = QStringLiteral("Ivo Ivić");
            r.runningNumber = QString::number(f.rbr);
            r.note = QString::fromUtf8(f.note);
            r.infringementSummary = QString::fromUtf8(f.summary);
            r.penaltySummary = QString::fromUtf8(f.penalty);
            ASSERT_TRUE(InsertFine(data, 40, r).ok);
        }
        // A fine deleted in the inspection window stays out.
        FineRecord removed;
        removed.definitionId = definition;
        removed.checkDate = removed.infringementDate = QDate(2024, 5, 3);
        removed.runningNumber = QStringLiteral("5");
        const FineSaveResult removedFine = InsertFine(data, 40, removed);
        ASSERT_TRUE(removedFine.ok) << removedFine.message.toStdString();
        const int removedId = removedFine.id;
        // The fixture's insert() runs any statement with bound values and commits it, so it serves
        // for updates too.
        fineFixture::insert(data, QStringLiteral("UPDATE IKAZNA SET DEL=1 WHERE ID=:P0"), {removedId});
    }
    void TearDown() override { CurrentSession.LogonUserId = -1; }

    // Uses EXPECT for the load because gtest's ASSERT macros return without a value and so don't
    // compile in a function that returns a result.
    ReportResult write(const QString &name = QStringLiteral("out.xlsx"))
    {
        InspectionReportData report;
        EXPECT_TRUE(LoadInspectionReportData(db.module(), 40, report));
        return FillInspectionReport(report, kTemplate, QDir(out.path()).filePath(name));
    }

    // Members are built from top to bottom and destroyed in reverse, so the prompts exist before
    // the database object and outlast it.
    ScriptedPrompts prompts;
    TempDatabase db;
    QTemporaryDir out;
};

// Spreadsheet dates are day counts, and counting from 30 December 1899 matches them for modern
// dates: 3 May 2024 gives 45415.
double serial(int y, int m, int d) { return double(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); }

TEST_F(Report, FilledWorkbookReadsBackCellByCell)
{
    const ReportResult result = write();
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    xlsx::TemplateWorkbook book;
    ASSERT_TRUE(book.open(result.path)) << book.errorText().toStdString();
    // Turns a name such as "B14" into row 14, column 2; rows and columns count from 1, as in the
    // direct calls further down.
    const auto text = [&book](int sheet, const char *cell) {
        int row = 0, column = 0;
        xlsx::parseCellName(QString::fromLatin1(cell), row, column);
        return book.text(sheet, row, column);
    };
    const auto at = [](const char *cell) {
        int row = 0, column = 0;
        xlsx::parseCellName(QString::fromLatin1(cell), row, column);
        return std::make_pair(row, column);
    };
    // A backslash in a number format makes the next character literal. It is doubled here for the
    // C++ string, so the stored format has one before each dot.
    const QString date = QStringLiteral("dd\\.mm\\.yyyy\\.");
    const QString dateTime = QStringLiteral("dd\\.mm\\.yyyy\\.\\ hh:mm");

    // Sheet 1.
    const QStringList sheet1{QStringLiteral("B14=") + QString::number(serial(2024, 5, 1)),
                             QStringLiteral("B15=12/2024"),
                             QStringLiteral("G14=Zagreb"),
                             QStringLiteral("G15=Ana Horvat"),
                             QStringLiteral("B17=Redovni nadzor"),
                             QStringLiteral("B20=Prijevoz d.o.o."),
                             QStringLiteral("C21=Ilica 1 Zagreb"),
                             QStringLiteral("C22=12345678901"),
                             QStringLiteral("C23=Ivo Ivić"),
                             QStringLiteral("D25=03.05.2024.  09:30"),
                             QStringLiteral("D26=- POSTUPAK NIJE DOVRŠEN -"),
                             QStringLiteral("D29=- NEDEFINIRANO -"),
                             QStringLiteral("D30=- NEDEFINIRANO -"),
                             QStringLiteral("C33=Detalji nadzora"),
                             QStringLiteral("C35=Napomena\ndrugi red")};
    // The name is the part before the first '=', and the value is everything after it, so a value
    // may itself contain '='.
    for (const QString &expected : sheet1)
        EXPECT_EQ(text(1, expected.section(QLatin1Char('='), 0, 0).toLatin1().constData()),
                  expected.section(QLatin1Char('='), 1))
            << expected.toStdString();
    EXPECT_EQ(book.numberFormat(1, 14, 2), date);
    // Rows of long texts get a height that shows them whole in any program: a line per line of text.
    EXPECT_TRUE(book.hasCustomHeight(1, 35));
    // The note was stored with a carriage return and line feed but counts as two lines of 15
    // points, not three.
    EXPECT_DOUBLE_EQ(book.rowHeight(1, 35), 30);
    EXPECT_DOUBLE_EQ(book.rowHeight(1, 33), 15);
    // The text's merged block C:H (the stored widths carry their padding).
    EXPECT_NEAR(book.cellWidth(1, 35, 3), 14 + 3 * 16 + 2 * 24, 6);
    EXPECT_EQ(text(4, "B3"), QStringLiteral("Izvješće o nadzoru"));
    EXPECT_EQ(text(4, "H54"), QStringLiteral("Ana Horvat"));

    // Sheet 2: three drivers in copied blocks, the removed one left out.
    EXPECT_EQ(text(2, "A4") + text(2, "A7") + text(2, "A10"), QStringLiteral("KovačPerićIvić"));
    EXPECT_EQ(text(2, "A13"), QString());
    EXPECT_EQ(text(2, "D4"), QString::number(serial(2024, 4, 1))); // midnight: the day alone
    EXPECT_EQ(book.numberFormat(2, 4, 4), date);
    // 18:45 is 18.75 hours, or 0.78125 of a day, added to the day number. The tolerance absorbs
    // rounding in the number's text form.
    EXPECT_NEAR(text(2, "E4").toDouble(), serial(2024, 4, 30) + 18.75 / 24, 1e-9);
    EXPECT_EQ(book.numberFormat(2, 4, 5), dateTime);
    EXPECT_EQ(text(2, "E7"), QStringLiteral("-"));
    EXPECT_EQ(text(2, "D10") + text(2, "E10"), QStringLiteral("--"));
    EXPECT_EQ(text(2, "F4") + QLatin1Char('|') + text(2, "F7") + QLatin1Char('|') + text(2, "F10"),
              QStringLiteral("Digitalni tahografi|Analogni tahografi|Ostalo"));
    // The second block covers rows 7 to 9: name, contact, note. The values come from the fixture,
    // which builds the contact from the row id and the note from the surname.
    EXPECT_EQ(text(2, "B8") + text(2, "C8") + text(2, "B9") + text(2, "C9"),
              QStringLiteral("Kontakt:091 2Napomena:Bilješka Perić"));
    // Copying a block's cells doesn't by itself bring its merges along, so the merged ranges are
    // checked in the second and third blocks.
    EXPECT_TRUE(book.isMerged(2, QStringLiteral("C8:F8")));
    EXPECT_TRUE(book.isMerged(2, QStringLiteral("C12:F12")));
    EXPECT_DOUBLE_EQ(book.rowHeight(2, 9), 15);

    // Sheet 3: a fine a row, the bold total after them.
    EXPECT_EQ(text(3, "A4"), QString::number(serial(2024, 5, 3)));
    EXPECT_EQ(book.numberFormat(3, 7, 1), date); // the copied row keeps the sample's format
    EXPECT_EQ(book.numberFormat(3, 7, 6), QStringLiteral("#,##0.00"));
    EXPECT_EQ(book.numberFormat(3, 4, 2), dateTime);
    EXPECT_EQ(book.numberFormat(3, 5, 2), date); // no time of the infringement
    EXPECT_EQ(text(3, "C5") + QLatin1Char('|') + text(3, "D5") + QLatin1Char('|') + text(3, "E5"),
              QStringLiteral("ZG-2|na putu - gradski\nkod Lučkog|čl. 35, st.2"));
    EXPECT_EQ(text(3, "E4"), QStringLiteral("čl. 34, st.1 t.a)"));
    EXPECT_EQ(text(3, "F5"), QStringLiteral("200.5"));
    EXPECT_EQ(text(3, "G4"), QStringLiteral("[P,V]| VOZAČ: Kovač Marko"));
    EXPECT_EQ(text(3, "G5"), QStringLiteral("[OL]| ODG.: Ivo Ivić"));
    EXPECT_EQ(text(3, "G6"), QStringLiteral("[ŠR]| RADIONICA: Servis d.o.o."));
    EXPECT_EQ(text(3, "G7"), QStringLiteral("\nopisno"));
    // The inspector appears here with the surname first, unlike sheets 1 and 4, where the same
    // person is "Ana Horvat".
    EXPECT_EQ(text(3, "H4") + text(3, "I4") + text(3, "J4") + text(3, "K4"),
              QStringLiteral("Horvat AnaPrvaVožnjaNovčana"));
    EXPECT_EQ(text(3, "L4"), QStringLiteral("Prekoračenje\nvremena vožnje"));
    // The total leaves a row free after the fines, as the form has always had it.
    EXPECT_EQ(text(3, "A8"), QString());
    // Four fines fill rows 4 to 7, row 8 stays free and the total goes to row 9. The sum runs
    // through the free row, which adds nothing.
    EXPECT_EQ(book.formula(3, 9, 6), QStringLiteral("=SUM(F4:F8)"));
    EXPECT_TRUE(book.isBold(3, 9, 6));

    // Sheet 5: blocks of six rows with their captions copied, the bold total after them.
    const auto [row10, colA] = at("A10");
    EXPECT_EQ(book.text(5, row10, colA), QString::number(serial(2024, 5, 3)));
    // Blocks start at rows 4, 10, 16 and 22, so rows 11, 12 and 15 are lines two, three and six of
    // the second fine.
    EXPECT_EQ(text(5, "B11") + text(5, "B12") + text(5, "B15"), QStringLiteral("Tko:Napomena:Inspektor:"));
    EXPECT_EQ(text(5, "C11"), QStringLiteral("[OL]| ODG.: Ivo Ivić"));
    // Both summaries are joined with a slash. Where a fine has just one of them, as in rows 14 and
    // 20, it stands without a slash.
    EXPECT_EQ(text(5, "C8"), QStringLiteral("Vožnja / Novčana"));
    EXPECT_EQ(text(5, "C14"), QStringLiteral("Opomena"));
    EXPECT_EQ(text(5, "C20"), QStringLiteral("Tahograf"));
    EXPECT_EQ(text(5, "C15"), QStringLiteral("Horvat Ana"));
    // Row 25 is the fourth line of the last block, so this merge shows that the copying reached
    // the fourth fine.
    EXPECT_TRUE(book.isMerged(5, QStringLiteral("C25:F25")));
    EXPECT_DOUBLE_EQ(book.rowHeight(5, 7), 30); // "Prekoračenje\nvremena vožnje"
    // Four blocks of six rows end at row 27, row 28 stays free and the total is in row 29, the
    // same layout as on sheet 3.
    EXPECT_EQ(book.formula(5, 29, 6), QStringLiteral("=SUM(F4:F28)"));
    EXPECT_TRUE(book.isBold(5, 29, 6));
    // The totals are written as formulas, so the workbook has to ask the program that opens it to
    // work them out.
    EXPECT_TRUE(book.recalculatesOnLoad());
}

TEST(ReportRowHeight, ALinePerLineFeedAndPerCellWidthOfText)
{
    const QString long60(60, QLatin1Char('a'));
    // A line counts 15 points. At width 50, sixty characters need two lines, or 30 points; with
    // "b" and the empty last line that makes four lines, or 60. Ten thousand characters at width
    // 10 would need 15000 points and are cut to 409.
    const struct {
        QString text;
        double width;
        double points;
    } cases[] = {
        {QString(), 50, 15},                         // an empty cell keeps one line
        {QStringLiteral("Jedan red"), 50, 15},       //
        {long60, 50, 30},                            // wraps once
        {long60 + QStringLiteral("\nb\n"), 50, 60},  // two lines, then one, then an empty one
        {QString(10000, QLatin1Char('x')), 10, 409}, // never taller than Excel allows
        {QStringLiteral("abc"), 0, 45},              // a hidden column: a character a line
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(EstimatedRowHeight(c.text, c.width), c.points) << c.text.left(20).toStdString();
}

TEST_F(Report, WithoutDriversAndFinesTheSamplesStayAndTheTotalsAreEmpty)
{
    // An empty value list binds nothing, and without a WHERE clause all drivers are marked
    // removed; the next line does the same for the fines.
    fineFixture::insert(db.module(), QStringLiteral("UPDATE IVOZAC SET DEL=1"), {});
    fineFixture::insert(db.module(), QStringLiteral("UPDATE IKAZNA SET DEL=1"), {});
    const ReportResult result = write();
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    xlsx::TemplateWorkbook book;
    ASSERT_TRUE(book.open(result.path));
    EXPECT_EQ(book.text(2, 4, 1), QString());
    // The total's row is 5 plus the rows taken by fines: 9 and 29 in the full report, 5 here. The
    // range ends one row above it, so F4:F4 covers just the empty sample cell.
    EXPECT_EQ(book.formula(3, 5, 6), QStringLiteral("=SUM(F4:F4)"));
    EXPECT_EQ(book.formula(5, 5, 6), QStringLiteral("=SUM(F4:F4)"));
    EXPECT_EQ(book.text(5, 5, 2), QStringLiteral("Tko:"));
}

TEST_F(Report, BadTemplatesAndOutputsGiveAMessageAndNoFile)
{
    InspectionReportData report;
    ASSERT_TRUE(LoadInspectionReportData(db.module(), 40, report));
    const QString target = QDir(out.path()).filePath(QStringLiteral("r.xlsx"));

    // A sound workbook with too few sheets: the report fills a fifth one, so the file must be
    // refused by its sheet count, not by a read error.
    const QString fourSheets = QDir(out.path()).filePath(QStringLiteral("four.xlsx"));
    {
        xlsx::Workbook book(fourSheets);
        for (int i = 1; i <= 4; ++i)
            book.addSheet(QStringLiteral("List %1").arg(i));
        ASSERT_TRUE(book.save());
    }
    const QString notAWorkbook = QDir(out.path()).filePath(QStringLiteral("text.xlsx"));
    QFile text(notAWorkbook);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a workbook");
    // Closing flushes the buffered text, so the report reads the finished file.
    text.close();

    // The built template with its first sheet cut in half, as a broken copy or download leaves it.
    const QString cut = QDir(out.path()).filePath(QStringLiteral("cut.xlsx"));
    ASSERT_TRUE(QFile::copy(kTemplate, cut));
    {
        int error = 0;
        zip_t *archive = zip_open(cut.toLocal8Bit().constData(), 0, &error);
        ASSERT_NE(archive, nullptr);
        const char *sheet = "xl/worksheets/sheet1.xml";
        zip_stat_t stat;
        ASSERT_EQ(zip_stat(archive, sheet, 0, &stat), 0);
        QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
        zip_file_t *file = zip_fopen(archive, sheet, 0);
        ASSERT_NE(file, nullptr);
        // The buffer starts uninitialized, so a short read would leave garbage in it; the full
        // length is required before going on.
        ASSERT_EQ(zip_fread(file, bytes.data(), stat.size), zip_int64_t(stat.size));
        zip_fclose(file);
        // Only the sheet's XML is cut. The archive is written anew around it and stays a readable
        // zip, so the error has to be found when the XML is parsed.
        bytes.truncate(bytes.size() / 2);
        // The last argument 0 leaves the buffer with the caller and libzip makes no copy, so bytes
        // must stay alive and unchanged until zip_close().
        zip_source_t *half = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        ASSERT_GE(zip_file_add(archive, sheet, half, ZIP_FL_OVERWRITE), 0);
        // libzip applies the replacement on closing, so a failure to write the archive shows up
        // here and not at zip_file_add().
        ASSERT_EQ(zip_close(archive), 0);
    }

    // The first four cases have a bad template and a good target, the last a good template and a
    // target in a folder that doesn't exist, so both ends of the fill are covered.
    struct Case {
        QString templatePath, outputPath;
        const char *message;
    } cases[] = {
        {cut, target, "nije ispravna radna knjiga"},
        {fourSheets, target, "ima 4 listova"},
        {notAWorkbook, target, "nije ispravna radna knjiga"},
        {QDir(out.path()).filePath(QStringLiteral("missing.xlsx")), target, "Nije moguće otvoriti"},
        {kTemplate, QDir(out.path()).filePath(QStringLiteral("no/such/folder/r.xlsx")), "Nije moguće spremiti"},
    };
    for (const Case &c : cases) {
        const ReportResult result = FillInspectionReport(report, c.templatePath, c.outputPath);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.message.contains(QString::fromUtf8(c.message))) << result.message.toStdString();
        // The first four cases share one target, so a file left by any of them would also show up
        // in those after it.
        EXPECT_FALSE(QFile::exists(c.outputPath));
    }
}

TEST_F(Report, WholeStepNamesTheFileInTheFormsFolder)
{
    QTemporaryDir program;
    const QDateTime now(QDate(2024, 5, 6), QTime(14, 25, 1));
    EXPECT_FALSE(WriteInspectionReport(db.module(), 40, program.path(), now).ok); // no template there
    ASSERT_TRUE(QFile::copy(kTemplate, QDir(program.path()).filePath(QStringLiteral("INSPdef.xlsx"))));
    const ReportResult result = WriteInspectionReport(db.module(), 40, program.path(), now);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    // The name is built from the day of now, the mark with its slash turned into an underscore,
    // the inspection's date and the time 14:25:01 as 142501. The test creates no subfolders, so
    // the step has to make them itself.
    EXPECT_EQ(result.path,
              QDir(program.path())
                  .filePath(QStringLiteral("Obrasci/Inspekcija/2024-05-06 Inspekcija 12_2024 2024-05-01 142501.xlsx")));
    EXPECT_TRUE(QFile::exists(result.path));
}

// The form shows the window as it stands: an edited field and a driver added but not saved are in it, a driver
// marked for removal is not.
TEST_F(Report, UnsavedValuesOfTheWindowAreOnTheForm)
{
    QTemporaryDir program;
    ASSERT_TRUE(QFile::copy(kTemplate, QDir(program.path()).filePath(QStringLiteral("INSPdef.xlsx"))));
    ShownInspection shown;
    ASSERT_TRUE(LoadInspection(db.module(), 40, shown.record));
    shown.record.place = QStringLiteral("Rijeka");
    shown.drivers = LoadInspectedDrivers(db.module(), 40);
    ASSERT_FALSE(shown.drivers.isEmpty());
    // The driver stays in the list with its operation set to "D", so the form must filter by that
    // mark and not rely on the entry being gone.
    shown.drivers.first().op = QStringLiteral("D");
    InspectedDriver added;
    added.surname = QStringLiteral("Novak");
    added.firstName = QStringLiteral("Josip");
    added.kind = 2;
    // The end is left unset so that the new driver's cell shows "-", as it does for saved drivers.
    added.from = QDateTime(QDate(2024, 4, 2), QTime(6, 30));
    added.op = QStringLiteral("N");
    shown.drivers << added;

    const ReportResult result =
        WriteInspectionReport(db.module(), 40, program.path(), QDateTime(QDate(2024, 5, 6), QTime(9, 0)), &shown);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    xlsx::TemplateWorkbook book;
    ASSERT_TRUE(book.open(result.path));
    EXPECT_EQ(book.text(1, 14, 7), QStringLiteral("Rijeka"));
    QStringList surnames;
    // Walks the three-row blocks by surname and stops at the first empty one, so the number of
    // names is the number of blocks filled.
    for (int row = 4; !book.text(2, row, 1).isEmpty(); row += 3)
        surnames << book.text(2, row, 1);
    // One is taken off for the driver marked "D"; the added one is already counted in the list.
    EXPECT_EQ(surnames.size(), shown.drivers.size() - 1);
    EXPECT_FALSE(surnames.contains(shown.drivers.first().surname));
    EXPECT_EQ(surnames.last(), QStringLiteral("Novak"));
    // Row of the last block: with three surnames it is 4 + 3 * 2 = 10.
    const int last = 4 + 3 * (int(surnames.size()) - 1);
    EXPECT_EQ(book.text(2, last, 6), QStringLiteral("Analogni+digitalni"));
    EXPECT_EQ(book.text(2, last, 5), QStringLiteral("-"));
}

TEST_F(Report, LibreOfficeOpensTheFilledWorkbook)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const ReportResult result = write();
    ASSERT_TRUE(result.ok);
    QTemporaryDir profile;
    QProcess convert;
    // A profile folder of its own keeps the conversion apart from the user's settings and from a
    // LibreOffice that is already running.
    convert.start(office, {QStringLiteral("-env:UserInstallation=file://") + profile.path(),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                           QStringLiteral("--outdir"), out.path(), result.path});
    // Waits up to three minutes, since starting with a fresh profile can be slow.
    ASSERT_TRUE(convert.waitForFinished(180000));
    // The converter keeps the base name, so write()'s default "out.xlsx" becomes "out.pdf" in the
    // same folder.
    EXPECT_TRUE(QFile::exists(QDir(out.path()).filePath(QStringLiteral("out.pdf"))))
        << convert.readAllStandardError().toStdString();
}

} // namespace
