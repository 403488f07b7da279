// The chart-image unit on small hand-made pictures: the page sizes it accepts, blank and stacked pages, sides that
// cannot be confirmed, and both stages of the angle search.
#include "dayrecords/core/chartImage.h"
#include "dayrecords/core/chartCutOut.h"
#include "dayrecords/core/chartGeometry.h"
#include "tests/support/chartScanGenerator.h"

#include <cmath>
#include <gtest/gtest.h>
#include <QPainter>
#include <QPainterPath>

namespace {

QImage blank(int w, int h, QColor colour = Qt::white)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A page with one dark-rimmed disc of the generator's kind.
QImage discPage(QSize size, QPointF centre, double radius)
{
    SyntheticPage page;
    page.size = size;
    page.charts << SyntheticChart{centre, radius, 180, SampleWorkingDay(1)};
    return PaintChartPage(page);
}

QStringList detect(const QImage &page)
{
    QStringList rows;
    qint64 ms = 0;
    DetectChartDiscs(page, rows, ms);
    return rows;
}

} // namespace

TEST(ChartImage, IntensityWeightsTheChannels)
{
    EXPECT_EQ(Intensity(qRgb(255, 255, 255)), 255);
    EXPECT_EQ(Intensity(qRgb(255, 0, 0)), (255 * 61) >> 8);
    EXPECT_EQ(Intensity(qRgb(0, 255, 0)), (255 * 174) >> 8);
    EXPECT_EQ(SafeIntensity(blank(3, 3), 3, 0), 0); // outside: the outer colour
    int v = -1;
    EXPECT_TRUE(InterpolatedIntensity(blank(3, 3), -0.5, 1, v));
    EXPECT_EQ(v, 128); // half way between the outer colour and white
    EXPECT_FALSE(InterpolatedIntensity(blank(3, 3), qQNaN(), 1, v));
}

TEST(ChartImage, EdgeMapAndItsBox)
{
    QImage image = blank(20, 20);
    QPainter(&image).fillRect(QRect(5, 6, 8, 9), Qt::black);
    QImage edges;
    ChartRect box;
    BuildEdgeMap(image, edges, 40, 120, box);
    EXPECT_EQ(box, (ChartRect{4, 5, 13, 15}));
    EXPECT_EQ(qRed(edges.pixel(0, 7)), 0);    // the border is always 0
    EXPECT_EQ(qRed(edges.pixel(4, 10)), 255); // a step of 255 clips
    EXPECT_EQ(qAlpha(edges.pixel(9, 10)), 255);
    BuildEdgeMap(blank(20, 20), edges, 40, 120, box);
    EXPECT_EQ(box, ChartRect{});
}

TEST(ChartImage, PageSizesBlankAndStackedPages)
{
    // 400 on a side is refused; 401 is read.
    EXPECT_TRUE(detect(discPage(QSize(400, 1000), QPointF(200, 500), 180)).isEmpty());
    EXPECT_TRUE(detect(discPage(QSize(1000, 400), QPointF(500, 200), 180)).isEmpty());
    EXPECT_EQ(detect(discPage(QSize(401, 401), QPointF(200, 200), 180)).size(), 1);
    EXPECT_TRUE(detect(blank(1654, 2339)).isEmpty());

    const QList<ChartRun> day = SampleWorkingDay(2);
    const QImage two = PaintChartPage(A4ChartPage(day, day));
    const QStringList rows = detect(two);
    ASSERT_EQ(rows.size(), 2);
    const ChartRect upper = ChartRect::fromRow(rows.at(0)), lower = ChartRect::fromRow(rows.at(1));
    EXPECT_LT(upper.Bottom, lower.Top);
    // Each row holds its disc, grown a little.
    const SyntheticPage synthetic = A4ChartPage(day, day);
    const SyntheticChart &first = synthetic.charts.at(0);
    EXPECT_LE(upper.Left, first.centre.x() - first.radius);
    EXPECT_GE(upper.Right, first.centre.x() + first.radius);
    EXPECT_NEAR(upper.Right - upper.Left, 2 * first.radius, 60);
}

