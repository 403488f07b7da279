/*
 * Collects report settings, columns and rows in TMojPrinter and draws them page by page through
 * its nested Layout. Render builds one Layout, whose run() goes down the page: chart header, logo,
 * title, text block, table, body script, then the footer and bottom block. y_ holds where the next
 * block may start and cursor_ the rectangle of the block being drawn; blocks and page breaks hand
 * positions on through them. Text heights come from the font currently set on the painter, so it
 * has to be set before measuring. Columns, rows and scripts must be in place before Render.
 */
#include "dayrecords/core/mojPrinter.h"

#include "platform/report/recorder.h"
#include "platform/report/units.h"
#include "shell/core/bgrColor.h"
#include "shell/core/commonFunctions.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

double ParseScriptNumber(const QString &text)
{
    bool digit = false;
    for (QChar c : text)
        digit = digit || c.isDigit();
    if (!digit)
        return 0;
    QString t = text.trimmed();
    const int dot = t.indexOf(QLatin1Char('.'));
    const int comma = t.indexOf(QLatin1Char(','));
    // When both separators occur, the one that comes first is taken as the thousands mark and
    // removed: "1.234,5" loses its dot and ends as 1234.5, and "1,234.5" gives the same. Repeated
    // dots alone, as in "1.234.567", fail to parse and give 0.
    if (dot >= 0 && comma >= 0)
        t.remove(dot < comma ? QLatin1Char('.') : QLatin1Char(','));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok ? value : 0;
}

// Field 1 is the command, or the text itself on a plain text line.
QString GetScriptField(const QString &line, int n) { return GetField(line, n); }

// The plain row, heading and totals colours start as black on black, so a caller has to change at
// least one of each pair for the text to show.
TMojPrinter::TMojPrinter()
{
    EvenRowColor = OddRowColor = Qt::white;
    EvenRowFontColor = OddRowFontColor = Qt::black;
    OddRowColor = bgrToColor(0xF0FBFF);
    RowColor = RowFontColor = Qt::black;
    GroupColor = bgrToColor(0xC0C0C0);
    GroupFontColor = Qt::black;
    HeadingColor = HeadingFontColor = Qt::black;
    TotalsColor = TotalsFontColor = Qt::black;
    ChartColors.rest = bgrToColor(8421504);
    ChartColors.availability = bgrToColor(65535);
    ChartColors.work = bgrToColor(16776960);
    ChartColors.driving = bgrToColor(255);
}

void TMojPrinter::SetLineCounts(int headingLines, int rowLines)
{
    HeadingLines = headingLines;
    RowLines = rowLines;
}

// BodyScript, BottomScript and the settings are kept, so a reused printer carries them into the
// next report.
void TMojPrinter::Clear()
{
    Rows.clear();
    Columns.clear();
    TextBlockLines.clear();
}

// The width is a share and not a measure: layoutColumns scales the sum of all widths to the table.
// Alignment 0 centres, a positive value aligns left and a negative one right, its size being the
// inset in millimetres.
void TMojPrinter::AddColumn(const QString &caption, int x, int width, int alignment)
{
    MojColumn c;
    c.caption = caption;
    c.x = x;
    c.width = width;
    c.alignment = alignment;
    Columns.push_back(c);
}

// The first cell may be a marker, "==>", "||TOTAL||" or "||TOTTABLE||", which drawTable takes out
// and turns into the kind of row.
void TMojPrinter::AddRow(const QStringList &cells) { Rows.push_back(cells); }

namespace {

using report::mm;

int mmUnits(double millimetres) { return report::mmRound(millimetres); }

QFont arial(bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setBold(bold);
    return font;
}

QFont arialPoints(double points, bool bold = false)
{
    QFont font = arial(bold);
    font.setPointSizeF(points);
    return font;
}

// A character height in units, as the cell of the font.
QFont arialHeight(int units, bool bold = false)
{
    QFont font = arial(bold);
    font.setPixelSize(std::max(1, report::cellHeightToEm(units)));
    return font;
}

enum class RowKind { Normal, Detail, Total, TotalsTable };

struct Cursor {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The block decides what a script may do: FILLBOX, BOX and TXTC work in Body only, while Text and
// Bottom print those words as plain text.
enum class ScriptBlock { Body, Text, Bottom };

} // namespace

class TMojPrinter::Layout {
public:
    Layout(TMojPrinter &printer, report::Document &document) : pr_(printer), out_(document), p_(out_.painter())
    {
        const QRectF page = document.pageRect();
        page_ = {int(page.left()), int(page.top()), int(page.right()), int(page.bottom())};
    }

