/*
 * Lays out a table of texts as a banded report and fills the document with its pages. The column
 * count decides the orientation and with it the usable width; column widths are measured from the
 * texts, scaled to that width, and then place both captions and cells. Each row travels as one
 * joined string in the report's lines, from which the numbered labels of the detail band take
 * their fields once prepare() runs, after all bands are set up.
 */
#include "analysis/core/tablePrint.h"

#include "analysis/core/infringementReport.h"
#include "platform/report/bandReport.h"

#include <algorithm>
#include <QFontMetricsF>

namespace analysis {

namespace {

constexpr double kFontSize = 8;
constexpr double kGap = 8;

// A row's cells joined so the strings band can give each label its field.
QString joined(const QStringList &cells)
{
    QStringList safe;
    // A "||" inside a cell would split it in two and shift the cells after it by one field.
    for (const QString &cell : cells)
        safe << QString(cell).replace(QStringLiteral("||"), QStringLiteral("|"));
    return safe.join(QStringLiteral("||"));
}

} // namespace

int BuildTablePrint(report::Document &document, const TablePrint &table)
{
    using report::BandType;
    report::BandReport rep;
    // Plain lines have no captions and still need one column; only the first cell of a row then
    // gets a label.
    const int columns = std::max<int>(1, int(table.captions.size()));
    rep.orientation = columns > 7 ? QPageLayout::Landscape : QPageLayout::Portrait;
    document.setOrientation(rep.orientation);
    rep.title = InfringementReportJobTitle();
    const double width = rep.orientation == QPageLayout::Landscape ? 1047 : 718;

    report::ReportFont font;
    font.size = kFontSize;
    QFont measured = font.toFont();
    // Points to pixels at 96 per inch: 8 points give 10.67, rounded to 11.
    measured.setPixelSize(qRound(kFontSize * 96.0 / 72.0));
    const QFontMetricsF metrics(measured);
    measured.setBold(true);
    const QFontMetricsF boldMetrics(measured);
    // Column widths from the widest cell, shrunk together when the page is too narrow.
    std::vector<double> widths(size_t(columns), 20);
    for (int c = 0; c < columns; ++c) {
        if (c < table.captions.size())
            widths[size_t(c)] = std::max(widths[size_t(c)], boldMetrics.horizontalAdvance(table.captions[c]) + kGap);
        for (const QStringList &row : table.rows)
            if (c < row.size())
                widths[size_t(c)] = std::max(widths[size_t(c)], metrics.horizontalAdvance(row[c]) + kGap);
    }
    double total = 0;
    for (double w : widths)
        total += w;
    // Columns totalling 1436 on a page 718 wide are halved; a table that fits is not stretched.
    const double scale = total > width ? width / total : 1;

    // Title and subtitle on every page, above the column headers.
    rep.band(BandType::PageHeader);
    report::Band &title = *rep.findBand(BandType::PageHeader);
    title.height = 44;
    report::Label heading;
    heading.text = table.title;
    heading.font.size = 12;
    heading.font.bold = true;
    title.addLabel(heading);
    report::Label sub;
    sub.text = table.subtitle;
    sub.y = 22;
    sub.font.size = 10;
    title.addLabel(sub);

    // band() may add to the report's list of bands: every band exists before references to them are kept.
    rep.band(BandType::ColumnHeader);
    rep.band(BandType::Detail);
    rep.band(BandType::PageFooter);
    report::Band &header = *rep.findBand(BandType::ColumnHeader);
    header.height = 18;
    header.frameBottom = true;
    report::Band &detail = *rep.findBand(BandType::Detail);
    detail.height = 15;
    double x = 0;
    for (int c = 0; c < columns; ++c) {
        report::Label caption;
        caption.text = c < table.captions.size() ? table.captions[c] : QString();
        caption.x = x;
        caption.y = 2;
        caption.font = font;
        caption.font.bold = true;
        header.addLabel(caption);
        report::Label cell;
        // Tags count from 1, like the fields of a joined row.
        cell.tag = c + 1;
        cell.x = x;
        cell.y = 1;
        // Plain lines get width 0, as their single column has no neighbour; other cells end 2
        // short of the next column.
        cell.width = table.captions.isEmpty() ? 0 : widths[size_t(c)] * scale - 2;
        cell.font = font;
        detail.addLabel(cell);
        x += widths[size_t(c)] * scale;
    }
    for (const QStringList &row : table.rows)
        rep.lines << joined(row);

    report::Band &footer = *rep.findBand(BandType::PageFooter);
    footer.height = 30;
    report::Label page;
    page.x = width;
    page.y = 10;
    page.alignment = Qt::AlignRight;
    page.font.size = 9;
    page.font.bold = true;
    footer.addLabel(page);
    footer.beforePrint = [](report::Band &band, const report::PrintState &state) {
        // The page label is the footer's only one, so front() finds it; its text depends on the
        // page being printed.
        band.labels.front().text = ReportPageNumberText(state.pageNumber, state.pageCount, false);
        return true;
    };
    return rep.prepare(document);
}

} // namespace analysis
