/*
 * Turns a vehicle's usage over a period into a printed report in two steps. First the days become
 * text lines of up to twelve fields joined by "||", for days, their drivers and, if asked, weeks,
 * while the period's sums are added up. Then the lines and sums are placed on the bands of a
 * report and prepared into pages. The second step sees only text and tells the kinds of line apart
 * by how they begin, so the two steps must agree on those beginnings and on the field order.
 */
#include "reports/core/vehicleReport.h"

#include "shell/core/commonFunctions.h"
#include "shell/core/settingsModel.h"

#include <QSet>

#include <cmath>

namespace reports {

namespace {

const QString kSep = QStringLiteral("||");

QString fields(const QStringList &parts) { return parts.join(kSep); }

QString kmSpanText(const Odometer &km1, const Odometer &km2)
{
    return km1.known() && km2.known() ? KilometresText(km2.km - km1.km) : QStringLiteral("-");
}

// Sums of the listed days since the last week line. line() keeps the field order of a day line and
// puts a space where there is no sum (start, end and both odometer readings), so that each sum
// stands under its column.
struct WeekSums {
    int days = 0, span = 0, rest = 0, availability = 0, work = 0, driving = 0;
    double kilometres = 0;
    QString line() const
    {
        return fields({QStringLiteral("Tjedan:"), QString::number(days) + QStringLiteral(" dana"), QStringLiteral(" "),
                       QStringLiteral(" "), MinutesToHHMM(span), MinutesToHHMM(rest), MinutesToHHMM(availability),
                       MinutesToHHMM(work), MinutesToHHMM(driving), QStringLiteral(" "), QStringLiteral(" "),
                       KilometresText(kilometres)});
    }
};

} // namespace

VehicleReportLines BuildVehicleReportLines(const VehicleUsage &usage, const QHash<int, QString> &names, bool weekly,
                                           bool includeEmptyDays)
{
    VehicleReportLines out;
    QSet<int> drivers;
    WeekSums week;
    bool anyLine = false;
    std::pair<int, int> lastWeek{0, 0}; // ISO (week-year, week) of the last added day line
    // Writes the week line and starts the sums anew. With empty days included, a week without a
    // listed day gets its line too, with "0 dana".
    const auto closeWeek = [&] {
        if (includeEmptyDays || week.days > 0)
            out.lines << week.line();
        week = WeekSums();
    };
    for (qint64 i = 0; i < qint64(usage.days.size()); ++i) {
        const VehicleDay &day = usage.days[size_t(i)];
        const QDate date = usage.from.addDays(i);
        int isoYear = 0;
        const int isoWeek = date.weekNumber(&isoYear);
        const bool working = day.listed();
        // Skipped before the week check, so a day that is not printed neither closes a week nor
        // opens one.
        if (!working && !includeEmptyDays)
            continue;
        // The ISO year can differ from the calendar year: 30 December 2024 is in week 1 of 2025.
        // anyLine keeps a week line from coming before the first day.
        if (weekly && anyLine && std::pair(isoYear, isoWeek) != lastWeek)
            closeWeek();
        if (working) {
            // From the first start to the last end, gaps included: 360 to 1110 gives 750 minutes,
            // whatever the activities add up to.
            const int span = day.lastEnd - day.firstStart;
            out.lines << fields({ShortDate(date), WeekdayName(date), MinutesToHHMM(day.firstStart),
                                 MinutesToHHMM(day.lastEnd), MinutesToHHMM(span), MinutesToHHMM(day.minutes[Rest]),
                                 MinutesToHHMM(day.minutes[Availability]), MinutesToHHMM(day.minutes[OtherWork]),
                                 MinutesToHHMM(day.minutes[Driving]), DayOdometerText(day.km1),
                                 DayOdometerText(day.km2), kmSpanText(day.km1, day.km2)});
            // An unknown reading at either end marks the whole report as approximate, which brings
            // the note into the footer.
            out.approximate = out.approximate || !day.km1.known() || !day.km2.known();
            for (const VehicleDriverDay &driver : day.drivers) {
                if (driver.driverId <= 0)
                    continue;
                const QString km1 = OdometerText(driver.km1), km2 = OdometerText(driver.km2);
                // The two leading spaces are more than an indent: the detail band knows a driver
                // line by its leading space.
                out.lines << fields(
                    {QStringLiteral("  ") + DriverLabel(names, driver.driverId), QStringLiteral(" "),
                     MinutesToHHMM(driver.firstStart), MinutesToHHMM(driver.lastEnd), QStringLiteral(" "),
                     MinutesToHHMM(driver.minutes[Rest]), MinutesToHHMM(driver.minutes[Availability]),
                     MinutesToHHMM(driver.minutes[OtherWork]), MinutesToHHMM(driver.minutes[Driving]), km1, km2,
                     driver.hasKilometres() ? KilometresText(std::abs(driver.kilometres())) : QStringLiteral("-")});
                // A star in either odometer text needs the footer's explanation, so it sets the
                // same flag.
                out.approximate = out.approximate || km1.contains(QLatin1Char('*')) || km2.contains(QLatin1Char('*'));
                drivers.insert(driver.driverId);
            }
            // The sums take the day's own minutes and not those of the driver lines, so the driver
            // lines never add to them a second time.
            ++week.days;
            week.span += span;
            week.rest += day.minutes[Rest];
            week.availability += day.minutes[Availability];
            week.work += day.minutes[OtherWork];
            week.driving += day.minutes[Driving];
            out.rest += day.minutes[Rest];
            out.availability += day.minutes[Availability];
            out.work += day.minutes[OtherWork];
            out.driving += day.minutes[Driving];
            // The same condition as for the dash on the day line: 120500 to 120840 adds 340, while
            // a day with an unknown reading adds nothing.
            if (day.km1.known() && day.km2.known()) {
                week.kilometres += day.km2.km - day.km1.km;
                out.kilometres += day.km2.km - day.km1.km;
            }
        } else {
            out.lines << fields({ShortDate(date), WeekdayName(date), QStringLiteral("---")});
        }
        // Set for empty days too, so a week made up only of them is also closed.
        anyLine = true;
        lastWeek = {isoYear, isoWeek};
    }
    // No later day follows to close the last week, so it is closed here.
    if (weekly && anyLine)
        closeWeek();
    out.drivers = int(drivers.size());
    return out;
}

// Only the switches and the footers are filled; the plate, the period, weekly and printedAt are
// the caller's to set before the report is built.
VehicleReportInputs VehicleReportInputsFrom(const settings::Values &values)
{
    VehicleReportInputs in;
    using settings::Setting;
    in.zigZag = values.flag(Setting::Ispis_CikCak);
    in.askPrintDate = values.flag(Setting::Ispis_IspisUpitDatum);
    in.footerLeft = values.text(Setting::Ispis_Foot1);
    in.footerRight = values.text(Setting::Ispis_Foot2);
    return in;
}

namespace {

using report::Band;
using report::BandType;
using report::Label;

// No width is set, so x is the edge the text is aligned to: its start for AlignLeft, its end for
// AlignRight. A tag above 0 is the number of the field printed there.
Label label(const QString &name, const QString &text, double x, double y, double size, bool bold = false,
            Qt::Alignment alignment = Qt::AlignLeft, int tag = 0)
{
    Label l;
    l.name = name;
    l.text = text;
    l.x = x;
    l.y = y;
    l.font.size = size;
    l.font.bold = bold;
    l.alignment = alignment;
    l.tag = tag;
    return l;
}

const QColor kLightGreen(0xC0, 0xDC, 0xC0);
const QColor kCream(0xFF, 0xFB, 0xF0);
const QColor kSilver(0xC0, 0xC0, 0xC0);

// Right edges of the columns of fields 3 to 12 (report pixels on an A4 page with 10 mm margins).
constexpr double kColumnRight[] = {0, 0, 0, 290, 330, 374, 420, 466, 512, 556, 608, 658, 718};

// The captions start at field 3 and kColumnRight is indexed by field number, so field 12 takes
// captions[9] and the edge 718. The detail labels use the same edges, which keeps titles and
// figures in line. The first title covers fields 1 and 2.
void addColumnTitles(Band &band, double top)
{
    band.rules.push_back({0, top + 22, -1, top + 22, 1, Qt::black});
    band.addLabel(label(QStringLiteral("QRLabel2"), QStringLiteral("Datum, dan/vozač"), 2, top + 6, 8, true));
    const QString captions[] = {QStringLiteral("od"),        QStringLiteral("do"),      QStringLiteral("razlika"),
                                QStringLiteral("Odmor"),     QStringLiteral("Spremn."), QStringLiteral("Ost. rad"),
                                QStringLiteral("Vožnja"),    QStringLiteral("Poč. km"), QStringLiteral("Zav. km"),
                                QStringLiteral("Pređeno km")};
    for (int f = 3; f <= 12; ++f)
        band.addLabel(
            label(QStringLiteral("H%1").arg(f), captions[f - 3], kColumnRight[f], top + 6, 7, true, Qt::AlignRight));
}

} // namespace

void SetUpVehicleReport(report::BandReport &report, const VehicleReportLines &lines, const VehicleReportInputs &in)
{
    report.title = QStringLiteral("Dravex - evidencija radnog vremena");
    report.marginsMm = QMarginsF(10, 10, 10, 10);
    report.lines = lines.lines;

    Band &title = report.band(BandType::Title);
    title.name = QStringLiteral("TitleBand1");
    title.height = 110;
    title.addLabel(label(QStringLiteral("QRLabel1"), QStringLiteral("Dravex - evidencija radnih sati"), 0, 4, 8, false,
                         Qt::AlignLeft));
    title.addLabel(label(QStringLiteral("NazivKluba"),
                         in.weekly ? QStringLiteral("Izvještaj o radnim aktivnostima za vozilo - grupirano tjedno")
                                   : QStringLiteral("Izvještaj o radnim aktivnostima za vozilo"),
                         0, 24, 13, true, Qt::AlignHCenter));
    title.addLabel(
        label(QStringLiteral("Razdoblje"),
              QStringLiteral("za razdoblje od %1 do %2")
                  .arg(in.from.toString(QStringLiteral("dd.MM.yyyy")), in.to.toString(QStringLiteral("dd.MM.yyyy"))),
              0, 48, 11, true, Qt::AlignHCenter));
    title.addLabel(label(QStringLiteral("QRLabel19"), QStringLiteral("Vozilo:"), 119, 80, 10, true, Qt::AlignRight));
    title.addLabel(label(QStringLiteral("DjelatnikStr"), in.plate, 124, 78, 11, true));

    Band &header = report.band(BandType::ColumnHeader);
    header.name = QStringLiteral("ColumnHeaderBand1");
    header.height = 24;
    header.background = kLightGreen;
    addColumnTitles(header, 0);

    Band &rows = report.band(BandType::Detail);
    rows.name = QStringLiteral("QRStringsBand1");
    rows.addLabel(label(QStringLiteral("Prvi"), QString(), 2, 1, 8, false, Qt::AlignLeft, 1));
    rows.addLabel(label(QStringLiteral("QRLabel15_2"), QString(), 80, 1, 8, false, Qt::AlignLeft, 2));
    for (int f = 3; f <= 12; ++f)
        rows.addLabel(
            label(QStringLiteral("QRLabel15_%1").arg(f), QString(), kColumnRight[f], 2, 8, false, Qt::AlignRight, f));
    rows.beforePrint = [](Band &band, const report::PrintState &state) {
        // A week line starts with "Tjedan:", a driver line with a space, and the rest are day
        // lines. A change to those texts in BuildVehicleReportLines must be made here too.
        const bool weekLine = state.line.startsWith(QStringLiteral("Tjedan:"));
        const bool driverLine = state.line.startsWith(QLatin1Char(' '));
        // Each property is set for each kind, since the band is used again and a day after a week
        // line would otherwise stay tall and bold.
        band.height = weekLine ? 35 : driverLine ? 15 : 20;
        band.background = driverLine ? kCream : QColor();
        band.frame.top = weekLine;
        band.frame.bottom = true;
        band.frame.color = weekLine ? QColor(Qt::black) : kSilver;
        for (Label &l : band.labels) {
            l.font.bold = weekLine;
            l.font.italic = driverLine && l.tag == 1;
            // Fields 1 and 2 sit one pixel higher than the figures on day and driver lines; a week
            // line has all fields at 10.
            l.y = weekLine ? 10 : driverLine ? (l.tag <= 2 ? -1 : 0) : (l.tag <= 2 ? 1 : 2);
        }
        return true;
    };

    Band &summary = report.band(BandType::Summary);
    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 50;
    summary.addLabel(label(QStringLiteral("QRLabel30"), QStringLiteral("Evidentirano vozača:"), 2, 4, 9, true));
    summary.addLabel(label(QStringLiteral("BrojNaloga"), QString::number(lines.drivers), 130, 4, 9, true));
    // Neighbouring sums have right edges only about 46 apart, such as 420 and 466. With zigZag on,
    // availability and driving drop from 2 to 15, so each sum has about two columns of room.
    const double availabilityTop = in.zigZag ? 15 : 2;
    summary.addLabel(
        label(QStringLiteral("SumOdmor"), MinutesToHHMM(lines.rest), kColumnRight[6], 2, 8, true, Qt::AlignRight));
    summary.addLabel(label(QStringLiteral("SumSpremnost"), MinutesToHHMM(lines.availability), kColumnRight[7],
                           availabilityTop, 8, true, Qt::AlignRight));
    summary.addLabel(
        label(QStringLiteral("SumOstalo"), MinutesToHHMM(lines.work), kColumnRight[8], 2, 8, true, Qt::AlignRight));
    summary.addLabel(label(QStringLiteral("SumVoznja"), MinutesToHHMM(lines.driving), kColumnRight[9], availabilityTop,
                           8, true, Qt::AlignRight));
    summary.addLabel(label(QStringLiteral("SumaKMH"), KilometresText(lines.kilometres), kColumnRight[12], 2, 8, true,
                           Qt::AlignRight));

    Band &footer = report.band(BandType::PageFooter);
    footer.name = QStringLiteral("PageFooterBand1");
    footer.height = 45;
    footer.addLabel(label(QStringLiteral("QRLabel33"), in.footerLeft, 2, 4, 8, true));
    footer.addLabel(label(QStringLiteral("QRLabel34"), in.footerRight, 80, 4, 8));
    footer.addLabel(
        label(QStringLiteral("QRLabel4"),
              QStringLiteral("Datum i vrijeme ispisa: ") + in.printedAt.toString(QStringLiteral("dd.MM.yyyy HH:mm")),
              560, 4, 7, false, Qt::AlignRight));
    footer.addLabel(label(QStringLiteral("QRLabel8"), QString(), 718, 4, 8, false, Qt::AlignRight));
    if (lines.approximate)
        footer.addLabel(label(QStringLiteral("QRLabel9"),
                              QStringLiteral("* očitanje nije precizno i nije nužno točno (ponoć i slično)"), 2, 22,
                              7));
    // The page number and count are filled in page by page, since neither is known while the bands
    // are set up.
    footer.beforePrint = [](Band &band, const report::PrintState &state) {
        band.label(QStringLiteral("QRLabel8"))->text =
            QStringLiteral("Str. %1 od %2").arg(state.pageNumber).arg(state.pageCount);
        return true;
    };
}

int BuildVehicleReport(report::Document &document, const VehicleReportLines &lines, const VehicleReportInputs &in)
{
    report::BandReport report;
    SetUpVehicleReport(report, lines, in);
    document.title = report.title;
    return report.prepare(document);
}

} // namespace reports
