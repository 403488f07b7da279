/*
 * Rewrites SQL with named parameters into SQL with "?" in one pass from left to right, and lists
 * the names in the order of the marks. Literals, quoted names and comments are copied whole, so a
 * colon inside them is left alone. "A = :x OR B = :X" gives "A = ? OR B = ?" with the names X and
 * X.
 */
#include "platform/fb/fbParams.h"

namespace fb {

namespace {
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }
} // namespace

ParsedSql parseNamedParams(const QString &sql)
{
    ParsedSql result;
    result.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Copies from i up to end and moves i there. Each pass of the loop must move i forward, or the
    // loop would not finish.
    auto copyUntil = [&](qsizetype end) {
        result.sql += QStringView(sql).mid(i, end - i);
        i = end;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A literal or quoted name; a doubled quote stays inside it.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            // An unclosed literal runs to the end of the text, and a colon in it is not taken as a
            // parameter.
            copyUntil(qMin(j, n));
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            copyUntil(j < 0 ? n : j);
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            copyUntil(j < 0 ? n : j + 2);
        } else if (c == QLatin1Char(':')) {
            if (i + 1 < n && sql[i + 1] == QLatin1Char(':')) {
                // Both colons are taken at once; otherwise the second would start a parameter.
                copyUntil(i + 2);
            } else if (i + 1 < n && sql[i + 1] == QLatin1Char('"')) {
                qsizetype j = sql.indexOf(QLatin1Char('"'), i + 2);
                if (j < 0) {
                    copyUntil(n);
                } else {
                    result.names << sql.mid(i + 2, j - i - 2);
                    result.sql += QLatin1Char('?');
                    i = j + 1;
                }
            } else {
                qsizetype j = i + 1;
                while (j < n && isNameChar(sql[j]))
                    ++j;
                if (j == i + 1) {
                    copyUntil(i + 1); // a lone colon
                } else {
                    result.names << sql.mid(i + 1, j - i - 1).toUpper();
                    result.sql += QLatin1Char('?');
                    i = j;
                }
            }
        } else {
            result.sql += c;
            ++i;
        }
    }
    return result;
}

} // namespace fb
