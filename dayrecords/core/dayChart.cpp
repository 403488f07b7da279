/*
 * Paints a day as bars over a minute axis with a QPainter and returns the scale it used, so that a
 * caller can turn an x position back into a minute or clock time. PaintDayChart does the work for
 * both chart entry points: it measures text first, fixes the scale, then paints from back to
 * front, so later steps cover earlier ones. Chart rows arrive as text and are parsed once for the
 * bars and the attestation brackets. The totals and the legend share DrawLevelBox for their partly
 * filled boxes. Painter state is saved and restored around each chart and legend.
 */
#include "dayrecords/core/dayChart.h"

#include "dayrecords/core/chartRows.h"
#include "platform/report/units.h"
#include "shell/core/bgrColor.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/settingsModel.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kOutOfScopeFill(0xEE, 0xEE, 0xEE);
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kSelection(0xE3, 0xE3, 0xE3);
const QColor kAttestationText(0xAA, 0x00, 0x00);

// Edges as left, top, right, bottom (right and bottom outside the area).
struct Edges {
    int l, t, r, b;
    int width() const { return r - l; }
    int height() const { return b - t; }
};

Edges edgesOf(const QRect &rect)
{
    // QRect::right() and bottom() name the last unit inside the rectangle, so the outer edges are
    // taken from the width and height instead.
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

void fill(QPainter &p, int l, int t, int r, int b, const QColor &color)
{
    if (r > l && b > t)
        p.fillRect(QRect(l, t, r - l, b - t), color);
}

// A rectangle filled with the brush and outlined with the pen, covering l..r-1 and t..b-1.
void rectangle(QPainter &p, int l, int t, int r, int b)
{
    if (r - l < 1 || b - t < 1)
        return;
    // drawRect with a one-unit pen covers one unit more than the rectangle's size, hence the - 1:
    // l 10 and r 20 give width 9 and paint 10 to 19.
    p.drawRect(QRect(l, t, std::max(0, r - l - 1), std::max(0, b - t - 1)));
}

void setPen(QPainter &p, const QColor &color, int width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(color);
    pen.setWidth(width);
    pen.setStyle(style);
    // Qt's default square cap would lengthen a thick line by half its width at each end; a flat
    // cap ends it at the given point.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
}

void setFont(QPainter &p, double points, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    p.setFont(font);
}

// A font of the given cell height (ascent plus descent) in the canvas's units.
void setFontHeight(QPainter &p, int height, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    // setPixelSize takes the em size, not ascent plus descent, and must be above 0, hence the
    // conversion and the lower bound.
    font.setPixelSize(std::max(1, report::cellHeightToEm(height)));
    font.setBold(bold);
    p.setFont(font);
}

int textWidth(const QPainter &p, const QString &text) { return p.fontMetrics().horizontalAdvance(text); }

int textHeight(const QPainter &p) { return p.fontMetrics().height(); }

// The text with its top left corner at (x, y).
void textOut(QPainter &p, int x, int y, const QString &text)
{
    // drawText places the baseline at the point, so the ascent is added to make y the top of the
    // text.
    p.drawText(QPoint(x, y + p.fontMetrics().ascent()), text);
}

void drawBracket(QPainter &p, int x, int top, int bottom, int serif)
{
    p.drawLine(x, bottom, x, top);
    p.drawLine(x, top, x + serif, top);
    p.drawLine(x, bottom, x + serif, bottom);
}

} // namespace

DayChartColors ChartColorsFromSettings(const settings::Values &values)
{
    DayChartColors c;
    c.rest = bgrToColor(quint32(values.integer(settings::Setting::Boje_T0)));
    c.availability = bgrToColor(quint32(values.integer(settings::Setting::Boje_T1)));
    c.work = bgrToColor(quint32(values.integer(settings::Setting::Boje_T2)));
    c.driving = bgrToColor(quint32(values.integer(settings::Setting::Boje_T3)));
    return c;
}

int DayChartScale::minuteAt(int x) const
{
    if (!(minuteScale > 0))
        return -1;
    // Floored, so that the units just left of minute 0 lie off the chart; a unit that ends a minute exactly (the
    // chart's right edge) reads that minute despite the division's rounding.
    const double minute = std::floor((x - chartLeft) / minuteScale + 1e-9);
    // The length itself is accepted: with chartLeft 10 and scale 0.5 on a day of 1440, x 730 reads
    // 1440, while 731 gives 1442 and so -1.
    return minute >= 0 && minute <= length ? int(minute) : -1;
}

