/*
 * Finds the chart discs on a scanned page, the exact sides of a chart in a cut-out and the angle
 * at which a chart's scale starts. BuildEdgeMap turns a picture into a grey edge map and a rough
 * box; FindChartBounds and FindDiscsOnPage narrow that box through searchLine, columns first, then
 * rows between them. DetectChartDiscs does this for a full page by scaling it down and letting
 * DiscRows scale the hits back. FindChartAngle works apart from these, on a chart and an edge map
 * given by its caller. Pixel lines are read as QRgb, so the helpers need 32-bit pictures, which
 * asArgb provides.
 */
#include "dayrecords/core/chartImage.h"

#include "shell/core/commonFunctions.h"

#include <algorithm>
#include <cmath>
#include <QElapsedTimer>
#include <QPainter>
#include <vector>

namespace {

constexpr int kStartLevel = 170;  // an edge line starts above this
constexpr int kBrightLevel = 130; // the pixels that confirm it
constexpr int kDepth = 4;         // how far beyond the start they are looked for
// Together with kDepth 4 this asks for three bright pixels out of four.
constexpr int kStrictness = 2;    // more than this many of them must be bright

// The picture as one intensity per pixel, row by row.
std::vector<quint8> intensities(const QImage &image)
{
    const int w = image.width(), h = image.height();
    // Both factors are widened before multiplying, so a large scan cannot overflow int.
    std::vector<quint8> plane(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        quint8 *out = plane.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x)
            out[x] = quint8(Intensity(line[x]));
    }
    return plane;
}

QImage asArgb(const QImage &image)
{
    return image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
}

// The edge map's values (its blue byte: the map is grey).
struct EdgeValues {
    // Only a reference: the map must outlive this object. at() does no bounds check, so the
    // searches clip their lines and positions first.
    const QImage &map;
    int at(int x, int y) const { return qBlue(reinterpret_cast<const QRgb *>(map.constScanLine(y))[x]); }
};

// The edge map read along rows (Columns = false) or along columns (Columns = true): a line is a row or a column,
// a position is the place along it. One scan serves both directions.
template <bool Columns>
struct Lines {
    const EdgeValues &e;
    int count() const { return Columns ? e.map.width() : e.map.height(); }
    int length() const { return Columns ? e.map.height() : e.map.width(); }
    int at(int line, int position) const { return Columns ? e.at(line, position) : e.at(position, line); }
};

// Whether the line holds at least kDepth bright pixels between first and last (a line outside the picture holds
// none).
template <bool Columns>
bool lineConfirms(Lines<Columns> lines, int line, int first, int last)
{
    if (line < 0 || line >= lines.count())
        return false;
    // kDepth serves here as a number of pixels along the line. They need not be adjacent, and
    // counting stops at the fourth.
    int n = 0;
    for (int p = std::max(first, 0); p <= std::min(last, lines.length() - 1); ++p)
        if (lines.at(line, p) > kBrightLevel && ++n >= kDepth)
            return true;
    return false;
}

