/*
 * Turns the result lines of one analysis into a paged, printable report. The settings fill part of
 * an inputs struct and the caller the rest; the set-up step copies it into title, detail, closing
 * and footer bands, and the report then prepares the pages. Title and closing texts are fixed at
 * set-up, while row texts and the page number are written by beforePrint callbacks as each band is
 * printed. Those callbacks find their labels by name, so a name used when a label is added must
 * match the one looked up later.
 */
#include "analysis/core/infringementReport.h"

#include "analysis/core/resultLines.h"
#include "platform/report/units.h"
#include "shell/core/settingsModel.h"

#include <QFontMetricsF>

namespace analysis {

namespace {

using report::Band;
using report::BandType;
using report::Label;
using report::ReportFont;

const QColor kCaptionGrey(0x80, 0x80, 0x80);
const QColor kBlue(Qt::blue);
// Used both as the label width and as the width for measuring, so the measured height fits the
// printed wrapping. From x 15 the text reaches to 699.
constexpr double kTextWidth = 684;

ReportFont font(double size, bool bold = false)
{
    ReportFont f;
    f.size = size;
    f.bold = bold;
    return f;
}

Label label(const QString &name, double x, double y, ReportFont f, Qt::Alignment alignment = Qt::AlignLeft,
            const QColor &color = Qt::black)
{
    Label l;
    l.name = name;
    l.x = x;
    l.y = y;
    l.font = f;
    l.alignment = alignment;
    l.color = color;
    return l;
}

// A caption ending at x and its value starting at valueX, as the title and closing blocks pair them.
void addPair(Band &band, const QString &captionName, const QString &caption, double x, double y,
             const QString &valueName, const QString &value, double valueX, double valueY)
{
    Label c = label(captionName, x, y, font(10, true), Qt::AlignRight, kCaptionGrey);
    c.text = caption;
    band.addLabel(c);
    Label v = label(valueName, valueX, valueY, font(11, true));
    v.text = value;
    band.addLabel(v);
}

// Height in report pixels of a text wrapped to the width.
double wrappedHeight(const QString &text, const ReportFont &f, double width)
{
    // The size is in points, 72 to the inch, so the pixel size set here makes the measured height
    // use the same unit as label positions. The 1e6 height is just a bound large enough not to
    // limit the text.
    QFont measured = f.toFont();
    measured.setPixelSize(qRound(f.size * report::kReportPixelsPerInch / 72.0));
    return QFontMetricsF(measured).boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).height();
}

// A multi-line setting may be held as a string list or as one string; a list is joined with
// newlines so that its line breaks survive in the label.
QString memo(const settings::Values &values, settings::Setting key)
{
    const QVariant v = values.value(key);
    return v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char('\n')) : v.toString();
}

void setUpTitle(report::BandReport &report, const InfringementReportInputs &in)
{
    Band &title = report.band(BandType::Title);
    title.name = QStringLiteral("TitleBand");
    // The report's own title face: bold and wide, as a black display face would print it.
    Label naziv = label(QStringLiteral("NazivKluba"), 0, 24, font(12, true), Qt::AlignHCenter);
    naziv.font.family = QStringLiteral("DejaVu Sans");
    naziv.text = in.title;
    title.addLabel(naziv);
    Label razdoblje = label(QStringLiteral("Razdoblje"), 0, 46, font(11, true), Qt::AlignHCenter);
    razdoblje.text =
        QStringLiteral("za razdoblje od %1 do %2")
            .arg(in.from.toString(QStringLiteral("dd.MM.yyyy")), in.to.toString(QStringLiteral("dd.MM.yyyy")));
    title.addLabel(razdoblje);
    addPair(title, QStringLiteral("QRLabel11"), QStringLiteral("Tvrtka:"), 119, 84, QStringLiteral("TvCaption"),
            in.companyName, 124, 82);
    Label adr = label(QStringLiteral("TvAdr"), 124, 99, font(10, true));
    adr.text = in.companyAddress;
    title.addLabel(adr);
    addPair(title, QStringLiteral("QRLabel16"), QStringLiteral("OIB tvrtke:"), 534, 84, QStringLiteral("TvOIB"),
            in.companyOib, 542, 82);
    addPair(title, QStringLiteral("QRLabel19"), QStringLiteral("Ime i prezime:"), 119, 123,
            QStringLiteral("DjelatnikStr"), in.driverName, 124, 121);
    // The driver's OIB is left out with its caption when blank; the other pairs are printed even
    // if their value is empty.
    if (!in.driverOib.trimmed().isEmpty())
        addPair(title, QStringLiteral("QRLabel22"), QStringLiteral("OIB djelatnika:"), 534, 123,
                QStringLiteral("OIBStr"), in.driverOib, 542, 121);
    // Leaves room below the lowest pair, at 121 to 123. The introduction is placed relative to
    // this value, so it has to be set first.
    title.height = 145;

    // The introduction follows the title block on the first page.
    if (!in.introduction.trimmed().isEmpty()) {
        Label gore = label(QStringLiteral("txGore"), 15, title.height + 12, font(11, true));
        gore.text = in.introduction;
        gore.wordWrap = true;
        gore.width = kTextWidth;
        gore.height = wrappedHeight(in.introduction, gore.font, kTextWidth) + 4;
        title.addLabel(gore);
        // Grows only after the label has taken its y from the old height. With a label 40 high,
        // the text starts at 157 and the band becomes 145 + 12 + 40 + 20 = 217.
        title.height += 12 + gore.height + 20;
    }
}

