/*
 * Builds the inspection form as a workbook in three stages. The stored inspection, its drivers and
 * its fines are read into an InspectionReportData; what the window shows may then be laid over
 * that, which replaces the fields and drivers but not the fines; finally the data is written into
 * fixed cells of a five-sheet template and saved under a new name. The order matters, because
 * loading resets the whole structure and the file name is made from the mark and date that result.
 * Failures of the steps come back as a message in ReportResult, with ok left false.
 */
#include "inspections/core/inspectionReport.h"

#include "inspections/core/fineArticle.h"
#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "platform/text/formats.h"
#include "platform/xlsx/xlsxTemplate.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace inspections {

namespace {

const QString kTemplateName = QStringLiteral("INSPdef.xlsx");
// The least number of sheets the template must have, since the filling addresses sheets 1 to 5 by
// number. More sheets do no harm.
const int kSheets = 5;

// Memo texts keep their line feeds only.
QString memo(const QString &text)
{
    QString t = text;
    // A carriage return left in would also count as a character in EstimatedRowHeight: 40
    // characters and a return in a cell 40 wide would be taken for two lines.
    t.remove(QLatin1Char('\r'));
    return t;
}

// Whether the time is shown comes from a flag column of its own, not from the value, so a stored
// midnight can still be printed as a time.
ReportMoment momentOf(const fb::Field &value, bool withTime)
{
    ReportMoment m;
    m.present = !value.isNull();
    if (m.present) {
        m.value = value.asDateTime();
        m.withTime = withTime;
    }
    return m;
}

// A driver's period end: none when not above day 0; its day alone when the time reads 00:00.
ReportMoment driverMoment(const QDateTime &value)
{
    ReportMoment m;
    // 1899-12-30 is day 0 of the day numbering used by spreadsheets, so a stored zero would
    // otherwise print as a date in 1899.
    if (!value.isValid() || value.date() <= QDate(1899, 12, 30))
        return m;
    m.present = true;
    m.value = value;
    // Seconds are not looked at: 00:00:30 still counts as a day without a time.
    m.withTime = m.value.time().hour() != 0 || m.value.time().minute() != 0;
    return m;
}

// Screens out null and non-positive day numbers before converting. What passes still goes through
// the date check of the other overload, so stored and shown drivers follow the same rule.
ReportMoment driverMoment(const fb::Field &value)
{
    if (value.isNull() || value.asDayNumber() <= 0)
        return ReportMoment();
    return driverMoment(value.asDateTime());
}

// The counterpart of momentOf for the window's values: an invalid date means absent, and flag 1
// means the time is to be printed.
ReportMoment shownMoment(const StoredMoment &stored)
{
    ReportMoment m;
    m.present = stored.value.isValid();
    if (m.present) {
        m.value = stored.value;
        m.withTime = stored.flag == 1;
    }
    return m;
}

QString periodText(const ReportMoment &m) { return m.present ? MomentText(m) : QStringLiteral("- NEDEFINIRANO -"); }

// An absent moment is written as "-" rather than skipped. The cell may lie in a block copied from
// the first driver, so it needs a value of its own.
void writeMoment(xlsx::TemplateWorkbook &book, int sheet, int row, int column, const ReportMoment &m)
{
    if (m.present)
        book.setDateTime(sheet, row, column, m.value, m.withTime);
    else
        book.setText(sheet, row, column, QStringLiteral("-"));
}

QString articleText(const ReportFine &f)
{
    return QStringLiteral("čl. ") + FineArticleText(f.article, f.paragraph, f.point);
}

// Joins the text of the place code and the free text with a line feed, which is added only when
// both have content, so no empty line appears.
QString placeText(const ReportFine &f)
{
    QString text = TDataModule1::LocationText(f.placeCode).trimmed();
    if (!f.placeText.trimmed().isEmpty()) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += f.placeText;
    }
    return text;
}

