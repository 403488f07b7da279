// What a painter draws on a recorded page lands in the display list in 0.01 mm, and comes back on replay.
#include "platform/report/recorder.h"
#include "platform/report/replay.h"
#include "platform/report/units.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

TEST(Recorder, TextLinesAndRectanglesInUnits)
{
    Document doc;
    {
        // finish() is not called here: the painter's destructor at the end of this scope completes
        // the page, so doc is read only after it.
        DocumentPainter out(doc);
        QPainter &p = out.painter();
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(10);
        p.setFont(font);
        p.setPen(Qt::darkBlue);
        p.drawText(QPointF(mm(15), mm(40)), QStringLiteral("Čvor"));
        QPen pen(Qt::red);
        pen.setWidth(mmRound(0.3));
        p.setPen(pen);
        p.drawLine(QPoint(mm(10), mm(50)), QPoint(mm(200), mm(50)));
        // Plain numbers are already units of 0.01 mm: 1000 is 10 mm.
        p.fillRect(QRect(1000, 2000, 3000, 400), QColor(0xF0, 0xFB, 0xFF));
        p.translate(500, 500);
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(0, 0, 100, 100));
    }
    ASSERT_EQ(doc.pageCount(), 1);
    const Page &page = doc.pages[0];
    const auto texts = page.find(QStringLiteral("Čvor"));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->baseline, QPointF(1500, 4000));
    EXPECT_NEAR(texts[0]->points(), 10, 0.01);
    EXPECT_EQ(texts[0]->color, QColor(Qt::darkBlue));
    // y grows downwards, so the text's box must start above its baseline at 4000.
    EXPECT_LT(texts[0]->rect.top(), 4000);
    EXPECT_GT(texts[0]->rect.width(), 0);

    const auto lines = page.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->line, QLineF(1000, 5000, 20000, 5000));
    EXPECT_EQ(lines[0]->width, 30);
    EXPECT_EQ(lines[0]->color, QColor(Qt::red));

    const auto rects = page.rects();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0]->rect, QRectF(1000, 2000, 3000, 400));
    EXPECT_EQ(rects[0]->fill, QColor(0xF0, 0xFB, 0xFF));
    // An invalid colour stands for a part that is not painted: fillRect() leaves no outline, and
    // drawRect() without a brush leaves no fill.
    EXPECT_FALSE(rects[0]->outline.isValid());
    EXPECT_EQ(rects[1]->rect, QRectF(500, 500, 100, 100)); // the painter's translation applied
    EXPECT_FALSE(rects[1]->fill.isValid());
}

TEST(Recorder, ReplayedPagePaintsWhereItWasRecorded)
{
    Document doc;
    {
        DocumentPainter out(doc);
        out.painter().fillRect(QRect(mm(100), mm(100), mm(10), mm(10)), Qt::black);
        // Nothing is drawn on the second page, yet it must count as a page and replay as blank.
        out.newPage();
    }
    ASSERT_EQ(doc.pageCount(), 2);
    const double scale = 0.02; // 2 pixels per millimetre
    const QImage image = RenderPage(doc, 0, scale);
    // The page is A4, 210 by 297 mm, at 2 pixels for each millimetre.
    EXPECT_EQ(image.size(), QSize(420, 594));
    // The square from 100 to 110 mm spans pixels 200 to 220, so 210 lies inside it and 190, at 95
    // mm, outside.
    EXPECT_EQ(image.pixelColor(210, 210), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(190, 190), QColor(Qt::white));
    EXPECT_EQ(RenderPage(doc, 1, scale).pixelColor(210, 210), QColor(Qt::white));
}

} // namespace