// The line search in one direction (step +1 towards higher lines, -1 towards lower ones) over positions first to
// last: the first line with a start pixel whose next kDepth lines are bright there and hold bright pixels
// themselves.
template <bool Columns>
int searchLine(Lines<Columns> lines, int strictness, int first, int last, int from, int to, int step)
{
    const int count = lines.count(), length = lines.length();
    const auto lineCounts = [step](int line) { return step > 0 || line >= 1; };
    for (int line = from; step > 0 ? line <= to : line >= to; line += step) {
        if (line < 0 || line >= count)
            continue;
        // Whether the lines beyond confirm does not depend on p, so it is worked out at the first
        // start pixel that passes and kept for the rest of the line. Once it has failed, no later
        // pixel of this line can return it.
        bool confirmed = true; // the lines beyond each need their bright pixels; computed once per line
        bool checked = false;
        for (int p = std::max(first, 0); p <= std::min(last, length - 1); ++p) {
            if (lines.at(line, p) <= kStartLevel)
                continue;
            int bright = 0;
            for (int k = 1; k <= kDepth; ++k) {
                const int next = line + step * k;
                if (next >= 0 && next < count && lineCounts(next) && lines.at(next, p) > kBrightLevel)
                    ++bright;
            }
            // With strictness 2, a start pixel of 180 followed by 140, 135, 90 and 150 has three
            // bright ones and passes; with a second dark one among them it would not.
            if (bright <= strictness)
                continue;
            if (!checked) {
                checked = true;
                for (int k = 1; k <= kDepth && confirmed; ++k) {
                    const int next = line + step * k;
                    // Stricter than the pixel test above: each of the four lines needs its own
                    // four bright pixels between first and last, so a lone speck or a short spur
                    // is not taken for an edge.
                    confirmed = lineCounts(next) && lineConfirms(lines, next, first, last);
                }
            }
            if (confirmed)
                return line;
        }
    }
    return -1;
}

int searchRow(const EdgeValues &e, int strictness, int left, int right, int from, int to, int step)
{
    return searchLine(Lines<false>{e}, strictness, left, right, from, to, step);
}

int searchColumn(const EdgeValues &e, int strictness, int top, int bottom, int from, int to, int step)
{
    return searchLine(Lines<true>{e}, strictness, top, bottom, from, to, step);
}

// Rows of the edge map between left and right with fewer than kDepth bright pixels.
bool isGapRow(const EdgeValues &e, int y, int left, int right)
{
    return !lineConfirms(Lines<false>{e}, y, left, right);
}

} // namespace

QString ChartRect::row() const { return QStringLiteral("%1||%2||%3||%4").arg(Left).arg(Top).arg(Right).arg(Bottom); }

ChartRect ChartRect::fromRow(const QString &row)
{
    const auto field = [&row](int n) {
        bool ok = false;
        const int v = GetField(row, n).trimmed().toInt(&ok);
        // An unreadable field becomes 0 and not -1, so complete() takes it for a side that was
        // found.
        return ok ? v : 0;
    };
    return ChartRect{field(1), field(2), field(3), field(4)};
}

// nearbyint follows the current rounding mode, which by default takes halves to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double value) { return int(std::nearbyint(value)); }

int SafeIntensity(const QImage &image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return 0;
    return Intensity(reinterpret_cast<const QRgb *>(image.constScanLine(y))[x]);
}

bool InterpolatedIntensity(const QImage &image, double x, double y, int &value)
{
    // Must come before the casts below, since converting a NaN or an infinity to int is undefined.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        value = 0;
        return false;
    }
    // floor, not truncation, keeps the fractions between 0 and 1 left of or above the picture too:
    // x = -0.5 gives column -1 and a fraction of 0.5.
    const double fx = std::floor(x), fy = std::floor(y);
    const int x0 = int(fx), y0 = int(fy);
    const double ax = x - fx, ay = y - fy;
    // Interpolate the colour channels, then take the intensity, as a bilinear read of the pixel would.
    const auto px = [&image](int px_, int py_) -> QRgb {
        // A sample across the border blends with 0 and still returns true: halfway between the
        // outside and a white pixel it reads 128. On the last column itself the outside neighbour
        // has weight 0 and changes nothing.
        if (px_ < 0 || py_ < 0 || px_ >= image.width() || py_ >= image.height())
            return 0;
        return reinterpret_cast<const QRgb *>(image.constScanLine(py_))[px_];
    };
    const QRgb p00 = px(x0, y0), p10 = px(x0 + 1, y0), p01 = px(x0, y0 + 1), p11 = px(x0 + 1, y0 + 1);
    const auto mix = [&](int (*channel)(QRgb)) {
        const double top = channel(p00) * (1 - ax) + channel(p10) * ax;
        const double bottom = channel(p01) * (1 - ax) + channel(p11) * ax;
        return int(top * (1 - ay) + bottom * ay + 0.5);
    };
    // The weights add up to 256, so a grey pixel keeps its own value after the shift.
    value = (mix(qRed) * 61 + mix(qGreen) * 174 + mix(qBlue) * 21) >> 8;
    return true;
}

