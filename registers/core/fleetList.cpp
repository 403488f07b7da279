/*
 * Turns a filter into one query over VEVID, and the loaded rows into the texts of a grid and of a
 * tab-separated export. LoadFleetList fills a FleetList with rows and totals together; the cell
 * functions then take one row, the record kind and a column index. columnsOf gives that index its
 * meaning, so titles, cell texts and alignment agree as long as the caller passes the kind the
 * list was loaded with. For an export, FleetExportFilterLines and FleetExportLines build plain
 * lines without touching the database or the disk, and WriteFleetExport puts them in a file.
 */
#include "registers/core/fleetList.h"

#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "platform/text/codePage.h"
#include "platform/text/formats.h"
#include "registers/core/fleetRecords.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"

#include <QSaveFile>

namespace registers {

namespace {

// Columns by meaning, since the same value stands at different indexes: Km is index 2 for
// services, 5 for insurance and 7 for registrations. A new value also needs a case in
// FleetListColumnTitles; without one no title is added, and the titles after it slip one place
// left against their cells.
enum class Col { Date, Vehicle, VehicleAge, From, To, Km, ShortNote, Company, NextService, Amount, SubKind, Months };

// The order of each list is the order on screen and in the export. A kind other than the three
// named gets the columns of the other items.
QList<Col> columnsOf(int kind)
{
    switch (kind) {
    case ServiceKind:
        return {Col::Date, Col::Vehicle, Col::Km, Col::ShortNote, Col::Company, Col::NextService, Col::Amount};
    case InsuranceKind:
        return {Col::Date, Col::VehicleAge, Col::From,    Col::To,       Col::Company,
                Col::Km,   Col::Amount,     Col::SubKind, Col::ShortNote};
    case RegistrationKind:
        return {Col::Date, Col::Vehicle, Col::From, Col::To, Col::ShortNote, Col::Amount, Col::SubKind, Col::Km};
    default:
        return {Col::Date, Col::Vehicle, Col::From, Col::To, Col::ShortNote, Col::Months, Col::Km};
    }
}

QString number(double value) { return text::formatFloat(value); }

// A time of exactly midnight stands for a date entered without a time, so only the date is shown;
// any other time follows after a space. An invalid value gives an empty text.
QString dateTimeText(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    const QString date = text::formatShortDate(value.date());
    return value.time() == QTime(0, 0) ? date : date + QLatin1Char(' ') + text::formatTime(value.time());
}

QString dottedDate(const QDateTime &value)
{
    return value.isValid() ? value.toString(QStringLiteral("dd.MM.yyyy.")) : QString();
}

// The test is on the formatted text, so it relies on FormatAmountZero writing zero as exactly
// "0,00". A change to that format would make unknown readings show as a number instead of "N/A".
QString kmText(double km)
{
    const QString t = FormatAmountZero(number(km));
    return t == QLatin1String("0,00") ? QStringLiteral("N/A") : t;
}

// An index outside the kind's list, negative or too large, falls back to the Date column instead
// of failing.
Col columnAt(int kind, int column) { return columnsOf(kind).value(column, Col::Date); }

} // namespace

QString FleetAmountText(double value) { return FormatAmount(number(value)); }

// Builds the statement from optional lines, then binds the parameters. Each condition that adds a
// placeholder is repeated word for word where its value is set; change both together, or a
// placeholder stays unset or a value is set for one that is not in the text.
FleetList LoadFleetList(TDataModule1 &data, const FleetListFilter &f)
{
    FleetList list;
    QStringList lines;
    // Only insurance shows the vehicle's age, so only it joins VOZILO; the left join keeps records
    // whose vehicle no longer exists. The other kinds select a constant 0 as GODPRO, which lets
    // the row loop read the same fields for every kind.
    lines << (f.kind == InsuranceKind ? QStringLiteral("SELECT VEVID.*, VOZILO.GODPRO FROM VEVID LEFT JOIN VOZILO ON "
                                                       "VOZILO.IDVOZ=VEVID.VOZILOID WHERE TIP=:KIND")
                                      : QStringLiteral("SELECT VEVID.*, 0 AS GODPRO FROM VEVID WHERE TIP=:KIND"));
    if (f.useDates)
        lines << QStringLiteral("AND DATUM>=:D1 AND DATUM<=:D2");
    // A default-constructed QString is null and adds no condition. For registrations and other
    // items a company left in the filter is ignored.
    if (!f.company.isNull() && (f.kind == ServiceKind || f.kind == InsuranceKind))
        lines << QStringLiteral("AND FIRMA=:FRM");
    if (f.subKind >= 0 && (f.kind == InsuranceKind || f.kind == RegistrationKind))
        lines << QStringLiteral("AND PODTIP=:PT");
    // Another item's kind is its name and its duration together, so both must match. :PT is shared
    // with the sub-kind condition above, but the two need different record kinds and can't both be
    // in one statement.
    if (f.filterOtherKind && f.kind == OtherItemKind)
        lines << QStringLiteral("AND OPIS2=:OP2 AND PODTIP=:PT");
    if (f.vehicles == FleetListFilter::ActiveVehicles) {
        // A subquery, not a list of ids: the server refuses lists above 1,500 values.
        lines << QStringLiteral("AND VOZILOID IN (SELECT IDVOZ FROM VOZILO WHERE AKTIVNOALL IS NULL OR AKTIVNOALL<>0)");
    } else if (f.vehicles == FleetListFilter::OneVehicle) {
        lines << QStringLiteral("AND VOZILOID=:VID");
    }
    // IDEV breaks ties between records of one date, the higher id first, so their order stays the
    // same from one load to the next.
    lines << QStringLiteral("ORDER BY DATUM DESC, IDEV DESC");

    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    sql.setSql(lines.join(QLatin1Char('\n')));
    sql.param(QStringLiteral("KIND")).setInteger(f.kind);
    if (f.useDates) {
        sql.param(QStringLiteral("D1")).setDate(f.from);
        sql.param(QStringLiteral("D2")).setDate(f.to);
    }
    if (!f.company.isNull() && (f.kind == ServiceKind || f.kind == InsuranceKind))
        sql.param(QStringLiteral("FRM")).setString(f.company);
    if (f.subKind >= 0 && (f.kind == InsuranceKind || f.kind == RegistrationKind))
        sql.param(QStringLiteral("PT")).setInteger(f.subKind);
    if (f.filterOtherKind && f.kind == OtherItemKind) {
        sql.param(QStringLiteral("OP2")).setString(f.otherName);
        sql.param(QStringLiteral("PT")).setInteger(f.otherMonths);
    }
    if (f.vehicles == FleetListFilter::OneVehicle)
        sql.param(QStringLiteral("VID")).setInteger(f.vehicleId);
    for (sql.execute(); !sql.eof(); sql.next()) {
        const auto v = [&sql](const char *name) { return sql.fieldByName(QString::fromLatin1(name)); };
        FleetListRow r;
        r.id = v("IDEV").asInteger();
        r.date = v("DATUM").asDate();
        r.validFrom = v("DOD").asDateTime();
        r.validTo = v("DDO").asDateTime();
        r.registration = v("REGOZNAKA").asString();
        // VOZILO here is the text column of VEVID with the make stored in the record, not the
        // table of the same name joined above.
        r.vehicleMake = v("VOZILO").asString();
        r.shortNote = v("OPIS2").asString();
        r.company = v("FIRMA").asString();
        r.contact = v("SERVISER").asString();
        r.employee = v("DJELATNIK").asString();
        r.note = v("OPIS").asString();
        r.km = v("STANJEKM").asDouble();
        r.amount = v("IZNOS").asDouble();
        r.hours = v("SATI").asDouble();
        // Kept beside the number because NextServiceText must tell a missing next reading from a
        // stored 0.
        r.nextKmNull = v("STANJEKM2").isNull();
        r.nextKm = v("STANJEKM2").asDouble();
        r.subKind = v("PODTIP").asInteger();
        // A record without a vehicle gets -1, the same mark FleetListRow starts with.
        r.vehicleId = v("VOZILOID").isNull() ? -1 : v("VOZILOID").asInteger();
        r.productionYear = v("GODPRO").asInteger();
        // Summed over the rows just read, so the totals cover exactly what the filters let
        // through.
        list.amountTotal += r.amount;
        list.hoursTotal += r.hours;
        list.rows.push_back(r);
    }
    sql.close();
    scope.commit();
    return list;
}

// Gives one title for each entry of columnsOf, in the same order; FleetExportLines takes its
// number of cells from this list. Some titles depend on the kind as well as the column: Company
// reads "Osiguravatelj" for insurance and "Tvrtka" for services.
QStringList FleetListColumnTitles(int kind)
{
    QStringList titles;
    for (Col c : columnsOf(kind)) {
        switch (c) {
        case Col::Date:
            titles << QStringLiteral("Datum");
            break;
        case Col::Vehicle:
            titles << QStringLiteral("Vozilo");
            break;
        case Col::VehicleAge:
            titles << QStringLiteral("Vozilo, starost");
            break;
        case Col::From:
            titles << QStringLiteral("Vrijedi od");
            break;
        case Col::To:
            titles << QStringLiteral("Vrijedi do");
            break;
        case Col::Km:
            titles << QStringLiteral("Stanje km");
            break;
        case Col::ShortNote:
            titles << (kind == InsuranceKind   ? QStringLiteral("Opis")
                       : kind == OtherItemKind ? QStringLiteral("Tip stavke")
                                               : QStringLiteral("Kratki opis"));
            break;
        case Col::Company:
            titles << (kind == InsuranceKind ? QStringLiteral("Osiguravatelj") : QStringLiteral("Tvrtka"));
            break;
        case Col::NextService:
            titles << QStringLiteral("Sljedeći servis");
            break;
        case Col::Amount:
            titles << QStringLiteral("Iznos");
            break;
        case Col::SubKind:
            titles << (kind == InsuranceKind ? QStringLiteral("Tip osiguranja") : QStringLiteral("Vrsta registracije"));
            break;
        case Col::Months:
            titles << QStringLiteral("Trajanje");
            break;
        }
    }
    return titles;
}

QString VehicleAgeText(const QDate &date, int productionYear)
{
    if (productionYear <= 0 || !date.isValid() || productionYear > date.year())
        return QStringLiteral("-");
    return QString::number(date.year() - productionYear) + QStringLiteral("g.");
}

// Joins up to two limits, the reading and the date. With both, the text is the reading, " + " and
// the date; with the reading alone, the " + " is left out; without a reading, it is the date or
// "N/A". The null flag decides, so a stored 0 still appears as a reading.
QString NextServiceText(const FleetListRow &row)
{
    const QString due = row.validTo.isValid() ? row.validTo.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    if (row.nextKmNull)
        return due.isEmpty() ? QStringLiteral("N/A") : due;
    QString t = QStringLiteral("km: ") + FormatAmountZero(number(row.nextKm));
    if (!due.isEmpty())
        t += QStringLiteral(" + ") + due;
    return t;
}

// Takes the meaning of the column from columnAt, so the caller passes only the index it draws. The
// kind is still needed here, because the date format and the sub-kind texts differ by kind.
QString FleetListCellText(int kind, const FleetListRow &row, int column)
{
    switch (columnAt(kind, column)) {
    case Col::Date:
        return text::formatShortDate(row.date);
    case Col::Vehicle:
        return row.registration;
    case Col::VehicleAge:
        return row.registration + QStringLiteral("  [") + VehicleAgeText(row.date, row.productionYear)
               + QLatin1Char(']');
    case Col::From:
        // Other items show the bare date even when a time is stored; the remaining kinds show the
        // time unless it is midnight.
        return kind == OtherItemKind ? dottedDate(row.validFrom) : dateTimeText(row.validFrom);
    case Col::To:
        return kind == OtherItemKind ? dottedDate(row.validTo) : dateTimeText(row.validTo);
    case Col::Km:
        return kmText(row.km);
    case Col::ShortNote:
        return row.shortNote;
    case Col::Company:
        return row.company;
    case Col::NextService:
        return NextServiceText(row);
    case Col::Amount:
        return FleetAmountText(row.amount);
    case Col::SubKind:
        return FleetSubKindText(kind, row.subKind);
    // For other items PODTIP holds the duration in months, not an index into a list of texts: 12
    // gives "12 mjeseci".
    case Col::Months:
        return QString::number(row.subKind) + QStringLiteral(" mjeseci");
    }
    return QString();
}

// Overrides only the columns whose grid text is dressed up and leaves the others to
// FleetListCellText. The vehicle loses its age in brackets, and a reading of 0 km is written as a
// number, not as "N/A".
QString FleetExportCellText(int kind, const FleetListRow &row, int column)
{
    switch (columnAt(kind, column)) {
    case Col::Date:
        return text::formatShortDate(row.date);
    case Col::Vehicle:
    case Col::VehicleAge:
        return row.registration;
    case Col::From:
        return dateTimeText(row.validFrom);
    case Col::To:
        return dateTimeText(row.validTo);
    case Col::Km:
        return number(row.km);
    case Col::Amount:
        return number(row.amount);
    default:
        return FleetListCellText(kind, row, column);
    }
}

bool FleetListColumnCentred(int kind, int column)
{
    const Col c = columnAt(kind, column);
    return c == Col::Km || c == Col::NextService || (kind == OtherItemKind && (c == Col::From || c == Col::To));
}

bool FleetListColumnRight(int kind, int column) { return columnAt(kind, column) == Col::Amount; }

bool FleetListColumnShowsAge(int kind, int column) { return columnAt(kind, column) == Col::VehicleAge; }

// Describes the chosen filters in words from the positions and texts of the selection lists. It
// reads no FleetListFilter, so the caller must pass the selection the exported list was loaded
// with.
QStringList FleetExportFilterLines(int kind, const FleetExportFilterTexts &t)
{
    QStringList lines;
    lines << (t.useDates ? QStringLiteral(" - datumi od: ") + t.from.toString(QStringLiteral("dd.MM.yyyy"))
                               + QStringLiteral("  do: ") + t.to.toString(QStringLiteral("dd.MM.yyyy"))
                         : QStringLiteral(" - sve stavke u evidenciji"));
    // Positions 0 and 1 of the first list are not a particular company or type; a real choice
    // starts at 2.
    const bool chosen = t.firstIndex >= 2;
    switch (kind) {
    case ServiceKind:
        lines << (chosen ? QStringLiteral(" - tvrtka: ") + t.firstText : QStringLiteral(" - sve servisne tvrtke"));
        break;
    case InsuranceKind:
        lines << (chosen ? QStringLiteral(" - osiguravatelj: ") + t.firstText
                         : QStringLiteral(" - svi osiguravatelji"));
        break;
    case RegistrationKind:
        lines << (chosen ? QStringLiteral(" - vrsta registracije: ") + t.firstText
                         : QStringLiteral(" - sve vrste registracija"));
        break;
    default:
        // The chosen item is "name||months" and GetField counts from 1, so "Istek vatrogasnog
        // aparata||12" becomes "Istek vatrogasnog aparata (12 mjeseci)".
        lines << (chosen ? QStringLiteral(" - vrsta stavke: ") + GetField(t.firstText, 1) + QStringLiteral(" (")
                               + GetField(t.firstText, 2) + QStringLiteral(" mjeseci)")
                         : QStringLiteral(" - sve vrste stavki"));
        break;
    }
    // Only for services are positions 0 and 1 of the vehicle list worded differently, as all
    // vehicles and all active ones.
    if (kind == ServiceKind) {
        if (t.vehicleIndex == 0)
            lines << QStringLiteral(" - sva vozila");
        else if (t.vehicleIndex == 1)
            lines << QStringLiteral(" - sva aktivna vozila");
    } else if (t.vehicleIndex <= 1) {
        lines << QStringLiteral(" - sva vozila");
    } else if (kind != InsuranceKind && t.vehicleIndex > 2) {
        lines << QStringLiteral(" - vozilo: ") + GetField(t.vehicleItem, 2) + QStringLiteral("  ")
                     + GetField(t.vehicleItem, 1);
    }
    if (kind == InsuranceKind)
        lines << (t.typeIndex >= 2 ? QStringLiteral(" - tip osiguranja: ") + t.typeText
                                   : QStringLiteral(" - svi tipovi osiguranja"));
    return lines;
}

// Lays out the title, an empty line, the time, the filter lines, an empty line, the column titles,
// one line per row, an empty line and the totals. The time comes in as a parameter, so equal input
// gives equal lines.
QStringList FleetExportLines(int kind, const FleetList &list, const QDateTime &now, const QStringList &filterLines)
{
    static const QHash<int, QString> titles{
        {ServiceKind, QStringLiteral("Pregled evidencije servisiranja vozila")},
        {InsuranceKind, QStringLiteral("Pregled evidencije osiguranja vozila")},
        {RegistrationKind, QStringLiteral("Pregled evidencije registracije vozila")},
        {OtherItemKind, QStringLiteral("Pregled periodičnih evidencija za vozila")}};
    QStringList lines{titles.value(kind), QString(), now.toString(QStringLiteral("dd.MM.yyyy hh:mm"))};
    lines << filterLines << QString();
    const QStringList columns = FleetListColumnTitles(kind);
    lines << columns.join(QLatin1Char('\t'));
    for (const FleetListRow &row : list.rows) {
        QStringList cells;
        for (int c = 0; c < columns.size(); ++c)
            cells << FleetExportCellText(kind, row, c);
        lines << cells.join(QLatin1Char('\t'));
    }
    lines << QString();
    // Other items are saved with amount and hours of 0, so their export ends with the number of
    // rows instead of a cost.
    if (kind == OtherItemKind) {
        lines << QStringLiteral("Prikazano stavki:\t") + QString::number(list.rows.size());
    } else {
        lines << QStringLiteral("Ukupni troškovi:\t") + FleetAmountText(list.amountTotal);
        if (kind == ServiceKind)
            lines << QStringLiteral("Ukupno sati:\t") + FleetAmountText(list.hoursTotal);
    }
    return lines;
}

bool WriteFleetExport(const QString &path, const QStringList &lines, QString &error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    // The join puts CR LF between lines only; the one added at the end closes the last line.
    file.write(text::toCp1250(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    // QSaveFile remembers a failed write and then makes commit() fail, so a full disk is reported
    // here although the result of write() isn't looked at. Until commit() succeeds, an existing
    // file at the path keeps its old content.
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace registers
