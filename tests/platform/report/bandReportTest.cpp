// Band reports laid out on A4 pages: which rows land on which page, page numbers of two passes, page totals,
// composite jobs, and the same pages read back from a PDF.
#include "platform/report/bandReport.h"
#include "platform/report/replay.h"
#include "platform/report/units.h"
#include "tests/platform/report/reportFiles.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report;

namespace {

Label caption(const QString &text, double x = 0, double y = 0, Qt::Alignment alignment = Qt::AlignLeft)
{
    Label l;
    l.text = text;
    l.x = x;
    l.y = y;
    l.alignment = alignment;
    return l;
}

Label fieldLabel(int tag, double x = 0, double y = 0, Qt::Alignment alignment = Qt::AlignLeft)
{
    Label l = caption(QString(), x, y, alignment);
    l.tag = tag;
    return l;
}

Label named(const QString &name, double x, double y)
{
    Label l = caption(QString(), x, y);
    l.name = name;
    return l;
}

// A report of numbered lines "Redak n||n", a page total of the second field and "Str. n/N" in the footer.
void buildLineReport(BandReport &r, int lineCount)
{
    r.title = QStringLiteral("Probni izvještaj");
    Band &header = r.band(BandType::PageHeader);
    header.height = 30;
    Label &title = header.addLabel(caption(QStringLiteral("Izvještaj o radnom vremenu: čćžšđ ČĆŽŠĐ")));
    title.font.size = 12;
    title.font.bold = true;
    Band &columns = r.band(BandType::ColumnHeader);
    columns.height = 20;
    columns.addLabel(caption(QStringLiteral("Opis"), 10));
    columns.addLabel(caption(QStringLiteral("Iznos"), 400, 0, Qt::AlignRight));
    Band &detail = r.band(BandType::Detail);
    detail.height = 20;
    detail.addLabel(fieldLabel(1, 10, 2));
    detail.addLabel(fieldLabel(2, 400, 2, Qt::AlignRight));
    Band &footer = r.band(BandType::PageFooter);
    footer.height = 30;
    footer.addLabel(named(QStringLiteral("Stranica"), 600, 5));
    footer.addLabel(named(QStringLiteral("Zbroj"), 10, 5));
    footer.beforePrint = [](Band &band, const PrintState &state) {
        band.label(QStringLiteral("Stranica"))->text =
            QStringLiteral("Str. %1/%2").arg(state.pageNumber).arg(state.pageCount);
        band.label(QStringLiteral("Zbroj"))->text =
            QStringLiteral("Ukupno stranice: %1").arg(qRound64(state.pageTotal(QStringLiteral("iznos"))));
        return true;
    };
    r.addTotal(QStringLiteral("iznos"),
               [](const PrintState &state) { return state.line.section(QStringLiteral("||"), 1, 1).toDouble(); });
    for (int i = 1; i <= lineCount; ++i)
        r.lines << QStringLiteral("Redak %1||%1").arg(i);
}

// The line numbers of the rows on a page, in order.
std::vector<int> rowsOn(const Page &page)
{
    static const QRegularExpression row(QStringLiteral("^Redak (\\d+)$"));
    std::vector<int> rows;
    for (const TextRow &line : page.textRows())
        for (const TextItem *t : line.items)
            if (const auto m = row.match(t->text); m.hasMatch())
                rows.push_back(m.captured(1).toInt());
    return rows;
}

const TextItem *onlyText(const Page &page, const QString &prefix)
{
    const TextItem *found = nullptr;
    for (const TextItem *t : page.texts())
        if (t->text.startsWith(prefix)) {
            EXPECT_EQ(found, nullptr) << prefix.toStdString() << " twice on a page";
            found = t;
        }
    return found;
}

TEST(BandReport, LinesRunOverThreePagesWithPageNumbersAndTotals)
{
    BandReport r;
    buildLineReport(r, 120);
    Document doc;
    ASSERT_EQ(r.prepare(doc), 3);
    ASSERT_EQ(doc.pageCount(), 3);

    int next = 1;
    for (int p = 0; p < 3; ++p) {
        const Page &page = doc.pages[size_t(p)];
        const std::vector<int> rows = rowsOn(page);
        ASSERT_FALSE(rows.empty()) << "page " << p + 1;
        // Every line once, in order, continuing where the previous page stopped.
        for (int n : rows)
            EXPECT_EQ(n, next++) << "page " << p + 1;
        const TextItem *number = onlyText(page, QStringLiteral("Str. "));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->text, QStringLiteral("Str. %1/3").arg(p + 1));
        // The page total is the sum of the page's own rows.
        qint64 sum = 0;
        for (int n : rows)
            sum += n;
        const TextItem *total = onlyText(page, QStringLiteral("Ukupno stranice: "));
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(total->text, QStringLiteral("Ukupno stranice: %1").arg(sum));
        // No row reaches into the footer, the footer stays above the bottom margin.
        for (const TextItem *t : page.texts()) {
            if (t->text.startsWith(QStringLiteral("Redak"))) {
                EXPECT_LT(t->rect.bottom(), number->rect.top());
            }
        }
        EXPECT_LE(number->rect.bottom(), kA4Height - mm(10));
        // The header repeats on every page, at the top margin.
        ASSERT_EQ(page.find(QStringLiteral("Izvještaj o radnom vremenu: čćžšđ ČĆŽŠĐ")).size(), 1u);
        EXPECT_NEAR(page.find(QStringLiteral("Iznos")).front()->rect.right(), mm(10) + fromReportPixels(400), 2);
    }
    EXPECT_EQ(next, 121);
    // 277 mm (1047 report pixels) hold 48 rows of 20 under the headers (50) and above the footer (30).
    EXPECT_EQ(rowsOn(doc.pages[0]).size(), 48u);
}