    void run()
    {
        // Content stops 5 mm above the bottom margin, and pageFooter starts its text 1 mm above
        // it. With a margin of 10 mm, rows end 15 mm from the page edge and the footer starts at
        // 11 mm.
        usableBottom_ = page_.bottom - mmUnits(pr_.MarginBottom + 5);
        cursor_.left = page_.left + mmUnits(pr_.MarginLeft);
        cursor_.right = page_.right - mmUnits(pr_.MarginRight);
        cursor_.top = page_.top + mmUnits(pr_.MarginTop);
        y_ = cursor_.top;

        // First-page blocks.
        if (pr_.ChartHeader)
            y_ = drawChartHeader(cursor_.left, y_, cursor_.right);
        if (pr_.LogoHeader) {
            drawLogoHeader();
            // The height is reserved even when drawLogoHeader draws nothing, so a missing logo
            // file does not shift the report.
            y_ = page_.top + mmUnits(pr_.LogoTop) + mmUnits(pr_.LogoHeaderHeight + 2);
        }
        if (pr_.TitleBlock)
            drawTitleBlock();
        if (pr_.TextBlock) {
            cursor_.left = page_.left + mmUnits(pr_.MarginLeft);
            cursor_.right = page_.right - mmUnits(pr_.MarginRight);
            cursor_.top = y_ + mmUnits(2);
            cursor_.bottom = cursor_.top + mmUnits(pr_.TextBlockHeight);
            drawScript(pr_.TextBlockLines, ScriptBlock::Text);
            if (pr_.LineUnderTextBlock)
                rule(cursor_.bottom, mmUnits(0.5));
            y_ = cursor_.bottom;
        }

        drawTable();

        // The body block first: when it runs past the page it continues on new ones, and the footer and the
        // bottom block then belong to the last of them.
        if (pr_.BodyBlock) {
            cursor_.left = page_.left + mmUnits(pr_.MarginLeft);
            cursor_.right = page_.right - mmUnits(pr_.MarginRight);
            cursor_.top = y_ + mmUnits(2);
            cursor_.bottom = cursor_.top + mmUnits(pr_.BodyBlockHeight);
            drawFlowingBody();
            // drawFlowingBody has set cursor_ to the rest of the block on its last page, so the
            // rules land there.
            blockRules();
        }
        pageFooter();
        if (pr_.BottomBlock) {
            cursor_.left = page_.left + mmUnits(pr_.MarginLeft);
            cursor_.right = page_.right - mmUnits(pr_.MarginRight);
            cursor_.bottom = page_.bottom;
            if (pr_.PageFooter) {
                p_.setFont(arialPoints(7));
                cursor_.bottom = page_.bottom - mmUnits(pr_.MarginBottom) - lineHeight();
            }
            // The script's zero lies MarginBottom plus BottomBlockHeight above the block's bottom
            // edge: 40 mm for 10 and 30.
            cursor_.top = cursor_.bottom - mmUnits(pr_.MarginBottom + pr_.BottomBlockHeight);
            drawScript(pr_.BottomScript, ScriptBlock::Bottom);
            blockRules();
        }
        out_.finish();
    }

private:
    int textHeight() const { return p_.fontMetrics().height(); }
    int lineHeight() const { return int(std::lround(textHeight() * pr_.LineFactor)); }

    void setPen(const QColor &color, int width = 0, Qt::PenStyle style = Qt::SolidLine)
    {
        QPen pen(color);
        pen.setWidth(width);
        pen.setStyle(style);
        p_.setPen(pen);
    }

    void rule(int y, int width)
    {
        setPen(Qt::black, width);
        p_.drawLine(cursor_.left, y, cursor_.right, y);
    }

    void blockRules()
    {
        if (pr_.LineBelowBlock)
            rule(cursor_.bottom, mmUnits(0.5));
        if (pr_.LineAboveBlock)
            rule(cursor_.top, mmUnits(0.5));
    }

    // drawText with a point places the baseline there, so the ascent is added to let callers work
    // with the top of the text.
    void textAt(int x, int top, const QString &text) { p_.drawText(QPoint(x, top + p_.fontMetrics().ascent()), text); }

