/*
 * Turns the texts of a prepared document into text, HTML, spreadsheet or RTF files, and hands PDF
 * on to WritePdf(). Export() picks the writer by format. The text, spreadsheet and RTF writers go
 * through Page::textRows() and turn horizontal positions into character columns, cells or tab
 * stops, while HTML places each text at its own coordinates. These four leave out lines, fills and
 * pictures. When saving fails they return false with a message in error.
 */
#include "platform/report/exportFilters.h"

#include "platform/report/replay.h"
#include "platform/report/units.h"
#include "platform/text/codePage.h"
#include "platform/xlsx/xlsxWorkbook.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <map>

namespace report {

namespace {

// An A4 page in portrait, 210 mm wide, comes to 105 columns.
constexpr double kTextColumnUnits = 200;        // 2 mm per character of the text export
constexpr double kSpreadsheetColumnUnits = 300; // texts whose left edges lie closer share a column

bool writeWhole(const QString &path, const QByteArray &bytes, QString &error)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // export leaves an existing file as it was. Comparing the size catches a short write.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("Datoteku \"%1\" nije moguće zapisati: %2")
                    .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

QString htmlEscaped(const QString &text) { return text.toHtmlEscaped(); }

// Gives pure ASCII. RTF takes the code as a signed 16-bit number, hence the cast: U+010D becomes
// 269 and U+FFFD becomes -3. The question mark is what readers without Unicode support show
// instead.
QString rtfEscaped(const QString &text)
{
    QString out;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            out += QLatin1Char('\\') + QString(c);
        else if (u < 0x80)
            out += c;
        else
            out += QStringLiteral("\\u%1?").arg(short(u));
    }
    return out;
}

QString colorName(const QColor &c) { return c.isValid() ? c.name() : QStringLiteral("#000000"); }

} // namespace

bool ExportText(const Document &document, const QString &path, QString &error)
{
    QString out;
    for (const Page &page : document.pages) {
        for (const TextRow &line : page.textRows()) {
            QString row;
            for (const TextItem *t : line.items) {
                // A text at 4000 units belongs in column 20. If the row already holds 22
                // characters, the text follows after one blank, so neighbours never run together
                // but may shift right.
                const int column = int(std::lround(t->baseline.x() / kTextColumnUnits));
                if (!row.isEmpty())
                    row += QLatin1Char(' ');
                if (row.size() < column)
                    row += QString(column - row.size(), QLatin1Char(' '));
                row += t->text.trimmed();
            }
            out += row + QStringLiteral("\r\n");
        }
        // A form feed ends each page, the last one included.
        out += QLatin1Char('\f');
    }
    return writeWhole(path, text::toCp1250(out), error);
}

bool ExportHtml(const Document &document, const QString &path, QString &error)
{
    const QSizeF size = document.pageSize();
    QString out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head>\n"
                                 "<body style=\"background:#808080\">\n")
                      .arg(htmlEscaped(document.title));
    for (const Page &page : document.pages) {
        out += QStringLiteral("<div style=\"position:relative;background:white;margin:5mm auto;width:%1mm;"
                              "height:%2mm;overflow:hidden\">\n")
                   .arg(size.width() / kUnitsPerMm)
                   .arg(size.height() / kUnitsPerMm);
        for (const TextItem *t : page.texts()) {
            if (t->text.trimmed().isEmpty())
                continue;
            // Colour and text go in last and in one arg() call, so a "%1" inside a printed text is
            // not taken for a placeholder. The box's top left is used rather than the baseline, as
            // CSS positions boxes.
            out += QStringLiteral("<div style=\"position:absolute;white-space:pre;left:%1mm;top:%2mm;"
                                  "font-family:'%3',Arial,sans-serif;font-size:%4pt;%5%6color:%7\">%8</div>\n")
                       .arg(t->rect.left() / kUnitsPerMm, 0, 'f', 2)
                       .arg(t->rect.top() / kUnitsPerMm, 0, 'f', 2)
                       .arg(t->font.family())
                       .arg(t->points(), 0, 'f', 1)
                       .arg(t->font.bold() ? QStringLiteral("font-weight:bold;") : QString())
                       .arg(t->font.italic() ? QStringLiteral("font-style:italic;") : QString())
                       .arg(colorName(t->color), htmlEscaped(t->text));
        }
        out += QStringLiteral("</div>\n");
    }
    out += QStringLiteral("</body></html>\n");
    return writeWhole(path, out.toUtf8(), error);
}

