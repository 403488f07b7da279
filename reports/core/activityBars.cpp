/*
 * Draws recorded minutes as coloured bars, either one horizontal strip inside a table cell or a
 * whole chart with legend, value axis and day labels. Both take their colours from a BarColors,
 * which can be filled from the settings, and both turn minutes into pixels with one scale worked
 * out from the available space and a maximum. The strip gets its maximum from the caller, while
 * the chart finds its own from the days and rounds it up to a full axis step.
 */
#include "reports/core/activityBars.h"

#include "shell/core/bgrColor.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/settingsModel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <cmath>

namespace reports {

BarColors BarColorsFromSettings(const settings::Values &values)
{
    BarColors c;
    using settings::Setting;
    // The settings keep colours as integers in blue-green-red order, hence the conversion. The
    // digits in the setting names match the activity codes: 3 driving, 1 availability, 2 other
    // work.
    c.driving = bgrToColor(quint32(values.integer(Setting::Boje_T3)));
    c.availability = bgrToColor(quint32(values.integer(Setting::Boje_T1)));
    c.work = bgrToColor(quint32(values.integer(Setting::Boje_T2)));
    return c;
}

void PaintActivityBar(QPainter &painter, const QRect &cell, int driving, int availability, int work, int maximum,
                      const BarColors &colors)
{
    if (driving == -1 || maximum <= 0)
        return;
    const QRect area = cell.adjusted(4, 2, -4, -2);
    // Pixels per minute. A cell 108 px wide leaves 100 px; with a maximum of 400 the scale is
    // 0.25, so 270, 60 and 30 minutes give 67, 15 and 7 px. Rounding down keeps the strip inside
    // the cell as long as the total does not exceed the maximum.
    const double scale = double(area.width()) / maximum;
    int x = area.left();
    const std::pair<int, QColor> segments[] = {
        {driving, colors.driving}, {availability, colors.availability}, {work, colors.work}};
    for (const auto &[minutes, colour] : segments) {
        // A negative value counts as 0, otherwise it would pull the following segments to the
        // left.
        const int width = int(std::max(0, minutes) * scale);
        if (width > 0)
            painter.fillRect(QRect(x, area.top(), width, area.height()), colour);
        x += width;
    }
}

QString ChartAxisLabel(double minutes)
{
    if (minutes > 1440)
        return QStringLiteral(">24h ??");
    if (minutes < 0)
        return QString();
    return MinutesToHHMM(int(minutes));
}

namespace {

// A bar with a front face and, with depth, a lighter top and a darker side.
void paintBar(QPainter &p, const QRect &front, const QColor &colour, int depth, bool perspective)
{
    // An activity without minutes leaves no trace, not even an outline.
    if (front.height() <= 0 || front.width() <= 0)
        return;
    if (depth > 0) {
        // The perspective look flattens the rise: a depth of 10 goes up 6 px instead of 10.
        const int dy = perspective ? depth * 2 / 3 : depth;
        // QRect's right edge is the last pixel inside it, so the extra 1 makes the faces start
        // just beyond the front.
        const QPolygon top({front.topLeft(), front.topLeft() + QPoint(depth, -dy),
                            front.topRight() + QPoint(depth + 1, -dy), front.topRight() + QPoint(1, 0)});
        const QPolygon side({front.topRight() + QPoint(1, 0), front.topRight() + QPoint(depth + 1, -dy),
                             front.bottomRight() + QPoint(depth + 1, -dy), front.bottomRight() + QPoint(1, 1)});
        p.setPen(Qt::NoPen);
        p.setBrush(colour.lighter(130));
        p.drawPolygon(top);
        p.setBrush(colour.darker(140));
        p.drawPolygon(side);
    }
    // The front comes after the two faces so that its outline stays whole along the shared edges.
    p.fillRect(front, colour);
    p.setPen(QColor(0, 0, 0, 90));
    p.setBrush(Qt::NoBrush);
    p.drawRect(front);
}

// Picks the first step that fits at most 8 times by whole division. For 530 minutes 15 and 30 give
// 35 and 17, and 60 gives 8, so the step is 60.
int niceStep(int maximum)
{
    for (int step : {15, 30, 60, 120, 180, 240, 360, 480, 720})
        if (maximum / step <= 8)
            return step;
    return 1440;
}

} // namespace

void PaintActivityChart(QPainter &p, const QRect &rect, const std::vector<ChartDay> &days, const ChartView &view,
                        const BarColors &colors)
{
    p.save();
    p.fillRect(rect, Qt::white);
    const QFontMetrics metrics = p.fontMetrics();
    const int lineHeight = metrics.height();

    // Legend at the top.
    const std::pair<QString, QColor> series[] = {{QStringLiteral("Vožnja"), colors.driving},
                                                 {QStringLiteral("Spremnost"), colors.availability},
                                                 {QStringLiteral("Ostali rad"), colors.work}};
    // The width is summed beforehand to centre the legend. Its parts (box 14, gap 4, text, gap 16)
    // have to match the advance of lx in the drawing loop.
    int legendWidth = 0;
    for (const auto &s : series)
        legendWidth += 14 + 4 + metrics.horizontalAdvance(s.first) + 16;
    int lx = rect.left() + (rect.width() - legendWidth) / 2;
    const int ly = rect.top() + 6;
    for (const auto &[name, colour] : series) {
        p.fillRect(QRect(lx, ly + (lineHeight - 12) / 2, 14, 12), colour);
        p.setPen(Qt::black);
        p.drawRect(QRect(lx, ly + (lineHeight - 12) / 2, 14, 12));
        p.drawText(QPoint(lx + 18, ly + metrics.ascent()), name);
        lx += 14 + 4 + metrics.horizontalAdvance(name) + 16;
    }

    // Stacked bars need room for a day's sum, bars side by side only for the largest single value.
    int maximum = 0;
    for (const ChartDay &d : days)
        maximum = std::max(maximum, view.stacked ? d.driving + d.availability + d.work
                                                 : std::max({d.driving, d.availability, d.work}));
    const int step = niceStep(std::max(maximum, 60));
    // Rounds up to a whole step: 530 with a step of 60 gives 540. The lower bound of 60 keeps an
    // axis of one hour, and a scale without division by zero, when there are no minutes.
    const int top = (std::max(maximum, 60) + step - 1) / step * step;

    const int depth = view.depth == ChartDepth::Flat ? 0 : 10;
    const int axisWidth = metrics.horizontalAdvance(QStringLiteral(">24h ??")) + 8;
    // Only the left and top of this rectangle count; right and bottom are set next. The depth is
    // kept free above and to the right for the slanted faces of the outermost bars.
    const QRect plot(rect.left() + axisWidth + 4, ly + lineHeight + 10 + depth, 0, 0);
    QRect area = plot;
    area.setRight(rect.right() - 10 - depth);
    area.setBottom(rect.bottom() - lineHeight - 8);
    // Too little room for a plot: background and legend stay, and the painter's state still has to
    // be restored.
    if (area.width() < 10 || area.height() < 10) {
        p.restore();
        return;
    }
    const double scale = double(area.height()) / top;

    // Value axis with grid lines.
    p.setPen(Qt::black);
    p.drawLine(area.bottomLeft(), area.topLeft());
    p.drawLine(area.bottomLeft(), area.bottomRight());
    for (int value = 0; value <= top; value += step) {
        const int y = area.bottom() - int(value * scale);
        p.setPen(QColor(220, 220, 220));
        if (value > 0)
            p.drawLine(area.left() + 1, y, area.right(), y);
        p.setPen(Qt::black);
        const QString text = ChartAxisLabel(value);
        p.drawText(QRect(rect.left(), y - lineHeight / 2, axisWidth, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                   text);
    }

    if (!days.empty()) {
        const double slot = double(area.width()) / double(days.size());
        // A group takes 70 % of its day's slot, but at least 3 px so that each of three bars has
        // one.
        const int groupWidth = std::max(3, int(slot * 0.7));
        for (size_t i = 0; i < days.size(); ++i) {
            const ChartDay &d = days[i];
            const int left = area.left() + int(slot * double(i) + (slot - groupWidth) / 2);
            const std::pair<int, QColor> values[] = {
                {d.driving, colors.driving}, {d.availability, colors.availability}, {d.work, colors.work}};
            // Narrow groups get shallower bars. A group of 35 px has a depth of 8 side by side (35
            // / 4) and the full 10 when stacked.
            const int barDepth = std::min(depth, groupWidth / (view.stacked ? 2 : 4));
            if (view.stacked) {
                // Built from the bottom up, so each bar is painted over the top face of the one
                // beneath it.
                int base = area.bottom();
                for (const auto &[minutes, colour] : values) {
                    const int h = int(std::lround(minutes * scale));
                    paintBar(p, QRect(left, base - h, groupWidth, h), colour, barDepth,
                             view.depth == ChartDepth::Perspective);
                    base -= h;
                }
            } else {
                const int width = std::max(1, groupWidth / 3);
                // Drawn from left to right, so a bar covers the side face of its left neighbour.
                for (int s = 0; s < 3; ++s) {
                    const int h = int(std::lround(values[s].first * scale));
                    paintBar(p, QRect(left + s * width, area.bottom() - h, width, h), values[s].second, barDepth,
                             view.depth == ChartDepth::Perspective);
                }
            }
            p.setPen(Qt::black);
            const int centre = left + groupWidth / 2;
            const int labelWidth = metrics.horizontalAdvance(d.label);
            // Every label when they fit, else every n-th.
            const int every = std::max(1, int(std::ceil((labelWidth + 6) / slot)));
            // The interval comes from this day's own label width. A label of 30 px in slots of 12
            // px gives 36 / 12 = 3, so entries 0, 3 and 6 are labelled.
            if (int(i) % every == 0)
                p.drawText(QPoint(centre - labelWidth / 2, area.bottom() + 4 + metrics.ascent()), d.label);
        }
    }
    p.restore();
}

} // namespace reports