    // The table: columns laid out across the narrowed page, rows broken over pages.
    void drawTable()
    {
        cursor_.left = page_.left + mmUnits(pr_.MarginLeft);
        cursor_.right = page_.right - mmUnits(pr_.MarginRight);
        cursor_.top = y_ + mmUnits(2);
        // The table is set in by one and a half margins: a margin of 10 mm starts it at 15 mm,
        // while footer and blocks keep to 10.
        tableLeft_ = page_.left + int(std::trunc(1.5 * mm(pr_.MarginLeft)));
        tableRight_ = page_.right - int(std::trunc(1.5 * mm(pr_.MarginRight)));
        if (!layoutColumns()) {
            // Without columns of any width there is no table to draw.
            y_ = cursor_.top;
            return;
        }
        // drawColumnHeadings takes its height from this font. breakPage sets 7 points instead, so
        // the headings on later pages have a height of their own.
        p_.setFont(arialHeight(mmUnits(4.3)));
        int slot = drawColumnHeadings(cursor_.top);
        // The headings leave 8 point bold on the painter, and the row height has to be measured in
        // the row font. It is fixed for the whole table.
        p_.setFont(arialPoints(7));
        const int rowHeight = lineHeight() * pr_.RowLines;
        int rowOnPage = 0;
        bool totalSeen = false;
        bool inTotalsTable = false;
        for (const QStringList &source : pr_.Rows) {
            QStringList cells = source;
            RowKind kind = RowKind::Normal;
            if (!cells.isEmpty()) {
                // Removing the marker moves the other cells one column left: "==>", "A", "B"
                // becomes "A", "  B".
                if (cells[0] == QLatin1String("==>")) {
                    cells.removeFirst();
                    if (cells.size() > 1)
                        cells[1] = QStringLiteral("  ") + cells[1];
                    kind = RowKind::Detail;
                } else if (cells[0] == QLatin1String("||TOTAL||")) {
                    cells.removeFirst();
                    kind = RowKind::Total;
                } else if (cells[0] == QLatin1String("||TOTTABLE||")) {
                    // Here the marker is blanked, not removed, so the remaining cells keep their
                    // columns.
                    cells[0].clear();
                    kind = RowKind::TotalsTable;
                }
            }
            if (kind == RowKind::Total && !totalSeen && !inTotalsTable)
                slot += rowHeight / 2;
            if (kind == RowKind::TotalsTable)
                slot += mmUnits(pr_.TotalsGap);
            // A row is not split between pages. The new slot replaces the old one, so a gap added
            // just above is dropped at the break, and the alternating colours start again with the
            // odd one.
            if (slot + rowHeight > usableBottom_) {
                setPen(Qt::black);
                p_.drawLine(tableLeft_, slot + 1, tableRight_, slot + 1);
                slot = breakPage(true);
                rowOnPage = 0;
            }
            QColor fillColor, fontColor;
            if (pr_.AlternateRows) {
                const bool odd = rowOnPage % 2 == 0;
                fillColor = odd ? pr_.OddRowColor : pr_.EvenRowColor;
                fontColor = odd ? pr_.OddRowFontColor : pr_.EvenRowFontColor;
            } else {
                fillColor = pr_.RowColor;
                fontColor = pr_.RowFontColor;
            }
            int blank = 0;
            bool bold = false;
            // Overrides the colours chosen above. The first total is filled black; later totals,
            // and those after a totals table, are black on white. Detail rows keep the colours
            // from above.
            if (kind == RowKind::Total) {
                blank = 2;
                fillColor = !totalSeen && !inTotalsTable ? Qt::black : Qt::white;
                fontColor = !totalSeen && !inTotalsTable ? pr_.TotalsFontColor : Qt::black;
                totalSeen = true;
            } else if (kind == RowKind::TotalsTable) {
                fillColor = pr_.TotalsColor;
                fontColor = pr_.TotalsFontColor;
                inTotalsTable = true;
            } else if (pr_.GroupedRows && kind != RowKind::Detail) {
                fillColor = pr_.GroupColor;
                fontColor = pr_.GroupFontColor;
                bold = true;
            }
            drawTableRow(slot, slot + rowHeight, cells, fillColor, fontColor, blank, bold,
                         pr_.GroupedRows && kind == RowKind::Detail);
            slot += rowHeight;
            ++rowOnPage;
        }
        setPen(Qt::black);
        p_.drawLine(tableLeft_, slot + 1, tableRight_, slot + 1);
        const int nextSlotBottom = slot + rowHeight;
        // One empty row follows the table. If less than 18 mm would then remain, the next block
        // starts on a new page, without headings.
        if (nextSlotBottom + mmUnits(18) > usableBottom_)
            y_ = breakPage(false);
        else
            y_ = nextSlotBottom;
    }