void setUpRows(report::BandReport &report, const InfringementReportInputs &in)
{
    // The labels are added without text; the callback below fills them for each line.
    Band &rows = report.band(BandType::Detail);
    rows.name = QStringLiteral("QRStringsBand1");
    rows.addLabel(label(QStringLiteral("QRLabel14"), 9, 1, font(9, true)));
    rows.addLabel(label(QStringLiteral("QRLabel15"), 40, 15, font(8), Qt::AlignLeft, kBlue));
    rows.addLabel(label(QStringLiteral("QRLabel13"), 137, 1, font(8, true)));
    rows.addLabel(label(QStringLiteral("QRLabel2"), 174, 15, font(8)));
    rows.addLabel(label(QStringLiteral("QRLabel17"), 712, 1, font(8), Qt::AlignRight, kBlue));
    Label info = label(QStringLiteral("InfoLabel"), 684, 3, font(15, true), Qt::AlignLeft, kBlue);
    info.width = 30;
    info.height = 25;
    rows.addLabel(info);
    rows.frameWidth = 2;
    // Copied for the callback, which runs when pages are prepared and must not hold a reference to
    // the caller's inputs.
    const DayClock days = in.days;
    rows.beforePrint = [days](Band &band, const report::PrintState &state) {
        const QString &CurrentLine = state.line;
        const bool header = IsHeaderLine(CurrentLine);
        band.height = header ? 44 : 30;
        band.frameBottom = header;
        // The pass that counts the pages needs only the height.
        if (state.pageCount == 0)
            return true;
        // Position, size and text are assigned for headers and result lines alike, so no row
        // depends on what an earlier one left in the labels.
        Label *title = band.label(QStringLiteral("QRLabel14"));
        title->font.size = header ? 14 : 9;
        title->y = header ? 15 : 1;
        title->text = ReportRowTitleText(CurrentLine);
        // A header has a different format, so the result-line readers are skipped for it and these
        // labels are emptied.
        band.label(QStringLiteral("QRLabel15"))->text = header ? QString() : ReportRowMomentText(CurrentLine, days);
        band.label(QStringLiteral("QRLabel13"))->text = header ? QString() : ReadResultLine(CurrentLine).text;
        band.label(QStringLiteral("QRLabel2"))->text =
            header ? QString() : ResultDetailText(CurrentLine, ResultView::Report);
        Label *count = band.label(QStringLiteral("QRLabel17"));
        count->enabled = header;
        count->y = header ? 20 : 1;
        count->text = header ? HeaderCountText(CurrentLine, ResultView::Report) : QString();
        Label *mark = band.label(QStringLiteral("InfoLabel"));
        // The mark and the count share the right edge of the row. The count is enabled for headers
        // and the mark for result lines, so they never print over each other.
        mark->enabled = !header && IsInformationRow(CurrentLine);
        mark->text = InformationMarkText();
        return true;
    };
}

void setUpClosing(report::BandReport &report, const InfringementReportInputs &in)
{
    const bool hasText = !in.closing.trimmed().isEmpty();
    // With no text, date or signature the summary band is left without any set-up.
    if (!hasText && !in.printCreationDate && !in.printSignature)
        return;
    Band &closing = report.band(BandType::Summary);
    closing.name = QStringLiteral("ZadnjiBand");
    // The text starts at 10 and may reach 52 before anything moves. A label 60 high ends at 70,
    // which gives 18: the captions move from 58 to 76 and the band height from 86 to 104.
    double extra = 0;
    if (hasText) {
        Label dolje = label(QStringLiteral("txDolje"), 15, 10, font(11, true));
        dolje.text = in.closing;
        dolje.wordWrap = true;
        dolje.width = kTextWidth;
        dolje.height = wrappedHeight(in.closing, dolje.font, kTextWidth) + 4;
        closing.addLabel(dolje);
        // A closing text of more than two lines pushes the date and the signature down.
        extra = std::max(0.0, 10 + dolje.height - 52);
    }
    if (in.printCreationDate)
        addPair(closing, QStringLiteral("DatIzrCaption"), QStringLiteral("Izrađeno:"), 119, 58 + extra,
                QStringLiteral("DatIzr"), in.creationDate.toString(QStringLiteral("dd.MM.yyyy.")), 124, 56 + extra);
    if (in.printSignature)
        addPair(closing, QStringLiteral("VozCaption"), in.signatureCaption, 534, 58 + extra,
                QStringLiteral("VozPotpis"), QStringLiteral("____________________"), 539, 56 + extra);
    // The date and signature line needs 86; text alone needs 55. Adding the same shift keeps the
    // band longer than its text.
    closing.height = (in.printCreationDate || in.printSignature ? 86 : 55) + extra;
}