// A to F of sheets 3 and 5.
void writeFineColumns(xlsx::TemplateWorkbook &book, int sheet, int row, const ReportFine &f)
{
    if (f.checkDate.isValid())
        book.setDateTime(sheet, row, 1, QDateTime(f.checkDate, QTime(0, 0)), false);
    if (f.infringement.present)
        book.setDateTime(sheet, row, 2, f.infringement.value, f.infringement.withTime);
    book.setText(sheet, row, 3, f.registration);
    book.setText(sheet, row, 4, placeText(f));
    book.setText(sheet, row, 5, articleText(f));
    // Written as a number, not as formatted text, because SUM passes over text cells.
    book.setNumber(sheet, row, 6, f.amount);
}

// Puts " / " between the two summaries only when both have content. With one of them blank the
// other stands without a separator.
QString summaries(const ReportFine &f)
{
    if (f.infringementSummary.trimmed().isEmpty())
        return f.infringementSummary + f.penaltySummary;
    if (!f.penaltySummary.trimmed().isEmpty())
        return f.infringementSummary + QStringLiteral(" / ") + f.penaltySummary;
    return f.infringementSummary;
}

} // namespace

// Expects a report that LoadInspectionReportData has filled, since the fines are not touched here
// and stay as stored.
void ApplyShownInspection(InspectionReportData &r, const ShownInspection &shown)
{
    const InspectionRecord &i = shown.record;
    r.mark = i.mark;
    r.date = i.date;
    r.place = i.place;
    r.inspector = i.inspectorFirstName + QLatin1Char(' ') + i.inspectorSurname;
    r.description = i.description;
    r.company = i.companyName;
    r.street = i.companyAddress;
    r.town = i.companyPlace;
    r.oib = i.companyOib;
    r.responsible = i.responsible;
    r.start = shownMoment(i.start);
    r.end = shownMoment(i.end);
    r.periodFrom = shownMoment(i.from);
    r.periodTo = shownMoment(i.to);
    r.details = memo(i.details);
    r.note = memo(i.note);
    r.report = memo(i.report);
    // The window's list replaces the stored drivers as a whole. Without the clear, drivers found
    // in both would be printed twice.
    r.drivers.clear();
    for (const InspectedDriver &d : shown.drivers) {
        // Plays the part of the DEL filter in the stored query: a driver removed in the window but
        // not yet saved is left off the form too.
        if (d.op == QLatin1String("D"))
            continue;
        ReportDriver row;
        row.firstName = d.firstName;
        row.surname = d.surname;
        row.oib = d.oib;
        row.contact = d.contact;
        row.note = memo(d.note);
        row.from = driverMoment(d.from);
        row.to = driverMoment(d.to);
        row.kind = d.kind;
        r.drivers << row;
    }
}

// Does not look at the present flag. A caller that wants a placeholder for a missing moment tests
// it first, as periodText does.
QString MomentText(const ReportMoment &m)
{
    QString text = text::formatShortDate(m.value.date());
    if (m.withTime)
        text += QStringLiteral("  ") + text::formatShortTime(m.value.time());
    return text;
}

// Numbers outside 0 to 3 give an empty text. That includes -1, which loading uses for a null kind.
QString RecordKindText(int kind)
{
    switch (kind) {
    case 0:
        return QStringLiteral("Analogni tahografi");
    case 1:
        return QStringLiteral("Digitalni tahografi");
    case 2:
        return QStringLiteral("Analogni+digitalni");
    case 3:
        return QStringLiteral("Ostalo");
    default:
        return QString();
    }
}

// Each named party brings its own leading "| ", so a fine without party flags starts directly
// with, say, "| VOZAČ: ". The names are put in as they are, while a description of blanks alone
// adds nothing.
QString LiableText(const ReportFine &f)
{
    QString text;
    if (f.liable > 0)
        text = QLatin1Char('[') + TDataModule1::PartyFlagsText(f.liable) + QLatin1Char(']');
    if (!f.driverName.isEmpty())
        text += QStringLiteral("| VOZAČ: ") + f.driverName;
    if (!f.workshopName.isEmpty())
        text += QStringLiteral("| RADIONICA: ") + f.workshopName;
    if (!f.responsible.isEmpty())
        text += QStringLiteral("| ODG.: ") + f.responsible;
    if (!f.liableDescription.trimmed().isEmpty())
        text += QLatin1Char('\n') + f.liableDescription;
    return text;
}

