/*
 * Writes the line lists of a vehicle-unit download to an .xlsx workbook, one sheet per list and a
 * last one without rows. ExportVuWorkbook opens the workbook at the path VuExportPath derives and
 * hands each list to writeListSheet, which takes the cell style from a line's first field and sets
 * the column widths once all rows are measured. The result of the final save decides both the flag
 * and the message returned.
 */
#include "ddd/core/vuExport.h"

#include "platform/xlsx/xlsxWorkbook.h"
#include "shell/core/commonFunctions.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int kBlack = 0x000000;
constexpr int kWhite = 0xFFFFFF;
constexpr int kDarkBlue = 0x000080;

// libxlsxwriter cannot autofit: a column is as wide as its longest text, scaled by the font size.
class ColumnWidths {
public:
    // Estimates a width as characters times font scale, plus 2 of padding, and keeps the largest
    // per column. A bold heading of 20 characters at size 14 gives 20 * 14/11 * 1.1 + 2 = 30. The
    // cap of 120 keeps one long text from stretching the column without limit. The column indexes
    // widths_ directly, so it must be 0 or 1.
    void note(int column, const QString &text, double fontSize = 11, bool bold = false)
    {
        const double width = text.size() * (fontSize / 11.0) * (bold ? 1.1 : 1.0) + 2;
        widths_[column] = std::max(widths_[column], std::min(width, 120.0));
    }
    void apply(xlsx::Workbook &book) const
    {
        for (int column = 0; column < 2; ++column)
            book.setColumnWidth(column, widths_[column]);
    }

private:
    double widths_[2] = {8.43, 8.43};
};

void writeListSheet(xlsx::Workbook &book, const QString &name, const QStringList &lines)
{
    using xlsx::CellStyle;
    book.addSheet(name);
    ColumnWidths widths;
    // The row number is the line's index, so an empty line writes nothing and leaves a blank row.
    for (int row = 0; row < lines.size(); ++row) {
        const QString &line = lines.at(row);
        const QString first = GetField(line, 1);
        const QString second = GetField(line, 2);
        if (first == QLatin1String("0") || first == QLatin1String("1")) {
            const bool top = first == QLatin1String("0");
            CellStyle filled;
            filled.fillColor = top ? kBlack : kDarkBlue;
            CellStyle title = filled;
            title.bold = true;
            title.fontColor = kWhite;
            title.fontSize = top ? 14 : 12;
            book.writeText(row, 0, second, title);
            // An empty filled cell carries the heading's colour across the second column.
            book.writeText(row, 1, QString(), filled);
            widths.note(0, second, title.fontSize, true);
        } else if (first == QLatin1String("2")) {
            CellStyle bold;
            bold.bold = true;
            book.writeText(row, 0, second, bold);
            widths.note(0, second, 11, true);
        } else if (!line.isEmpty()) {
            // Only the first two fields are written, so the expiry day number that ends a card
            // line stays out of the sheet.
            CellStyle label;
            label.align = CellStyle::Align::Right;
            CellStyle value;
            value.bold = true;
            value.align = CellStyle::Align::Left;
            book.writeText(row, 0, first, label);
            book.writeText(row, 1, second.trimmed(), value);
            widths.note(0, first);
            widths.note(1, second.trimmed(), 11, true);
        }
    }
    widths.apply(book);
}

} // namespace

QString VuExportPath(const QString &dddFileName)
{
    const QFileInfo file(dddFileName);
    // completeBaseName drops just the last extension: "a.b.ddd" becomes "izvjestaj-a.b.xlsx".
    return file.dir().filePath(QStringLiteral("izvjestaj-") + file.completeBaseName() + QStringLiteral(".xlsx"));
}

VuExportResult ExportVuWorkbook(const VuLists &lists, const QString &dddFileName)
{
    VuExportResult result;
    result.path = VuExportPath(dddFileName);
    xlsx::Workbook book(result.path);
    writeListSheet(book, QStringLiteral("Općenito"), lists.general);
    writeListSheet(book, QStringLiteral("Greške"), lists.faults);
    writeListSheet(book, QStringLiteral("Događaji"), lists.events);
    writeListSheet(book, QStringLiteral("Prebrza vožnja"), lists.overspeeds);
    writeListSheet(book, QStringLiteral("Tehnički podaci"), lists.technical);
    writeListSheet(book, QStringLiteral("Kartice_korisnici"), lists.insertions);
    writeListSheet(book, QStringLiteral("Stanje km"), lists.odometers);
    writeListSheet(book, QStringLiteral("Kartice"), lists.cards);
    book.addSheet(QStringLiteral("Brzina"));
    result.saved = book.save();
    result.message = result.saved ? QStringLiteral("Snimljeno kao XLS:\n\n") + QDir::toNativeSeparators(result.path)
                                  : book.errorText();
    return result;
}