qint64 BuildEdgeMap(const QImage &sourceImage, QImage &destination, int edgeCut, int boxThreshold, ChartRect &box)
{
    QElapsedTimer timer;
    timer.start();
    // source holds its own share of the pixels before destination is replaced, so both arguments
    // may be the same picture.
    const QImage source = asArgb(sourceImage);
    const int w = source.width(), h = source.height();
    destination = QImage(w, h, QImage::Format_ARGB32);
    box = ChartRect{};
    if (w == 0 || h == 0)
        return timer.elapsed();
    const std::vector<quint8> in = intensities(source);
    const auto I = [&in, w](int x, int y) { return int(in[size_t(y) * size_t(w) + size_t(x)]); };
    // Inverted start values: the first pixel above boxThreshold sets all four sides, and a maxX
    // still at -1 means there was none, which leaves box at -1.
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y) {
        auto *out = reinterpret_cast<QRgb *>(destination.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int v = 0;
            // The outermost pixels lack some of the eight neighbours and stay 0.
            if (x > 0 && y > 0 && x < w - 1 && y < h - 1) {
                const int s1 = -I(x - 1, y - 1) + I(x - 1, y + 1) - 2 * I(x, y - 1) + 2 * I(x, y + 1) - I(x + 1, y - 1)
                               + I(x + 1, y + 1);
                const int s2 = I(x - 1, y - 1) + 2 * I(x - 1, y) + I(x - 1, y + 1) - I(x + 1, y - 1) - 2 * I(x + 1, y)
                               - I(x + 1, y + 1);
                // The sum of the absolute gradients stands in for the root of their squares. A
                // vertical edge from 0 to 20 gives s1 = 0 and s2 = -80, so v is 80: kept with the
                // cut of 40 in FindChartBounds, zeroed with the 110 in FindDiscsOnPage.
                v = std::abs(s1) + std::abs(s2);
                if (v > 255)
                    v = 255;
                if (v < edgeCut)
                    v = 0;
            }
            out[x] = qRgba(v, v, v, 255);
            if (v > boxThreshold) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX >= 0)
        box = ChartRect{minX, minY, maxX, maxY};
    return timer.elapsed();
}

void FindEdgeRows(const QImage &edges, int strictness, int left, int right, int top, int bottom, int &topRow,
                  int &bottomRow)
{
    const EdgeValues e{edges};
    // Two independent scans run inwards from opposite sides, and each confirms its line on the
    // lines further in. One can fail and return -1 while the other succeeds.
    topRow = searchRow(e, strictness, left, right, top, bottom, +1);
    bottomRow = searchRow(e, strictness, left, right, bottom, top, -1);
}

void FindEdgeColumns(const QImage &edges, int strictness, int left, int right, int top, int bottom, int &leftColumn,
                     int &rightColumn)
{
    const EdgeValues e{edges};
    leftColumn = searchColumn(e, strictness, top, bottom, left, right, +1);
    rightColumn = searchColumn(e, strictness, top, bottom, right, left, -1);
}

qint64 FindChartBounds(const QImage &source, QImage &work, ChartRect &rect)
{
    QElapsedTimer timer;
    timer.start();
    ChartRect box;
    BuildEdgeMap(source, work, 40, 120, box);
    rect = ChartRect{};
    if (box.Left < 0)
        return timer.elapsed();
    int l = -1, r = -1;
    FindEdgeColumns(work, kStrictness, box.Left, box.Right, box.Top, box.Bottom, l, r);
    // A side that was not found is replaced by the box side only to limit the row search. rect
    // below gets the raw results, so the caller still sees -1 for it.
    const int left = l >= 0 ? l : box.Left, right = r >= 0 ? r : box.Right;
    int t = -1, b = -1;
    FindEdgeRows(work, kStrictness, left, right, box.Top, box.Bottom, t, b);
    rect = ChartRect{l, t, r, b};
    return timer.elapsed();
}