double EstimatedRowHeight(const QString &text, double widthInCharacters)
{
    constexpr double kLine = 15, kHighest = 409; // Excel's default line and its tallest row
    // Each character counted as wide as the digit the widths measure: words wrap early, never late.
    const qsizetype perLine = std::max<qsizetype>(1, qsizetype(widthInCharacters));
    // Each paragraph is rounded up to full lines: 25 characters at 10 per line give (25 + 9) / 10
    // = 3 lines, thus 45 points. An empty paragraph still takes a line, so an empty text gets 15
    // points.
    qsizetype lines = 0;
    for (const QString &paragraph : text.split(QLatin1Char('\n')))
        lines += std::max<qsizetype>(1, (paragraph.size() + perLine - 1) / perLine);
    // The limit takes effect from 28 lines on, which would need 420 points; 27 lines still fit
    // with 405.
    return std::min(kHighest, kLine * double(lines));
}

QString InspectionReportFileName(const QString &mark, QDate date, const QDateTime &now)
{
    // The time down to the second keeps reports of the same inspection apart when they are made
    // one after another.
    QString name = now.date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" Inspekcija ") + mark
                   + QLatin1Char(' ') + date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
                   + now.time().toString(QStringLiteral("HHmmss"));
    // Replaces control characters and those Windows forbids in file names, so a mark such as 12/24
    // becomes 12_24 instead of naming a subfolder.
    for (QChar &c : name)
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    return name + QStringLiteral(".xlsx");
}

