/*
 * Lays the attestation rows out as a banded, paged list. Each row is packed into one line of text
 * with its parts in a fixed order, and the detail band takes the parts out again by number while
 * the report is prepared. What depends on the page or the row, such as the page number and the
 * model flag, is filled in by beforePrint callbacks that find their label by name. The bands, the
 * field reader and the lines must all be set before prepare runs at the end.
 */
#include "dayrecords/core/attestationListReport.h"

#include "platform/report/bandReport.h"

namespace {

// The control character U+001F, the unit separator, joins the parts of a line, since names and
// activity texts can hold commas, dashes or blanks.
const QChar kSeparator(0x1F);

// Column positions in report pixels across the 190 mm between the margins.
constexpr double kDate = 0, kPeriod = 90, kDriver = 330, kKind = 500, kModel = 700, kRight = 718;

} // namespace

int PrepareAttestationListReport(report::Document &document, const std::vector<AttestationRow> &rows,
                                 const AttestationListTitles &titles, const QDateTime &printedAt)
{
    using report::BandType;
    report::BandReport r;
    r.firstPageHeader = true;
    r.lastPageFooter = true;
    r.title = QStringLiteral("DRAVEX - popis potvrda o aktivnostima");

    // The titles head the first page, above the column titles.
    report::Band &title = r.band(BandType::PageHeader);
    title.height = 80;
    // True on page 1 alone, so later pages start with the column titles and not with the 80 pixel
    // title block.
    title.beforePrint = [](report::Band &, const report::PrintState &state) { return state.pageNumber == 1; };
    title.addLabel(report::TextLabel(titles.head, 0, 0, 0, 10, Qt::AlignHCenter)).font.bold = true;
    // This label is finished before it is added because it changes the font family as well as the
    // weight; the others set bold on the label that addLabel returns.
    report::Label name =
        report::TextLabel(QStringLiteral("Popis izdanih potvrda o aktivnosti vozača"), 0, 18, 0, 13, Qt::AlignHCenter);
    name.font.family = QStringLiteral("Arial Black");
    name.font.bold = true;
    title.addLabel(name);
    title.addLabel(report::TextLabel(titles.driver, 0, 42, 0, 10, Qt::AlignHCenter)).font.bold = true;
    title.addLabel(report::TextLabel(titles.period, 0, 58, 0, 10, Qt::AlignHCenter)).font.bold = true;

    report::Band &columns = r.band(BandType::ColumnHeader);
    columns.height = 22;
    columns.background = QColor(0xF1, 0xFF, 0xF2); // pale green
    columns.frameBottom = true;
    columns.addLabel(report::TextLabel(QStringLiteral("Datum"), kDate, 3, kPeriod - kDate, 9, Qt::AlignHCenter))
        .font.bold = true;
    columns
        .addLabel(
            report::TextLabel(QStringLiteral("Razdoblje od - do"), kPeriod, 3, kDriver - kPeriod, 9, Qt::AlignHCenter))
        .font.bold = true;
    columns.addLabel(report::TextLabel(QStringLiteral("Vozač"), kDriver, 3, 0, 9)).font.bold = true;
    columns.addLabel(report::TextLabel(QStringLiteral("Vrsta aktivnosti"), kKind, 3, 0, 9)).font.bold = true;

    report::Band &detail = r.band(BandType::Detail);
    detail.height = 20;
    detail.frameBottom = true;
    detail.frameWidth = 0.5;
    // The tag is the 1-based number of the part that r.field takes from the line, so tags 1 to 4
    // must follow the order in which r.lines is joined below.
    const auto field = [&detail](int tag, double x, double width, Qt::Alignment alignment, bool bold = false) {
        report::Label l = report::FieldLabel(tag, x, 3, width, 9, alignment);
        l.font.bold = bold;
        detail.addLabel(l);
    };
    field(1, kDate, kPeriod - kDate, Qt::AlignHCenter);
    field(2, kPeriod, kDriver - kPeriod, Qt::AlignHCenter, true);
    // The 5 pixels taken off leave a gap before the next column: the driver gets 500 - 330 - 5 =
    // 165 and the activity 700 - 500 - 5 = 195.
    field(3, kDriver, kKind - kDriver - 5, Qt::AlignLeft);
    field(4, kKind, kModel - kKind - 5, Qt::AlignLeft);
    if (titles.showModel) {
        // The flag is a named text label and not a tagged field, because its colours change with
        // the row as well as its text. When showModel is off, neither the label nor the callback
        // exists, though the model is still part of each line.
        report::Label model = report::TextLabel(QString(), kModel, 3, kRight - kModel, 9, Qt::AlignHCenter);
        model.name = QStringLiteral("ModelLabel");
        model.font.bold = true;
        detail.addLabel(model);
        detail.beforePrint = [](report::Band &band, const report::PrintState &state) {
            // The model is the fifth part, index 4 for section(). Anything but "0" is shown as
            // "R", so a model of 1 gives yellow on red and a model of 0 gives "S" in black on
            // teal.
            const bool working = state.line.section(kSeparator, 4, 4) != QLatin1String("0");
            report::Label *flag = band.label(QStringLiteral("ModelLabel"));
            flag->text = working ? QStringLiteral("R") : QStringLiteral("S");
            flag->background = working ? QColor(0xFF, 0, 0) : QColor(0, 0x80, 0x80);
            flag->color = working ? QColor(0xFF, 0xFF, 0) : QColor(Qt::black);
            return true;
        };
    }

    report::Band &summary = r.band(BandType::Summary);
    summary.height = 40;
    // Counts names, not rows: three attestations of one driver add 3 to the first figure and 1 to
    // this one.
    int names = DistinctDriverNames(rows);
    summary.addLabel(report::TextLabel(QStringLiteral("Stavki u popisu: %1").arg(rows.size()), 0, 10, 0, 9));
    summary.addLabel(report::TextLabel(QStringLiteral("Djelatnika u popisu: %1").arg(names), 200, 10, 0, 9));

    report::Band &footer = r.band(BandType::PageFooter);
    footer.height = 30;
    // The text stays empty here, as the page number and page count are known only when the footer
    // is printed; the name must match the one the callback looks up.
    report::Label page = report::TextLabel(QString(), 0, 8, 0, 8);
    page.name = QStringLiteral("Page");
    footer.addLabel(page);
    footer.addLabel(report::TextLabel(QStringLiteral("Datum i vrijeme ispisa: ")
                                          + printedAt.toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                                      0, 8, 0, 8, Qt::AlignHCenter));
    footer.addLabel(report::TextLabel(QStringLiteral("DRAVEX - evidencija radnog vremena vozača"), kRight, 8, 0, 8,
                                      Qt::AlignRight));
    footer.beforePrint = [](report::Band &band, const report::PrintState &state) {
        band.label(QStringLiteral("Page"))->text =
            QStringLiteral("Str. %1 od %2").arg(state.pageNumber).arg(state.pageCount);
        return true;
    };

    // Tags count from 1 and section() from 0, hence n - 1: tag 2 reads index 1, the period.
    // section() keeps empty parts, so a missing driver name does not shift the activity into its
    // column.
    r.field = [](const QString &line, int n) { return line.section(kSeparator, n - 1, n - 1); };
    // The order of the parts is a contract with the tags of the detail band and with the model
    // callback. Adding a part anywhere but at the end means renumbering both.
    for (const AttestationRow &row : rows)
        r.lines << QStringList{row.date.toString(QStringLiteral("dd.MM.yyyy")), AttestationPeriodText(row.from, row.to),
                               row.driverName, AttestationKindText(row.kind), QString::number(row.model)}
                       .join(kSeparator);
    document.title = r.title;
    return r.prepare(document);
}