DayChartScale DayChartScale::over(int otherLength) const
{
    DayChartScale other = *this;
    other.length = otherLength;
    // Only the scale is stored, so the width is rebuilt from it: 0.5 times 1440 is 720, which over
    // 1500 minutes gives 0.48. A length of 0 gives scale 0, for which minuteAt answers -1.
    const int width = int(std::lround(minuteScale * length));
    other.minuteScale = otherLength > 0 ? width / double(otherLength) : 0;
    return other;
}

QString ClockTimeAt(const DayChartScale &scale, const DayAxis &axis, int x)
{
    const int minute = scale.minuteAt(x);
    return minute >= 0 ? MinutesToHHMM(axis.clockMinute(minute)) : QString();
}

DayChartScale PaintDayChart(QPainter &p, const QRect &rect, const QStringList &rows, const DayChartColors &colors,
                            const DayChartLayout &layout, int selectionStart, int selectionEnd)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const Edges outer = edgesOf(rect);
    const int lineUnit = std::max(1, layout.lineUnit);

    // 1. Background.
    setPen(p, colors.outline, layout.penWidth);
    // The 8-point font must be set before the scale is worked out, since the room for the totals
    // and for the hour labels is measured in it.
    setFont(p, 8);
    fill(p, outer.l, outer.t, outer.r, outer.b, colors.back);

    // 2, 3. The chart area and its scale.
    Edges in{outer.l + layout.marginX, outer.t + layout.marginY, outer.r - layout.marginX, outer.b - layout.marginY};
    int w = in.width();
    if (layout.showSums)
        w -= layout.sums2x2 ? 3 * layout.sumBoxWidth + 2 * textWidth(p, QStringLiteral("00:00"))
                            : 2 * layout.sumBoxWidth + textWidth(p, QStringLiteral("00:00"));
    w = std::max(0, w);
    DayChartScale scale;
    const DayAxis &axis = layout.axis;
    scale.length = axis.length;
    scale.minuteScale = w / double(axis.length);
    scale.chartLeft = in.l;
    // One text height is kept for the hour labels and the rest split into six equal bands: height
    // 200 and text 14 give 186 / 6 = 31. The bottom edge is then pulled up to exactly six bands.
    const int h = std::max(0, (in.height() - textHeight(p)) / 6);
    in.r = in.l + int(std::trunc(scale.minuteScale * axis.length));
    in.b = in.t + 6 * h;
    // Truncates as the right edge does, so minute axis.length lands on in.r and two intervals that
    // meet share one x.
    auto xOf = [&](int minute) { return in.l + int(std::trunc(minute * scale.minuteScale)); };

    // 4. The chart's own white area.
    p.setBrush(Qt::white);
    rectangle(p, in.l, in.t, in.r, in.b);

    // 5. The selected interval, over the full height.
    if (selectionStart != -1 && selectionEnd != -1) {
        // Inverts the source and XORs it with what is there: 0xE3 becomes 0x1C, which turns white
        // 0xFF into 0xE3. The mode has to go back to SourceOver afterwards, or everything painted
        // later would be mixed the same way.
        p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        p.setBrush(kSelection);
        setPen(p, kSelection, layout.penWidth);
        rectangle(p, xOf(selectionStart), outer.t, xOf(selectionEnd), outer.b);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        setPen(p, colors.outline, layout.penWidth);
    }

    // 6. Half-hour ticks and the hours under them.
    p.setBrush(colors.back);
    // A day of two offsets names its hours in its clock: the repeated hour twice, the skipped one not at all.
    for (int i = 0; 30 * i < axis.length; ++i) {
        const int x = xOf(30 * i);
        const int clock = axis.clockMinute(30 * i);
        const bool fullHour = clock % 60 == 0;
        p.drawLine(x, in.b, x, in.b + (fullHour ? h : h / 2));
        if (fullHour) {
            // Under the tick, but never below the rectangle (a tall chart leaves less room than a tick).
            const QString hour = QString::number(clock / 60 % 24);
            textOut(p, x - textWidth(p, hour) / 2, std::min(in.b + h, outer.b - textHeight(p)), hour);
        }
    }

    // 7. The level lines.
    const int inset = layout.penWidth == 1 ? 0 : layout.penWidth;
    const int gridWidth = layout.penWidth == 1 ? 1 : (lineUnit > 2 ? lineUnit / 2 : layout.penWidth);
    setPen(p, colors.grid, gridWidth);
    for (int j = 1; j <= 4; ++j) {
        // The bars stand on in.b - h, the lowest band being left to the crew marks. Line j marks
        // the top of level j: with in.b 186 and h 31 the lines lie at 124, 93, 62 and 31.
        const int y = in.b - h - j * h;
        p.drawLine(in.l + inset, y, in.r - inset, y);
    }
    setPen(p, colors.grid, lineUnit);

    // 8. Bars, rest first so that driving lies on top.
    std::vector<ChartRow> parsed;
    parsed.reserve(size_t(rows.size()));
    for (const QString &row : rows)
        parsed.push_back(ParseChartRow(row));
    const QColor activityColors[4] = {colors.rest, colors.availability, colors.work, colors.driving};
    int totals[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        for (const ChartRow &r : parsed) {
            // Rows whose activity is outside 0 to 3 match no pass, so they get neither bar nor
            // total here.
            if (r.activity != k || !r.valid())
                continue;
            const int x1 = xOf(r.start), x2 = xOf(r.end);
            if (r.outOfScope) {
                setPen(p, kSilver, lineUnit);
                p.setBrush(kOutOfScopeFill);
            } else {
                setPen(p, colors.grid, lineUnit);
                p.setBrush(activityColors[k]);
            }
            // Every bar starts at the same base and is k + 1 bands tall, so where intervals
            // overlap, the higher activity hides the lower.
            rectangle(p, x1, in.b - h - (k + 1) * h, x2, in.b - h);
            // Summed from minutes, not from the truncated widths, and out-of-scope rows count too.
            totals[k] += r.end - r.start;
            if (r.flags & FlagCrew)
                fill(p, x1, in.b - h / 2, x2, in.b - h / 6, kNavy);
            if (r.flags & FlagCoDriver)
                fill(p, x1, in.t + h / 6, x2, in.t + h / 2, kBlue);
        }
    }

    // 9. Attestation periods.
    for (const ChartRow &r : parsed) {
        if (!r.isAttestation() || !r.valid())
            continue;
        const int x1 = xOf(r.start), x2 = xOf(r.end);
        const int top = in.t + h / 3, bottom = in.b - h / 3;
        setPen(p, Qt::black, 3 * lineUnit);
        drawBracket(p, x1, top, bottom, 4 * lineUnit);
        drawBracket(p, x2, top, bottom, -4 * lineUnit);
        p.setBrush(Qt::NoBrush);
        setFontHeight(p, 15 * lineUnit, true);
        p.setPen(kAttestationText);
        // Measured in the bold font set just above; the order matters, as both the choice of mark
        // and labelY depend on that font.
        const bool wide = x2 - x1 >= textWidth(p, QStringLiteral("AETR"));
        const QString mark = wide ? QStringLiteral("AETR") : QStringLiteral("A");
        const int labelY = top + (bottom - top - textHeight(p)) / 2;
        textOut(p, x1 + (x2 - x1 - textWidth(p, mark)) / 2, labelY, mark);
        if (wide) {
            setFontHeight(p, 11 * lineUnit, false);
            QString text = r.text;
            if (textWidth(p, text) > x2 - x1)
                text = text.left(25);
            textOut(p, x1 + (x2 - x1 - textWidth(p, text)) / 2, labelY + 15 * lineUnit + lineUnit, text);
        }
    }

    // 10. The totals beside the chart.
    if (layout.showSums) {
        setFont(p, 8);
        setPen(p, colors.grid, lineUnit);
        const int zeroWidth = textWidth(p, QStringLiteral("0"));
        auto box = [&](int k, int x, int top, int height) {
            const int quarter = qRound(height / 4.0);
            // The quarter is rounded, so the last activity takes the full height directly: height
            // 18 gives 5, 10, 15 and 18, where four quarters would be 20.
            const int level = k == 3 ? height : (k + 1) * quarter;
            DrawLevelBox(p, QRect(x, top, layout.sumBoxWidth, height), colors.grid, activityColors[k], level);
            p.setBrush(Qt::NoBrush);
            p.setPen(Qt::black);
            textOut(p, x + layout.sumBoxWidth + zeroWidth, top, MinutesToHHMM(totals[k]));
        };
        const int sbh = layout.sumBoxHeight;
        if (layout.sums2x2) {
            const int s = in.height() - 2 * sbh;
            const int column1 = in.r + layout.sumBoxWidth / 2;
            const int column2 = in.r + 2 * layout.sumBoxWidth + textWidth(p, QStringLiteral("00:00"));
            const int row1 = in.t + s / 3;
            const int row2 = in.t + sbh + 2 * (s / 3);
            box(0, column1, row1, sbh);
            box(1, column1, row2, sbh);
            box(2, column2, row1, sbh);
            box(3, column2, row2, sbh);
        } else {
            const int x = in.r + layout.sumBoxWidth / 2;
            // The boxes shrink when four of them do not fit: outer height 60, marginY 10 and
            // sumBoxHeight 16 give g 55, whose quarter 13 is below 16, and c becomes 54 / 4 = 13.
            const int g = outer.height() - layout.marginY / 2;
            const int c = g / 4 < sbh ? (g - 1) / 4 : sbh;
            const int s = outer.height() - layout.marginY / 2 - 4 * c;
            box(0, x, outer.t + s / 5 - 1, c + 1);
            box(1, x, outer.t + c + 2 * (s / 5), c);
            box(2, x, outer.t + 2 * c + (3 * s) / 5, c);
            box(3, x, outer.t + 3 * c + (4 * s) / 5, c);
        }
    }
    p.restore();
    return scale;
}

