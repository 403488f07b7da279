/*
 * Draws two layers over a chart picture with the caller's painter: the geometry with its start
 * marks, and the activity runs with the selection. Both place everything through at(), counting
 * minutes from Pos0 at 0.25 degree each, and both save and restore the painter's state.
 */
#include "dayrecords/core/chartOverlay.h"

#include <algorithm>
#include <cmath>
#include <QPainter>
#include <QPolygonF>

namespace {

QPointF at(const ChartGeometry &g, double r, double degrees)
{
    const double a = degrees * M_PI / 180.0;
    return QPointF(g.CX + r * std::cos(a), g.CY + r * std::sin(a));
}

// Radial strokes every 0.05 degree from a0 to a1 between radii r0 and r1.
void strokes(QPainter &p, const ChartGeometry &g, double a0, double a1, double r0, double r1)
{
    // At radius 200 a step of 0.05 degree is about 0.17 pixel, so the strokes merge into a filled
    // band.
    for (double a = a0; a <= a1; a += 0.05)
        p.drawLine(at(g, r0, a), at(g, r1, a));
}

} // namespace

void PaintChartGeometryLayer(QPainter &p, const ChartGeometry &g, const QSize &layer, int startMinute, int nightFrom,
                             int nightTo)
{
    // A centre that has not been set draws nothing.
    if (g.CX <= 0)
        return;
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::red);
    p.drawEllipse(QPointF(g.CX, g.CY), g.R1, g.R1);
    p.setPen(Qt::blue);
    p.drawEllipse(QPointF(g.CX, g.CY), g.R2, g.R2);
    const int h = std::min(layer.width(), layer.height()) / 2;
    const auto arc = [&](int r, const QColor &colour) {
        QPolygonF line;
        for (int d = -3; d <= 3; ++d)
            line << at(g, r, g.Pos0 + d);
        p.setPen(colour);
        p.drawPolyline(line);
    };
    // The same two factors as the ring searched by FindChartAngle, so the arcs show where the
    // start angle was sought, 3 degrees to either side of Pos0.
    arc(int(h * 0.975), Qt::blue);
    arc(int(h * 0.955), Qt::darkBlue);
    p.setPen(Qt::green);
    p.drawLine(at(g, 0, 0), at(g, 2.0 * g.R1, g.Pos0));
    const double startAngle = g.Pos0 + startMinute * 360.0 / 1440.0;
    const QPointF end = at(g, 1.5 * g.R1, startAngle);
    p.setPen(Qt::black);
    p.drawLine(at(g, 0, 0), end);
    p.fillRect(QRectF(end.x() - 2, end.y() - 2, 4, 4), Qt::blue);
    // A night window across midnight draws no ticks.
    for (double d = nightFrom * 0.25; d < nightTo * 0.25; d += 1) {
        // One tick per degree, or four minutes: four yellow ones, then six black.
        p.setPen(int(d) % 10 < 4 ? Qt::yellow : Qt::black);
        p.drawLine(at(g, 14, g.Pos0 + d), at(g, 32, g.Pos0 + d));
    }
    p.restore();
}

void PaintChartActivityLayer(QPainter &p, const ChartGeometry &g, const QList<ChartRun> &runs,
                             const ActivityLayerStyle &style, int selFrom, int selTo)
{
    p.save();
    const int ring = g.R2 - g.R1;
    for (const ChartRun &run : runs) {
        // The activity indexes style.colours below, so only 1 to 3 get through.
        if (run.activity <= 0 || run.activity > 3)
            continue;
        // The inset of 0.05 degree keeps adjoining runs apart.
        const double s = g.Pos0 + run.start * 0.25 + 0.05, e = g.Pos0 + run.end * 0.25 - 0.05;
        if (!style.noLines) {
            p.setPen(Qt::gray);
            for (double a : {s, e}) {
                p.drawLine(at(g, g.R1 - 4.0 * ring, a), at(g, g.R1 - 1, a));
                p.drawLine(at(g, g.R2 + 1, a), at(g, g.R2 + 1 + int(1.5 * ring), a));
            }
        }
        p.setPen(style.colours[run.activity]);
        strokes(p, g, s, e, g.R2 + 2, g.R2 + int(1.7 * ring));
    }
    // -1 means no selection. Its band lies outside the activity band: with a ring of 13, activity
    // ends at R2 + 22 and the selection runs from R2 + 24.1 to R2 + 31.
    if (selFrom != -1 && selTo != -1) {
        p.setPen(Qt::blue);
        strokes(p, g, g.Pos0 + selFrom * 0.25, g.Pos0 + selTo * 0.25, g.R2 + 2 + 1.7 * ring, g.R2 + int(2.4 * ring));
    }
    p.restore();
}
