#include "tests/support/chartScanGenerator.h"

#include <algorithm>
#include <cmath>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QtEndian>
#include <random>
#include <vector>

namespace {

constexpr double kRad = M_PI / 180.0;
constexpr double kInner = 0.49058; // where the reading looks for the trace ring, as a share of the disc's radius
constexpr double kOuter = 0.52407;
const QColor kPaper(245, 245, 245);
const QColor kInk(40, 40, 40);
const QColor kTrace(50, 50, 50);

QPointF at(const QPointF &c, double r, double degrees)
{
    return QPointF(c.x() + r * std::cos(degrees * kRad), c.y() + r * std::sin(degrees * kRad));
}

// The ring sector between radii r0 and r1 from angle a0 to a1 (degrees, increasing clockwise on the page).
QPainterPath sector(const QPointF &c, double r0, double r1, double a0, double a1)
{
    QPainterPath path;
    const int steps = std::max(2, int((a1 - a0) / 0.05));
    for (int i = 0; i <= steps; ++i)
        i == 0 ? path.moveTo(at(c, r1, a0)) : path.lineTo(at(c, r1, a0 + (a1 - a0) * i / steps));
    for (int i = steps; i >= 0; --i)
        path.lineTo(at(c, r0, a0 + (a1 - a0) * i / steps));
    path.closeSubpath();
    return path;
}

// Where the band of each activity ends, in rows of the trace ring that the reading will unroll for a disc of this
// radius (row 0 at its inner radius): in the middle of the rows that the reading counts for that activity.
double bandEnd(int activity, double radius)
{
    const int m = int(radius) + 1; // the rim's edge pixels widen the chart found by one on each side
    const int r1 = int(std::nearbyint(m * kInner)) + 1, r2 = int(std::nearbyint(m * kOuter)) + 1;
    const int h = r2 - r1 + 2, c1 = (h - 1) / 3, c2 = 2 * (h - 1) / 3;
    const double counts[] = {1, (4 + c1) / 2.0, (c1 + 1 + c2) / 2.0, (c2 + 1 + h - 2) / 2.0};
    return r1 + counts[std::clamp(activity, 0, 3)] + 0.1;
}

double bandStart(double radius) { return int(std::nearbyint((int(radius) + 1) * kInner)) + 1 - 0.7; }

void paintChart(QPainter &p, const SyntheticChart &chart, double rotation)
{
    const QPointF c = chart.centre + QPointF(0.5, 0.5); // pixel (x, y) covers [x, x + 1)
    const double R = chart.radius;
    const double start = chart.startAngle + rotation;
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawEllipse(c, R, R);
    p.setBrush(kInk);
    // The minute scale at the rim, beyond the ring the start is searched in: a tick every degree.
    for (int d = 0; d < 360; ++d)
        p.drawPath(sector(c, 0.982 * R, R, start + d, start + d + 0.5));
    // The scale's solid ring, open for a few degrees from where the day starts.
    p.drawPath(sector(c, 0.945 * R, 0.985 * R, start + 4, start + 360.1));
    // The centre ring with its slot opposite the start of the day.
    p.drawPath(sector(c, 0.19 * R, 0.21 * R, start + 181, start + 179 + 360));
    // The trace: a band from the ring's inner edge, as wide as the activity.
    p.setBrush(kTrace);
    for (const ChartRun &run : chart.day) {
        const double a0 = start + (run.start - 0.5) / 4.0, a1 = start + (run.end - 0.5) / 4.0;
        p.drawPath(sector(c, bandStart(R), bandEnd(run.activity, R), a0, a1));
    }
}

void boxBlur(QImage &image, int radius)
{
    const int w = image.width(), h = image.height();
    std::vector<int> line;
    const auto pass = [&](bool horizontal) {
        const int outer = horizontal ? h : w, inner = horizontal ? w : h;
        line.resize(size_t(inner));
        for (int o = 0; o < outer; ++o) {
            const auto px = [&](int i) -> QRgb & {
                return horizontal ? reinterpret_cast<QRgb *>(image.scanLine(o))[i]
                                  : reinterpret_cast<QRgb *>(image.scanLine(i))[o];
            };
            for (int i = 0; i < inner; ++i)
                line[size_t(i)] = qRed(px(i));
            for (int i = 0; i < inner; ++i) {
                int sum = 0, n = 0;
                for (int k = std::max(0, i - radius); k <= std::min(inner - 1, i + radius); ++k, ++n)
                    sum += line[size_t(k)];
                const int v = sum / n;
                px(i) = qRgba(v, v, v, 255);
            }
        }
    };
    pass(true);
    pass(false);
}

// Expands runs to one class per minute.
std::vector<int> minutes(const QList<ChartRun> &runs)
{
    std::vector<int> m(1440, -1);
    for (const ChartRun &r : runs)
        for (int i = std::max(r.start, 0); i < std::min(r.end, 1440); ++i)
            m[size_t(i)] = r.activity;
    return m;
}

} // namespace