qint64 FindDiscsOnPage(const QImage &scaledPage, QImage &work, ChartRect &first, ChartRect &second, int &count)
{
    QElapsedTimer timer;
    timer.start();
    first = second = ChartRect{};
    count = 0;
    ChartRect box;
    // Higher limits than in FindChartBounds: only strong edges of the small page survive, so the
    // space between two discs can show up as gap rows.
    BuildEdgeMap(scaledPage, work, 110, 150, box);
    if (!box.complete())
        return timer.elapsed();
    const EdgeValues e{work};
    const int w = work.width(), h = work.height();
    int L = -1, R = -1, T = -1, B = -1;
    FindEdgeColumns(work, kStrictness, box.Left, box.Right, box.Top, box.Bottom, L, R);
    const int left = L >= 0 ? L : box.Left, right = R >= 0 ? R : box.Right;
    FindEdgeRows(work, kStrictness, left, right, box.Top, box.Bottom, T, B);
    int g1 = -1, g2 = -1;
    // g1 ends as the first gap row and g2 as the last; rows between them need not all be gaps.
    // With T = 10, B = 390 and gaps from 190 to 210, the first disc ends at 190 and the second
    // starts at 210.
    if (T >= 0 && B >= 0)
        for (int y = T + 1; y <= B - 1; ++y)
            if (isGapRow(e, y, left, right)) {
                if (g1 < 0)
                    g1 = y;
                g2 = y;
            }
    if (g1 >= 0) {
        // Stacked discs may differ in width or position, so each gets its own column search in its
        // own band of rows, one pixel wider than the sides found and clipped to the page.
        const int l2 = std::max(L - 1, 0), r2 = std::min(R + 1, w - 1);
        int a = -1, b = -1, c = -1, d = -1;
        FindEdgeColumns(work, kStrictness, l2, r2, std::max(T - 1, 0), std::min(g1 + 1, h - 1), a, b);
        FindEdgeColumns(work, kStrictness, l2, r2, std::max(g2 - 1, 0), std::min(B + 1, h - 1), c, d);
        first = ChartRect{a, T, b, g1};
        second = ChartRect{c, g2, d, B};
        // A count of 2 vouches for the sides of the first disc only. The second may still hold a
        // -1, which DiscRows filters out.
        count = a >= 0 && b >= 0 && T >= 0 && B >= 0 ? 2 : 0;
    } else {
        first = ChartRect{L, T, R, B};
        count = first.complete() ? 1 : 0;
    }
    return timer.elapsed();
}

QStringList DiscRows(const ChartRect &first, const ChartRect &second, int count, double scale, QStringList *log)
{
    QStringList rows;
    const auto add = [&](const ChartRect &r, int n) {
        // A disc whose sides were not all confirmed would be a -1 rectangle on the page.
        if (!r.complete()) {
            if (log)
                log->append(QStringLiteral("Listić %1 nije potpuno detektiran (%2) - preskočen.").arg(n).arg(r.row()));
            return;
        }
        // The margin is added before scaling, so it grows with the page: at scale 2.5, Left 13
        // becomes 25 and Right 203 becomes 515.
        const ChartRect grown{RoundEven((r.Left - 3) * scale), RoundEven((r.Top - 3) * scale),
                              RoundEven((r.Right + 3) * scale), RoundEven((r.Bottom + 3) * scale)};
        rows << grown.row();
    };
    if (count >= 1)
        add(first, 1);
    if (count == 2)
        add(second, 2);
    return rows;
}

