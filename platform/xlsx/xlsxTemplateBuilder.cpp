// Builds a form template (.xlsx) from its text description; run by the build.
//
//     xlsx_template_builder <description> <output.xlsx>
//
// The description, one instruction a line ('#' starts a comment; texts in double quotes, \n a line feed,
// \" a quote; a style "-" is none; a cell or a range is "B4" or "A4:F6"):
//     sheet "Name"                        a new sheet, the current one from now on
//     style NAME prop...                  bold italic wrap border size=N fill=RRGGBB halign=left|center|right
//                                         valign=top|center num="format"
//     column A[:C] WIDTH                  column widths in characters
//     row N HEIGHT                        row height in points
//     text CELL STYLE "text"              a text
//     blank RANGE STYLE                   formatted cells without a value
//     merge RANGE STYLE "text"            merged cells with a text
//     formula CELL STYLE "=SUM(...)"      a formula
//     landscape                           the current sheet prints across the page
//     fit                                 the current sheet prints one page wide
#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTextStream>

#include <cstdio>

namespace {

// Cuts a line into tokens at white space outside quotes. The line text B4 - "a # b" gives four:
// text, B4, - and the quoted a # b behind its \x01 mark. Empty quotes still give a token, the bare
// mark, so the word counts checked in main() hold. A blank or comment line gives an empty list; ok
// turns false for a quote left open.
QStringList tokens(const QString &line, bool *ok)
{
    QStringList out;
    *ok = true;
    int i = 0;
    while (i < line.size()) {
        if (line[i].isSpace()) {
            ++i;
            continue;
        }
        // Starts a comment where a token would begin; inside quotes or in the middle of a word it
        // is an ordinary character.
        if (line[i] == QLatin1Char('#'))
            break;
        QString token;
        if (line[i] == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const QChar c = line[i++];
                if (c == QLatin1Char('\\') && i < line.size()) {
                    const QChar e = line[i++];
                    token += e == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : e;
                } else if (c == QLatin1Char('"')) {
                    closed = true;
                    break;
                } else {
                    token += c;
                }
            }
            if (!closed)
                *ok = false;
            out << QLatin1Char('\x01') + token; // marks a quoted token
            continue;
        }
        while (i < line.size() && !line[i].isSpace())
            token += line[i++];
        out << token;
    }
    return out;
}

// A token without the mark comes back unchanged, so a text of one word also works without quotes.
QString unquoted(const QString &token) { return token.startsWith(QLatin1Char('\x01')) ? token.mid(1) : token; }

int fail(const QString &description, int lineNo, const QString &why)
{
    std::fprintf(stderr, "%s:%d: %s\n", qPrintable(description), lineNo, qPrintable(why));
    return 1;
}

} // namespace