TEST(ChartImage, UnconfirmedSidesGiveNoRows)
{
    // A single thin vertical line: its columns are confirmed nowhere, so no disc row (and never a -1 rectangle).
    QImage page = blank(800, 800);
    QPainter(&page).fillRect(QRect(400, 100, 1, 600), Qt::black);
    EXPECT_TRUE(detect(page).isEmpty());

    // Of two stacked charts the lower one's sides were not found: only the upper row, and a line in the log.
    QStringList log;
    EXPECT_EQ(DiscRows(ChartRect{10, 10, 110, 100}, ChartRect{-1, 120, -1, 210}, 2, 2.5, &log),
              QStringList{"18||18||282||258"});
    EXPECT_EQ(log.size(), 1);
    EXPECT_EQ(DiscRows(ChartRect{10, 10, 110, 100}, ChartRect{}, 1, 2.0), QStringList{"14||14||226||206"});
    EXPECT_TRUE(DiscRows(ChartRect{10, 10, 110, 100}, ChartRect{}, 0, 2.0).isEmpty());

    // Two stacked shapes whose lower one has no confirmable sides: the lower row is dropped and said so.
    QImage edges = blank(40, 40, Qt::black);
    {
        QPainter p(&edges);
        p.fillRect(QRect(5, 2, 20, 8), Qt::white);  // the upper chart: a bright block
        p.fillRect(QRect(5, 30, 20, 6), Qt::white); // the lower one
    }
    int top = 0, bottom = 0, left = 0, right = 0;
    FindEdgeRows(edges, 2, 0, 39, 0, 39, top, bottom);
    EXPECT_EQ(top, 2);
    EXPECT_EQ(bottom, 35);
    FindEdgeColumns(edges, 2, 0, 39, 0, 39, left, right);
    EXPECT_EQ(left, 5);
    EXPECT_EQ(right, 24);
    // A block only 3 pixels deep cannot confirm a row (it needs 3 bright of the 4 beyond).
    QImage thin = blank(40, 40, Qt::black);
    QPainter(&thin).fillRect(QRect(5, 10, 20, 3), Qt::white);
    FindEdgeRows(thin, 2, 0, 39, 0, 39, top, bottom);
    EXPECT_EQ(top, -1);
    EXPECT_EQ(bottom, -1);
}

TEST(ChartImage, RayStageKeepsTheEarlierAngleAndTurnsIt)
{
    // No edges at all: every ray is as long as it can be, 0 degrees wins and the estimate is 180. A chart whose
    // scale ring has no dark pixel anywhere then gives 180 - 6.
    const QImage white = blank(101, 101);
    QImage noEdges = blank(101, 101, Qt::black);
    EXPECT_DOUBLE_EQ(FindChartAngle(white, noEdges, 50, nullptr, 50), 174);

    // One free direction at 200 degrees gives the estimate 20; the ring window 14..26 then finds the scale ring
    // open from 22 degrees.
    QImage edges = blank(201, 201); // all edge
    {
        QPainter p(&edges);
        p.setPen(QPen(Qt::black, 3));
        p.drawLine(QPointF(100, 100),
                   QPointF(100 + 60 * std::cos(200 * M_PI / 180), 100 + 60 * std::sin(200 * M_PI / 180)));
    }
    QImage ring = blank(201, 201, Qt::black);
    {
        QPainter p(&ring);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // Clear the scale ring from 22 to 40 degrees.
        QPainterPath path;
        path.moveTo(100, 100);
        path.arcTo(QRectF(0, 0, 201, 201), -22, -18); // Qt's angles run the other way
        path.closeSubpath();
        p.drawPath(path);
    }
    QImage view;
    const double angle = FindChartAngle(ring, edges, 100, &view, 100);
    EXPECT_NEAR(angle, 22, 0.5);
    EXPECT_EQ(view.size(), edges.size());
    EXPECT_TRUE(view.pixel(193, 123) == qRgba(255, 255, 0, 255)); // a dark ring pixel at 14 degrees, marked
}

TEST(ChartImage, RingDarkAllRoundKeepsTheEstimate)
{
    const QImage dark = blank(101, 101, Qt::black);
    const QImage noEdges = blank(101, 101, Qt::black);
    EXPECT_DOUBLE_EQ(FindChartAngle(dark, noEdges, 50, nullptr, 50), 180);
}