DayChartScale DrawDayChart(QPainter &canvas, const QRect &rect, const QStringList &rows, const DayChartColors &colors,
                           const DayChartLayout &layout)
{
    return PaintDayChart(canvas, rect, rows, colors, layout);
}

DayChartScale DrawOwnDayChart(QPainter &canvas, const QRect &rect, int marginX, int marginY, const QStringList &rows,
                              const DayChartColors &colors, int selectionStart, int selectionEnd, const DayAxis &axis)
{
    DayChartLayout layout;
    layout.axis = axis;
    layout.marginX = marginX;
    layout.marginY = marginY;
    layout.showSums = false;
    layout.penWidth = 1;
    layout.lineUnit = 1;
    return PaintDayChart(canvas, rect, rows, colors, layout, selectionStart, selectionEnd);
}

QString LegendNames() { return QStringLiteral("Odmor||Spremnost za rad||Ostali rad||Vožnja"); }

void DrawLegend(QPainter &p, const QRect &rect, const QString &names, const DayChartColors &colors,
                const QColor &frameColor, int boxHeight, int boxWidth, int penWidth)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const QStringList captions = names.split(QStringLiteral("||"));
    const QColor activityColors[4] = {colors.rest, colors.availability, colors.work, colors.driving};
    setPen(p, frameColor, penWidth);
    int offset = boxWidth;
    for (int i = 1; i <= 4; ++i) {
        const QRect box(rect.left() + offset, rect.top(), boxWidth, boxHeight);
        // Box i is filled to i quarters, in the same steps as the chart's levels: 4, 8, 12 and 16
        // for a height of 16.
        DrawLevelBox(p, box, frameColor, activityColors[i - 1], qRound(i * boxHeight / 4.0));
        p.setBrush(Qt::NoBrush);
        p.setPen(Qt::black);
        setFont(p, 8);
        const QString caption = i <= captions.size() ? captions[i - 1] : QString();
        textOut(p, box.left() + box.width() + textWidth(p, QStringLiteral("0")),
                box.top() + (boxHeight - textHeight(p)) / 2, caption);
        offset += textWidth(p, caption) + 3 * boxWidth;
    }
    // The co-driver and crew marks.
    const QRect box(rect.left() + offset + boxWidth, rect.top(), boxWidth, boxHeight);
    setFont(p, 8);
    // Measured in the 8-point font, before the switch to 7 points for the two stacked captions, so
    // both start at the same x.
    const int textX = box.left() + box.width() + textWidth(p, QStringLiteral("0"));
    fill(p, box.left(), box.top(), box.left() + box.width(), box.top() + box.height(), colors.back);
    setPen(p, frameColor, penWidth);
    p.setBrush(Qt::NoBrush);
    rectangle(p, box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
    // For a height of 16 the strip is 2 units: the upper covers units 1 and 2 from the top, the
    // lower 13 and 14, both clear of a one-unit outline at 0 and 15.
    const int strip = std::max(1, qRound(boxHeight / 8.0));
    const int topStrip = box.top() + 1;
    const int bottomStrip = box.top() + box.height() - 1 - strip;
    fill(p, box.left() + 2, topStrip, box.left() + box.width() - 2, topStrip + strip, kBlue);
    fill(p, box.left() + 2, bottomStrip, box.left() + box.width() - 2, bottomStrip + strip, kNavy);
    setFont(p, 7);
    p.setPen(kBlue);
    textOut(p, textX, topStrip + strip / 2 - textHeight(p) / 2, QStringLiteral("suvozač"));
    p.setPen(kNavy);
    textOut(p, textX, bottomStrip + strip / 2 - textHeight(p) / 2, QStringLiteral("posada"));
    p.restore();
}

void DrawLevelBox(QPainter &p, const QRect &rect, const QColor &frameColor, const QColor &fillColor, int fillHeight)
{
    const Edges e = edgesOf(rect);
    // A level beyond the box is cut to its height, so the fill cannot leave the frame.
    const int level = std::clamp(fillHeight, 0, e.height());
    fill(p, e.l, e.b - level, e.r, e.b, fillColor);
    // Only colour and style are replaced; the width comes from the caller's current pen. The
    // changed pen and the empty brush stay on the painter, so callers set their own afterwards.
    QPen pen = p.pen();
    pen.setColor(frameColor);
    pen.setStyle(Qt::SolidLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    rectangle(p, e.l, e.t, e.r, e.b);
}
