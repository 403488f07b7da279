/*
 * Turns typed text into numbers, dates and times, and collects at most one refusal per FieldCheck.
 * Each reader first lets emptyAllowed settle blank text, then parses, then checks a range where it
 * has one; failures end in refuse, which keeps the earliest message and its field. Since an empty
 * result means either blank or refused, callers need ok() after the readings to tell them apart.
 */
#include "platform/ui/fieldInput.h"

#include "platform/text/formats.h"

#include <cmath>

namespace ui {

namespace {

QString quoted(const QString &text) { return QStringLiteral("„%1“").arg(text); }

QString numberText(double value) { return text::formatFixed(value, value == std::floor(value) ? 0 : 3, true); }

} // namespace

// Normalises the separators to a plain "." form before converting, and writes value only on
// success. "1.234,5" has both kinds, the comma last, so the dots are dropped and 1234.5 is read.
// "1.234.567" repeats one kind and gives 1234567, while "1.234" has a single separator and is
// therefore the decimal 1.234, not a thousand.
bool readTypedNumber(const QString &typed, double &value)
{
    QString s = typed.trimmed();
    const qsizetype commas = s.count(u','), dots = s.count(u'.');
    // The last separator of two kinds, or the only one of a kind, is the decimal one; a separator
    // that appears several times groups thousands.
    QChar decimal, grouping;
    if (commas && dots) {
        decimal = s.lastIndexOf(u',') > s.lastIndexOf(u'.') ? u',' : u'.';
        grouping = decimal == u',' ? u'.' : u',';
    } else if (commas || dots) {
        const QChar only = commas ? u',' : u'.';
        (commas + dots == 1 ? decimal : grouping) = only;
    }
    // With two kinds present the decimal one may still repeat, as in "1.234,5,6", which is refused
    // here.
    if (!decimal.isNull() && s.count(decimal) > 1)
        return false;
    if (!grouping.isNull()) {
        const QString whole = decimal.isNull() ? s : s.left(s.indexOf(decimal));
        if (s.mid(whole.size()).contains(grouping))
            return false;
        // Each group after the first must have exactly three characters, so "1.23.456" is refused.
        // The first is not measured, as it may be shorter or carry the sign.
        const QStringList groups = whole.split(grouping);
        for (qsizetype i = 1; i < groups.size(); ++i)
            if (groups[i].size() != 3)
                return false;
        s.remove(grouping);
    }
    if (!decimal.isNull())
        s.replace(decimal, u'.');
    if (s.isEmpty())
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (!(c >= u'0' && c <= u'9') && c != u'.' && !(i == 0 && (c == u'-' || c == u'+')))
            return false;
    }
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// Later refusals are ignored, so the message and the field always belong together and name the
// first problem in the order of the calls.
bool FieldCheck::refuse(const QString &field, const QString &message)
{
    if (m_message.isEmpty()) {
        m_message = message;
        m_field = field;
    }
    return false;
}

// True means the text is blank and the caller should stop reading, even when the field was
// required and has just been refused.
bool FieldCheck::emptyAllowed(const QString &field, const QString &typed, bool required)
{
    if (!typed.trimmed().isEmpty())
        return false;
    if (required)
        refuse(field, QStringLiteral("Polje %1 nije upisano.").arg(quoted(field)));
    return true;
}

void FieldCheck::required(const QString &field, const QString &typed) { emptyAllowed(field, typed, true); }

std::optional<double> FieldCheck::number(const QString &field, const QString &typed, double minimum, double maximum,
                                         bool required)
{
    if (emptyAllowed(field, typed, required))
        return std::nullopt;
    double value = 0;
    if (!readTypedNumber(typed, value)) {
        unreadable(field, typed, QStringLiteral("broj"));
        return std::nullopt;
    }
    // Both limits are allowed values: with 0 to 100, "100" passes and "100,5" is refused.
    if (value < minimum || value > maximum) {
        refuse(field, QStringLiteral("Polje %1: %2 nije između %3 i %4.")
                          .arg(quoted(field), quoted(typed.trimmed()), numberText(minimum), numberText(maximum)));
        return std::nullopt;
    }
    return value;
}

std::optional<int> FieldCheck::integer(const QString &field, const QString &typed, int minimum, int maximum,
                                       bool required)
{
    if (emptyAllowed(field, typed, required))
        return std::nullopt;
    bool ok = false;
    const QString s = typed.trimmed();
    // Reading 64 bits first lets "3000000000" fail the range check below instead of wrapping, and
    // makes the final cast to int lossless. Separators are not accepted here, so "1.000" is
    // refused as no whole number.
    const qlonglong value = s.toLongLong(&ok);
    if (!ok) {
        unreadable(field, typed, QStringLiteral("cijeli broj"));
        return std::nullopt;
    }
    if (value < minimum || value > maximum) {
        refuse(field, QStringLiteral("Polje %1: %2 nije između %3 i %4.")
                          .arg(quoted(field), quoted(s), QString::number(minimum), QString::number(maximum)));
        return std::nullopt;
    }
    return int(value);
}

std::optional<QDate> FieldCheck::date(const QString &field, const QString &typed, bool required)
{
    if (emptyAllowed(field, typed, required))
        return std::nullopt;
    QDate value;
    if (!text::parseDate(typed, value)) {
        unreadable(field, typed, QStringLiteral("datum (dd.mm.gggg.)"));
        return std::nullopt;
    }
    return value;
}

std::optional<QTime> FieldCheck::time(const QString &field, const QString &typed, bool required)
{
    if (emptyAllowed(field, typed, required))
        return std::nullopt;
    QTime value;
    if (!text::parseTime(typed, value)) {
        unreadable(field, typed, QStringLiteral("vrijeme (hh:mm)"));
        return std::nullopt;
    }
    return value;
}

// Equal dates pass, and a missing or invalid side skips the check. The refusal is put on the end
// field, which is where the cursor will go.
void FieldCheck::period(const QString &startField, const QDate &start, const QString &endField, const QDate &end)
{
    if (start.isValid() && end.isValid() && end < start)
        refuse(endField, QStringLiteral("%1 (%2) je prije %3 (%4).")
                             .arg(quoted(endField), text::formatShortDate(end), quoted(startField),
                                  text::formatShortDate(start)));
}

void FieldCheck::period(const QString &startField, const QDateTime &start, const QString &endField,
                        const QDateTime &end)
{
    // A moment at exactly midnight is shown as a date alone, so a period entered without times
    // does not show 00:00 in its message.
    const auto shown = [](const QDateTime &moment) {
        const QString date = text::formatShortDate(moment.date());
        return moment.time() == QTime(0, 0) ? date : date + u' ' + text::formatShortTime(moment.time());
    };
    if (start.isValid() && end.isValid() && end < start)
        refuse(endField, QStringLiteral("%1 (%2) je prije %3 (%4).")
                             .arg(quoted(endField), shown(end), quoted(startField), shown(start)));
}

void FieldCheck::unreadable(const QString &field, const QString &typed, const QString &what)
{
    // The values go through one arg() call, which replaces all markers in a single pass, so a "%3"
    // typed by the user is shown as typed.
    refuse(field, QStringLiteral("Polje %1: %2 nije %3.").arg(quoted(field), quoted(typed.trimmed()), what));
}

} // namespace ui
