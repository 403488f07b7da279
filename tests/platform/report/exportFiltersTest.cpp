// Every export filter's file read back: the texts of the pages, in their lines and places.
#include "platform/report/exportFilters.h"
#include "platform/report/recorder.h"
#include "platform/report/units.h"
#include "platform/text/codePage.h"
#include "tests/platform/report/reportFiles.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace report;

namespace {

// Two pages: a heading, then rows of name and amount.
Document sample()
{
    Document doc;
    doc.title = QStringLiteral("Pregled");
    // The painter records into doc itself. Names stand at 20 mm and amounts at 90 mm, the places
    // the tests below expect.
    DocumentPainter out(doc);
    QPainter &p = out.painter();
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSize(12);
    bold.setBold(true);
    QFont normal(QStringLiteral("Arial"));
    normal.setPointSize(9);
    p.setFont(bold);
    p.drawText(QPointF(mm(20), mm(20)), QStringLiteral("Vožnja i odmor"));
    p.setFont(normal);
    p.drawText(QPointF(mm(20), mm(30)), QStringLiteral("Šime Čolić"));
    p.drawText(QPointF(mm(90), mm(30)), QStringLiteral("12,5"));
    out.newPage();
    p.drawText(QPointF(mm(20), mm(20)), QStringLiteral("Đuro Žic"));
    p.drawText(QPointF(mm(90), mm(20)), QStringLiteral("7"));
    // finish() comes before the return because out is destroyed only after the returned document
    // is made, which could be too late to complete its pages.
    out.finish();
    return doc;
}

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The plain text of the small RTF the filter writes.
QString rtfText(const QByteArray &rtf)
{
    QString text = QString::fromLatin1(rtf);
    text.replace(QRegularExpression(QStringLiteral("\\\\u(-?\\d+)\\?")), QStringLiteral("&#\\1;"));
    text.replace(QStringLiteral("\\tab "), QStringLiteral("\t"));
    // The lookahead keeps \pard from counting as a line end.
    text.replace(QRegularExpression(QStringLiteral("\\\\par(?![a-z])")), QStringLiteral("\n"));
    // The font table goes with its content, or the font's name would stay behind as text. The
    // pattern expects a single font entry, whose brace closes right before the table's own.
    text.remove(QRegularExpression(QStringLiteral("\\{\\\\fonttbl[^}]*\\}\\}")));
    text.remove(QRegularExpression(QStringLiteral("\\\\[a-z]+-?\\d* ?")));
    text.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    QRegularExpression entity(QStringLiteral("&#(-?\\d+);"));
    // Decoded last, so that a brace or backslash given as an escape is not stripped as markup. RTF
    // writes the code as a signed 16-bit number, so -3 passes through short and ushort to become
    // 65533. Each replacement shifts the text, hence a new match from the start.
    for (auto m = entity.match(text); m.hasMatch(); m = entity.match(text))
        text.replace(m.capturedStart(), m.capturedLength(), QChar(ushort(short(m.captured(1).toInt()))));
    return text;
}

// Each test gets its own fixture, so a fresh document and an empty directory that is removed with
// what was written into it.
class ExportFilters : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Document doc = sample();
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(ExportFilters, TextInWindows1250WithLinesAndPages)
{
    QString error;
    ASSERT_TRUE(ExportText(doc, path("ispis.txt"), error)) << error.toStdString();
    const QByteArray bytes = read(path("ispis.txt"));
    EXPECT_TRUE(bytes.contains("\r\n"));
    // Pages are parted by form feeds; skipping empty parts also allows one at the end of the file.
    const QStringList pages = text::fromCp1250(bytes).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    const QStringList first = pages[0].split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0].trimmed(), QStringLiteral("Vožnja i odmor"));
    // Texts keep their columns: the amount stands 70 mm (35 characters) right of the name.
    EXPECT_EQ(first[1].indexOf(QStringLiteral("12,5")) - first[1].indexOf(QStringLiteral("Šime")), 35);
    // simplified() shrinks the blanks between the columns to one, so the column distance is not
    // checked here; value(0) gives an empty text if the page has no line.
    EXPECT_EQ(pages[1].split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).value(0).simplified(),
              QStringLiteral("Đuro Žic 7"));
}

TEST_F(ExportFilters, HtmlHoldsEveryTextAtItsPlace)
{
    QString error;
    ASSERT_TRUE(ExportHtml(doc, path("ispis.html"), error)) << error.toStdString();
    const QString html = QString::fromUtf8(read(path("ispis.html")));
    EXPECT_TRUE(html.contains(QStringLiteral("left:90.00mm")));
    QTextDocument parsed;
    parsed.setHtml(html);
    const QString plain = parsed.toPlainText();
    for (const char *t : {"Vožnja i odmor", "Šime Čolić", "12,5", "Đuro Žic"})
        EXPECT_TRUE(plain.contains(QString::fromUtf8(t))) << t;
    EXPECT_EQ(html.count(QStringLiteral("position:relative")), 2);
}

TEST_F(ExportFilters, SpreadsheetRowsAndColumns)
{
    QString error;
    ASSERT_TRUE(ExportSpreadsheet(doc, path("ispis.xlsx"), error)) << error.toStdString();
    const auto cells = XlsxCells(path("ispis.xlsx"));
    // at() throws for a missing cell, which fails the test. The first page takes rows 0 and 1, and
    // the second begins at row 3, so row 2 lies between them.
    EXPECT_EQ(cells.at({0, 0}), QStringLiteral("Vožnja i odmor"));
    EXPECT_EQ(cells.at({1, 0}), QStringLiteral("Šime Čolić"));
    EXPECT_EQ(cells.at({1, 1}), QStringLiteral("12.5")); // written as a number
    EXPECT_EQ(cells.at({3, 0}), QStringLiteral("Đuro Žic"));
    EXPECT_EQ(cells.at({3, 1}), QStringLiteral("7"));
    EXPECT_FALSE(QFile::exists(path(".~ispis.xlsx")));
}

TEST_F(ExportFilters, RtfTextWithTabsAndPageBreak)
{
    QString error;
    ASSERT_TRUE(ExportRtf(doc, path("ispis.rtf"), error)) << error.toStdString();
    const QByteArray rtf = read(path("ispis.rtf"));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    // The break stands between pages, so two pages have one. rtfText() drops it with the other
    // control words.
    EXPECT_EQ(rtf.count("\\page"), 1);
    const QStringList lines = rtfText(rtf).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList simplified;
    for (const QString &l : lines)
        if (!l.trimmed().isEmpty())
            simplified << l.trimmed();
    EXPECT_EQ(simplified, QStringList({"Vožnja i odmor", "Šime Čolić\t12,5", "Đuro Žic\t7"}));
}

TEST_F(ExportFilters, AFileThatCannotBeWrittenIsReportedAndLeftOut)
{
    // The directory nema is never made, so the target cannot be opened in any format, and all four
    // must report it in the same words.
    for (ExportFormat format : {ExportFormat::Text, ExportFormat::Html, ExportFormat::Spreadsheet, ExportFormat::Rtf}) {
        const QString target = path("nema/ispis.") + ExportExtension(format);
        QString error;
        EXPECT_FALSE(Export(doc, format, target, error)) << target.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("nije moguće zapisati"))) << error.toStdString();
        EXPECT_FALSE(QFile::exists(target));
    }
}

} // namespace