    bool layoutColumns()
    {
        qint64 sum = 0;
        for (const MojColumn &c : pr_.Columns)
            sum += c.width;
        if (pr_.Columns.empty() || sum <= 0)
            return false;
        const int width = tableRight_ - tableLeft_;
        int x = tableLeft_;
        for (MojColumn &c : pr_.Columns) {
            c.left = x;
            // Each column starts where the last one ended, so truncation leaves no gaps between
            // them. Widths 10, 20 and 30 over 1000 units give right edges at 166, 499 and 999; the
            // last is then moved to 1000.
            c.right = x + int(std::trunc(double(c.width) * width / double(sum)));
            x = c.right;
        }
        pr_.Columns.back().right = tableRight_;
        return true;
    }

    // Starts a new page after the footer of this one; returns where the table continues (or the page's top
    // position when no headings follow).
    int breakPage(bool headings)
    {
        // The footer has to be drawn before newPage(), while the painter is still on the old page
        // and pageNumber_ still counts it.
        pageFooter();
        out_.newPage();
        ++pageNumber_;
        if (pr_.LogoHeader && pr_.RepeatLogoHeader) {
            drawLogoHeader();
            y_ = page_.top + mmUnits(pr_.LogoHeaderHeight + 2);
        } else {
            y_ = page_.top + mmUnits(pr_.MarginTop);
        }
        if (pr_.TitleBlock && pr_.RepeatTitleBlock)
            drawTitleBlock();
        if (!headings)
            return y_;
        p_.setFont(arialPoints(7));
        const int bottom = drawColumnHeadings(y_ + mmUnits(5));
        p_.setFont(arialPoints(7));
        return bottom;
    }

    // Measured with the painter's current font; returns the headings' bottom.
    int drawColumnHeadings(int top)
    {
        const int bottom = top + lineHeight() * pr_.HeadingLines;
        p_.fillRect(QRect(tableLeft_, top, tableRight_ - tableLeft_, bottom - top), pr_.HeadingColor);
        setPen(Qt::black);
        p_.drawLine(tableLeft_, top, tableRight_, top);
        p_.drawLine(tableLeft_, bottom, tableRight_, bottom);
        p_.drawLine(tableLeft_, bottom - 1, tableRight_, bottom - 1);
        p_.setFont(arialPoints(8, true));
        const int inset = mmUnits(0.5);
        for (const MojColumn &c : pr_.Columns) {
            const QRect cell(c.left + inset, top, c.right - c.left - 2 * inset, bottom - top);
            p_.setPen(pr_.HeadingFontColor);
            const QRect needed = p_.boundingRect(cell, Qt::TextWordWrap | Qt::AlignHCenter, c.caption);
            // One and a half lines separates wrapped from single-line captions. With lines of 100
            // units, one line needs 100 and is centred in the cell, two need 200 and start at the
            // top.
            if (needed.height() > textHeight() * 3 / 2)
                p_.drawText(cell, Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop, c.caption);
            else
                p_.drawText(cell, Qt::AlignCenter, c.caption);
            setPen(Qt::black);
            p_.drawLine(c.left, top, c.left, bottom);
            p_.drawLine(c.right, top, c.right, bottom);
        }
        return bottom;
    }

