// The whole reading on generated pages: discs found, charts cut out, the scale's start found, the ring unrolled
// and classified back into the day that was painted.
#include "dayrecords/core/chartCutOut.h"
#include "dayrecords/core/chartGeometry.h"
#include "dayrecords/core/chartImage.h"
#include "dayrecords/core/chartPage.h"
#include "tests/support/chartScanGenerator.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Paints pages from known days, reads them back and compares the result with the painted day in
// minutes. DetectChartDiscs gives one text row per disc, and readChart takes such a row through
// cut-out, geometry, start angle, unrolling and classification, where the later steps work on what
// the earlier ones left in this struct. One test runs this on clean and disturbed pages in memory
// and adds up the accuracy; the other sends the page through a JPEG and a PNG file first, then
// checks that unreadable files give an error text.
struct ReadChart {
    ChartCutOut cut;
    ChartGeometry geometry;
    QList<ChartRun> runs;
};

// What the chart window does with one disc row, with the working size of a fresh installation (751).
ReadChart readChart(const QImage &page, const QString &row, int chartNo)
{
    ReadChart r;
    r.cut = CutOutChart(page, chartNo, ChartRect::fromRow(row), 751, 751, CutOutOptions{});
    // After a failed cut-out the geometry and runs keep their initial state, so a caller has to
    // look at cut.ok to tell this from a chart that was read.
    if (!r.cut.ok)
        return r;
    // Built from the size the cut-out reports, not from the 751 asked for, so that the centre fits
    // the picture actually cut.
    r.geometry = GeometryFromSize(r.cut.workWidth, r.cut.workHeight);
    // Needs the centre from the line above, and has to come before the unrolling, which is handed
    // the geometry with this angle in it.
    r.geometry.Pos0 = FindChartAngle(r.cut.chart, r.cut.edges, r.geometry.CX, nullptr, r.geometry.CY);
    const QImage strip = UnrollRing(r.cut.chart, r.geometry);
    // 170 and 220 are the thresholds LoadChartThresholds gives when there is no settings file.
    r.runs = ClassifyTrace(strip, 170, 220, TraceOptions{});
    return r;
}

} // namespace

TEST(ChartPipeline, GeneratedPagesReadBackTheirDays)
{
    struct Case {
        const char *name;
        int seed;
        bool twoCharts;
        double startAngle, noise, blur, rotation;
    };
    const Case cases[] = {
        {"clean, one chart", 1, false, 180, 0, 0, 0},
        {"two charts", 2, true, 180, 0, 0, 0},
        {"start at 97 degrees", 3, false, 97, 0, 0, 0},
        {"noise", 4, true, 250, 2, 0, 0},
        {"blur", 5, false, 180, 0, 1, 0},
        {"turned 1.5 degrees", 6, true, 180, 1, 0, 1.5},
    };
    int right = 0, total = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The second day is made for all cases but painted only where twoCharts is set; the seed
        // moved by 10 makes it a different request from the first.
        const QList<ChartRun> day1 = SampleWorkingDay(c.seed), day2 = SampleWorkingDay(c.seed + 10);
        SyntheticPage synthetic = A4ChartPage(day1, c.twoCharts ? day2 : QList<ChartRun>{}, c.startAngle, 300);
        // The disturbances are fields of the page description, so they have to be set before
        // PaintChartPage turns it into pixels.
        synthetic.noise = c.noise;
        synthetic.blur = c.blur;
        synthetic.rotation = c.rotation;
        const QImage page = PaintChartPage(synthetic);
        QStringList rows;
        qint64 ms = 0;
        DetectChartDiscs(page, rows, ms);
        ASSERT_EQ(rows.size(), c.twoCharts ? 2 : 1) << rows.join(u' ').toStdString();
        for (int n = 0; n < rows.size(); ++n) {
            const ReadChart read = readChart(page, rows.at(n), n + 1);
            ASSERT_TRUE(read.cut.ok) << read.cut.message.toStdString();
            const QList<ChartRun> &expected = n == 0 ? day1 : day2;
            // Checked apart from the upper limit, since a negative result would pass the test for
            // at most 2 minutes below.
            EXPECT_GE(LargestBoundaryShift(expected, read.runs), 0)
                << RunRows(read.runs).join(u' ').toStdString() << " pos0 " << read.geometry.Pos0 << " size "
                << read.cut.workWidth;
            EXPECT_LE(LargestBoundaryShift(expected, read.runs), 2)
                << RunRows(read.runs).join(u' ').toStdString() << " / " << RunRows(expected).join(u' ').toStdString()
                << " pos0 " << read.geometry.Pos0 << " size " << read.cut.workWidth;
            right += MinutesMatching(expected, read.runs);
            // One chart is a full day. The six cases hold 1+2+1+2+1+2 = 9 charts, so a complete
            // run compares 12960 minutes.
            total += 1440;
        }
    }
    // The 100.0 comes first to make the division a floating one; right / total in integers would
    // give 0 for anything short of a perfect reading. The figure is reported, not checked.
    RecordProperty("minutes_right_percent", QString::number(100.0 * right / total, 'f', 2).toStdString());
    std::printf("chart accuracy: %.2f%% of %d minutes\n", 100.0 * right / total, total);
}

TEST(ChartPipeline, ScannedFilesLoadAsPages)
{
    QTemporaryDir dir;
    const QList<ChartRun> day = SampleWorkingDay(8);
    const SyntheticPage synthetic = A4ChartPage(day, {}, 180, 300);
    const QString jpeg = dir.filePath("sken.jpg"), png = dir.filePath("sken.png");
    ASSERT_TRUE(SaveChartPage(synthetic, jpeg, 90));
    ASSERT_TRUE(SaveChartPage(synthetic, png));
    for (const QString &path : {jpeg, png}) {
        QString error;
        const QImage page = LoadChartPage(path, &error);
        ASSERT_FALSE(page.isNull()) << error.toStdString();
        EXPECT_EQ(page.format(), QImage::Format_ARGB32);
        EXPECT_EQ(page.size(), synthetic.size);
        QStringList rows;
        qint64 ms = 0;
        DetectChartDiscs(page, rows, ms);
        ASSERT_EQ(rows.size(), 1) << path.toStdString();
        const ReadChart read = readChart(page, rows.first(), 1);
        // At most 10 of the day's 1440 minutes may be wrong, for the JPEG as for the PNG.
        EXPECT_GE(MinutesMatching(day, read.runs), 1430) << path.toStdString();
    }
    // A damaged JPEG and a file that is no picture give a message, not a page.
    QFile cut(jpeg);
    // ReadWrite keeps the content, where WriteOnly would empty the file before its first 600 bytes
    // could be read. They are written back alone, so the file begins as a JPEG and then breaks
    // off. The good file is lost here, so this has to follow the loop above.
    ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
    const QByteArray head = cut.read(600);
    cut.resize(0);
    cut.write(head);
    cut.close();
    QFile text(dir.filePath("sken.bmp"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    for (const QString &path : {jpeg, text.fileName(), dir.filePath("missing.jpg")}) {
        QString error;
        const QImage page = LoadChartPage(path, &error);
        EXPECT_TRUE(page.isNull()) << path.toStdString();
        EXPECT_FALSE(error.isEmpty()) << path.toStdString();
    }
}