TEST(ChartGeometryTest, SizesCentresAndTheRing)
{
    const ChartGeometry g751 = GeometryFromSize(751, 751);
    EXPECT_EQ(g751.CX, 375);
    EXPECT_EQ(g751.CY, 375);
    EXPECT_EQ(g751.R1, 185);
    EXPECT_EQ(g751.R2, 198);
    EXPECT_EQ(UnrollRing(blank(751, 751), g751).size(), QSize(1440, 15));
    EXPECT_EQ(GeometryFromSize(750, 750).CX, 374);

    struct Case {
        int storedCx;
        bool reset;
    };
    for (const Case &c : {Case{380, false}, Case{369, false}, Case{382, true}, Case{0, true}}) {
        ChartGeometry g;
        g.CX = c.storedCx;
        g.CY = 300;
        g.R1 = 100;
        g.R2 = 120;
        EXPECT_EQ(CheckChartCentre(g, 751, 751), c.reset) << c.storedCx;
        EXPECT_EQ(g.CY, c.reset ? 375 : 300);
        EXPECT_EQ(g.R1, c.reset ? 185 : 100);
    }
    EXPECT_EQ(WorkSizeForIndex(3), 800);
    EXPECT_EQ(WorkSizeForIndex(-1), 750);
    EXPECT_EQ(WorkSizeForIndex(8), 750);

    ChartGeometry wild = g751;
    wild.R1 = 0;
    wild.R2 = 900;
    ClampRadii(wild, 751, 751);
    EXPECT_EQ(wild.R1, 1);
    EXPECT_EQ(wild.R2, 374); // R2 + 1 reaches the last column
    wild.R1 = 300;
    wild.R2 = 200;
    ClampRadii(wild, 751, 751);
    EXPECT_LT(wild.R1, wild.R2);
}

TEST(ChartGeometryTest, UnrollingReadsMinuteZeroAtPos0AndGoesClockwise)
{
    // A dark dot left of the centre: with Pos0 180 it is minute 0; a dot below the centre is minute 360.
    QImage chart = blank(101, 101);
    {
        QPainter p(&chart);
        p.fillRect(QRect(50 - 31, 48, 4, 5), Qt::black);
        p.fillRect(QRect(48, 50 + 28, 5, 4), Qt::black);
    }
    ChartGeometry g = GeometryFromSize(101, 101);
    g.R1 = 28;
    g.R2 = 31;
    const QImage strip = UnrollRing(chart, g);
    ASSERT_EQ(strip.size(), QSize(1440, 5));
    EXPECT_LT(qRed(strip.pixel(0, 2)), 128);
    EXPECT_LT(qRed(strip.pixel(1080, 1)), 128); // 180 + 270 = 90 degrees: below the centre (y grows down)
    EXPECT_EQ(qRed(strip.pixel(720, 2)), 255);
    EXPECT_EQ(qRed(strip.pixel(1439, 2)), qRed(strip.pixel(1439, 2)));
}

TEST(ChartCutOutTest, SizesFollowTheOptions)
{
    struct Case {
        const char *name;
        QSize chart;
        int work;
        CutOutOptions options;
        QSize expected;
    };
    const Case cases[] = {
        {"odd sides", QSize(700, 698), 801, {}, QSize(701, 699)},
        {"enlarged", QSize(600, 590), 801, {true, true, false}, QSize(801, 787)},
        {"kept", QSize(600, 590), 801, {true, false, false}, QSize(601, 591)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A black frame on white: the chart rectangle is the frame's outer edge.
        QImage page = blank(c.chart.width() + 100, c.chart.height() + 100);
        {
            QPainter p(&page);
            p.fillRect(QRect(50, 50, c.chart.width(), c.chart.height()), Qt::black);
            p.fillRect(QRect(60, 60, c.chart.width() - 20, c.chart.height() - 20), Qt::white);
        }
        const ChartRect disc{40, 40, c.chart.width() + 60, c.chart.height() + 60};
        const ChartCutOut cut = CutOutChart(page, 1, disc, c.work, c.work, c.options);
        ASSERT_TRUE(cut.ok) << cut.message.toStdString();
        EXPECT_EQ(QSize(cut.workWidth, cut.workHeight), c.expected) << cut.bounds.row().toStdString();
        EXPECT_EQ(cut.chart.size(), c.expected);
        EXPECT_EQ(cut.edges.size(), c.expected);
        EXPECT_TRUE(cut.sidesFound);
    }
    // A disc more than 1.2 times the working size is "large": 962 of 801 is, 961 is not.
    QImage page = blank(1100, 1100);
    EXPECT_TRUE(
        CutOutChart(page, 1, ChartRect{0, 0, 962, 500}, 801, 801, {}).log.first().startsWith("Obrada - stretch"));
    const ChartCutOut edgeless = CutOutChart(page, 1, ChartRect{0, 0, 961, 500}, 801, 801, {});
    EXPECT_TRUE(edgeless.log.first().startsWith("Obrada  ("));
    // A blank cut has no edge to confirm: its own sides stand in, and the cut says so.
    EXPECT_FALSE(edgeless.sidesFound);
    EXPECT_FALSE(CutOutChart(page, 1, ChartRect{-1, -1, -1, -1}, 801, 801, {}).ok);
}
