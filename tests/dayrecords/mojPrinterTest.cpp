// The print-script printer: script numbers, each command where its millimetres put it, the table's columns
// and its pages.
#include "dayrecords/core/mojPrinter.h"
#include "platform/report/units.h"

#include <gtest/gtest.h>

namespace {

// When a text holds both separators, the last one is the decimal sign and the other only groups
// digits, so "1.000,5" and "1,000.5" both give 1000.5. A lone comma or point is read as decimal.
// Text that is not wholly a number gives 0 rather than its readable start: "12x" is 0, not 12.
TEST(ParseScriptNumber, Table)
{
    const std::pair<const char *, double> cases[] = {
        {"1,5", 1.5},
        {"1.5", 1.5},
        {"1.000,5", 1000.5},
        {"1,000.5", 1000.5},
        {"-10", -10},
        {" 3.5 ", 3.5},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"12x", 0},
        {"0", 0},
        {"15793151", 15793151},
    };
    for (const auto &[text, value] : cases)
        EXPECT_DOUBLE_EQ(ParseScriptNumber(QString::fromUtf8(text)), value) << text;
}

// A printer with the body script alone: its block starts 4 mm under the top margin (no table).
struct ScriptPage {
    report::Document doc;
    report::Page page;
    // Positions count in hundredths of a millimetre: the 10 mm left margin is 1000, and the top is
    // the 15 mm margin plus the 4 mm gap, 1900 in all. Expected positions below are these origins
    // plus 100 times the script's figure.
    static constexpr int left = 1000, top = 1500 + 200 + 200;

    explicit ScriptPage(const QStringList &script)
    {
        TMojPrinter printer;
        printer.Orientation = 0;
        printer.MarginLeft = printer.MarginRight = 10;
        printer.MarginTop = printer.MarginBottom = 15;
        printer.BodyBlock = true;
        printer.BodyScript = script;
        // The target has to be set before Render, which puts the pages into doc instead of sending
        // them to paper.
        printer.PreviewTarget = &doc;
        printer.Render();
        page = doc.pages.front();
    }
};

TEST(MojPrinterScript, LineInMillimetresWithItsWidth)
{
    // The fields are width, style, then x1, y1, x2, y2. Either decimal sign works in a script:
    // "0,5" becomes 50 units. The second line asks for 0.2 mm, which would be 20 units, but style
    // 1 overrides the width.
    const ScriptPage s({"LINE||0,5||0||10||20||30||20", "LINE||0.2||1||0||0||0||5"});
    const auto lines = s.page.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->line, QLineF(s.left + 1000, s.top + 2000, s.left + 3000, s.top + 2000));
    EXPECT_EQ(lines[0]->width, 50);
    EXPECT_EQ(lines[0]->style, Qt::SolidLine);
    EXPECT_EQ(lines[1]->width, 1); // a dotted line is one unit wide
    EXPECT_EQ(lines[1]->style, Qt::DotLine);
}

TEST(MojPrinterScript, FillBoxAndBoxInWindowsColours)
{
    // Boxes are given as x, y, width, height and colour, not as two corners. The colour number has
    // red in its lowest byte: 15793151 is 0xF0FBFF, read backwards as red FF, green FB, blue F0,
    // and 255 is pure red. BOX sets only an outline, and a bare TABLE adds no rectangle when there
    // are no columns.
    const ScriptPage s({"FILLBOX||5||10||55||4||15793151", "BOX||5||20||20||10||255", "TABLE"});
    const auto rects = s.page.rects();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0]->rect, QRectF(s.left + 500, s.top + 1000, 5500, 400));
    EXPECT_EQ(rects[0]->fill, QColor(0xFF, 0xFB, 0xF0));
    EXPECT_EQ(rects[1]->rect, QRectF(s.left + 500, s.top + 2000, 2000, 1000));
    EXPECT_EQ(rects[1]->outline, QColor(0xFF, 0, 0));
    EXPECT_FALSE(rects[1]->fill.isValid());
}

