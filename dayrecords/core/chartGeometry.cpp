/*
 * Derives a chart's centre and ring radii from a picture size and makes pictures from them.
 * GeometryFromSize and CheckChartCentre fill a ChartGeometry, ClampRadii fits its radii to the
 * picture, and UnrollRing samples the ring along rays, with RingBackgroundThreshold deciding what
 * turns white. RotateChart and MakePreview share turned() for their rotation. Angles grow
 * clockwise, because y runs downwards in a picture.
 */
#include "dayrecords/core/chartGeometry.h"

#include "dayrecords/core/chartImage.h"

#include <algorithm>
#include <cmath>
#include <QPainter>
#include <QTransform>

namespace {

constexpr double kInnerFactor = 0.49058;
constexpr double kOuterFactor = 0.52407;

QString general(double value) { return QString::number(value, 'g', 15); }

// The picture turned by degrees about ((W - 1) / 2, (H - 1) / 2) on background.
QImage turned(const QImage &source, double degrees, const QColor &background)
{
    QImage out(source.size(), QImage::Format_ARGB32);
    out.fill(background);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre((source.width() - 1) / 2.0, (source.height() - 1) / 2.0);
    QTransform t;
    // QTransform applies the last call to a point first: the centre moves to the origin, the turn
    // follows, then the move back. The size stays the same, so corners turned out of it are cut
    // off.
    t.translate(centre.x(), centre.y());
    t.rotate(degrees);
    t.translate(-centre.x(), -centre.y());
    p.setTransform(t);
    p.drawImage(0, 0, source);
    return out;
}

} // namespace

int WorkSizeForIndex(int index)
{
    static const int sizes[] = {400, 700, 750, 800, 900, 1000, 1022, 1200};
    return index >= 0 && index < 8 ? sizes[index] : sizes[2];
}

void SetAxisRadii(ChartGeometry &g)
{
    g.R1X = RoundEven(g.CX * kInnerFactor) + 1;
    g.R2X = RoundEven(g.CX * kOuterFactor);
    g.R1Y = RoundEven(g.CY * kInnerFactor) + 1;
    g.R2Y = RoundEven(g.CY * kOuterFactor);
}

ChartGeometry GeometryFromSize(int width, int height, double pos0)
{
    ChartGeometry g;
    // The middle pixel of an odd size, the lower of the two middle ones of an even size: 751 gives
    // 375, 750 gives 374. With 375 on both axes R1 becomes 185 and R2 198.
    g.CX = width / 2 - (width % 2 == 0 ? 1 : 0);
    g.CY = height / 2 - (height % 2 == 0 ? 1 : 0);
    const int m = std::min(g.CX, g.CY);
    g.R1 = RoundEven(m * kInnerFactor) + 1;
    g.R2 = RoundEven(m * kOuterFactor) + 1;
    g.Pos0 = pos0;
    SetAxisRadii(g);
    return g;
}

bool CheckChartCentre(ChartGeometry &g, int width, int height)
{
    // A CX of 0 counts as not set. At width 751 a CX of 381 is kept and 382 is reset; Pos0
    // survives the reset.
    if (g.CX != 0 && std::abs(g.CX - width / 2) <= 6)
        return false;
    g = GeometryFromSize(width, height, g.Pos0);
    return true;
}

void ClampRadii(ChartGeometry &g, int width, int height)
{
    // The ring reads radii up to R2 + 1: keep it inside the picture.
    const int room = std::min({g.CX, g.CY, width - 1 - g.CX, height - 1 - g.CY}) - 1;
    // std::clamp needs a lower bound that is not above the upper one, hence at least 2 here. R2
    // goes first because the bound of R1 depends on it.
    const int maxR2 = std::max(room, 2);
    g.R2 = std::clamp(g.R2, 2, maxR2);
    g.R1 = std::clamp(g.R1, 1, g.R2 - 1);
}

int RingBackgroundThreshold(const QImage &chart, const ChartGeometry &g)
{
    const double rad = M_PI / 180.0;
    qint64 sum = 0;
    int n = 0;
    for (int j = 0; j < 360; ++j)
        for (int r = g.R1 - 4; r <= g.R1 - 1; ++r) {
            int v = 0;
            // Points outside the picture count as 0 and pull the mean down.
            InterpolatedIntensity(chart, g.CX + r * std::cos(j * rad), g.CY + r * std::sin(j * rad), v);
            sum += v;
            ++n;
        }
    return int(sum / n) - 10;
}

QImage UnrollRing(const QImage &chartImage, const ChartGeometry &g, QStringList *failures)
{
    const QImage chart =
        chartImage.format() == QImage::Format_ARGB32 ? chartImage : chartImage.convertToFormat(QImage::Format_ARGB32);
    const int rows = std::max(g.R2 - g.R1 + 2, 1);
    QImage strip(1440, rows, QImage::Format_ARGB32);
    strip.fill(Qt::white);
    if (chart.isNull())
        return strip;
    const int threshold = RingBackgroundThreshold(chart, g);
    const double rad = M_PI / 180.0;
    const QRgb white = qRgba(255, 255, 255, 255);
    for (int i = 0; i < 1440; ++i) { // a = 360 would be column 1440, outside the strip
        // With Pos0 at 180, column 0 looks left from the centre and column 720, at 360 degrees,
        // looks right.
        const double a = (i * 0.25 + g.Pos0) * rad;
        const double c = std::cos(a), s = std::sin(a);
        for (int r = g.R1; r <= g.R2 + 1; ++r) {
            const double x = g.CX + r * c, y = g.CY + r * s;
            int v = 0;
            if (!InterpolatedIntensity(chart, x, y, v) && failures)
                failures->append(QStringLiteral("%1,%2   %3x%4")
                                     .arg(QString::number(x, 'g', 15), QString::number(y, 'g', 15))
                                     .arg(chart.width())
                                     .arg(chart.height()));
            const int row = r - g.R1;
            if (row >= rows)
                continue;
            // Strictly lighter: with a threshold of 210, a sample of 211 turns white and 210 stays
            // grey.
            reinterpret_cast<QRgb *>(strip.scanLine(row))[i] = v > threshold ? white : qRgba(v, v, v, 255);
        }
    }
    return strip;
}

QImage RotateChart(const QImage &unrotated, double angle)
{
    if (unrotated.isNull())
        return unrotated;
    return turned(unrotated, angle - 180, Qt::white);
}

QImage MakePreview(const QImage &unrotated, const ChartGeometry &g)
{
    QImage square(498, 498, QImage::Format_ARGB32);
    square.fill(Qt::black);
    {
        QPainter p(&square);
        // copy fills whatever lies outside the picture with zero pixels, so the preview is black
        // there. The inner scope ends the painter before square is read again.
        p.drawImage(QPoint(0, 0), unrotated.copy(QRect(g.CX - 249, g.CY - 249, 498, 498)));
    }
    return turned(square, g.Pos0 - 180, Qt::black);
}

QString GeometryCaption(const ChartGeometry &g, int workWidth, int workHeight)
{
    return QStringLiteral("R1 = %1; R2 = %2; C = (%3,%4)  0=%5\r\nDIMX,DIMY = %6,%7")
        .arg(g.R1)
        .arg(g.R2)
        .arg(g.CX)
        .arg(g.CY)
        .arg(general(g.Pos0))
        .arg(workWidth)
        .arg(workHeight);
}
