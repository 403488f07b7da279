// Scanned pages are loaded as what they are: a picture larger than any scanner makes is refused from its header,
// before it is decoded, with its size named; a large page within that loads whatever Qt's own limit says.
#include "dayrecords/core/chartPage.h"
#include "tests/support/chartScanGenerator.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// A real small JPEG whose frame header then claims width x height.
QByteArray jpegClaiming(int width, int height)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::white);
    small.save(&buffer, "JPG");
    const int frame = int(bytes.indexOf(QByteArray("\xFF\xC0", 2)));
    if (frame > 0) {
        qToBigEndian(quint16(height), bytes.data() + frame + 5);
        qToBigEndian(quint16(width), bytes.data() + frame + 7);
    }
    return bytes;
}

class ChartPage : public ::testing::Test {
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(ChartPage, LargerThanAnyScannerMakesIsRefusedFromItsHeader)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        int width, height;
    };
    const Case cases[] = {
        {"velika.bmp", BmpHeaderOnly(20000, 20000), 20000, 20000},
        {"velika.jpg", jpegClaiming(20000, 20000), 20000, 20000},
        {"siroka.jpg", jpegClaiming(12001, 16), 12001, 16},
        {"visoka.bmp", BmpHeaderOnly(16, 12001), 16, 12001},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_TRUE(LoadChartPage(write(c.name, c.bytes), &error).isNull()) << c.name;
        EXPECT_EQ(error, PageTooLargeText(c.width, c.height)) << c.name;
        EXPECT_TRUE(error.contains(QStringLiteral("%1 × %2").arg(c.width).arg(c.height))) << error.toStdString();
    }
}

TEST_F(ChartPage, ThePagesAScannerMakesLoad)
{
    // As wide as a page may be.
    QImage strip(kLargestChartPageSide, 8, QImage::Format_RGB32);
    strip.fill(Qt::white);
    const QString wide = dir.filePath("traka.jpg");
    ASSERT_TRUE(strip.save(wide));
    QString error;
    EXPECT_EQ(LoadChartPage(wide, &error).size(), strip.size()) << error.toStdString();

    // Qt's own allocation limit (here made small) does not refuse a page within the largest size.
    QImage page(1200, 1000, QImage::Format_RGB32);
    page.fill(Qt::white);
    const QString png = dir.filePath("stranica.png");
    ASSERT_TRUE(page.save(png));
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);
    const QImage loaded = LoadChartPage(png, &error);
    EXPECT_EQ(QImageReader::allocationLimit(), 1);
    QImageReader::setAllocationLimit(limit);
    EXPECT_EQ(loaded.size(), page.size()) << error.toStdString();
    EXPECT_EQ(loaded.format(), QImage::Format_ARGB32);
}

} // namespace
