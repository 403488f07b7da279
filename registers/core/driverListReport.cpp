/*
 * Lays out the employee list as a band report and prepares it into the caller's document. Each
 * employee becomes one string of joined fields, and the detail band's labels pick their values
 * from it by number through r.field. The join order and those numbers therefore have to change
 * together. What depends on the page, the title band and the page numbering, is settled in
 * beforePrint handlers.
 */
#include "registers/core/driverListReport.h"

#include "platform/report/bandReport.h"

namespace registers {

namespace {

// Fields of a line are kept apart by a character no typed text holds.
const QChar kSeparator(0x1F);

// Column positions in report pixels across the 190 mm between the margins.
constexpr double kOib = 0, kCard = 92, kIdCard = 235, kName = 325, kContact = 570, kRight = 718;

} // namespace

int PrepareDriverListReport(report::Document &document, const std::vector<DriverListLine> &lines,
                            const DriverListTitles &titles, const QDateTime &printedAt)
{
    using report::BandType;
    report::BandReport r;
    r.title = titles.title;
    r.firstPageHeader = true;
    r.lastPageFooter = true;

    // The titles head the first page, above the column titles.
    report::Band &title = r.band(BandType::PageHeader);
    title.height = 70;
    // Holds for page 1 only, which keeps the titles from heading the later pages.
    title.beforePrint = [](report::Band &, const report::PrintState &state) { return state.pageNumber == 1; };
    title.addLabel(report::TextLabel(titles.title, 0, 0, 0, 12, Qt::AlignHCenter)).font.bold = true;
    title.addLabel(report::TextLabel(titles.period, 0, 22, 0, 11, Qt::AlignHCenter));
    title.addLabel(report::TextLabel(titles.head, 0, 42, 0, 11, Qt::AlignHCenter));

    report::Band &columns = r.band(BandType::ColumnHeader);
    columns.height = 22;
    columns.frameBottom = true;
    const double headerSize = 9;
    columns.addLabel(report::TextLabel(QStringLiteral("OIB"), kOib, 3, 0, headerSize)).font.bold = true;
    columns.addLabel(report::TextLabel(QStringLiteral("Oznaka kartice"), kCard, 3, 0, headerSize)).font.bold = true;
    // Centred in a width of 325 - 235 - 10 = 80, the same box as the detail's identity card field,
    // so the heading stands over its values.
    columns
        .addLabel(report::TextLabel(QStringLiteral("Osobna isk."), kIdCard, 3, kName - kIdCard - 10, headerSize,
                                    Qt::AlignHCenter))
        .font.bold = true;
    columns.addLabel(report::TextLabel(QStringLiteral("Ime i prezime/adresa"), kName, 3, 0, headerSize)).font.bold =
        true;
    columns.addLabel(report::TextLabel(QStringLiteral("Kontakt"), kContact, 3, 0, headerSize)).font.bold = true;

    report::Band &detail = r.band(BandType::Detail);
    detail.height = 34;
    detail.frameBottom = true;
    detail.frameWidth = 0.5;
    // The first argument counts from 1 in the order of the join below: name, OIB, card, identity
    // card, contact, address. Widths stop short of the next column, here 92 - 0 - 5 = 87.
    detail.addLabel(report::FieldLabel(2, kOib, 3, kCard - kOib - 5, 10));
    detail.addLabel(report::FieldLabel(3, kCard, 3, kIdCard - kCard - 5, 10));
    detail.addLabel(report::FieldLabel(4, kIdCard, 3, kName - kIdCard - 10, 10, Qt::AlignHCenter));
    detail.addLabel(report::FieldLabel(1, kName, 3, kContact - kName - 5, 10));
    // The address shares the name's column, 16 lower and in smaller type, which is why the band is
    // 34 high.
    detail.addLabel(report::FieldLabel(6, kName, 19, kContact - kName - 5, 8));
    detail.addLabel(report::FieldLabel(5, kContact, 3, kRight - kContact, 10));

    report::Band &footer = r.band(BandType::PageFooter);
    footer.height = 30;
    report::Label page = report::TextLabel(QString(), 0, 8, 0, 9);
    // The footer's handler finds the label by this name, so both places must use the same one.
    page.name = QStringLiteral("QRLabel8");
    footer.addLabel(page);
    report::Label time = report::TextLabel(QStringLiteral("Datum i vrijeme ispisa: ")
                                               + printedAt.toString(QStringLiteral("dd.MM.yyyy hh:mm")),
                                           kRight, 10, 0, 7, Qt::AlignRight);
    time.name = QStringLiteral("QRLabel4");
    footer.addLabel(time);
    // Page number and count are known only while printing, so the label starts empty and is filled
    // for each footer.
    footer.beforePrint = [](report::Band &band, const report::PrintState &state) {
        band.label(QStringLiteral("QRLabel8"))->text =
            QStringLiteral("Str. %1 od %2").arg(state.pageNumber).arg(state.pageCount);
        return true;
    };

    // Field 2 is section 1, the OIB. An empty value still keeps its place between two separators,
    // so the fields after it do not shift.
    r.field = [](const QString &line, int n) { return line.section(kSeparator, n - 1, n - 1); };
    for (const DriverListLine &l : lines)
        r.lines << QStringList{l.name, l.oib, l.card, l.idCard, l.contact, l.address}.join(kSeparator);
    document.title = titles.title;
    return r.prepare(document);
}

} // namespace registers