    // Here blank is the number of columns left out on the left. Total rows pass 2, so their first
    // two cells are not printed, and a table of two columns or fewer shows no total rows.
    void drawTableRow(int top, int bottom, const QStringList &cells, const QColor &fillColor, const QColor &fontColor,
                      int blank, bool bold, bool indentFirst)
    {
        const int columns = int(pr_.Columns.size());
        if (blank >= columns)
            return;
        const int left = pr_.Columns[size_t(blank)].left;
        p_.setFont(arialPoints(7, bold));
        p_.fillRect(QRect(left, top, tableRight_ - left, bottom - top), fillColor);
        setPen(Qt::black);
        p_.drawLine(left, top, tableRight_, top);
        p_.drawLine(left, bottom, tableRight_, bottom);
        const int inset = mmUnits(0.5);
        for (int i = blank; i < columns; ++i) {
            const MojColumn &c = pr_.Columns[size_t(i)];
            setPen(Qt::black);
            p_.drawLine(c.left, top, c.left, bottom);
            p_.drawLine(c.right, top, c.right, bottom);
            const QString text = i < cells.size() ? cells[i] : QString();
            if (text.trimmed().isEmpty())
                continue;
            QRect cell(c.left + inset, top, c.right - c.left - 2 * inset, bottom - top);
            if (i == 0 && indentFirst)
                cell.setLeft(cell.left() + mmUnits(3));
            p_.setPen(fontColor);
            const QRect needed = p_.boundingRect(cell, Qt::TextWordWrap | Qt::AlignHCenter, text.trimmed());
            if (needed.height() > textHeight() * 3 / 2) {
                // drawText clips to its rectangle, so ten row heights let wrapped text run past
                // the row's bottom. The row itself does not grow; RowLines has to allow for the
                // lines expected.
                p_.drawText(QRect(cell.left(), top, cell.width(), 10 * (bottom - top)),
                            Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop, text);
                continue;
            }
            int flags = Qt::AlignVCenter;
            if (c.alignment == 0) {
                flags |= Qt::AlignHCenter;
            } else if (c.alignment > 0) {
                flags |= Qt::AlignLeft;
                cell.setLeft(cell.left() + mmUnits(c.alignment));
            } else {
                flags |= Qt::AlignRight;
                cell.setRight(cell.right() - mmUnits(-c.alignment));
            }
            p_.drawText(cell, flags | Qt::TextSingleLine, text);
        }
    }

    // Relies on cursor_.left and cursor_.right being at the margins, which run() and drawTable set
    // before a page can break.
    void pageFooter()
    {
        if (!pr_.PageFooter)
            return;
        p_.setFont(arialPoints(7));
        p_.setPen(Qt::black);
        const int y = page_.bottom - mmUnits(pr_.MarginBottom + 1);
        if (pr_.FooterDate) {
            const QString text = QStringLiteral("Datum i vrijeme ispisa: ")
                                 + pr_.RenderTime.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
            textAt(cursor_.right - p_.fontMetrics().horizontalAdvance(text), y, text);
        }
        // With FirstPageNumber 5 the first page prints 5 and the second 6.
        if (pr_.FooterPageNumber)
            textAt(cursor_.left, y, QStringLiteral("stranica %1").arg(pageNumber_ + pr_.FirstPageNumber - 1));
    }

    // Field 1 of ChartHeaderText is the title, fields 2, 4 and 6 are labels, and 3, 5 and 7 their
    // values. Labels end 1 mm before their values start, whatever their length. Returns the
    // position below the legend.
    int drawChartHeader(int left, int top, int right)
    {
        const QString &h = pr_.ChartHeaderText;
        p_.setPen(Qt::black);
        p_.setFont(arialPoints(12, true));
        const QString title = GetField(h, 1);
        textAt(left + (right - left - p_.fontMetrics().horizontalAdvance(title)) / 2, top + mmUnits(1), title);
        auto labelAt = [&](int rightEdge, int y, const QString &text) {
            p_.setFont(arialPoints(10));
            const QString caption = text + QLatin1Char(':');
            textAt(rightEdge - p_.fontMetrics().horizontalAdvance(caption), y, caption);
        };
        auto valueAt = [&](int x, int y, const QString &text) {
            p_.setFont(arialPoints(10, true));
            textAt(x, y, text);
        };
        labelAt(left + mmUnits(40), top + mmUnits(10), GetField(h, 2));
        labelAt(left + mmUnits(40), top + mmUnits(15), GetField(h, 4));
        labelAt(right - mmUnits(50), top + mmUnits(15), GetField(h, 6));
        valueAt(left + mmUnits(41), top + mmUnits(10), GetField(h, 3));
        valueAt(left + mmUnits(41), top + mmUnits(15), GetField(h, 5));
        valueAt(right - mmUnits(49), top + mmUnits(15), GetField(h, 7));

        const QRect chart(left + mmUnits(5), top + int(std::trunc(mm(pr_.ChartTop))), right - left - mmUnits(10),
                          mmUnits(pr_.ChartHeight));
        DayChartLayout layout;
        layout.marginX = layout.marginY = mmUnits(3);
        layout.showSums = true;
        layout.sumBoxWidth = layout.sumBoxHeight = mmUnits(5);
        layout.penWidth = layout.lineUnit = mmUnits(0.3);
        layout.sums2x2 = pr_.ChartSums2x2;
        layout.axis = pr_.ChartAxis;
        DayChartColors colors = pr_.ChartColors;
        colors.outline = Qt::black;
        colors.back = Qt::white;
        colors.grid = QColor(0xC0, 0xC0, 0xC0);
        DrawDayChart(p_, chart, pr_.ChartRows, colors, layout);
        const int chartBottom = chart.top() + chart.height();
        DrawLegend(p_, QRect(chart.left() + mmUnits(20), chartBottom + mmUnits(5), chart.width(), mmUnits(5)),
                   LegendNames(), colors, QColor(0xC0, 0xC0, 0xC0), mmUnits(5), mmUnits(5), mmUnits(0.3));
        return chartBottom + mmUnits(pr_.LegendHeight);
    }