TEST(MojPrinterScript, TextItemsPlacedAndSized)
{
    // A negative size is in points, a positive one in millimetres. The last field of a plain item
    // is its alignment: with 0 the x is the left edge, with -1 the right edge. TXTC instead ends
    // in a width and a colour, so its centre is 5 + 25 / 2 = 17.5 mm from the body's left.
    const ScriptPage s({
        "Sumarno||5||2||-10||1||0",                  // 10 pt bold from x 5
        "TXTC||Aktivnost||5||10.5||3.5||1||25||255", // 3.5 mm bold red, centred in 5..30
        "12:30||54||20||-8||2||-1",                  // 8 pt italic ending at 54
    });
    ASSERT_EQ(s.page.texts().size(), 3u);
    const auto *sum = s.page.find("Sumarno").front();
    EXPECT_NEAR(sum->rect.left(), s.left + 500, 1);
    EXPECT_NEAR(sum->rect.top(), s.top + 200, 1);
    EXPECT_NEAR(sum->points(), 10, 0.01);
    EXPECT_TRUE(sum->bold());
    EXPECT_EQ(sum->color, QColor(Qt::black));
    const auto *heading = s.page.find("Aktivnost").front();
    EXPECT_NEAR(heading->sizeUnits, 313, 0.5); // a 3.5 mm cell
    EXPECT_NEAR(heading->rect.center().x(), s.left + 500 + 1250, 2);
    EXPECT_EQ(heading->color, QColor(0xFF, 0, 0));
    const auto *time = s.page.find("12:30").front();
    EXPECT_NEAR(time->rect.right(), s.left + 5400, 1);
    EXPECT_TRUE(time->font.italic());
    EXPECT_NEAR(time->points(), 8, 0.01);
}

TEST(MojPrinterTable, EqualColumnsShareTheWidthToTheLastUnit)
{
    report::Document doc;
    TMojPrinter printer;
    printer.Orientation = 0;
    // The table is the page less 1.5 times each margin: 100 mm here.
    printer.MarginLeft = printer.MarginRight = 110.0 / 3;
    // Column widths are shares, not millimetres: three columns of 1 divide the whole 100 mm
    // between them.
    for (const char *caption : {"A", "B", "C"})
        printer.AddColumn(QString::fromLatin1(caption), 0, 1, 0);
    printer.AddRow({"a", "b", "c"});
    printer.PreviewTarget = &doc;
    printer.Render();
    // Only vertical lines have equal x at both ends. The same edge may be drawn more than once, so
    // the list is sorted first, because unique drops only neighbouring duplicates.
    std::vector<double> edges;
    for (const report::LineItem *l : doc.pages[0].lines())
        if (l->line.x1() == l->line.x2())
            edges.push_back(l->line.x1());
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    // A third of 10000 units is 3333.33. The inner edges drop the fraction, and the last column
    // takes what remains, 3334 units, so the table ends exactly at 15500.
    EXPECT_EQ(edges, std::vector<double>({5500, 8833, 12166, 15500}));
}

TEST(MojPrinterTable, WithoutColumnWidthsNoTableIsDrawn)
{
    report::Document doc;
    TMojPrinter printer;
    // The only column has width 0, so there is no total to share out. The table is skipped, yet
    // the body script must still print.
    printer.AddColumn(QStringLiteral("A"), 0, 0, 0);
    printer.AddRow({"a"});
    printer.BodyBlock = true;
    printer.BodyScript = {"Ostalo||0||0||-8||0||0"};
    printer.PreviewTarget = &doc;
    printer.Render();
    ASSERT_EQ(doc.pageCount(), 1);
    // This relies on find not matching inside a longer text, since "Ostalo" contains an "a" too.
    EXPECT_TRUE(doc.pages[0].find("a").empty());
    EXPECT_EQ(doc.pages[0].find("Ostalo").size(), 1u);
}

