/*
 * Collects cells in a libxlsxwriter workbook that is written under a temporary name beside the
 * target and renamed to it by save(). The writing calls act on the current sheet and record the
 * longest value per column, which fitColumns() turns into widths, so it has to come after the
 * writes and before the next addSheet(). save() comes last, since closing the book also frees the
 * sheets and formats that Impl points to. A book that could not be created is reported by save(),
 * not by the constructor.
 */
#include "platform/xlsx/xlsxWorkbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QPair>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>

namespace xlsx {

struct Workbook::Impl {
    QString path;
    QString temporaryPath;
    lxw_workbook *book = nullptr;
    lxw_worksheet *sheet = nullptr;
    lxw_format *bold = nullptr;
    int sheets = 0;
    QList<QPair<CellStyle, lxw_format *>> styles; // one format per distinct style
    QHash<int, int> longest;                      // characters of the longest value per column, current sheet

    void noteWidth(int column, int characters)
    {
        int &known = longest[column];
        known = std::max(known, characters);
    }

    // Returns the format already made for an equal style, or makes and records one, so that a
    // thousand cells of one style share a single format.
    lxw_format *format(const CellStyle &style)
    {
        for (const auto &known : styles) {
            if (known.first == style)
                return known.second;
        }
        lxw_format *made = workbook_add_format(book);
        if (style.bold)
            format_set_bold(made);
        if (style.fontSize > 0)
            format_set_font_size(made, style.fontSize);
        if (style.fontColor >= 0)
            format_set_font_color(made, lxw_color_t(style.fontColor));
        if (style.fillColor >= 0) {
            format_set_pattern(made, LXW_PATTERN_SOLID);
            format_set_bg_color(made, lxw_color_t(style.fillColor));
        }
        if (style.align == CellStyle::Align::Left)
            format_set_align(made, LXW_ALIGN_LEFT);
        else if (style.align == CellStyle::Align::Right)
            format_set_align(made, LXW_ALIGN_RIGHT);
        styles.append({style, made});
        return made;
    }
};

Workbook::Workbook(const QString &path) : d(std::make_unique<Impl>())
{
    d->path = path;
    const QFileInfo target(path);
    // For "izvoz.xlsx" this is ".~izvoz.xlsx"; being in the same folder keeps the rename in save()
    // within one file system.
    d->temporaryPath = target.dir().filePath(QStringLiteral(".~") + target.fileName());
    d->book = workbook_new(QFile::encodeName(d->temporaryPath).constData());
    if (d->book) {
        d->bold = workbook_add_format(d->book);
        format_set_bold(d->bold);
    }
}

Workbook::~Workbook()
{
    if (d->book) {
        // Never saved: close without leaving the half-made file behind.
        workbook_close(d->book);
        QFile::remove(d->temporaryPath);
    }
}

void Workbook::addSheet(const QString &name)
{
    if (!d->book)
        return;
    ++d->sheets;
    // Excel allows 31 characters and none of those replaced below: "Nalozi 01/02" becomes "Nalozi
    // 01_02". An empty name on the first sheet becomes "List1".
    QString title = name.left(31);
    for (QChar bad : QStringLiteral("[]:*?/\\"))
        title.replace(bad, QLatin1Char('_'));
    if (title.isEmpty())
        title = QStringLiteral("List%1").arg(d->sheets);
    d->longest.clear();
    d->sheet = workbook_add_worksheet(d->book, title.toUtf8().constData());
    if (!d->sheet) // a repeated name
        d->sheet = workbook_add_worksheet(d->book, nullptr);
}

void Workbook::writeText(int row, int column, const QString &text, bool bold)
{
    if (!d->sheet)
        addSheet(QString());
    if (d->sheet) {
        worksheet_write_string(d->sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(),
                               bold ? d->bold : nullptr);
        // Counts the units of the QString, not UTF-8 bytes, so "č" adds one.
        d->noteWidth(column, int(text.size()));
    }
}

// The length is scaled by the font size against 11 and rounded: ten characters count as 20 at 22
// points and as 13 at 14 points (12.7 + 0.5, cut). Sizes up to 11, and the default 0, are not
// scaled.
void Workbook::writeText(int row, int column, const QString &text, const CellStyle &style)
{
    if (!d->sheet)
        addSheet(QString());
    if (d->sheet) {
        worksheet_write_string(d->sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(),
                               d->format(style));
        // A larger font needs more room.
        d->noteWidth(column, int(text.size() * (style.fontSize > 11 ? style.fontSize / 11 : 1.0) + 0.5));
    }
}

void Workbook::writeNumber(int row, int column, double value, bool bold)
{
    if (!d->sheet)
        addSheet(QString());
    if (d->sheet) {
        worksheet_write_number(d->sheet, lxw_row_t(row), lxw_col_t(column), value, bold ? d->bold : nullptr);
        // Measured with up to 15 significant digits, so 1234.5 counts as 6 characters.
        d->noteWidth(column, int(QString::number(value, 'g', 15).size()));
    }
}

void Workbook::setColumnWidth(int column, double characters)
{
    if (!d->sheet)
        addSheet(QString());
    if (d->sheet)
        worksheet_set_column(d->sheet, lxw_col_t(column), lxw_col_t(column), characters, nullptr);
}

void Workbook::fitColumns(int firstColumn, int lastColumn)
{
    if (!d->sheet)
        return;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        // A column with nothing written, or with empty texts alone, keeps its width. A longest
        // value of 12 characters gives a width of 14.
        const int characters = d->longest.value(column, 0);
        if (characters > 0)
            worksheet_set_column(d->sheet, lxw_col_t(column), lxw_col_t(column), characters + 2.0, nullptr);
    }
}

bool Workbook::save()
{
    const QString failed =
        QStringLiteral("Datoteku \"%1\" nije moguće zapisati").arg(QDir::toNativeSeparators(d->path));
    if (!d->book) {
        error_ = failed + QLatin1Char('.');
        return false;
    }
    if (!d->sheet)
        addSheet(QString());
    const lxw_error result = workbook_close(d->book);
    // Cleared on failure too, because workbook_close() has freed the book either way and the
    // destructor would close it again. A second save() then returns false.
    d->book = nullptr;
    if (result != LXW_NO_ERROR) {
        error_ = failed + QStringLiteral(": ") + QString::fromUtf8(lxw_strerror(result));
        QFile::remove(d->temporaryPath);
        return false;
    }
    // rename() replaces an existing file in one step.
    if (std::rename(QFile::encodeName(d->temporaryPath).constData(), QFile::encodeName(d->path).constData()) != 0) {
        error_ = failed + QLatin1Char('.');
        QFile::remove(d->temporaryPath);
        return false;
    }
    return true;
}

} // namespace xlsx