    void drawLogoHeader()
    {
        if (pr_.NoLogo || !QFileInfo::exists(pr_.LogoFile))
            return;
        const QImage image(pr_.LogoFile);
        if (image.isNull() || image.height() == 0)
            return;
        // Scaled to the header height first, then held to the allowed width with the proportions
        // kept. A 400 by 100 pixel image at 20 mm would be 80 mm wide; with LogoMaxWidth 60 it
        // becomes 60 by 15.
        double height = mm(pr_.LogoHeaderHeight);
        double width = height * image.width() / image.height();
        const double maxWidth =
            pr_.LogoMaxWidth == -1 ? (page_.right - page_.left) - 2 * mm(pr_.LogoLeft) : mm(pr_.LogoMaxWidth);
        if (width > maxWidth) {
            width = maxWidth;
            height = width * image.height() / image.width();
        }
        p_.drawImage(QRectF(page_.left + mm(pr_.LogoLeft), page_.top + mm(pr_.LogoTop), width, height), image);
    }

    void drawTitleBlock()
    {
        const int middle = (page_.left + page_.right) / 2;
        const int blockTop = y_;
        p_.setPen(Qt::black);
        p_.setFont(arialPoints(12, true));
        textAt(middle - p_.fontMetrics().horizontalAdvance(pr_.Title) / 2, y_, pr_.Title);
        y_ += textHeight();
        // Label and value are measured in their own fonts and centred as one line. An empty pair
        // still takes a line.
        for (const auto &[label, value] : {std::pair(pr_.Label1, pr_.Value1), std::pair(pr_.Label2, pr_.Value2)}) {
            p_.setFont(arialPoints(8, true));
            const QString caption = label + QLatin1Char(' ');
            const int captionWidth = p_.fontMetrics().horizontalAdvance(caption);
            p_.setFont(arialPoints(8));
            const int valueWidth = p_.fontMetrics().horizontalAdvance(value);
            const int x = middle - (captionWidth + valueWidth) / 2;
            p_.setFont(arialPoints(8, true));
            textAt(x, y_, caption);
            p_.setFont(arialPoints(8));
            textAt(x + captionWidth, y_, value);
            y_ += textHeight();
        }
        p_.setFont(arialPoints(8));
        textAt(middle - p_.fontMetrics().horizontalAdvance(QStringLiteral("Podnaslov?")) / 2, y_, pr_.Subtitle);
        y_ += textHeight();
        if (pr_.TitleLogo && QFileInfo::exists(pr_.TitleLogoFile)) {
            const QImage image(pr_.TitleLogoFile);
            if (!image.isNull() && image.width() > 0) {
                double width = mm(40);
                double height = width * image.height() / image.width();
                if (height > mm(35)) {
                    height = mm(35);
                    width = height * image.width() / image.height();
                }
                p_.drawImage(QRectF(page_.left + mm(pr_.MarginLeft), blockTop, width, height), image);
                // The title text and the logo start at the same height, so the next block goes
                // below the taller one.
                y_ = std::max(y_, blockTop + int(height));
            }
        }
    }