TEST(MojPrinterTable, LongTableRepeatsHeadingsAndTintsTheFirstRowOfEachPage)
{
    report::Document doc;
    TMojPrinter printer;
    printer.Orientation = 0;
    printer.MarginLeft = printer.MarginRight = 10;
    printer.MarginTop = printer.MarginBottom = 15;
    printer.LineFactor = 1.6;
    printer.AlternateRows = true;
    printer.EvenRowColor = Qt::white;
    // The heading gets a colour of its own so that the loop below can find its rectangle on each
    // page.
    printer.HeadingColor = QColor(0xAA, 0xAA, 0xAA);
    printer.ChartHeader = true;
    printer.ChartHeaderText = "Pregled||Datum||01.02.2024.||Vozač||Ivo||Pređeno km||12";
    printer.ChartRows = {"0||600||3||0"};
    printer.BodyBlock = true;
    printer.BodyScript = {"Sumarno||5||2||-10||1||0"};
    printer.AddColumn(QStringLiteral("Redak"), 0, 90, 1);
    printer.AddColumn(QStringLiteral("Vrijednost"), 0, 55, -1);
    for (int i = 1; i <= 80; ++i)
        printer.AddRow({QStringLiteral("r%1").arg(i), QString::number(i)});
    printer.PreviewTarget = &doc;
    printer.Render();
    ASSERT_EQ(doc.pageCount(), 2);
    for (const report::Page &page : doc.pages) {
        EXPECT_EQ(page.find("Vrijednost").size(), 1u);
        // The first row under the headings has the tint of the odd rows.
        double headingBottom = 0;
        for (const report::RectItem *r : page.rects())
            if (r->fill == QColor(0xAA, 0xAA, 0xAA))
                headingBottom = r->rect.bottom();
        bool tinted = false;
        // The first row is recognised by its top touching the heading's bottom, within one unit.
        // Checking both pages shows that the alternation starts afresh after a page break instead
        // of carrying on from the previous page.
        for (const report::RectItem *r : page.rects())
            if (std::abs(r->rect.top() - headingBottom) < 1 && r->fill == QColor(0xFF, 0xFB, 0xF0))
                tinted = true;
        EXPECT_TRUE(tinted);
    }
    // The day chart and its legend only on the first page; the summary after the last row.
    EXPECT_EQ(doc.pages[0].find("Vožnja").size(), 1u);
    EXPECT_TRUE(doc.pages[1].find("Vožnja").empty());
    EXPECT_EQ(doc.pages[1].find("Sumarno").size(), 1u);
    // The match is case-sensitive, so the repeated heading "Redak" is not counted. A total of 80
    // shows that no row is lost or printed twice at the page break.
    int rows = 0;
    for (const report::Page &page : doc.pages)
        for (const report::TextItem *t : page.texts())
            rows += t->text.startsWith(QLatin1Char('r'));
    EXPECT_EQ(rows, 80);
}

TEST(MojPrinterScript, ABodyTallerThanAPageGoesOnRowByRow)
{
    report::Document doc;
    TMojPrinter printer;
    printer.Orientation = 0;
    printer.MarginLeft = printer.MarginRight = 10;
    printer.MarginTop = printer.MarginBottom = 15;
    printer.BodyBlock = true;
    // Rows stand 4 mm apart, so the last is asked for at 4 * 79 = 316 mm, beyond the 267 mm an A4
    // sheet leaves between two 15 mm margins.
    for (int row = 0; row < 80; ++row)
        printer.BodyScript << QStringLiteral("r%1||5||%2||-8||0||0").arg(row).arg(4 * row);
    printer.AddColumn(QStringLiteral("Redak"), 0, 90, 1);
    printer.PreviewTarget = &doc;
    printer.Render();
    ASSERT_EQ(doc.pageCount(), 2);
    int rows = 0;
    for (const report::Page &page : doc.pages)
        for (const report::TextItem *t : page.texts())
            if (t->text.startsWith(QLatin1Char('r'))) {
                ++rows;
                // No row may reach into the bottom margin, so one that would not fit whole has to
                // move to the next page.
                EXPECT_LT(t->rect.bottom(), doc.pageSize().height() - report::mm(15)) << t->text.toStdString();
            }
    EXPECT_EQ(rows, 80);
    // The rows go on in their order at the top of the second page.
    EXPECT_LT(doc.pages[1].find(QStringLiteral("r79")).front()->rect.top(), report::mm(200));
}

} // namespace
