/*
 * Lays out the working-time overview as a banded page report. BuildOverviewReport makes a new
 * BandReport, has SetUpOverviewReport fill its bands from the inputs, and then prepares it into
 * the document. One column table, keyed by field number, places the titles, the line fields and
 * the sums, so the three stay aligned. What depends on the page or the current line is decided in
 * beforePrint callbacks, which work from the print state and find their labels by name or tag.
 */
#include "reports/core/overviewReport.h"

#include "shell/core/commonFunctions.h"
#include "shell/core/settingsModel.h"

namespace reports {

namespace {

using report::BandType;

// Column of a line's field: x and width in report pixels across the 190 mm between the margins.
struct Column {
    // Number of the field in the "||" line, counted from 1; addLines copies it to the label that
    // shows the field.
    int tag;
    double x, width;
    Qt::Alignment alignment;
};

constexpr double kRight = 718;
// Edges of the block under the "noć" heading. They must match the table below: column 11 starts at
// 446 and column 15 ends at 526 + 40 = 566.
constexpr double kNightLeft = 446, kNightRight = 566;

// Listed from left to right, not by field number: 14 (work plus driving) stands right after 10,
// and 15 (night total) right after 12, so each sum follows its parts. Moving a column here moves
// its title, values and sum together.
const Column kColumns[] = {
    {1, 0, 56, Qt::AlignLeft},       {2, 56, 36, Qt::AlignLeft},
    {3, 92, 44, Qt::AlignRight},     {4, 140, 34, Qt::AlignHCenter},
    {5, 174, 34, Qt::AlignHCenter},  {6, 208, 38, Qt::AlignHCenter},
    {7, 246, 40, Qt::AlignHCenter},  {8, 286, 40, Qt::AlignHCenter},
    {9, 326, 40, Qt::AlignHCenter},  {10, 366, 40, Qt::AlignHCenter},
    {14, 406, 40, Qt::AlignHCenter}, {11, 446, 40, Qt::AlignHCenter},
    {12, 486, 40, Qt::AlignHCenter}, {15, 526, 40, Qt::AlignHCenter},
    {13, 566, 44, Qt::AlignHCenter}, {16, 614, kRight - 614, Qt::AlignLeft},
};

// An unknown tag falls back to the date column, so its text lands at the left edge and no error is
// raised.
const Column &column(int tag)
{
    for (const Column &c : kColumns)
        if (c.tag == tag)
            return c;
    return kColumns[0];
}

// Takes position, width and alignment from the table; the caller chooses only the height on the
// band and the look.
report::Label underColumn(int tag, const QString &text, double y, double size, bool bold = false)
{
    const Column &c = column(tag);
    return report::TextLabel(text, c.x, y, c.width, size, c.alignment, bold);
}

// The text must stay equal to the first field that the week lines are built with. Day and filler
// lines start with a date, so they cannot match.
bool isWeekLine(const QString &line) { return line.startsWith(QLatin1String("Tjedan:")); }

void addTitle(report::BandReport &r, const OverviewReportInputs &in)
{
    // The title block heads the first page, above the column titles.
    report::Band &title = r.band(BandType::PageHeader);
    title.height = 108;
    // The band belongs to every page's header, so the callback limits it to page 1.
    title.beforePrint = [](report::Band &, const report::PrintState &state) { return state.pageNumber == 1; };
    title.addLabel(report::TextLabel(QStringLiteral("Dravex - evidencija radnih sati"), 0, 0, 0, 8));
    report::Label name = report::TextLabel(in.title, 0, 16, kRight, 12, Qt::AlignHCenter, true);
    name.name = QStringLiteral("NazivKluba");
    title.addLabel(name);
    title.addLabel(report::TextLabel(in.period, 0, 40, kRight, 9, Qt::AlignHCenter)).name = QStringLiteral("Razdoblje");
    title.addLabel(report::TextLabel(QStringLiteral("Tvrtka:"), 0, 64, 0, 9));
    title.addLabel(report::TextLabel(in.companyName, 90, 64, 300, 9, Qt::AlignLeft, true)).name =
        QStringLiteral("TvCaption");
    title.addLabel(report::TextLabel(QStringLiteral("OIB tvrtke:"), 420, 64, 0, 9));
    title.addLabel(report::TextLabel(in.companyOib, 520, 64, 0, 9, Qt::AlignLeft, true)).name = QStringLiteral("TvOIB");
    title.addLabel(report::TextLabel(QStringLiteral("Ime i prezime:"), 0, 82, 0, 9));
    title.addLabel(report::TextLabel(in.driverName, 90, 82, 300, 9, Qt::AlignLeft, true)).name =
        QStringLiteral("DjelatnikStr");
    title.addLabel(report::TextLabel(QStringLiteral("OIB djelatnika:"), 420, 82, 0, 9));
    title.addLabel(report::TextLabel(in.driverOib, 520, 82, 0, 9, Qt::AlignLeft, true)).name = QStringLiteral("OIBStr");
}

void addColumnTitles(report::BandReport &r, const OverviewReportInputs &in)
{
    report::Band &head = r.band(BandType::ColumnHeader);
    head.height = 32;
    head.frameBottom = true;
    const double y = 16;
    // One title serves both the date and the weekday column, so there is no separate title for
    // column 2.
    head.addLabel(report::TextLabel(QStringLiteral("Datum, dan"), 0, y, 0, 8, Qt::AlignLeft, true));
    head.addLabel(underColumn(3, QStringLiteral("Km"), y, 8, true));
    head.addLabel(underColumn(4, QStringLiteral("od"), y, 8, true));
    head.addLabel(underColumn(5, QStringLiteral("do"), y, 8, true));
    head.addLabel(underColumn(6, QStringLiteral("razlika"), y, 8, true));
    head.addLabel(underColumn(7, QStringLiteral("odmor"), y, 7, true));
    head.addLabel(underColumn(8, QStringLiteral("spremn."), y, 7, true));
    head.addLabel(underColumn(9, QStringLiteral("rad"), y, 7, true));
    head.addLabel(underColumn(10, QStringLiteral("vožnja"), y, 7, true));
    head.addLabel(underColumn(14, QStringLiteral("rad+vož."), y, 7, true));
    // "vožnja" and "rad" appear a second time here; the "noć" heading above them marks these as
    // the night columns.
    head.addLabel(underColumn(11, QStringLiteral("vožnja"), y, 7, true));
    head.addLabel(underColumn(12, QStringLiteral("rad"), y, 7, true));
    head.addLabel(underColumn(15, QStringLiteral("ukupno"), y, 7, true));
    head.addLabel(
        report::TextLabel(QStringLiteral("noć"), kNightLeft, 2, kNightRight - kNightLeft, 8, Qt::AlignHCenter, true));
    // Runs between the heading at y 2 and the titles at y 16, drawn in by 4 at each end: from 450
    // to 562.
    head.rules.push_back(report::Rule{kNightLeft + 4, 14, kNightRight - 4, 14, 0.5, Qt::black});
    // With the speed hidden, the label stays in the band with empty text, so it can still be found
    // by its name.
    report::Label speed = underColumn(13, in.hideSpeed ? QString() : QStringLiteral("km/h"), y, 8, true);
    speed.name = QStringLiteral("QRLabel5");
    head.addLabel(speed);
    report::Label vehicle = underColumn(16, QStringLiteral("Vozilo"), y, 8, true);
    vehicle.name = QStringLiteral("QRLabel24");
    // Switched off rather than left out, unlike the matching detail label in addLines.
    vehicle.enabled = in.vehicleColumn;
    head.addLabel(vehicle);
}

void addLines(report::BandReport &r, const OverviewReportInputs &in)
{
    report::Band &detail = r.band(BandType::Detail);
    detail.height = 20;
    for (const Column &c : kColumns) {
        if (c.tag == 16 && !in.vehicleColumn)
            continue;
        // Created without text: the tag tells which field of the line belongs here.
        report::Label l = report::TextLabel(QString(), c.x, 4, c.width, 8, c.alignment);
        l.tag = c.tag;
        l.enabled = !(c.tag == 13 && in.hideSpeed);
        detail.addLabel(l);
    }
    // The OUT mark and its times stand at the left edge of column 16, one above the other at y 1
    // and 9, in smaller type so that both fit into a row 20 high.
    if (in.outColumn) {
        const Column &c = column(16);
        report::Label mark = report::TextLabel(QString(), c.x, 1, 0, 6, Qt::AlignLeft, true);
        mark.name = QStringLiteral("OutMark");
        detail.addLabel(mark);
        report::Label times = report::TextLabel(QString(), c.x, 9, 0, 6);
        times.name = QStringLiteral("OutTimes");
        detail.addLabel(times);
    }
    // The same labels serve one line after another, so height, weight and position are set for
    // both kinds of line. Setting them for week lines alone would leave the day lines after a week
    // line bold, lower and 35 high.
    detail.beforePrint = [](report::Band &band, const report::PrintState &state) {
        const bool week = isWeekLine(state.line);
        band.height = week ? 35 : 20;
        for (report::Label &l : band.labels) {
            if (l.tag > 0) {
                l.font.bold = week;
                l.y = week ? 10 : 4;
            }
        }
        if (report::Label *mark = band.label(QStringLiteral("OutMark"))) {
            // Field 16 looks like "OUT!08:00-12:00": the part before the "!" decides, and the rest
            // becomes the times. "STD" leaves both labels empty, and a week line, which has no
            // field 16, is not asked.
            const QString out = week ? QString() : GetDelimitedField(state.line, QStringLiteral("||"), 16);
            const bool isOut = out.section(QLatin1Char('!'), 0, 0) == QLatin1String("OUT");
            mark->text = isOut ? QStringLiteral("OUT") : QString();
            // Used without a test because addLines creates this label together with OutMark.
            band.label(QStringLiteral("OutTimes"))->text = isOut ? out.section(QLatin1Char('!'), 1) : QString();
        }
        return true;
    };
}

void addSummary(report::BandReport &r, const OverviewReportInputs &in)
{
    report::Band &summary = r.band(BandType::Summary);
    summary.enabled = in.summary;
    // The zigzag setting needs a second row of text, hence the extra height.
    summary.height = in.zigZag ? 34 : 22;
    summary.frameBottom = false;
    summary.rules.push_back(report::Rule{0, 0, -1, 0, 1, Qt::black});
    const OverviewTotals &t = in.totals;
    // In zigzag the time sums alternate from left to right between y 15 and y 2, so a long sum
    // such as a month's hours does not run into its neighbour in the narrow columns. Otherwise all
    // stand at y 2.
    const double low = in.zigZag ? 15 : 2;
    // The count comes from the inputs and is not taken from totals.days.
    summary.addLabel(
        report::TextLabel(QStringLiteral("Broj stavki: %1").arg(in.summaryCount), 0, 2, 0, 8, Qt::AlignLeft, true));
    summary.addLabel(underColumn(3, FormatAmount(QString::number(t.km, 'f', 3)), 2, 8, true));
    summary.addLabel(underColumn(7, MinutesToHHMM(t.s1), low, 8, true));
    summary.addLabel(underColumn(8, MinutesToHHMM(t.s2), 2, 8, true));
    summary.addLabel(underColumn(9, MinutesToHHMM(t.s3), low, 8, true));
    summary.addLabel(underColumn(10, MinutesToHHMM(t.s4), 2, 8, true));
    summary.addLabel(underColumn(14, MinutesToHHMM(t.s3 + t.s4), low, 8, true));
    summary.addLabel(underColumn(11, MinutesToHHMM(t.n1), 2, 8, true));
    summary.addLabel(underColumn(12, MinutesToHHMM(t.n2), low, 8, true));
    summary.addLabel(underColumn(15, MinutesToHHMM(t.n1 + t.n2), 2, 8, true));
    if (!in.hideSpeed) {
        const Column &c = column(13);
        // Speed of the whole period, not the mean of the day speeds: 100 km in 60 minutes and 300
        // km in 300 minutes give 400 × 60 / 360 = 66.67, where the mean would be 80.
        summary.addLabel(report::TextLabel(AverageSpeedText(t.km, t.s4, QStringLiteral("---")), c.x, 2, c.width, 8,
                                           Qt::AlignHCenter, true));
        summary.addLabel(report::TextLabel(QStringLiteral("(prosjek)"), c.x + c.width + 2, 2, 0, 7));
    }
}

void addFooter(report::BandReport &r, const OverviewReportInputs &in)
{
    report::Band &footer = r.band(BandType::PageFooter);
    footer.height = 34;
    footer.rules.push_back(report::Rule{0, 0, -1, 0, 0.5, Qt::black});
    // Left empty because the page number is known only while printing; the callback below finds
    // the label by its name and fills it, so the two names must stay equal.
    report::Label page = report::TextLabel(QString(), 0, 4, 0, 8);
    page.name = QStringLiteral("QRLabel8");
    footer.addLabel(page);
    footer
        .addLabel(report::TextLabel(QStringLiteral("Datum i vrijeme ispisa: ")
                                        + in.printedAt.toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                                    0, 18, 0, 8))
        .name = QStringLiteral("QRLabel4");
    // The two footer texts are placed at 355 and 365, on either side of the middle of the 718 wide
    // page area.
    footer.addLabel(report::TextLabel(in.footLeft, 355, 4, 0, 8, Qt::AlignRight, true)).name =
        QStringLiteral("QRLabel33");
    footer.addLabel(report::TextLabel(in.footRight, 365, 4, 0, 8)).name = QStringLiteral("QRLabel34");
    // Copied so that the callback holds its own bool. It runs later, during prepare, and a
    // captured reference to the inputs could have ended by then.
    const bool group = in.groupMode;
    footer.beforePrint = [group](report::Band &band, const report::PrintState &state) {
        band.label(QStringLiteral("QRLabel8"))->text = OverviewPageText(state.pageNumber, state.pageCount, group);
        return true;
    };
}

} // namespace

QString OverviewReportTitle(OverviewMode mode)
{
    switch (mode) {
    case OverviewMode::ByEntries:
        return QStringLiteral("Pregled evidentiranog radnog vremena - prema unosima po danima");
    case OverviewMode::DailySummary:
        return QStringLiteral("Pregled evidentiranog radnog vremena - sumarno po danima");
    case OverviewMode::Weekly:
        return QStringLiteral("Pregled evidentiranog radnog vremena - sumarno po danima, grupirano tjedno");
    }
    // Reached only with a value outside the enum. As the switch has no default, a compiler can
    // warn when a new mode lacks a title.
    return QString();
}

QString OverviewReportJobTitle() { return QStringLiteral("Dravex - evidencija radnog vremena"); }

// Fills only what the settings hold. Title, period, driver, lines, totals and print time are left
// for the caller to set.
OverviewReportInputs OverviewReportInputsFrom(const settings::Values &values)
{
    using settings::Setting;
    OverviewReportInputs in;
    in.companyName = values.text(settings::Setting::Tvrtka_Naziv);
    in.companyOib = values.text(settings::Setting::Tvrtka_OIB);
    in.hideSpeed = values.flag(Setting::Ispis_KmHSakrij);
    in.zigZag = values.flag(Setting::Ispis_CikCak);
    in.footLeft = values.text(Setting::Ispis_Foot1);
    in.footRight = values.text(Setting::Ispis_Foot2);
    return in;
}

QString OverviewPageText(int page, int pages, bool groupMode)
{
    QString t = QStringLiteral("Str. %1").arg(page);
    // A group print shows "Str. 3" where a single report shows "Str. 3 od 7".
    if (!groupMode)
        t += QStringLiteral(" od %1").arg(pages);
    return t;
}

// Expects a new report: rules and labels are added to the bands and nothing is cleared first, so a
// second call on the same report would add the rules again.
void SetUpOverviewReport(report::BandReport &r, const OverviewReportInputs &in)
{
    r.orientation = QPageLayout::Portrait;
    r.title = OverviewReportJobTitle();
    r.firstPageHeader = true;
    r.lastPageFooter = true;
    r.lines = in.lines;
    addTitle(r, in);
    addColumnTitles(r, in);
    addLines(r, in);
    addSummary(r, in);
    addFooter(r, in);
}

// The report lives only for this call; the document receives the title and the prepared pages, and
// the result of prepare is passed on unchanged.
int BuildOverviewReport(report::Document &document, const OverviewReportInputs &inputs)
{
    report::BandReport r;
    SetUpOverviewReport(r, inputs);
    document.title = r.title;
    return r.prepare(document);
}

} // namespace reports