// Runs three queries one after another on the same statement and transaction: the inspection, its
// drivers, its fines. The report is changed only once the inspection row has been found.
bool LoadInspectionReportData(TDataModule1 &data, int inspectionId, InspectionReportData &r)
{
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    sql.setSql(QStringLiteral("SELECT * FROM INSPEKCIJA WHERE ID=:ID"));
    sql.param(QStringLiteral("ID")).setInteger(inspectionId);
    sql.execute();
    // An unknown id closes and commits like the normal way out, and leaves the caller's report as
    // it was.
    if (sql.eof()) {
        sql.close();
        scope.commit();
        return false;
    }
    // These helpers hold the statement by reference, not a row. They therefore serve the later two
    // queries as well, and after each setSql they refer to the columns of the new query.
    const auto text = [&sql](const char *name) { return sql.fieldByName(QString::fromLatin1(name)).asString(); };
    const auto flag = [&sql](const char *name) { return sql.fieldByName(QString::fromLatin1(name)).asInteger() == 1; };
    const auto field = [&sql](const char *name) { return sql.fieldByName(QString::fromLatin1(name)); };
    // Starts from an empty report, so that drivers and fines of an earlier load are not added to.
    r = InspectionReportData();
    r.mark = text("OZNAKA");
    r.date = field("DATUM").asDate();
    r.place = text("MJESTO1");
    r.inspector = text("IIME") + QLatin1Char(' ') + text("IPRE");
    r.description = text("OPIS");
    r.company = text("TNAZIV");
    r.street = text("TADRESA");
    r.town = text("TMJESTO");
    r.oib = text("TOIB");
    r.responsible = text("TODG");
    // The four moments come in pairs of columns, the value and the flag that says whether its time
    // counts.
    r.start = momentOf(field("DVPOC"), flag("VPOC"));
    r.end = momentOf(field("DVKRAJ"), flag("VKRAJ"));
    r.periodFrom = momentOf(field("DOD"), flag("VOD"));
    r.periodTo = momentOf(field("DDO"), flag("VDO"));
    r.details = memo(text("DETALJI"));
    r.note = memo(text("NAP"));
    r.report = memo(text("IZVJ"));
    sql.close();

    // Removed drivers (DEL=1) are not on the official form.
    sql.setSql(QStringLiteral("SELECT IME,PRE,OIB,KONTAKT,NAP,DOD,DDO,TIP FROM IVOZAC "
                              "WHERE COALESCE(DEL,0)=0 AND IDINSPEKCIJA=:ID ORDER BY ID"));
    sql.param(QStringLiteral("ID")).setInteger(inspectionId);
    for (sql.execute(); !sql.eof(); sql.next()) {
        ReportDriver d;
        d.firstName = text("IME");
        d.surname = text("PRE");
        d.oib = text("OIB");
        d.contact = text("KONTAKT");
        d.note = memo(text("NAP"));
        d.from = driverMoment(field("DOD"));
        d.to = driverMoment(field("DDO"));
        // Null has to be told apart from 0, because 0 is a real kind and would print as analogue
        // tachographs.
        d.kind = field("TIP").isNull() ? -1 : field("TIP").asInteger();
        r.drivers << d;
    }
    sql.close();

    // The fines are printed in the order of RBR, with the id deciding between equal numbers.
    // Joining the inspector from the left keeps fines that have none.
    sql.setSql(QStringLiteral(
        "SELECT IKAZNA.DATUM,DAT,VRI,REG,GDJEN,GDJEOPIS,SCLAN,STAVAK,TOCKA,IIZNOS,ITKO,IDVOZAC,SVOZAC,IDRADIONICA,"
        "SRADIONICA,SODGOVORAN,OPISTKO,IKAZNA.NAPOMENA,IPREKRSAJ,KAZNA,OPISFULL,"
        "INSPEKTOR.PREZIME || ' ' || INSPEKTOR.IME AS IIMP FROM IKAZNA "
        "LEFT JOIN INSPEKTOR ON INSPEKTOR.ID=IKAZNA.IDINSPEKTOR "
        "WHERE COALESCE(DEL,0)=0 AND IDINSPEKCIJA=:ID ORDER BY RBR,IKAZNA.ID"));
    sql.param(QStringLiteral("ID")).setInteger(inspectionId);
    for (sql.execute(); !sql.eof(); sql.next()) {
        ReportFine f;
        f.checkDate = field("DATUM").asDate();
        // Date and time are stored in separate columns and put together here. The time is used
        // only with a date: with a null VRI the moment is midnight with withTime false, so just
        // the day is printed.
        if (!field("DAT").isNull()) {
            f.infringement.present = true;
            f.infringement.withTime = !field("VRI").isNull();
            f.infringement.value = QDateTime(field("DAT").asDate(),
                                             f.infringement.withTime ? field("VRI").asDateTime().time() : QTime(0, 0));
        }
        f.registration = text("REG");
        f.placeCode = field("GDJEN").asInteger();
        f.placeText = text("GDJEOPIS");
        f.article = text("SCLAN");
        f.paragraph = text("STAVAK");
        f.point = text("TOCKA");
        // Goes through the same formatting and parsing as LoadFineList, so the form adds up the
        // same figures as the list of fines.
        f.amount = ParseDecimal(FormatAmount(field("IIZNOS").asDecimalText(QLatin1Char(','))));
        f.liable = field("ITKO").asInteger();
        // As in the fine list, the packed text counts only when the id beside it is set.
        if (field("IDVOZAC").asInteger() > 0)
            f.driverName = GetField(text("SVOZAC"), 1);
        if (field("IDRADIONICA").asInteger() > 0)
            f.workshopName = GetField(text("SRADIONICA"), 1);
        if (!text("SODGOVORAN").trimmed().isEmpty())
            f.responsible = text("SODGOVORAN");
        f.liableDescription = text("OPISTKO");
        f.inspector = text("IIMP");
        f.note = memo(text("NAPOMENA"));
        f.infringementSummary = text("IPREKRSAJ");
        f.penaltySummary = text("KAZNA");
        f.description = memo(text("OPISFULL"));
        r.fines << f;
    }
    sql.close();
    scope.commit();
    return true;
}

namespace {

// The text's row gets the height that shows it whole.
void fitRowToText(xlsx::TemplateWorkbook &book, int sheet, int row, int column, const QString &text)
{
    book.setRowHeight(sheet, row, EstimatedRowHeight(text, book.cellWidth(sheet, row, column)));
}

} // namespace