QImage PaintChartPage(const SyntheticPage &page)
{
    QImage image(page.size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF pageCentre(page.size.width() / 2.0, page.size.height() / 2.0);
        for (SyntheticChart chart : page.charts) {
            // A crooked scan: the disc turns about the page's centre.
            const QPointF d = chart.centre - pageCentre;
            const double a = page.rotation * kRad;
            chart.centre =
                pageCentre
                + QPointF(d.x() * std::cos(a) - d.y() * std::sin(a), d.x() * std::sin(a) + d.y() * std::cos(a));
            paintChart(p, chart, page.rotation);
        }
    }
    if (page.blur > 0)
        boxBlur(image, int(std::lround(page.blur)));
    if (page.noise > 0) {
        QRandomGenerator random(page.seed);
        std::normal_distribution<double> noise(0, page.noise);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int v = std::clamp(int(std::lround(qRed(line[x]) + noise(random))), 0, 255);
                line[x] = qRgba(v, v, v, 255);
            }
        }
    }
    return image;
}

bool SaveChartPage(const SyntheticPage &page, const QString &path, int quality)
{
    return PaintChartPage(page).save(path, nullptr, quality);
}

QList<ChartRun> SampleWorkingDay(int seed)
{
    // Minutes spent in each step, varied by the seed but kept well apart from the reading's cleanup lengths.
    const int v = seed % 7;
    const int steps[][2] = {{0, 300 + 10 * v}, {2, 35 + v}, {3, 150 - 5 * v}, {1, 25},         {3, 95 + 3 * v}, {0, 45},
                            {2, 60},           {3, 120},    {1, 30},          {2, 40 + 2 * v}, {3, 70}};
    QList<ChartRun> runs;
    int t = 0;
    for (const auto &s : steps) {
        runs << ChartRun{t, t + s[1], s[0]};
        t += s[1];
    }
    runs << ChartRun{t, 1440, 0};
    return runs;
}

SyntheticPage A4ChartPage(const QList<ChartRun> &day1, const QList<ChartRun> &day2, double startAngle, int dpi)
{
    const auto px = [dpi](double mm) { return std::floor(mm * dpi / 25.4); };
    SyntheticPage page;
    page.size = QSize(int(px(210)), int(px(297)));
    const double radius = px(61.5); // a 123 mm sheet
    if (day2.isEmpty()) {
        page.charts << SyntheticChart{QPointF(px(105), px(110)), radius, startAngle, day1};
    } else {
        page.charts << SyntheticChart{QPointF(px(105), px(78)), radius, startAngle, day1};
        page.charts << SyntheticChart{QPointF(px(105), px(218)), radius, startAngle, day2};
    }
    return page;
}

int MinutesMatching(const QList<ChartRun> &expected, const QList<ChartRun> &actual)
{
    const std::vector<int> a = minutes(expected), b = minutes(actual);
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] == b[i] ? 1 : 0;
    return n;
}

int LargestBoundaryShift(const QList<ChartRun> &expected, const QList<ChartRun> &actual)
{
    if (expected.size() != actual.size())
        return -1;
    int largest = 0;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (expected.at(i).activity != actual.at(i).activity)
            return -1;
        largest = std::max({largest, std::abs(expected.at(i).start - actual.at(i).start),
                            std::abs(expected.at(i).end - actual.at(i).end)});
    }
    return largest;
}

QByteArray BmpHeaderOnly(int width, int height)
{
    QByteArray bytes(54, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    qToLittleEndian(quint32(54 + qint64(width) * 3 * height), bytes.data() + 2);
    qToLittleEndian(quint32(54), bytes.data() + 10); // the pixels' offset
    qToLittleEndian(quint32(40), bytes.data() + 14); // the info header's size
    qToLittleEndian(quint32(width), bytes.data() + 18);
    qToLittleEndian(quint32(height), bytes.data() + 22);
    qToLittleEndian(quint16(1), bytes.data() + 26);  // planes
    qToLittleEndian(quint16(24), bytes.data() + 28); // bits per pixel
    return bytes;
}