    // One script into the block at the cursor.
    void drawScript(const QStringList &lines, ScriptBlock block)
    {
        // Body text is transparent so that a FILLBOX stays visible behind it; the other blocks
        // paint white behind their text.
        const bool opaque = block != ScriptBlock::Body;
        p_.setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
        p_.setBackground(Qt::white);
        // Carried from the last LINE to the boxes after it; a BOX before any LINE gets the
        // hairline of width 0. It starts afresh for each call, so also for each page of a split
        // body.
        int penWidth = 0;
        for (const QString &line : lines) {
            auto num = [&line](int n) { return ParseScriptNumber(GetScriptField(line, n)); };
            auto x = [&](double v) { return cursor_.left + mmUnits(v); };
            auto y = [&](double v) { return cursor_.top + mmUnits(v); };
            p_.setBrush(Qt::white);
            const QString command = GetScriptField(line, 1);
            if (command == QLatin1String("LINE")) {
                const int style = int(num(3));
                // Field 2 is the width in millimetres and counts only for style 0; style 1 is
                // dotted and other styles are solid, both one unit wide.
                penWidth = style == 0 ? mmUnits(num(2)) : 1;
                setPen(Qt::black, penWidth, style == 1 ? Qt::DotLine : Qt::SolidLine);
                p_.drawLine(x(num(4)), y(num(5)), x(num(6)), y(num(7)));
            } else if (block == ScriptBlock::Body && command == QLatin1String("FILLBOX")) {
                p_.fillRect(QRect(x(num(2)), y(num(3)), mmUnits(num(4)), mmUnits(num(5))), bgrToColor(quint32(num(6))));
            } else if (block == ScriptBlock::Body && command == QLatin1String("BOX")) {
                setPen(bgrToColor(quint32(num(6))), penWidth);
                p_.setBrush(Qt::NoBrush);
                p_.drawRect(QRect(x(num(2)), y(num(3)), mmUnits(num(4)), mmUnits(num(5))));
            } else if (command == QLatin1String("TABLE")) {
                continue;
            } else if (block == ScriptBlock::Body && command == QLatin1String("TXTC")) {
                // TXTC has its text in field 2 and a colour in field 8, so its numbers sit one
                // field later than on a plain line.
                scriptText(GetScriptField(line, 2), num(3), num(4), num(5), int(num(6)), num(7),
                           bgrToColor(quint32(num(8))), block);
            } else {
                scriptText(command, num(2), num(3), num(4), int(num(5)), num(6), Qt::black, block);
            }
        }
        p_.setBackgroundMode(Qt::TransparentMode);
    }

    // In a body script a negative height is in points, so -8 is 8 points; otherwise the size is
    // the cell height in millimetres with the sign dropped. The style adds up bits: 1 bold, 2
    // italic, 4 underlined, so 5 is bold and underlined.
    static QFont scriptFont(double height, int style, ScriptBlock block)
    {
        QFont font = height >= 0 || block != ScriptBlock::Body ? arialHeight(mmUnits(std::abs(height)), style & 1)
                                                               : arialPoints(std::max(1, int(-height)), style & 1);
        font.setItalic(style & 2);
        font.setUnderline(style & 4);
        return font;
    }

    // Where a body-script line reaches from and to, in units from the block's top; false for a line that
    // draws nothing.
    bool bodyLineExtent(const QString &line, int &top, int &bottom)
    {
        // Has to read the same fields as drawScript, or the page cuts would no longer fit what is
        // drawn.
        auto num = [&line](int n) { return ParseScriptNumber(GetScriptField(line, n)); };
        const QString command = GetScriptField(line, 1);
        if (command == QLatin1String("TABLE"))
            return false;
        if (command == QLatin1String("LINE")) {
            top = mmUnits(std::min(num(5), num(7)));
            bottom = mmUnits(std::max(num(5), num(7)));
        } else if (command == QLatin1String("FILLBOX") || command == QLatin1String("BOX")) {
            top = mmUnits(num(3));
            bottom = top + mmUnits(num(5));
        } else {
            const int first = command == QLatin1String("TXTC") ? 1 : 0;
            p_.setFont(scriptFont(num(4 + first), int(num(5 + first)), ScriptBlock::Body));
            top = mmUnits(num(3 + first));
            bottom = top + textHeight();
        }
        return true;
    }

