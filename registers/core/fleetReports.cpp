/*
 * Lays out two printed fleet lists as band reports: the recapitulation of services or insurances,
 * and the status of due items. Both build a local BandReport: title, column heads, detail, summary
 * and footer bands first, then one text line per record, then prepare(), which fills the caller's
 * document and whose result is returned. A line is the record's fields joined by kSeparator, and
 * the report's field callback cuts field n back out. The order in which the fields are appended
 * and the numbers in the detail band's FieldLabels therefore have to change together.
 */
#include "registers/core/fleetReports.h"

#include "platform/report/bandReport.h"
#include "platform/text/formats.h"
#include "registers/core/fleetRecords.h"
#include "shell/core/commonFunctions.h"

namespace registers {

namespace {

// The ASCII unit separator, a control character rather than something typed. A field that
// contained it would push the later fields of its line up by one number, since section() just
// counts separators.
const QChar kSeparator(0x1F);
// Right edge to which the last column of both lists is fitted: the price column gets 718 - 610 =
// 108 and the status column 718 - 668 = 50.
constexpr double kRight = 718;

// The print time is known now and goes in as fixed text. The page numbers are known only while
// printing, so their label starts empty and is given a name by which it can be found again.
void addFooter(report::BandReport &r, const QDateTime &printedAt)
{
    report::Band &footer = r.band(report::BandType::PageFooter);
    footer.height = 30;
    report::Label page = report::TextLabel(QString(), 0, 8, 0, 9);
    page.name = QStringLiteral("Stranica");
    footer.addLabel(page);
    footer.addLabel(report::TextLabel(QStringLiteral("Datum i vrijeme ispisa: ")
                                          + printedAt.toString(QStringLiteral("dd.MM.yyyy hh:mm")),
                                      0, 9, 0, 8, Qt::AlignHCenter));
    // Looks the label up by the name given above, so the two names have to stay equal. Page 2 of 5
    // gives "Str. 2 od 5".
    footer.beforePrint = [](report::Band &band, const report::PrintState &state) {
        band.label(QStringLiteral("Stranica"))->text =
            QStringLiteral("Str. %1 od %2").arg(state.pageNumber).arg(state.pageCount);
        return true;
    };
}

// Puts 0,00 where FormatAmount gives an empty text, so the price of a service is not left blank.
// The insurance branch calls FormatAmount directly and keeps whatever it gives.
QString amountOrZero(double value)
{
    const QString t = FormatAmount(text::formatFloat(value));
    return t.isEmpty() ? QStringLiteral("0,00") : t;
}

// Day zero of the Delphi TDateTime, 30.12.1899, stands for no end date just as an invalid date
// does; both print a slash in place of the end.
QString validityText(const FleetListRow &row)
{
    const QString to = row.validTo.isValid() && row.validTo.date() != QDate(1899, 12, 30)
                           ? row.validTo.toString(QStringLiteral("dd.MM.yyyy."))
                           : QStringLiteral(" / ");
    return row.validFrom.toString(QStringLiteral("dd.MM.yyyy.")) + QStringLiteral(" - ") + to;
}

} // namespace

int PrepareRecapitulation(report::Document &document, int kind, const FleetList &list,
                          const RecapitulationTitles &titles, const QDateTime &printedAt)
{
    using report::BandType;
    // Any kind other than ServiceKind is laid out as insurance. The flag picks the texts, the
    // places of fields 4 and 8 and what the fields from 4 on contain.
    const bool service = kind == ServiceKind;
    report::BandReport r;
    r.title = service ? QStringLiteral("Ispis - servisi") : QStringLiteral("Ispis - osiguranja");

    report::Band &title = r.band(BandType::Title);
    title.height = 84;
    title.addLabel(report::TextLabel(service ? QStringLiteral("Rekapitulacija servisiranja vozila")
                                             : QStringLiteral("Rekapitulacija osiguranja vozila"),
                                     0, 0, 0, 12, Qt::AlignHCenter, true));
    title.addLabel(report::TextLabel(titles.period, 0, 24, 0, 10, Qt::AlignHCenter));
    title.addLabel(
        report::TextLabel(service ? QStringLiteral("Tvrtka:") : QStringLiteral("Osiguravatelj:"), 0, 44, 0, 9));
    title.addLabel(report::TextLabel(titles.company, 100, 44, 600, 9, Qt::AlignLeft, true));
    title.addLabel(report::TextLabel(QStringLiteral("Vozilo:"), 0, 62, 0, 9));
    title.addLabel(report::TextLabel(titles.vehicle, 100, 62, 600, 9, Qt::AlignLeft, true));

    // Left edges of the columns. A width is the distance to the next edge less a gap of 8, so the
    // km column gets 610 - 500 - 8 = 102; moving one edge also resizes the column before it.
    constexpr double kVehicle = 0, kDate = 200, kCompany = 330, kKm = 500, kPrice = 610;
    report::Band &columns = r.band(BandType::ColumnHeader);
    columns.height = 22;
    columns.frameBottom = true;
    const QStringList heads =
        service
            ? QStringList{QStringLiteral("Vozilo/vrsta popravka"), QStringLiteral("Datum/djelatnik"),
                          QStringLiteral("Tvrtka/serviser"), QStringLiteral("Stanje km/sati"), QStringLiteral("Cijena")}
            : QStringList{QStringLiteral("Vozilo/starost,opis"), QStringLiteral("Datum/vrijedi od-do"),
                          QStringLiteral("Osiguravatelj/tip"), QStringLiteral("Stanje km"), QStringLiteral("Cijena")};
    const double xs[] = {kVehicle, kDate, kCompany, kKm, kPrice};
    for (int i = 0; i < 5; ++i)
        columns.addLabel(report::TextLabel(heads[i], xs[i], 3, 0, 9, Qt::AlignLeft, true));

    report::Band &detail = r.band(BandType::Detail);
    detail.height = 36;
    detail.frameBottom = true;
    detail.frameWidth = 0.5;
    // Each record takes two lines: fields 1 to 3 at y 2 and fields 5 to 7 below them at 18 in
    // smaller type. The price, field 9, sits between the two at 10.
    detail.addLabel(report::FieldLabel(1, kVehicle, 2, kDate - 8, 9));
    detail.addLabel(report::FieldLabel(2, kDate, 2, kCompany - kDate - 8, 9));
    detail.addLabel(report::FieldLabel(3, kCompany, 2, kKm - kCompany - 8, 9));
    detail.addLabel(report::FieldLabel(5, kVehicle, 18, kDate - 8, 8));
    detail.addLabel(report::FieldLabel(6, kDate, 18, kCompany - kDate - 8, 8));
    detail.addLabel(report::FieldLabel(7, kCompany, 18, kKm - kCompany - 8, 8));
    // Field 8 is the hours for a service, printed under the km, but the short note for an
    // insurance, printed under the vehicle. With nothing below it there, the insurance km moves
    // down to 10, level with the price.
    if (service) {
        detail.addLabel(report::FieldLabel(4, kKm, 2, kPrice - kKm - 8, 9, Qt::AlignRight));
        detail.addLabel(report::FieldLabel(8, kKm, 18, kPrice - kKm - 8, 8, Qt::AlignRight));
    } else {
        detail.addLabel(report::FieldLabel(4, kKm, 10, kPrice - kKm - 8, 9, Qt::AlignRight));
        // Shares its line with the age in field 5. It starts at 40 and is 152 wide, so both end at
        // 192, and the right alignment keeps the note away from a short age text.
        detail.addLabel(report::FieldLabel(8, kVehicle + 40, 18, kDate - 48, 8, Qt::AlignRight));
    }
    detail.addLabel(report::FieldLabel(9, kPrice, 10, kRight - kPrice, 9, Qt::AlignRight));

    report::Band &summary = r.band(BandType::Summary);
    summary.height = 44;
    summary.addLabel(report::TextLabel(service ? QStringLiteral("Ukupno sati/cijena:") : QStringLiteral("Ukupno:"),
                                       kCompany, 6, 0, 9, Qt::AlignLeft, true));
    // The totals and the count are taken from titles and not added up from list.rows, so the
    // caller has to derive them from the same rows.
    summary.addLabel(report::TextLabel(titles.hoursTotal, kKm, 6, kPrice - kKm - 8, 9, Qt::AlignRight, true));
    summary.addLabel(report::TextLabel(titles.amountTotal, kPrice, 6, kRight - kPrice, 9, Qt::AlignRight, true));
    summary.addLabel(report::TextLabel(QStringLiteral("Broj stavki u popisu:"), kCompany, 24, 0, 9));
    summary.addLabel(report::TextLabel(QString::number(titles.count), kKm, 24, kPrice - kKm - 8, 9, Qt::AlignRight));
    summary.rules.push_back({kCompany, 2, -1, 2, 1, Qt::black});

    addFooter(r, printedAt);

    // Field numbers start at 1 and section() indexes at 0, hence n - 1: field 3 is the part after
    // the second separator. An empty field keeps its separator, so the numbers after it do not
    // shift.
    r.field = [](const QString &line, int n) { return line.section(kSeparator, n - 1, n - 1); };
    for (const FleetListRow &row : list.rows) {
        QStringList f;
        // Fields 1 to 3 are common to both lists; each branch below has to append exactly six
        // more, for the numbers 4 to 9.
        f << row.registration + QStringLiteral("  ") + row.vehicleMake << text::formatShortDate(row.date)
          << row.company;
        if (service) {
            f << FormatAmount(text::formatFloat(row.km)) << row.note << row.employee << row.contact
              << FormatAmount(text::formatFloat(row.hours)) << amountOrZero(row.amount);
        } else {
            // The test for zero is made on the formatted text, so it depends on FormatAmountZero
            // writing zero as "0,00".
            QString km = FormatAmountZero(text::formatFloat(row.km));
            if (km == QLatin1String("0,00"))
                km = QStringLiteral("N/A");
            // The age is asked for at the row's own date and not at the print time.
            f << km << VehicleAgeText(row.date, row.productionYear) << validityText(row)
              << FleetSubKindText(InsuranceKind, row.subKind) << row.shortNote
              << FormatAmount(text::formatFloat(row.amount));
        }
        r.lines << f.join(kSeparator);
    }
    document.title = r.title;
    return r.prepare(document);
}

int PrepareDueItemsReport(report::Document &document, const std::vector<DueItem> &items, const QString &period,
                          const QDateTime &printedAt)
{
    using report::BandType;
    report::BandReport r;
    r.title = QStringLiteral("Ispis statusa periodika");

    report::Band &title = r.band(BandType::Title);
    title.height = 80;
    title.addLabel(
        report::TextLabel(QStringLiteral("Dravex - kontrola periodičkih stavki (servisi, osiguranja, registracije)"), 0,
                          0, 0, 11, Qt::AlignHCenter, true));
    title.rules.push_back({0, 22, -1, 22, 0.5, Qt::gray});
    title.addLabel(
        report::TextLabel(QStringLiteral("Status periodičkih stavki"), 0, 30, 0, 14, Qt::AlignHCenter, true));
    title.addLabel(report::TextLabel(period, 0, 56, 0, 11, Qt::AlignHCenter, true));

    // The validity and the km print on two lines each, so the item keeps a wide column.
    constexpr double kVehicle = 0, kKm = 160, kItem = 250, kDate = 458, kKmDue = 558, kStatus = 668;
    report::Band &columns = r.band(BandType::ColumnHeader);
    columns.height = 22;
    columns.frameBottom = true;
    columns.addLabel(report::TextLabel(QStringLiteral("Vozilo"), kVehicle, 3, 0, 9, Qt::AlignLeft, true));
    columns.addLabel(report::TextLabel(QStringLiteral("Stanje km"), kKm, 3, kItem - kKm - 10, 9, Qt::AlignRight, true));
    columns.addLabel(report::TextLabel(QStringLiteral("Stavka"), kItem, 3, 0, 9, Qt::AlignLeft, true));
    columns.addLabel(report::TextLabel(QStringLiteral("Datum"), kDate, 3, kKmDue - kDate, 9, Qt::AlignHCenter, true));
    columns.addLabel(
        report::TextLabel(QStringLiteral("Kilometri"), kKmDue, 3, kStatus - kKmDue, 9, Qt::AlignHCenter, true));
    columns.addLabel(
        report::TextLabel(QStringLiteral("Status"), kStatus, 3, kRight - kStatus, 9, Qt::AlignHCenter, true));

    report::Band &detail = r.band(BandType::Detail);
    detail.height = 34;
    detail.frameBottom = true;
    detail.frameWidth = 0.5;
    // The numbers follow the order of the joined line below, not the page: the make, field 2,
    // prints above the registration, field 1. Fields 5 and 8 are the two halves of the date, 6 and
    // 9 those of the km.
    detail.addLabel(report::FieldLabel(2, kVehicle, 2, kKm - 4, 9));
    detail.addLabel(report::FieldLabel(1, kVehicle, 17, kKm - 4, 9, Qt::AlignRight));
    detail.addLabel(report::FieldLabel(3, kKm, 9, kItem - kKm - 10, 9, Qt::AlignRight));
    detail.addLabel(report::FieldLabel(4, kItem, 9, kDate - kItem - 4, 9));
    detail.addLabel(report::FieldLabel(5, kDate, 2, kKmDue - kDate - 4, 8, Qt::AlignHCenter));
    detail.addLabel(report::FieldLabel(8, kDate, 17, kKmDue - kDate - 4, 8, Qt::AlignHCenter));
    detail.addLabel(report::FieldLabel(6, kKmDue, 2, kStatus - kKmDue - 4, 8, Qt::AlignHCenter));
    detail.addLabel(report::FieldLabel(9, kKmDue, 17, kStatus - kKmDue - 4, 8, Qt::AlignHCenter));
    detail.addLabel(report::FieldLabel(7, kStatus, 9, kRight - kStatus, 9, Qt::AlignHCenter));

    report::Band &summary = r.band(BandType::Summary);
    summary.height = 30;
    summary.addLabel(report::TextLabel(QStringLiteral("Broj stavki u popisu:"), kItem, 8, 0, 9, Qt::AlignLeft, true));
    summary.addLabel(report::TextLabel(QString::number(items.size()), kDate, 8, 0, 9, Qt::AlignLeft, true));

    addFooter(r, printedAt);

    // Trims as well, because cutting a date or km text in two can leave a blank at the end of one
    // half or the start of the other.
    r.field = [](const QString &line, int n) { return line.section(kSeparator, n - 1, n - 1).trimmed(); };
    for (const DueItem &item : items) {
        // "from-to" breaks after the dash, "km[next km]" before the bracket.
        const QString date = DueDateText(item);
        // The position just behind the dash: "AB-CD" gives 3 and splits into "AB-" and "CD".
        // Without a dash indexOf gives -1 and this becomes 0, so the whole text prints on the
        // lower line.
        const qsizetype dash = date.indexOf(QLatin1Char('-')) + 1;
        const QString km = DueKmText(item);
        // "900[1000]" splits at 3 into "900" and "[1000]". Without a bracket the split is at the
        // end of the text, which then stays whole on the upper line.
        const qsizetype bracket = km.contains(QLatin1Char('[')) ? km.indexOf(QLatin1Char('[')) : km.size();
        r.lines << QStringList{item.registration,
                               item.make,
                               DueVehicleKmText(item),
                               DueItemText(item),
                               date.left(dash),
                               km.left(bracket),
                               item.alert != 0 ? QStringLiteral("DA") : QStringLiteral("NE"),
                               date.mid(dash),
                               km.mid(bracket)}
                       .join(kSeparator);
    }
    document.title = r.title;
    return r.prepare(document);
}

} // namespace registers
