/*
 * Turns numbers, dates and times into text and reads them back. Digits of floating-point numbers
 * pass through std::to_chars and std::from_chars, which ignore the locale and use ".", so the
 * program's own separator is swapped in or out around them. Date-times go through the day-number
 * functions, and the date and time halves are handled by the same functions that serve them alone.
 * The public parsers must use up the whole text; they write their output argument only on success,
 * so a caller's earlier value survives a refusal.
 */
#include "platform/text/formats.h"

#include "platform/text/dayNumber.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>

namespace text {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Takes off spaces and tabs only; a line break or no-break space stays and makes the parsers
// refuse the text.
QStringView trimBlanks(QStringView s)
{
    while (!s.isEmpty() && isBlank(s.front()))
        s = s.mid(1);
    while (!s.isEmpty() && isBlank(s.back()))
        s.chop(1);
    return s;
}

// ASCII digits only, unlike QChar::isDigit(): callers narrow the character to char or subtract "0"
// from it.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

QString nonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// The first 18 significant decimal digits of |value| and its decimal exponent
// (|value| = d0.d1d2... x 10^exponent). Text conversion is locale-independent.
void significantDigits(double value, QByteArray &digits, int &exponent)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 17);
    QByteArray s(buf, int(res.ptr - buf)); // "d.ddddde+XX"
    int e = s.indexOf('e');
    // 1234.5 is written as "1.23450000000000000e+03", which gives the digits "123450000000000000"
    // and the exponent 3.
    digits = s.left(1) + s.mid(2, e - 2);
    exponent = s.mid(e + 1).toInt();
}

// Adds one to a string of decimal digits; may grow by a leading "1".
void incrementDigits(QByteArray &digits)
{
    // The carry runs from the right: "199" becomes "200", and "99" runs out of digits and becomes
    // "100".
    for (int i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != '9') {
            digits[i] = char(digits[i] + 1);
            return;
        }
        digits[i] = '0';
    }
    digits.prepend('1');
}

QString groupThousands(const QByteArray &intDigits)
{
    QString out;
    const int n = intDigits.size();
    for (int i = 0; i < n; ++i) {
        // Counted from the right end: with seven digits a separator goes before the second and the
        // fifth, "1.234.567".
        if (i > 0 && (n - i) % 3 == 0)
            out += kThousandSeparator;
        out += QChar(intDigits[i]);
    }
    return out;
}

// Reads an unsigned run of digits into value; false when empty or too large.
bool readNumber(QStringView s, int &value)
{
    // Nine digits at most, so the sum below stays within int.
    if (s.isEmpty() || s.size() > 9)
        return false;
    // Overwritten even if a later character is refused; use it only after true.
    value = 0;
    for (QChar c : s) {
        if (!isDigit(c))
            return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    return true;
}

} // namespace

// Sets only Qt's default locale; the functions below do not read it.
void installProcessFormats() { QLocale::setDefault(QLocale(QLocale::Croatian, QLocale::Croatia)); }

QString formatFloat(double value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    // Catches negative zero too, which would otherwise come out as "-0".
    if (value == 0)
        return QStringLiteral("0");
    char buf[64];
    // Fifteen digits hide binary noise: 0.1 + 0.2 gives "0,3". The exponent form starts at 1e15
    // and below 0.0001.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    QString s = QString::fromLatin1(buf, int(res.ptr - buf));
    s.replace(u'.', kDecimalSeparator);
    int e = s.indexOf(u'e');
    if (e < 0)
        return s;
    // "1e+20" -> "1E20", "1e-07" -> "1E-7"
    QString mantissa = s.left(e);
    QString exponent = s.mid(e + 1);
    bool negative = exponent.startsWith(u'-');
    if (exponent.startsWith(u'+') || negative)
        exponent.remove(0, 1);
    while (exponent.size() > 1 && exponent.startsWith(u'0'))
        exponent.remove(0, 1);
    return mantissa + u'E' + (negative ? QStringLiteral("-") : QString()) + exponent;
}