// The title prints once, under the page header and above the column titles; later pages start with the titles.
TEST(BandReport, TitleStandsAboveTheColumnTitlesOnTheFirstPage)
{
    BandReport r;
    buildLineReport(r, 120);
    r.firstPageHeader = true;
    Band &title = r.band(BandType::Title);
    title.height = 40;
    title.addLabel(caption(QStringLiteral("Naslov izvještaja")));
    Document doc;
    ASSERT_EQ(r.prepare(doc), 3);

    const Page &first = doc.pages[0];
    const TextItem *header = onlyText(first, QStringLiteral("Izvještaj o radnom vremenu"));
    const TextItem *titleText = onlyText(first, QStringLiteral("Naslov izvještaja"));
    const TextItem *columns = onlyText(first, QStringLiteral("Opis"));
    ASSERT_TRUE(header && titleText && columns);
    EXPECT_LT(header->rect.top(), titleText->rect.top());
    EXPECT_LT(titleText->rect.bottom(), columns->rect.top());
    for (size_t p = 1; p < doc.pages.size(); ++p) {
        EXPECT_EQ(onlyText(doc.pages[p], QStringLiteral("Naslov izvještaja")), nullptr);
        ASSERT_NE(onlyText(doc.pages[p], QStringLiteral("Opis")), nullptr);
    }
}

TEST(BandReport, HiddenBandsAndChangedLabels)
{
    BandReport r;
    Band &detail = r.band(BandType::Detail);
    detail.height = 20;
    detail.addLabel(fieldLabel(1));
    detail.beforePrint = [](Band &band, const PrintState &state) {
        if (state.line.startsWith(QLatin1Char('-')))
            return false;
        if (state.line == QLatin1String("HHH")) {
            band.labels[0].tag = 0;
            band.labels[0].text = QStringLiteral("Naslov odjeljka");
            band.height = 44;
        }
        return true;
    };
    r.band(BandType::Summary).addLabel(caption(QStringLiteral("Kraj")));
    r.lines = {QStringLiteral("prvi"), QStringLiteral("-skriven"), QStringLiteral("HHH"), QStringLiteral("zadnji")};
    Document doc;
    ASSERT_EQ(r.prepare(doc), 1);
    EXPECT_EQ(doc.pages[0].textLines(), QStringList({QStringLiteral("prvi"), QStringLiteral("Naslov odjeljka"),
                                                     QStringLiteral("zadnji"), QStringLiteral("Kraj")}));
    const double gap = doc.pages[0].find(QStringLiteral("zadnji")).front()->baseline.y()
                       - doc.pages[0].find(QStringLiteral("Naslov odjeljka")).front()->baseline.y();
    EXPECT_NEAR(gap, fromReportPixels(44), 1);
}