// Applies the description line by line to one workbook. Order matters: a style has to be defined
// above the lines that use it, and a sheet added before anything is put on it. The first error
// ends the run, and since workbook_close() is what writes the output, none is written then.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: xlsx_template_builder <description> <output.xlsx>\n");
        return 2;
    }
    QFile file(args[1]);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(args[1], 0, QStringLiteral("cannot read"));
    const QByteArray output = args[2].toLocal8Bit();
    lxw_workbook *workbook = workbook_new(output.constData());
    if (!workbook)
        return fail(args[1], 0, QStringLiteral("cannot create the workbook"));
    lxw_worksheet *sheet = nullptr;
    // Formats belong to the workbook, not to a sheet, so a style defined once also serves the
    // sheets that follow.
    QHash<QString, lxw_format *> styles;
    QList<QByteArray> texts; // libxlsxwriter copies texts, but names and formats must live until the close

    QTextStream in(&file);
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        bool ok = true;
        const QStringList t = tokens(line, &ok);
        if (!ok)
            return fail(args[1], lineNo, QStringLiteral("unclosed quote"));
        if (t.isEmpty())
            continue;
        const QString op = t[0];
        // Null means the library's default look. value() gives null for an unknown name too, which
        // is why names are checked before a cell is written.
        const auto style = [&](const QString &name) -> lxw_format * {
            return name == QLatin1String("-") ? nullptr : styles.value(name);
        };
        // Turns names counted from 1 into indexes counted from 0: "A4:F6" gives rows 3 to 5 and
        // columns 0 to 5, "B4" gives row 3, column 1 for both corners.
        const auto range = [&](const QString &text, lxw_row_t &r1, lxw_col_t &c1, lxw_row_t &r2, lxw_col_t &c2) {
            const QByteArray a = text.toLatin1();
            if (text.contains(QLatin1Char(':'))) {
                r1 = lxw_name_to_row(a.constData());
                c1 = lxw_name_to_col(a.constData());
                r2 = lxw_name_to_row_2(a.constData());
                c2 = lxw_name_to_col_2(a.constData());
            } else {
                r1 = r2 = lxw_name_to_row(a.constData());
                c1 = c2 = lxw_name_to_col(a.constData());
            }
        };
        if (op == QLatin1String("sheet") && t.size() == 2) {
            texts << unquoted(t[1]).toUtf8();
            sheet = workbook_add_worksheet(workbook, texts.last().constData());
            worksheet_set_paper(sheet, 9); // A4
            continue;
        }
        if (op == QLatin1String("style") && t.size() >= 2) {
            // A second format under the same name would replace the first in the table, and lines
            // further down would get another look than those above.
            if (styles.contains(t[1]))
                return fail(args[1], lineNo, QStringLiteral("style defined twice"));
            lxw_format *f = workbook_add_format(workbook);
            // Applied from left to right, so a repeated property ends with its last value.
            // Horizontal and vertical alignment are separate settings and can be combined.
            for (int i = 2; i < t.size(); ++i) {
                const QString p = t[i];
                const QString value = p.section(QLatin1Char('='), 1);
                if (p == QLatin1String("bold"))
                    format_set_bold(f);
                else if (p == QLatin1String("italic"))
                    format_set_italic(f);
                else if (p == QLatin1String("wrap"))
                    format_set_text_wrap(f);
                else if (p == QLatin1String("border"))
                    format_set_border(f, LXW_BORDER_THIN);
                else if (p.startsWith(QLatin1String("size=")))
                    format_set_font_size(f, value.toDouble());
                else if (p.startsWith(QLatin1String("fill=")))
                    format_set_bg_color(f, lxw_color_t(value.toUInt(nullptr, 16)));
                else if (p == QLatin1String("halign=left"))
                    format_set_align(f, LXW_ALIGN_LEFT);
                else if (p == QLatin1String("halign=center"))
                    format_set_align(f, LXW_ALIGN_CENTER);
                else if (p == QLatin1String("halign=right"))
                    format_set_align(f, LXW_ALIGN_RIGHT);
                else if (p == QLatin1String("valign=top"))
                    format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
                else if (p == QLatin1String("valign=center"))
                    format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
                else if (p == QLatin1String("num=") && i + 1 < t.size()) {
                    texts << unquoted(t[++i]).toUtf8();
                    format_set_num_format(f, texts.last().constData());
                } else
                    return fail(args[1], lineNo, QStringLiteral("unknown style property ") + p);
            }
            styles.insert(t[1], f);
            continue;
        }
        if (!sheet)
            return fail(args[1], lineNo, QStringLiteral("no sheet yet"));
        if (op == QLatin1String("landscape")) {
            worksheet_set_landscape(sheet);
            continue;
        }
        if (op == QLatin1String("fit")) {
            // One page wide; the 0 lets the height run over as many pages as it needs.
            worksheet_fit_to_pages(sheet, 1, 0);
            continue;
        }
        if (t.size() < 3)
            return fail(args[1], lineNo, QStringLiteral("too few words"));
        // The third word is a style for these four instructions, but a width or height for column
        // and row.
        if (t.size() > 2 && t[2] != QLatin1String("-")
            && (op == QLatin1String("text") || op == QLatin1String("blank") || op == QLatin1String("merge")
                || op == QLatin1String("formula"))
            && !styles.contains(t[2]))
            return fail(args[1], lineNo, QStringLiteral("unknown style ") + t[2]);
        lxw_row_t r1 = 0, r2 = 0;
        lxw_col_t c1 = 0, c2 = 0;
        lxw_error error = LXW_NO_ERROR;
        if (op == QLatin1String("column")) {
            // A single letter is doubled so that both lookups work: "C" becomes "C:C", index 2 to
            // 2, while "A:C" gives 0 to 2.
            const QByteArray cols =
                (t[1].contains(QLatin1Char(':')) ? t[1] : t[1] + QLatin1Char(':') + t[1]).toLatin1();
            error = worksheet_set_column(sheet, lxw_name_to_col(cols.constData()), lxw_name_to_col_2(cols.constData()),
                                         t[2].toDouble(), nullptr);
        } else if (op == QLatin1String("row")) {
            // Row 5 is index 4. A 0, or a word that is no number, gives -1, which becomes a huge
            // unsigned index that the library refuses.
            error = worksheet_set_row(sheet, lxw_row_t(t[1].toInt() - 1), t[2].toDouble(), nullptr);
        } else if (op == QLatin1String("text") && t.size() == 4) {
            range(t[1], r1, c1, r2, c2);
            const QByteArray text = unquoted(t[3]).toUtf8();
            error = worksheet_write_string(sheet, r1, c1, text.constData(), style(t[2]));
        } else if (op == QLatin1String("blank")) {
            range(t[1], r1, c1, r2, c2);
            // Stops at the first refused cell, so that its error is the one reported. "A4:C5"
            // covers six cells. With the style "-" nothing is stored, as the library ignores a
            // blank cell without a format.
            for (lxw_row_t r = r1; r <= r2 && !error; ++r)
                for (lxw_col_t c = c1; c <= c2 && !error; ++c)
                    error = worksheet_write_blank(sheet, r, c, style(t[2]));
        } else if (op == QLatin1String("merge") && t.size() == 4) {
            range(t[1], r1, c1, r2, c2);
            const QByteArray text = unquoted(t[3]).toUtf8();
            // The library refuses to merge a single cell, so the range has to cover at least two.
            error = worksheet_merge_range(sheet, r1, c1, r2, c2, text.constData(), style(t[2]));
        } else if (op == QLatin1String("formula") && t.size() == 4) {
            range(t[1], r1, c1, r2, c2);
            const QByteArray text = unquoted(t[3]).toUtf8();
            error = worksheet_write_formula(sheet, r1, c1, text.constData(), style(t[2]));
        } else {
            return fail(args[1], lineNo, QStringLiteral("unknown instruction"));
        }
        if (error != LXW_NO_ERROR)
            return fail(args[1], lineNo, QString::fromUtf8(lxw_strerror(error)));
    }
    // Writes the file and frees the workbook with its sheets and formats, so none of them may be
    // used afterwards. An error here carries the number of the last line read.
    const lxw_error closed = workbook_close(workbook);
    if (closed != LXW_NO_ERROR)
        return fail(args[1], lineNo, QString::fromUtf8(lxw_strerror(closed)));
    return 0;
}