// Splits the decimal digits at the point, cuts or pads the fraction, and rounds on the text rather
// than by arithmetic. 0.125 with 2 decimals: the digits after the point begin "125", the third is
// "5", so "012" becomes "013" and the result is "0,13". 1.005 gives "1,00", because its digits are
// 1.00499999999999989.
QString formatFixed(double value, int decimals, bool thousands)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    decimals = qBound(0, decimals, 18);
    QByteArray intDigits, fracDigits;
    if (value != 0) {
        QByteArray digits;
        int exponent;
        significantDigits(value, digits, exponent);
        int point = exponent + 1; // digits before the decimal point
        if (point <= 0) {
            intDigits = "0";
            // Zeros between the point and the first digit: 0.00123 has exponent -3 and point -2,
            // so two zeros go in front.
            fracDigits = QByteArray(-point, '0') + digits;
        } else if (point >= digits.size()) {
            // Past the 18 known digits the number is filled with zeros: 1e20 needs 21 digits and
            // gets three.
            intDigits = digits + QByteArray(point - digits.size(), '0');
        } else {
            intDigits = digits.left(point);
            fracDigits = digits.mid(point);
        }
    } else {
        intDigits = "0";
    }
    // Half away from zero, decided on the decimal digits as written.
    bool roundUp = fracDigits.size() > decimals && fracDigits[decimals] >= '5';
    fracDigits = fracDigits.left(decimals);
    fracDigits += QByteArray(decimals - fracDigits.size(), '0');
    if (roundUp) {
        // Both halves are joined so that a carry can cross the point: 9.996 with 2 decimals turns
        // "999" into "1000". Cutting from the right then gives "10" and "00", although the text
        // grew.
        QByteArray all = intDigits + fracDigits;
        incrementDigits(all);
        intDigits = all.left(all.size() - decimals);
        fracDigits = all.right(decimals);
    }
    // A negative value that rounds to nothing loses its sign: -0.004 with 2 decimals is "0,00".
    bool allZero = true;
    for (char c : intDigits + fracDigits)
        allZero = allZero && c == '0';
    QString out = thousands ? groupThousands(intDigits) : QString::fromLatin1(intDigits);
    if (decimals > 0)
        out += kDecimalSeparator + QString::fromLatin1(fracDigits);
    if (value < 0 && !allZero)
        out.prepend(u'-');
    return out;
}

// Copies the accepted characters into an ASCII form for std::from_chars: "-1,5E3" becomes "1.5e3",
// read as 1500 and then negated. The sign is kept apart because from_chars takes no leading "+".
bool parseFloat(QStringView text, double &value, QChar decimalSeparator)
{
    QStringView s = trimBlanks(text);
    QByteArray canonical;
    int i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    int mantissaDigits = 0;
    while (i < s.size() && isDigit(s[i])) {
        canonical += char(s[i++].unicode());
        ++mantissaDigits;
    }
    if (i < s.size() && s[i] == decimalSeparator) {
        canonical += '.';
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            canonical += char(s[i++].unicode());
            ++mantissaDigits;
        }
    }
    // Digits on one side of the separator are enough: ",5" and "5," are numbers, "," alone is not.
    if (mantissaDigits == 0)
        return false;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        canonical += 'e';
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
            canonical += char(s[i++].unicode());
        int expDigits = 0;
        while (i < s.size() && isDigit(s[i])) {
            canonical += char(s[i++].unicode());
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    // Anything left over refuses the text, so with the default separator a grouped "1.234,5" from
    // formatFixed does not read back.
    if (i != s.size())
        return false;
    double v = 0;
    auto res = std::from_chars(canonical.constData(), canonical.constData() + canonical.size(), v);
    // A value outside the range of double, such as "1E400", is refused here.
    if (res.ec != std::errc() || res.ptr != canonical.constData() + canonical.size())
        return false;
    value = negative ? -v : v;
    return true;
}

double parseFloatDef(QStringView text, double defaultValue)
{
    double v;
    return parseFloat(text, v) ? v : defaultValue;
}

bool parseInteger(QStringView text, int &value)
{
    int i = 0;
    // Only spaces are skipped here, not tabs.
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    bool hex = false;
    if (i < text.size() && text[i] == u'$') {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i >= text.size())
        return false;
    quint64 v = 0;
    // The negative limit is one higher, so that "-2147483648" is accepted. The check after each
    // digit stops the 64-bit sum long before it could overflow.
    const quint64 limit = hex ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
    for (; i < text.size(); ++i) {
        int d;
        QChar c = text[i];
        if (isDigit(c))
            d = c.unicode() - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            d = c.unicode() - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            d = c.unicode() - u'A' + 10;
        else
            return false;
        v = v * (hex ? 16 : 10) + quint64(d);
        if (v > limit)
            return false;
    }
    // Hexadecimal digits are a 32-bit pattern: "$FFFFFFFF" gives -1, not an error.
    qint64 signedValue = hex ? qint64(qint32(quint32(v))) : qint64(v);
    value = int(negative ? -signedValue : signedValue);
    return true;
}