// Works on the opened template and saves at the very end, so the early returns leave no output
// file behind. Cells are addressed as sheet, row and column counted from 1, which makes column 3
// the C of the sheet.
ReportResult FillInspectionReport(const InspectionReportData &r, const QString &templatePath, const QString &outputPath)
{
    ReportResult result;
    xlsx::TemplateWorkbook book;
    if (!book.open(templatePath)) {
        result.message = book.errorText();
        return result;
    }
    // Checked before the first cell is written, because the code below relies on these sheets
    // being there.
    if (book.sheetCount() < kSheets) {
        result.message =
            QStringLiteral("Predložak obrasca (%1) ima %2 listova, a potrebno je %3!\nKontaktirajte autore...")
                .arg(QFileInfo(templatePath).fileName())
                .arg(book.sheetCount())
                .arg(kSheets);
        return result;
    }

    // Sheet 1, the inspection.
    book.setText(1, 33, 3, r.details);
    // Fits the height to the long texts, whose length is not known to the template. The same
    // follows each note and description on the sheets with blocks.
    fitRowToText(book, 1, 33, 3, r.details);
    book.setText(1, 35, 3, r.note);
    fitRowToText(book, 1, 35, 3, r.note);
    // Without a valid date the cell is left as the template has it.
    if (r.date.isValid())
        book.setDateTime(1, 14, 2, QDateTime(r.date, QTime(0, 0)), false);
    book.setText(1, 15, 2, r.mark);
    book.setText(1, 14, 7, r.place);
    book.setText(1, 15, 7, r.inspector);
    book.setText(1, 17, 2, r.description);
    book.setText(1, 20, 2, r.company);
    book.setText(1, 21, 3, r.street + QLatin1Char(' ') + r.town);
    book.setText(1, 22, 3, r.oib);
    book.setText(1, 23, 3, r.responsible);
    book.setText(1, 25, 4, MomentText(r.start));
    // An inspection without an end is stated as not finished, while the checked period below gets
    // the text for undefined.
    book.setText(1, 26, 4, r.end.present ? MomentText(r.end) : QStringLiteral("- POSTUPAK NIJE DOVRŠEN -"));
    book.setText(1, 29, 4, periodText(r.periodFrom));
    book.setText(1, 30, 4, periodText(r.periodTo));

    // Sheet 2, the drivers in blocks of three rows.
    const xlsx::CellPosition last = book.lastUsedCell(2);
    // Has to run before the loop, since it clears from row 4 on, where the first driver is
    // written.
    if (last.row > 0)
        book.clearValues(2, 4, 1, last.row - 1, last.column - 1);
    for (int i = 0; i < r.drivers.size(); ++i) {
        const ReportDriver &d = r.drivers[i];
        // Blocks start at rows 4, 7, 10 and so on: the third driver (i = 2) takes rows 10 to 12.
        const int row = 3 * i + 4;
        // The first driver uses the template's own block, and later ones get a copy of rows 4 to
        // 6. By then that block holds the first driver, so the lines below write each of its value
        // cells anew.
        if (i > 0)
            book.copyRange(2, 4, 1, 6, 6, row, 1);
        book.setText(2, row, 1, d.surname);
        book.setText(2, row, 2, d.firstName);
        book.setText(2, row, 3, d.oib);
        writeMoment(book, 2, row, 4, d.from);
        writeMoment(book, 2, row, 5, d.to);
        book.setText(2, row, 6, RecordKindText(d.kind));
        book.setText(2, row + 1, 2, QStringLiteral("Kontakt:"));
        book.setText(2, row + 1, 3, d.contact);
        book.setText(2, row + 2, 2, QStringLiteral("Napomena:"));
        book.setText(2, row + 2, 3, d.note);
        fitRowToText(book, 2, row + 2, 3, d.note);
    }

    // Sheet 3, a fine a row, and the total.
    const int n = int(r.fines.size());
    for (int j = 0; j < n; ++j) {
        const ReportFine &f = r.fines[j];
        const int row = j + 4;
        // Row 4 serves as the pattern, copied over 14 columns although values are written only to
        // the first 12.
        if (j > 0)
            book.copyRange(3, 4, 1, 4, 14, row, 1);
        writeFineColumns(book, 3, row, f);
        book.setText(3, row, 7, LiableText(f));
        book.setText(3, row, 8, f.inspector);
        book.setText(3, row, 9, f.note);
        book.setText(3, row, 10, f.infringementSummary);
        book.setText(3, row, 11, f.penaltySummary);
        book.setText(3, row, 12, f.description);
    }
    // One row stays free between the last fine and the total, and the sum includes it. Three fines
    // fill rows 4 to 6, the total stands in row 8 and adds F4:F7. With no fines it stands in row 5
    // and adds F4 alone, so the range is still valid.
    book.setFormula(3, n + 5, 6, QStringLiteral("=SUM(F4:F%1)").arg(n + 4));
    book.setBold(3, n + 5, 6);

    // Sheet 5, a fine a block of six rows, and the total.
    for (int j = 0; j < n; ++j) {
        const ReportFine &f = r.fines[j];
        // The second fine (j = 1) starts at row 10 and takes rows 10 to 15.
        const int row = 6 * j + 4;
        if (j > 0)
            book.copyRange(5, 4, 1, 9, 6, row, 1);
        writeFineColumns(book, 5, row, f);
        // The remaining five rows of the block are written in column C only, so column F receives
        // a single amount per fine.
        book.setText(5, row + 1, 3, LiableText(f));
        book.setText(5, row + 2, 3, f.note);
        fitRowToText(book, 5, row + 2, 3, f.note);
        book.setText(5, row + 3, 3, f.description);
        fitRowToText(book, 5, row + 3, 3, f.description);
        book.setText(5, row + 4, 3, summaries(f));
        book.setText(5, row + 5, 3, f.inspector);
    }
    // The same arithmetic with six rows a fine: two fines fill rows 4 to 15, and the total in row
    // 17 adds F4:F16.
    book.setFormula(5, 6 * n + 5, 6, QStringLiteral("=SUM(F4:F%1)").arg(6 * n + 4));
    book.setBold(5, 6 * n + 5, 6);

    // Sheet 4, the report.
    book.setText(4, 3, 2, r.report);
    book.setText(4, 54, 8, r.inspector);

    // Until this succeeds ok stays false and path stays empty, so a caller gets a path only for a
    // file that was saved.
    if (!book.saveAs(outputPath)) {
        result.message = book.errorText();
        return result;
    }
    result.ok = true;
    result.path = outputPath;
    return result;
}

