/*
 * Cuts one chart out of a page image in two passes. CutOutChart clips the disc to the page, copies
 * it, shrinks it first if it is far too large, and lets FindChartBounds produce an edge map and
 * the chart's rectangle. It then crops and scales picture and edge map alike, so a point has the
 * same coordinates in both. Failures return early with a message and ok left false.
 */
#include "dayrecords/core/chartCutOut.h"

#include "dayrecords/core/chartGeometry.h"
#include "shell/core/settingsModel.h"

#include <algorithm>
#include <QElapsedTimer>

namespace {

// Crops, then scales to exactly the given size; callers work out the proportions. When nothing
// changes, the image is returned without resampling, which would blur it.
QImage stretched(const QImage &source, const QRect &from, const QSize &to)
{
    const QImage part = from == source.rect() ? source : source.copy(from);
    if (part.size() == to)
        return part;
    return part.scaled(to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

CutOutOptions CutOutOptionsFrom(const settings::Values &v)
{
    using settings::Setting;
    CutOutOptions o;
    o.NoCheckVeci = v.flag(Setting::ATR_NoCheckVeci);
    o.PovecajManji = v.flag(Setting::ATR_PovecajManji);
    o.SmanjiVeci = v.flag(Setting::ATR_SmanjiVeci);
    return o;
}

ChartCutOut CutOutChart(const QImage &pageImage, int chartNo, const ChartRect &disc, int W, int H,
                        const CutOutOptions &options)
{
    QElapsedTimer timer;
    timer.start();
    ChartCutOut out;
    const QImage page =
        pageImage.format() == QImage::Format_ARGB32 ? pageImage : pageImage.convertToFormat(QImage::Format_ARGB32);
    // A grown disc may reach outside the page.
    const int L = std::max(disc.Left, 0), T = std::max(disc.Top, 0);
    // QImage::copy fills areas outside the image with empty pixels, so the disc is clipped first.
    // Right and bottom are exclusive: the width is R - L.
    const int R = std::min(disc.Right, page.width() - 1), B = std::min(disc.Bottom, page.height() - 1);
    if (R - L < 3 || B - T < 3 || W < 1 || H < 1) {
        out.message = QStringLiteral("Listić %1: neispravan pravokutnik listića (%2).").arg(chartNo).arg(disc.row());
        return out;
    }
    const QRect discRect(L, T, R - L, B - T);
    const int limitW = RoundEven(W * 1.2), limitH = RoundEven(H * 1.2);
    QImage workB;
    ChartRect c;
    // With W and H of 1005 the limit is 1206. A 2010 by 2412 disc exceeds it and, with NoCheckVeci
    // off, becomes 1005 by 1206: the width decides, and the height is fitted only when the width
    // already fits.
    if (R - L > limitW || B - T > limitH) {
        const QImage workA = page.copy(discRect);
        const int aw = workA.width(), ah = workA.height();
        QSize size(aw, ah);
        if (!options.NoCheckVeci) {
            if (aw > W)
                size = QSize(W, int(ah / (double(aw) / W)));
            else if (ah > H)
                size = QSize(int(aw / (double(ah) / H)), H);
        }
        workB = stretched(workA, workA.rect(), size);
        FindChartBounds(workB, out.edges, c);
        out.log << QStringLiteral("Obrada - stretch (%1) = %2").arg(chartNo).arg(timer.elapsed());
    } else {
        workB = page.copy(discRect);
        FindChartBounds(workB, out.edges, c);
        out.log << QStringLiteral("Obrada  (%1) = %2").arg(chartNo).arg(timer.elapsed());
    }
    // A side the line search could not confirm: the cut-out's own side stands in.
    if (!c.complete()) {
        out.sidesFound = false;
        out.log << QStringLiteral("Listić %1: rub nije potvrđen (%2), uzet rub izreza.").arg(chartNo).arg(c.row());
        // A negative side means not found. Sides that were found are kept, so the result can still
        // be ok while sidesFound is false.
        if (c.Left < 0)
            c.Left = 0;
        if (c.Top < 0)
            c.Top = 0;
        if (c.Right < 0)
            c.Right = workB.width() - 1;
        if (c.Bottom < 0)
            c.Bottom = workB.height() - 1;
    }
    if (c.Right - c.Left < 1 || c.Bottom - c.Top < 1) {
        out.message = QStringLiteral("Listić %1: rubovi listića nisu pronađeni.").arg(chartNo);
        return out;
    }
    // These are coordinates in the possibly shrunken cut-out, not on the page or in the finished
    // chart.
    out.bounds = c;
    const QRect chartRect(c.Left, c.Top, c.Right - c.Left, c.Bottom - c.Top);
    const int aw = chartRect.width(), ah = chartRect.height();
    QSize size(aw, ah);
    // Both sides must be smaller, or both larger, than the working size; a mixed case keeps its
    // size. Enlarging 400 by 420 to a width of 801 gives a height of 841.
    if ((aw < W && ah < H && options.PovecajManji) || (aw > W && ah > H && options.SmanjiVeci))
        size = QSize(W, int(ah / (double(aw) / W)));
    const QImage workA = stretched(workB, chartRect, size);
    const QImage edgeA = stretched(out.edges, chartRect, size);
    out.workWidth = OddSize(size.width());
    out.workHeight = OddSize(size.height());
    const QSize work(out.workWidth, out.workHeight);
    out.chart = stretched(workA, workA.rect(), work);
    out.edges = stretched(edgeA, edgeA.rect(), work);
    out.ok = true;
    out.milliseconds = timer.elapsed();
    return out;
}