bool ExportSpreadsheet(const Document &document, const QString &path, QString &error)
{
    // Columns: the left edges of all texts, those closer than a few millimetres taken as one.
    std::vector<double> edges;
    for (const Page &page : document.pages)
        for (const TextItem *t : page.texts())
            if (!t->text.trimmed().isEmpty())
                edges.push_back(t->rect.left());
    std::sort(edges.begin(), edges.end());
    std::vector<double> columns;
    // Compared with the column's first edge, not the previous one: edges 1000, 1200 and 1350 give
    // columns at 1000 and 1350. Measuring from neighbour to neighbour could chain distant texts
    // into one column.
    for (double x : edges)
        if (columns.empty() || x - columns.back() > kSpreadsheetColumnUnits)
            columns.push_back(x);
    // Finds the last column that starts at or left of x, with half a unit of slack. With columns
    // at 1000 and 1350, an x of 1200 gives column 0.
    auto columnOf = [&columns](double x) {
        auto it = std::upper_bound(columns.begin(), columns.end(), x + 0.5);
        return it == columns.begin() ? 0 : int(it - columns.begin()) - 1;
    };
    // Matches whole numbers and decimal commas only; "1.234,50" or "12 kn" stays text.
    static const QRegularExpression number(QStringLiteral("^-?\\d+(,\\d+)?$"));

    xlsx::Workbook book(path);
    book.addSheet(document.title.isEmpty() ? QStringLiteral("Ispis") : document.title);
    int row = 0;
    for (const Page &page : document.pages) {
        for (const TextRow &line : page.textRows()) {
            int lastColumn = -1;
            for (const TextItem *t : line.items) {
                // Two texts of a row can fall in the same column; the later one moves a cell to
                // the right instead of overwriting the first.
                const int column = std::max(columnOf(t->rect.left()), lastColumn + 1);
                lastColumn = column;
                const QString text = t->text.trimmed();
                if (number.match(text).hasMatch())
                    book.writeNumber(row, column, QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(),
                                     t->font.bold());
                else
                    book.writeText(row, column, text, t->font.bold());
            }
            ++row;
        }
        ++row; // a blank row between pages
    }
    if (!book.save()) {
        error = book.errorText();
        return false;
    }
    return true;
}

bool ExportRtf(const Document &document, const QString &path, QString &error)
{
    // RTF measures in twips, 1440 to the inch; 210 mm comes to 11906.
    constexpr double kTwipsPerUnit = 1440.0 / kUnitsPerInch;
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n");
    const QSizeF size = document.pageSize();
    // With all margins at 0, tab stops count from the paper's edge, just as the texts' positions
    // do.
    out += QStringLiteral("\\paperw%1\\paperh%2\\margl0\\margr0\\margt0\\margb0%3\n")
               .arg(qRound(size.width() * kTwipsPerUnit))
               .arg(qRound(size.height() * kTwipsPerUnit))
               .arg(document.orientation() == QPageLayout::Landscape ? QStringLiteral("\\landscape") : QString());
    bool first = true;
    for (const Page &page : document.pages) {
        if (!first)
            out += QStringLiteral("\\page\n");
        first = false;
        for (const TextRow &line : page.textRows()) {
            // Tab stops belong to the paragraph and must stand before its text. They are written
            // in rising order, and a text that does not lie right of the last stop adds none.
            out += QStringLiteral("\\pard\\plain\\f0");
            double lastStop = 0;
            for (const TextItem *t : line.items) {
                const int stop = qRound(t->rect.left() * kTwipsPerUnit);
                if (stop > lastStop) {
                    out += QStringLiteral("\\tx%1").arg(stop);
                    lastStop = stop;
                }
            }
            // The size of the row's first text serves for the whole row. It is written in half
            // points, so 10 pt becomes 20. Rows from textRows() hold at least one text, so front()
            // exists.
            const TextItem *head = line.items.front();
            out += QStringLiteral("\\fs%1 ").arg(std::max(2, qRound(head->points() * 2)));
            for (const TextItem *t : line.items) {
                out += QStringLiteral("\\tab ");
                if (t->font.bold())
                    out += QStringLiteral("{\\b ") + rtfEscaped(t->text.trimmed()) + QStringLiteral("}");
                else
                    out += rtfEscaped(t->text.trimmed());
            }
            out += QStringLiteral("\\par\n");
        }
    }
    out += QStringLiteral("}\n");
    // Loses nothing, because rtfEscaped() has already turned all characters beyond ASCII into
    // escapes.
    return writeWhole(path, out.toLatin1(), error);
}

bool Export(const Document &document, ExportFormat format, const QString &path, QString &error)
{
    switch (format) {
    case ExportFormat::Text:
        return ExportText(document, path, error);
    case ExportFormat::Html:
        return ExportHtml(document, path, error);
    case ExportFormat::Spreadsheet:
        return ExportSpreadsheet(document, path, error);
    case ExportFormat::Rtf:
        return ExportRtf(document, path, error);
    case ExportFormat::Pdf:
        return WritePdf(document, path, error);
    }
    // Reached only with a value outside the enum; error is then left as it was.
    return false;
}

// Name and pattern in the form Qt's file dialogs take; the pattern must agree with
// ExportExtension().
QString ExportFilter(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Text:
        return QStringLiteral("Tekst (*.txt)");
    case ExportFormat::Html:
        return QStringLiteral("HTML (*.html)");
    case ExportFormat::Spreadsheet:
        return QStringLiteral("Excel tablica (*.xlsx)");
    case ExportFormat::Rtf:
        return QStringLiteral("RTF dokument (*.rtf)");
    case ExportFormat::Pdf:
        return QStringLiteral("PDF dokument (*.pdf)");
    }
    return {};
}

// Without the dot, so a caller building a file name has to add it.
QString ExportExtension(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Text:
        return QStringLiteral("txt");
    case ExportFormat::Html:
        return QStringLiteral("html");
    case ExportFormat::Spreadsheet:
        return QStringLiteral("xlsx");
    case ExportFormat::Rtf:
        return QStringLiteral("rtf");
    case ExportFormat::Pdf:
        return QStringLiteral("pdf");
    }
    return {};
}

} // namespace report
