// Texts shaped once when a report lays them out: the page keeps their glyphs, and every replay (the screen, the
// PDF) must show exactly what shaping the text again would show.
#include "platform/report/shapedText.h"
#include "platform/report/bandReport.h"
#include "platform/report/recorder.h"
#include "platform/report/replay.h"
#include "platform/report/units.h"
#include "tests/platform/report/reportFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report;

namespace {

// The same page without its kept glyphs: every replay shapes the texts again.
Document withoutGlyphs(Document document)
{
    for (Page &page : document.pages)
        for (Item &item : page.items)
            if (auto *text = std::get_if<TextItem>(&item))
                text->glyphs.clear();
    return document;
}

Label text(const QString &caption, double x, Qt::Alignment alignment = Qt::AlignLeft)
{
    Label l;
    l.text = caption;
    l.x = x;
    l.alignment = alignment;
    return l;
}

// Left, right and centred texts in several fonts and colours, a boxed one and one with trailing blanks.
void buildMixedReport(BandReport &r)
{
    Band &header = r.band(BandType::PageHeader);
    header.height = 40;
    Label &title = header.addLabel(text(QStringLiteral("Analiza prekršaja: čćžšđ ČĆŽŠĐ"), 0, Qt::AlignHCenter));
    title.font.size = 14;
    title.font.bold = true;
    Band &detail = r.band(BandType::Detail);
    detail.height = 22;
    Label &day = detail.addLabel(text(QString(), 10));
    day.tag = 1;
    day.font.bold = true;
    Label &moment = detail.addLabel(text(QString(), 120));
    moment.tag = 2;
    moment.color = Qt::blue;
    moment.font.italic = true;
    Label &minutes = detail.addLabel(text(QString(), 700, Qt::AlignRight));
    minutes.tag = 3;
    minutes.font.underline = true;
    Label &mark = detail.addLabel(text(QStringLiteral(" i "), 500));
    mark.background = QColor(0xF0, 0xFB, 0xFF);
    mark.frame.left = mark.frame.right = true;
    for (int i = 1; i <= 60; ++i)
        r.lines << QStringLiteral("%1.01.2024||Vožnja %2:15 — Đurđevac  ||Trajanje: %3:00")
                       .arg(i % 28 + 1)
                       .arg(i % 24)
                       .arg(i);
}

TEST(ShapedText, TheRecorderKeepsWhatDrawingTheTextWouldRecord)
{
    Document drawn, shaped;
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9);
    font.setBold(true);
    const QString caption = QStringLiteral("Šibenik–Đakovo  ");
    for (Document *doc : {&drawn, &shaped}) {
        DocumentPainter out(*doc);
        QPainter &p = out.painter();
        p.setFont(font);
        p.setPen(Qt::darkGreen);
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(Qt::yellow);
        p.translate(300, 200);
        if (doc == &drawn)
            p.drawText(QPointF(mm(20), mm(30)), caption);
        else
            DrawShaped(p, QPointF(mm(20), mm(30)), Shape(caption, font, p.device()));
    }
    const TextItem *a = drawn.pages[0].find(caption).at(0);
    const TextItem *b = shaped.pages[0].find(caption).at(0);
    EXPECT_TRUE(a->glyphs.isEmpty());
    EXPECT_FALSE(b->glyphs.isEmpty());
    EXPECT_EQ(b->baseline, a->baseline);
    EXPECT_EQ(b->rect, a->rect); // the advance takes the trailing blanks too
    EXPECT_EQ(b->sizeUnits, a->sizeUnits);
    EXPECT_EQ(b->font, a->font);
    EXPECT_EQ(b->color, a->color);
    // The opaque background behind the text, as drawing records it.
    ASSERT_EQ(shaped.pages[0].rects().size(), 1u);
    EXPECT_EQ(shaped.pages[0].rects()[0]->rect, drawn.pages[0].rects().at(0)->rect);
}

TEST(ShapedText, KeptGlyphsShowAndPrintAsTheTextsShapedAgain)
{
    BandReport r;
    buildMixedReport(r);
    Document kept;
    ASSERT_EQ(r.prepare(kept), 2);
    int shapedTexts = 0;
    for (const Page &page : kept.pages)
        for (const TextItem *t : page.texts())
            shapedTexts += !t->glyphs.isEmpty();
    EXPECT_GT(shapedTexts, 120);
    const Document again = withoutGlyphs(kept);

    // Pixel for pixel on the screen, at the preview's scales; the underlined column included.
    for (double scale : {0.05, 0.1})
        for (int page = 0; page < 2; ++page)
            EXPECT_TRUE(RenderPage(kept, page, scale) == RenderPage(again, page, scale)) << scale << " " << page;

    QTemporaryDir dir;
    QString error;
    const QString keptPdf = dir.filePath(QStringLiteral("kept.pdf")),
                  againPdf = dir.filePath(QStringLiteral("again.pdf"));
    ASSERT_TRUE(WritePdf(kept, keptPdf, error)) << error.toStdString();
    ASSERT_TRUE(WritePdf(again, againPdf, error)) << error.toStdString();
    const QString text = PdfText(keptPdf);
    ASSERT_FALSE(text.isEmpty()) << "pdftotext gave nothing";
    EXPECT_EQ(text, PdfText(againPdf));
    EXPECT_TRUE(text.contains(QStringLiteral("Vožnja 7:15 — Đurđevac")));
    EXPECT_TRUE(text.contains(QStringLiteral("Analiza prekršaja: čćžšđ ČĆŽŠĐ")));
}

} // namespace