void DetectChartDiscs(const QImage &page, QStringList &rows, qint64 &milliseconds, QStringList *log)
{
    QElapsedTimer timer;
    timer.start();
    rows.clear();
    milliseconds = 0;
    const int w = page.width(), h = page.height();
    if (w <= 400 || h <= 400) {
        milliseconds = timer.elapsed();
        return;
    }
    // The larger ratio makes the longer side 400 and keeps the proportions: 2000 x 3000 gives
    // scale 7.5 and a page of 266 x 400. DiscRows needs this same scale to get back to page
    // pixels.
    const double scale = std::max(w / 400.0, h / 400.0);
    const QImage scaled =
        asArgb(page).scaled(int(w / scale), int(h / scale), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage work;
    ChartRect first, second;
    int count = 0;
    FindDiscsOnPage(scaled, work, first, second, count);
    rows = DiscRows(first, second, count, scale, log);
    milliseconds = timer.elapsed();
}

double FindChartAngle(const QImage &chartImage, const QImage &edgesImage, int cx, QImage *view, int cy)
{
    const QImage chart = asArgb(chartImage);
    const QImage edges = asArgb(edgesImage);
    const double rad = M_PI / 180.0;
    // Ray stage: the longest edge-free ray from the centre.
    int bestCount = -1;
    double best = 0;
    // A ray is followed for at most half of cx. Points outside the edge map read 0 and so count as
    // free of edges.
    const int reach = cx / 2;
    for (int i = 0; i <= 1440; ++i) {
        const double a = i * 0.25;
        const double c = std::cos(a * rad), s = std::sin(a * rad);
        int m = 0;
        while (m <= reach && SafeIntensity(edges, RoundEven(cx + m * c), RoundEven(cy + m * s)) < 40)
            ++m;
        // Strictly longer, so the first of several equal rays wins.
        if (m > bestCount) {
            bestCount = m;
            best = a;
        }
    }
    // The scale's start is sought opposite the longest ray: a best of 200 gives 380 and then 20.
    double estimate = best + 180;
    if (estimate > 360)
        estimate -= 360;

    if (view)
        *view = edges.copy();
    // Ring stage: the first angle at or after the window's start without a dark pixel in the scale's ring.
    const int half = std::min(chart.width(), chart.height()) / 2;
    // For a chart of 751 pixels half is 375, and the ring covers radii 358 to 365.
    const int rFrom = int(half * 0.955), rTo = int(half * 0.975);
    const QRgb yellow = qRgba(255, 255, 0, 255);
    double c = estimate;
    for (;;) {
        // One window of 49 rays, from 6 degrees before c to 6 degrees after it. counts[k] is the
        // number of dark ring pixels on ray k.
        int counts[49];
        bool allDark = true;
        for (int k = 0; k < 49; ++k) {
            const double a = c - 6 + k * 0.25;
            const double ca = std::cos(a * rad), sa = std::sin(a * rad);
            int n = 0;
            for (int r = rFrom; r <= rTo; ++r) {
                const int x = RoundEven(cx + r * ca), y = RoundEven(cy + r * sa);
                if (SafeIntensity(chart, x, y) < 200) {
                    ++n;
                    if (view && x >= 0 && y >= 0 && x < view->width() && y < view->height())
                        reinterpret_cast<QRgb *>(view->scanLine(y))[x] = yellow;
                }
            }
            counts[k] = n;
            allDark = allDark && n > 0;
        }
        if (!allDark) {
            int k = 0;
            // Ends within the array, because allDark is false only when some count is 0.
            while (counts[k] != 0)
                ++k;
            // The result is the last dark ray before the first clear one: with c = 90 and
            // counts[10] the first zero, 86.25. If ray 0 is already clear, the window's start is
            // returned. The angle is not folded into 0 to 360.
            return k == 0 ? c - 6 : c - 6 + (k - 1) * 0.25;
        }
        // The step of 5 is less than the window's 12 degrees, so no angle is skipped. At most 72
        // windows are tried.
        c += 5;
        if (c - estimate >= 360) // a ring dark all round: keep the ray estimate
            return estimate;
    }
}