int parseIntegerDef(QStringView text, int defaultValue)
{
    int v;
    return parseInteger(text, v) ? v : defaultValue;
}

QString formatShortDate(QDate date)
{
    if (!date.isValid())
        return QString();
    return QString::asprintf("%02d.%02d.%04d.", date.day(), date.month(), date.year());
}

QString formatShortDate(double days) { return formatShortDate(daysToDate(days)); }

QString formatLongDate(QDate date)
{
    if (!date.isValid())
        return QString();
    // The month's name in the nominative, as the Croatian locale lists the months.
    QString month = QLocale(QLocale::Croatian, QLocale::Croatia).standaloneMonthName(date.month(), QLocale::LongFormat);
    return QString::asprintf("%02d.", date.day()) + month + QString::asprintf(" %04d.", date.year());
}

QString formatTime(QTime time)
{
    if (!time.isValid())
        return QString();
    return QString::asprintf("%02d:%02d:%02d", time.hour(), time.minute(), time.second());
}

QString formatShortTime(QTime time)
{
    if (!time.isValid())
        return QString();
    return QString::asprintf("%02d:%02d", time.hour(), time.minute());
}

QString formatDateTime(double days)
{
    QDateTime dt = daysToDateTime(days);
    QString out = formatShortDate(dt.date());
    // Tested to the millisecond: 400 ms after midnight still shows "00:00:00".
    if (dt.time().msecsSinceStartOfDay() != 0)
        out += u' ' + formatTime(dt.time());
    return out;
}

bool parseDate(QStringView text, QDate &date)
{
    QStringView s = trimBlanks(text);
    // One closing dot is dropped, so "5.3." splits into two parts like "5.3"; a second dot leaves
    // an empty year, which is refused.
    if (s.endsWith(u'.'))
        s.chop(1);
    const QList<QStringView> parts = s.split(u'.');
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    int day, month, year;
    if (!readNumber(trimBlanks(parts[0]), day) || !readNumber(trimBlanks(parts[1]), month))
        return false;
    const int thisYear = QDate::currentDate().year();
    if (parts.size() == 3) {
        QStringView y = trimBlanks(parts[2]);
        if (!readNumber(y, year))
            return false;
        if (y.size() <= 2) {
            // In 2024 the pivot is 1974: "80" becomes 1980, while "24" first becomes 1924, lies
            // before the pivot and moves to 2024. A year of three or more digits is taken as
            // written.
            int pivot = thisYear - 50;
            year += pivot / 100 * 100;
            if (year < pivot)
                year += 100;
        }
    } else {
        year = thisYear;
    }
    // Without a typed year, "29.2." is valid only when this year is a leap year.
    QDate d(year, month, day);
    if (!d.isValid())
        return false;
    date = d;
    return true;
}

bool parseTime(QStringView text, QTime &time)
{
    const QList<QStringView> parts = trimBlanks(text).split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    int h, m, sec = 0;
    // Minutes may have one digit or two, "8:5" being 08:05; blanks around the colon are refused.
    if (!readNumber(parts[0], h) || !readNumber(parts[1], m) || parts[1].size() > 2)
        return false;
    if (parts.size() == 3 && (!readNumber(parts[2], sec) || parts[2].size() > 2))
        return false;
    QTime t(h, m, sec);
    if (!t.isValid())
        return false;
    time = t;
    return true;
}

bool parseDateTime(QStringView text, double &days)
{
    QStringView s = trimBlanks(text);
    // The first space ends the date, so a date read here has no spaces inside it. Without a time
    // the result is midnight.
    qsizetype blank = s.indexOf(u' ');
    QDate date;
    QTime time(0, 0);
    if (blank < 0) {
        if (!parseDate(s, date))
            return false;
    } else if (!parseDate(s.left(blank), date) || !parseTime(s.mid(blank + 1), time)) {
        return false;
    }
    days = dateTimeToDays(date, time);
    return true;
}

} // namespace text
