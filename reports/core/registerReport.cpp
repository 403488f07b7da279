/*
 * Lays out the register as bands, hands them the caller's lines and lets the band report break
 * them into pages. The detail labels carry a field number as their tag, and the field function
 * cuts that field out of the line being printed. What depends on the page or the line, such as the
 * title, the week line's look and the page number, is settled in beforePrint callbacks. Lines must
 * come in groups of eight, since a week line is known only by its position.
 */
#include "reports/core/registerReport.h"

#include "platform/report/bandReport.h"
#include "shell/core/commonFunctions.h"

namespace reports {

namespace {

// Columns in report pixels across the 190 mm between the margins.
constexpr double kDate = 0, kWeekday = 80, kWork = 125, kNight = 215, kTotal = 305, kNotes = 445, kRight = 718;
// Line indexes start at 0, so the week lines are 7, 15, 23 and so on. A line left out or added by
// the caller would move the bold total to the wrong rows.
constexpr int kWeekLine = 7; // a week line closes every eight lines

} // namespace

int TrptRS::Prepare(report::Document &document, const RegisterReportInput &in)
{
    using report::BandType;
    report::BandReport r;
    r.title = QStringLiteral("Dravex - radni sati");
    r.firstPageHeader = true;
    r.lastPageFooter = true;

    // The title heads the first page, above the column titles.
    report::Band &title = r.band(BandType::PageHeader);
    title.height = 140;
    // False from page 2 on keeps the band, with its height of 140, off the later pages.
    title.beforePrint = [](report::Band &, const report::PrintState &state) { return state.pageNumber == 1; };
    title.addLabel(
        report::TextLabel(QStringLiteral("Dravex - evidencija radnih sati"), 0, 0, 0, 11, Qt::AlignHCenter, true));
    title.rules.push_back({0, 20, -1, 20, 1, Qt::black});
    title.addLabel(report::TextLabel(QStringLiteral("Evidencija radnog vremena osobe koja obavlja mobilnu djelatnost"),
                                     0, 30, 0, 12, Qt::AlignHCenter, true));
    title.addLabel(report::TextLabel(in.period, 0, 52, 0, 11, Qt::AlignHCenter, true));
    title.addLabel(report::TextLabel(QStringLiteral("Tvrtka:"), 0, 80, 0, 10, Qt::AlignLeft, true));
    title.addLabel(report::TextLabel(in.companyName, 110, 79, 360, 11, Qt::AlignLeft, true));
    title.addLabel(report::TextLabel(QStringLiteral("OIB tvrtke:"), 480, 80, 0, 10, Qt::AlignLeft, true));
    title.addLabel(report::TextLabel(in.companyOib, 570, 79, 0, 11, Qt::AlignLeft, true));
    title.addLabel(report::TextLabel(QStringLiteral("Ime i prezime:"), 0, 105, 0, 10, Qt::AlignLeft, true));
    title.addLabel(report::TextLabel(in.driverName, 110, 104, 360, 11, Qt::AlignLeft, true));
    title.addLabel(report::TextLabel(QStringLiteral("OIB djelatnika:"), 480, 105, 0, 10, Qt::AlignLeft, true));
    title.addLabel(report::TextLabel(in.driverOib, 590, 104, 0, 11, Qt::AlignLeft, true));

    report::Band &columns = r.band(BandType::ColumnHeader);
    columns.height = 24;
    columns.background = QColor(0xF1, 0xFF, 0xF2); // pale green
    columns.frameBottom = true;
    columns.rules.push_back({0, 0, -1, 0, 1, Qt::black});
    // One title spans both the date and the weekday column, from 0 to 125.
    columns.addLabel(report::TextLabel(QStringLiteral("Nadnevak"), kDate, 5, kWork - kDate, 9, Qt::AlignLeft, true));
    columns.addLabel(
        report::TextLabel(QStringLiteral("Radno vrijeme"), kWork, 5, kNight - kWork, 9, Qt::AlignHCenter, true));
    columns.addLabel(
        report::TextLabel(QStringLiteral("Noćni rad"), kNight, 5, kTotal - kNight, 9, Qt::AlignHCenter, true));
    columns.addLabel(report::TextLabel(QStringLiteral("Ukupno radno vrijeme"), kTotal, 5, kNotes - kTotal, 9,
                                       Qt::AlignHCenter, true));
    columns.addLabel(report::TextLabel(QStringLiteral("Bilješke"), kNotes, 5, 0, 9, Qt::AlignLeft, true));

    report::Band &detail = r.band(BandType::Detail);
    detail.name = QStringLiteral("QRStringsBand1");
    detail.height = 20;
    detail.frameBottom = true;
    detail.frameWidth = 0.5;
    // Adds a label with no text of its own; tag is the number of the field it prints, from 1. The
    // name lets beforePrint find the label, and the pointer is returned for settings beyond these
    // parameters.
    const auto field = [&detail](const char *name, int tag, double x, double width, double size, Qt::Alignment align,
                                 bool bold) {
        report::Label l = report::TextLabel(QString(), x, 3, width, size, align, bold);
        l.name = QLatin1String(name);
        l.tag = tag;
        return &detail.addLabel(l);
    };
    field("QRLabel14", 1, kDate, kWeekday - kDate, 9, Qt::AlignLeft, true);
    // Right-aligned and 8 short of the next column: the text ends at 80 + 37 = 117, before the
    // working time at 125.
    field("QRLabel15", 2, kWeekday, kWork - kWeekday - 8, 8, Qt::AlignRight, false);
    field("QRLabel13", 3, kWork, kNight - kWork, 9, Qt::AlignHCenter, false);
    field("QRLabel2", 4, kNight, kTotal - kNight, 9, Qt::AlignHCenter, false);
    field("QRLabel3", 5, kTotal, kNotes - kTotal, 9, Qt::AlignHCenter, false);
    field("QRLabel10", 6, kNotes, kRight - kNotes, 9, Qt::AlignLeft, false)->wordWrap = true;
    // Both values are set for either kind because the band is used again for each line: index 7
    // gives height 35 and bold, index 8 must go back to 20 and plain.
    detail.beforePrint = [](report::Band &band, const report::PrintState &state) {
        const bool week = state.lineIndex % 8 == kWeekLine;
        band.height = week ? 35 : 20;
        band.label(QStringLiteral("QRLabel3"))->font.bold = week;
        return true;
    };
    // A line with fewer fields prints its last one under the rest (a filler line's "----").
    r.field = [](const QString &line, int n) { return GetField(line, n); };
    r.lines = in.lines;

    report::Band &footer = r.band(BandType::PageFooter);
    footer.height = 45;
    footer.addLabel(report::TextLabel(in.footerLeft, 0, 2, 350, 9, Qt::AlignRight, true));
    footer.addLabel(report::TextLabel(in.footerRight, 360, 2, 0, 9));
    // Left empty here, as the page number and the page count are known only when the footer is
    // printed.
    report::Label page = report::TextLabel(QString(), 0, 24, 0, 9, Qt::AlignLeft, true);
    page.name = QStringLiteral("QRLabel8");
    footer.addLabel(page);
    footer.addLabel(report::TextLabel(QStringLiteral("Datum i vrijeme ispisa: ")
                                          + in.printedAt.toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                                      0, 26, 0, 7, Qt::AlignHCenter));
    footer.beforePrint = [](report::Band &band, const report::PrintState &state) {
        band.label(QStringLiteral("QRLabel8"))->text =
            QStringLiteral("Str. %1 od %2").arg(state.pageNumber).arg(state.pageCount);
        return true;
    };
    document.title = r.title;
    // The band report r lives only in this call, so the count is kept in PageTotal for later
    // reading.
    PageTotal = r.prepare(document);
    return PageTotal;
}

QDateTime RegisterPrintMoment(const QDate &chosen, const QDateTime &now)
{
    // An invalid date means none was chosen. With 5 March chosen at 14:30, the result is 5 March
    // 14:30.
    return chosen.isValid() ? QDateTime(chosen, now.time()) : now;
}

} // namespace reports