void setUpFooter(report::BandReport &report, const InfringementReportInputs &in)
{
    Band &footer = report.band(BandType::PageFooter);
    footer.name = QStringLiteral("PageFooterBand");
    footer.height = 45;
    Label right = label(QStringLiteral("QRLabel34"), 80, 22, font(9));
    right.text = in.footerText;
    footer.addLabel(right);
    if (in.printTimestamp) {
        // Ends before the page number: centred on an A4 band it would run into it.
        Label stamp = label(QStringLiteral("QRLabel4"), 425, 23, font(7), Qt::AlignRight);
        stamp.text =
            QStringLiteral("Datum i vrijeme ispisa: ") + in.printedAt.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        footer.addLabel(stamp);
    }
    // Added empty; the callback below writes the page number.
    footer.addLabel(label(QStringLiteral("QRLabel8"), 435, 22, font(9, true)));
    Label caption = label(QStringLiteral("QRLabel6"), 718, 24, font(8), Qt::AlignRight, kBlue);
    caption.text = InfringementReportCaption();
    footer.addLabel(caption);
    const bool groupMode = in.groupMode;
    footer.beforePrint = [groupMode](Band &band, const report::PrintState &state) {
        // Group numbering needs a job page number; without one the report falls back to its own
        // page and page count.
        const bool group = groupMode && state.jobPageNumber > 0;
        band.label(QStringLiteral("QRLabel8"))->text =
            ReportPageNumberText(group ? state.jobPageNumber : state.pageNumber, state.pageCount, group);
        return true;
    };
}

} // namespace

InfringementReportInputs InfringementReportInputsFrom(const settings::Values &values)
{
    InfringementReportInputs in;
    using settings::Setting;
    in.companyName = values.text(Setting::Tvrtka_Naziv);
    in.companyOib = values.text(Setting::Tvrtka_OIB);
    in.companyAddress = values.text(Setting::Tvrtka_Adresa);
    in.title = values.text(Setting::Prekrsaji_Naslov);
    in.introduction = memo(values, Setting::Prekrsaji_Uvod);
    in.closing = memo(values, Setting::Prekrsaji_Zavrsni);
    // The date itself is not set here. The caller must supply it when this flag is on, as an
    // invalid QDate formats to an empty string.
    in.printCreationDate = values.flag(Setting::Prekrsaji_IspisiDatum);
    // Asking makes sense only for a date that will be printed, so the second switch has no effect
    // without the first.
    in.askCreationDate = in.printCreationDate && values.flag(Setting::Prekrsaji_PitajDatum);
    in.printSignature = values.flag(Setting::Prekrsaji_VozacC);
    in.signatureCaption = values.text(Setting::Prekrsaji_Vozac);
    // The setting is inverted: switching it on suppresses the print timestamp.
    in.printTimestamp = !values.flag(Setting::Prekrsaji_DV);
    in.footerText = values.text(Setting::Ispis_Foot2);
    return in;
}

QString InfringementReportCaption() { return QStringLiteral("Dravex - analiza aktivnosti i prekršaja"); }

QString InfringementReportJobTitle() { return QStringLiteral("Dravex - analiza prekrsaja"); }

QString ReportRowTitleText(const QString &line)
{
    // The two line kinds are parsed differently, so the kind is tested before either reader is
    // called.
    return IsHeaderLine(line) ? ReadHeaderLine(line).title : ResultDayText(line);
}

QString ReportRowMomentText(const QString &line, const DayClock &days)
{
    return IsHeaderLine(line) ? QString() : ResultMomentText(line, days);
}

QString ReportPageNumberText(int page, int pages, bool groupMode)
{
    // Page 3 of 12 gives "Str. 3/12". In group mode, or while the page count is still 0, the total
    // is dropped and the result is "Str. 3".
    if (groupMode || pages <= 0)
        return QStringLiteral("Str. %1").arg(page);
    return QStringLiteral("Str. %1/%2").arg(page).arg(pages);
}

void SetUpInfringementReport(report::BandReport &report, const InfringementReportInputs &inputs)
{
    report.title = InfringementReportJobTitle();
    report.marginsMm = QMarginsF(10, 10, 10, 10);
    report.firstPageHeader = true;
    report.lastPageFooter = true;
    // Each line is printed as one detail band, whose callback receives it as the state's line.
    report.lines = inputs.lines;
    // Each of the four calls fills a different band, so their order does not matter.
    setUpTitle(report, inputs);
    setUpRows(report, inputs);
    setUpClosing(report, inputs);
    setUpFooter(report, inputs);
}

int BuildInfringementReport(report::Document &document, const InfringementReportInputs &inputs)
{
    report::BandReport report;
    SetUpInfringementReport(report, inputs);
    // The title is assigned during set-up, so it can be copied only afterwards.
    document.title = report.title;
    return report.prepare(document);
}

} // namespace analysis