ReportResult WriteInspectionReport(TDataModule1 &data, int inspectionId, const QString &programFolder,
                                   const QDateTime &now, const ShownInspection *shown)
{
    ReportResult result;
    const QString templatePath = QDir(programFolder).filePath(kTemplateName);
    // Tested before the database is read, so a missing template is reported without opening a
    // transaction.
    if (!QFileInfo::exists(templatePath)) {
        result.message =
            QStringLiteral("Nedostaje datoteka s predloškom obrasca (INSPdef.xlsx)!\nKontaktirajte autore...");
        return result;
    }
    InspectionReportData report;
    // Only database errors are turned into a message here; other exceptions pass on to the caller.
    try {
        if (!LoadInspectionReportData(data, inspectionId, report)) {
            result.message = QStringLiteral("Inspekcija nije pronađena u evidenciji!");
            return result;
        }
    } catch (const fb::Error &e) {
        result.message = QStringLiteral("Pogreška prilikom pristupa podacima!\n") + e.message();
        return result;
    }
    // Follows the load because it overwrites the loaded values. Without a shown inspection the
    // report holds purely what is stored.
    if (shown)
        ApplyShownInspection(report, *shown);
    const QString folder = QDir(programFolder).filePath(QStringLiteral("Obrasci/Inspekcija"));
    // mkpath also succeeds when the folder already exists, so false means that it could not be
    // made.
    if (!QDir().mkpath(folder)) {
        result.message = QStringLiteral("Nije moguće napraviti mapu %1!").arg(QDir::toNativeSeparators(folder));
        return result;
    }
    // Mark and date are taken after the overlay, so the name agrees with the contents even when
    // the window holds unsaved changes.
    return FillInspectionReport(report, templatePath,
                                QDir(folder).filePath(InspectionReportFileName(report.mark, report.date, now)));
}

} // namespace inspections