    // The body script from the cursor down. A block taller than the room left goes to the next page; one taller
    // than a page is split between rows, the rows that do not fit moved up onto new pages.
    void drawFlowingBody()
    {
        struct Extent {
            int top, bottom; // -1: draws nothing
        };
        std::vector<Extent> extents;
        for (const QString &line : pr_.BodyScript) {
            Extent e{0, 0};
            if (!bodyLineExtent(line, e.top, e.bottom))
                e = {-1, -1};
            extents.push_back(e);
        }
        constexpr int kNone = std::numeric_limits<int>::max();
        const int blockHeight = cursor_.bottom - cursor_.top;
        int start = 0;
        int pageTop = cursor_.top;
        bool freshPage = false;
        // A block that fits on a page of its own starts one rather than being split.
        int extent = 0;
        for (const Extent &e : extents)
            extent = std::max(extent, e.bottom);
        // Moves the whole block when it is too tall for this page but fits a new one, as with 800
        // units left here, 1500 needed and 2500 there.
        if (extent > usableBottom_ - pageTop && extent <= usableBottom_ - page_.top - mmUnits(pr_.MarginTop)) {
            pageTop = breakPage(false);
            freshPage = true;
        }
        for (;;) {
            // The offset in the block where this page begins is start; cut becomes the smallest
            // top among the lines that would end past the room. With start 0, room 100 and lines
            // at 0-40, 50-90 and 95-110 it is 95, and what starts from 95 on waits for the next
            // page.
            const int room = usableBottom_ - pageTop;
            int cut = kNone;
            for (const Extent &e : extents)
                if (e.top >= start && e.bottom - start > room)
                    cut = std::min(cut, e.top);
            // On a fresh page a cut at start would print nothing and loop for ever; taking the
            // next lower top as the cut makes sure the loop moves on.
            if (cut == start && freshPage) {
                // A row taller than a page is printed as it is; the next row goes on.
                cut = kNone;
                for (const Extent &e : extents)
                    if (e.top > start)
                        cut = std::min(cut, e.top);
            }
            QStringList part;
            // Lines that draw nothing go with the part from offset 0. The script order is kept, so
            // later lines still draw over earlier ones.
            for (size_t i = 0; i < extents.size(); ++i)
                if (extents[i].top < 0 ? start == 0 : extents[i].top >= start && extents[i].top < cut)
                    part << pr_.BodyScript[qsizetype(i)];
            // Puts offset start at the page top, which may place cursor_.top above the page: with
            // pageTop 100 and start 950 it is -850, and a line at 960 lands at 110.
            cursor_.top = pageTop - start;
            drawScript(part, ScriptBlock::Body);
            if (cut == kNone)
                break;
            pageTop = breakPage(false);
            start = cut;
            freshPage = true;
        }
        // What is left of the block's own height on its last page.
        cursor_.top = pageTop;
        cursor_.bottom = pageTop + std::max(0, blockHeight - start);
    }

    void scriptText(const QString &text, double x, double y, double height, int style, double width,
                    const QColor &color, ScriptBlock block)
    {
        // Width -1 makes x the right end of the text; in a Text block a negative x counts from the
        // right margin, which has to be tested before the general case. A positive width centres:
        // text of 30 units in 40 starts 5 in. Other widths start the text at x.
        p_.setFont(scriptFont(height, style, block));
        p_.setPen(color);
        const int top = cursor_.top + mmUnits(y);
        const int textWidth = p_.fontMetrics().horizontalAdvance(text);
        int left;
        if (width == -1 && x < 0 && block == ScriptBlock::Text)
            left = cursor_.right - mmUnits(-x) - textWidth;
        else if (width == -1)
            left = cursor_.left + mmUnits(x) - textWidth;
        else if (width > 0)
            left = cursor_.left + mmUnits(x) + (mmUnits(width) - textWidth) / 2;
        else
            left = cursor_.left + mmUnits(x);
        textAt(left, top, text);
    }

    TMojPrinter &pr_;
    // Declared ahead of p_, whose initialiser calls out_.painter(); members are built in the order
    // they are declared.
    report::DocumentPainter out_;
    QPainter &p_;
    Cursor page_;
    Cursor cursor_;
    int y_ = 0;
    int usableBottom_ = 0;
    int tableLeft_ = 0, tableRight_ = 0;
    int pageNumber_ = 1;
};

void TMojPrinter::Render()
{
    if (!PreviewTarget)
        return;
    // Taken once, so the footers of a report all show the same time.
    RenderTime = QDateTime::currentDateTime();
    // Must precede Layout, whose constructor reads the page rectangle.
    PreviewTarget->setOrientation(Orientation == 0 ? QPageLayout::Portrait : QPageLayout::Landscape);
    Layout(*this, *PreviewTarget).run();
}