TEST(BandReport, GroupsOpenAndCloseAroundTheirLines)
{
    BandReport r;
    r.groupKey = [](const QString &line) { return line.left(1); };
    r.band(BandType::GroupHeader).addLabel(fieldLabel(1)).font.bold = true;
    r.band(BandType::Detail).addLabel(fieldLabel(1, 20));
    r.band(BandType::GroupFooter).addLabel(caption(QStringLiteral("--")));
    r.lines = {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1")};
    Document doc;
    r.prepare(doc);
    EXPECT_EQ(doc.pages[0].textLines(), QStringList({"A1", "A1", "A2", "--", "B1", "B1", "--"}));
}

TEST(BandReport, CompositeJobNumbersPagesAcrossItsReports)
{
    BandReport first, second;
    buildLineReport(first, 60);
    buildLineReport(second, 60);
    for (BandReport *r : {&first, &second})
        r->band(BandType::PageFooter).beforePrint = [](Band &band, const PrintState &state) {
            band.label(QStringLiteral("Stranica"))->text =
                QStringLiteral("Str. %1 (%2/%3)").arg(state.jobPageNumber).arg(state.pageNumber).arg(state.pageCount);
            return true;
        };
    CompositeReport job;
    job.title = QStringLiteral("Grupni izvještaj");
    job.addReports = [&](CompositeReport &c) {
        c.add(first);
        c.add(second);
    };
    Document doc;
    ASSERT_EQ(job.prepare(doc), 4);
    QStringList numbers;
    for (const Page &page : doc.pages)
        numbers << onlyText(page, QStringLiteral("Str. "))->text;
    EXPECT_EQ(numbers, QStringList({"Str. 1 (1/2)", "Str. 2 (2/2)", "Str. 3 (1/2)", "Str. 4 (2/2)"}));
    // The second report starts on a page of its own.
    EXPECT_EQ(rowsOn(doc.pages[2]).front(), 1);
}

TEST(BandReport, PdfReadsBackWithTheSameTexts)
{
    BandReport r;
    buildLineReport(r, 120);
    Document doc;
    r.prepare(doc);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("izvještaj.pdf"));
    QString error;
    ASSERT_TRUE(WritePdf(doc, path, error)) << error.toStdString();
    const QString text = PdfText(path);
    ASSERT_FALSE(text.isEmpty()) << "pdftotext gave nothing";
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Str. %1/3").arg(p + 1))) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Izvještaj o radnom vremenu: čćžšđ ČĆŽŠĐ"))) << p;
    }
    for (int i : {1, 48, 49, 120})
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Redak %1\\s+%1\\b").arg(i)))) << i;
}

// A band's fill and frame lines, a label's fill behind its text: recorded in place and painted when the page is
// shown, under the texts.
TEST(BandReport, BandAndLabelFillsWithTheirFrames)
{
    const QColor cream(0xF0, 0xFB, 0xFF), green(0xC0, 0xDC, 0xC0);
    BandReport r;
    Band &detail = r.band(BandType::Detail);
    detail.height = 40;
    detail.background = cream;
    detail.frame.top = detail.frame.bottom = true;
    detail.frame.color = Qt::darkGray;
    Label &label = detail.addLabel(fieldLabel(1, 100, 10));
    label.background = green;
    label.width = 200;
    Label &box = detail.addLabel(caption(QString(), 400, 5));
    box.width = 80;
    box.height = 30;
    box.frame.left = box.frame.right = true;
    r.lines = {QStringLiteral("Vožnja"), QString()};
    Document doc;
    ASSERT_EQ(r.prepare(doc), 1);
    const Page &page = doc.pages[0];
    const double left = mm(10), right = kA4Width - mm(10), top = mm(10), height = fromReportPixels(40);

    std::vector<QRectF> creamFills, greenFills;
    for (const RectItem *rect : page.rects()) {
        if (rect->fill == cream)
            creamFills.push_back(rect->rect);
        if (rect->fill == green)
            greenFills.push_back(rect->rect);
    }
    ASSERT_EQ(creamFills.size(), 2u); // each line's band, the empty one too
    EXPECT_NEAR(creamFills[0].left(), left, 1);
    EXPECT_NEAR(creamFills[0].right(), right, 1);
    EXPECT_NEAR(creamFills[1].top(), top + height, 1);
    // The label's fill lies behind its text; with a width of its own it is a box, on the empty line too.
    ASSERT_EQ(greenFills.size(), 2u);
    const TextItem *text = page.find(QStringLiteral("Vožnja")).at(0);
    EXPECT_TRUE(greenFills[0].adjusted(-1, -1, 1, 1).contains(text->rect)) << text->rect.width();

    // Frame lines: the bands' tops and bottoms across the page, the empty box's sides on both lines.
    int across = 0, sides = 0;
    for (const LineItem *line : page.lines()) {
        if (line->color == QColor(Qt::darkGray) && line->line.dy() == 0
            && std::abs(line->line.dx() - (right - left)) < 1)
            ++across;
        if (line->color == QColor(Qt::black) && line->line.dx() == 0
            && std::abs(line->line.dy() - fromReportPixels(30)) < 1)
            ++sides;
    }
    EXPECT_EQ(across, 4);
    EXPECT_EQ(sides, 4);

    // Shown: the band's cream beside the text, the green behind it, the text still on top.
    const QImage shown = RenderPage(doc, 0, 0.05);
    const auto at = [&](double x, double y) { return shown.pixelColor(int(x * 0.05), int(y * 0.05)); };
    EXPECT_EQ(at(right - mm(5), top + height / 2), cream);
    EXPECT_EQ(at(greenFills[0].right() - 100, greenFills[0].center().y()), green);
}

TEST(BandReport, PdfIntoAMissingFolderFailsWithoutAFile)
{
    Document doc;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nema/ispis.pdf"));
    QString error;
    EXPECT_FALSE(WritePdf(doc, path, error));
    EXPECT_TRUE(error.contains(QStringLiteral("nije moguće zapisati")));
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
