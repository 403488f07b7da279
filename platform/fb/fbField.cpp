/*
 * Converts one fetched value, held as a QVariant, into whichever type the caller asks for. The
 * conversions answer NULL first with a zero, false or empty result, then go by the stored type,
 * and hand types they have no rule for to another conversion or a default. Raw bytes are decoded
 * by asString() before the numeric and date readers parse them. Dates count as numbers through
 * their day number, which is where asDouble() and asDayNumber() call each other. A Field owns
 * nothing: it points at a column and a value that must outlive it.
 */
#include "platform/fb/fbField.h"

#include "platform/fb/fbTimeCodec.h"
#include "platform/text/codePage.h"
#include "platform/text/dayNumber.h"

#include <QLocale>

#include <cmath>

namespace fb {

namespace {

// The result fits in qint64 for exponents up to 18. Callers pass the negated scale, so a column
// scale of -2 gives 100.
qint64 powerOfTen(int exponent)
{
    qint64 p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

// Exact decimal text of an unscaled integer with scale digits after the separator.
QString decimalText(qint64 raw, int scale, QChar separator)
{
    if (scale >= 0)
        return QString::number(raw);
    const int digits = -scale;
    const bool negative = raw < 0;
    // Work on the magnitude as unsigned so that the smallest qint64 stays exact.
    quint64 magnitude = negative ? quint64(0) - quint64(raw) : quint64(raw);
    QString text = QString::number(magnitude);
    // Zeros go in front until one digit stands before the separator: raw 5 with three digits
    // becomes "0005" and then "0.005". Raw 1250 with two digits needs none and becomes "12.50".
    if (text.size() <= digits)
        text = QString(digits + 1 - text.size(), QLatin1Char('0')) + text;
    text.insert(text.size() - digits, separator);
    return negative ? QLatin1Char('-') + text : text;
}

double parseNumber(const QString &text, bool *ok)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble(ok);
}

} // namespace

// The scan stops at the first match, and -1 is not a usable index, so callers check for it before
// they reach into the vector.
int findColumn(const std::vector<Column> &columns, const QString &name)
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

bool Field::isNull() const { return !value_->isValid() || value_->isNull(); }

double Field::asDouble() const
{
    if (isNull())
        return 0.0;
    switch (value_->typeId()) {
    case QMetaType::LongLong:
        // Raw 1250 with scale -2 gives 1250 / 100 = 12.5. The quotient is a double, so a NUMERIC
        // with very many digits can lose the last ones here; asDecimalText() keeps them.
        if (column_->scale < 0)
            return double(value_->toLongLong()) / double(powerOfTen(-column_->scale));
        return double(value_->toLongLong());
    case QMetaType::Double:
        return value_->toDouble();
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        // This cannot loop, because asDayNumber() handles both date types itself and calls back
        // only for other types.
        return asDayNumber();
    case QMetaType::QTime:
        // The fraction of a day, on the same scale as day numbers: 06:00 is 21600000 ms and gives
        // 0.25.
        return double(value_->toTime().msecsSinceStartOfDay()) / 86400000.0;
    case QMetaType::Bool:
        return value_->toBool() ? 1.0 : 0.0;
    case QMetaType::QByteArray: {
        bool ok = false;
        double v = parseNumber(asString(), &ok);
        // Text that is not a number reads as 0.0, the same as NULL, so a caller that must tell
        // them apart needs isNull() or the text.
        return ok ? v : 0.0;
    }
    default:
        return 0.0;
    }
}

qint64 Field::asInt64() const
{
    if (isNull())
        return 0;
    switch (value_->typeId()) {
    case QMetaType::LongLong:
        if (column_->scale < 0) {
            // Round half away from zero on the exact integer.
            const qint64 p = powerOfTen(-column_->scale);
            const qint64 raw = value_->toLongLong();
            // Division truncates toward zero, so r has the sign of raw. With p = 100, raw 1250
            // gives q 12 and r 50, and 2 * 50 >= 100 rounds to 13. The direction comes from raw
            // and not from q, which may be 0: raw -50 gives q 0 and must become -1.
            const qint64 q = raw / p, r = raw % p;
            if (2 * (r < 0 ? -r : r) >= p)
                return raw < 0 ? q - 1 : q + 1;
            return q;
        }
        return value_->toLongLong();
    case QMetaType::Bool:
        return value_->toBool() ? 1 : 0;
    case QMetaType::QByteArray: {
        const QString text = asString().trimmed();
        bool ok = false;
        // Whole numbers are tried first because a double is exact only up to 2^53, so a long key
        // would change if it went through parseNumber(). "12,6" fails here and is rounded to 13
        // below.
        qint64 v = text.toLongLong(&ok);
        if (ok)
            return v;
        double dv = parseNumber(text, &ok);
        return ok ? qint64(std::llround(dv)) : 0;
    }
    case QMetaType::QDate:
        return text::dayNumber(value_->toDate());
    case QMetaType::QDateTime:
        // The time is dropped, not rounded, so 18:00 still belongs to its own day; going through
        // asDouble() would move it to the next.
        return text::dayNumber(value_->toDateTime().date());
    default:
        return qint64(std::llround(asDouble()));
    }
}

int Field::asInteger() const { return int(asInt64()); }

bool Field::asBoolean() const
{
    if (isNull())
        return false;
    if (value_->typeId() == QMetaType::Bool)
        return value_->toBool();
    if (value_->typeId() == QMetaType::QByteArray) {
        const QString t = asString().trimmed();
        // Besides the word in any case, only text that is a nonzero whole number is true. Text
        // that does not parse gives 0 and so false.
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t.toLongLong() != 0;
    }
    return asDouble() != 0.0;
}

QDate Field::asDate() const
{
    if (isNull())
        return {};
    switch (value_->typeId()) {
    case QMetaType::QDate:
        return value_->toDate();
    case QMetaType::QDateTime:
        return value_->toDateTime().date();
    case QMetaType::LongLong:
    case QMetaType::Double:
        return dayNumberToWallClock(asDouble()).date();
    case QMetaType::QByteArray: {
        const QString t = asString().trimmed();
        // A format has to match the whole text, so each try uses only the part before the first
        // blank: "2024-03-05 10:20:00" is read as "2024-03-05".
        for (const char *format : {"yyyy-MM-dd", "d.M.yyyy.", "d.M.yyyy"}) {
            QDate date =
                QDate::fromString(t.left(t.indexOf(QLatin1Char(' ')) < 0 ? t.size() : t.indexOf(QLatin1Char(' '))),
                                  QLatin1String(format));
            if (date.isValid())
                return date;
        }
        return {};
    }
    default:
        return {};
    }
}

QDateTime Field::asDateTime() const
{
    if (isNull())
        return {};
    switch (value_->typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime stored = value_->toDateTime();
        // Only the date and time parts are passed on, so the hour on the clock stays as stored and
        // no time zone shifts it.
        return wallClock(stored.date(), stored.time());
    }
    case QMetaType::QDate:
        return wallClock(value_->toDate(), QTime(0, 0));
    case QMetaType::LongLong:
    case QMetaType::Double: {
        const QDateTime stored = dayNumberToWallClock(asDouble());
        return wallClock(stored.date(), stored.time());
    }
    case QMetaType::QByteArray: {
        const QString t = asString().trimmed();
        for (const char *format : {"yyyy-MM-dd hh:mm:ss.zzz", "yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm",
                                   "d.M.yyyy. h:mm:ss", "d.M.yyyy. h:mm"}) {
            QDateTime dt = QDateTime::fromString(t, QLatin1String(format));
            if (dt.isValid())
                return wallClock(dt.date(), dt.time());
        }
        // Text that fits none of the formats may still start with a date, which then counts as
        // midnight of that day.
        QDate date = asDate();
        return date.isValid() ? wallClock(date, QTime(0, 0)) : QDateTime();
    }
    default:
        return {};
    }
}

QTime Field::asTime() const
{
    if (isNull())
        return {};
    switch (value_->typeId()) {
    case QMetaType::QTime:
        return value_->toTime();
    case QMetaType::QDateTime:
        return value_->toDateTime().time();
    case QMetaType::QDate:
        return QTime(0, 0);
    // Numbers and text end here too, so unlike asDateTime() this does not parse them and gives an
    // invalid time.
    default:
        return {};
    }
}

double Field::asDayNumber() const
{
    if (isNull())
        return 0.0;
    switch (value_->typeId()) {
    case QMetaType::QDate:
        return text::dayNumber(value_->toDate());
    case QMetaType::QDateTime:
        return text::dateTimeToDays(value_->toDateTime());
    case QMetaType::QByteArray: {
        // Text is read as a date, not as a number: "2024-03-05" gives its day, while "12.5" fits
        // no date format and gives 0.0.
        QDateTime dt = asDateTime();
        return dt.isValid() ? text::dateTimeToDays(dt) : 0.0;
    }
    default:
        return asDouble();
    }
}

QString Field::asDecimalText(QChar separator) const
{
    if (isNull())
        return {};
    // Integers and NUMERIC are formatted from the raw integer, never through a double, so each
    // digit survives.
    if (value_->typeId() == QMetaType::LongLong)
        return decimalText(value_->toLongLong(), column_->scale, separator);
    QString text = asString();
    if (value_->typeId() == QMetaType::Double)
        text.replace(QLatin1Char('.'), separator);
    return text;
}

QString Field::asString() const
{
    if (isNull())
        return {};
    switch (value_->typeId()) {
    case QMetaType::LongLong:
        return decimalText(value_->toLongLong(), column_->scale, QLatin1Char('.'));
    case QMetaType::Double:
        return QString::number(value_->toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
        return value_->toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        // By parts: a local time in a daylight-saving gap is an invalid QDateTime that still holds both.
        const QDateTime dt = value_->toDateTime();
        return dt.date().toString(QStringLiteral("yyyy-MM-dd "))
               + dt.time().toString(dt.time().msec() ? QStringLiteral("hh:mm:ss.zzz") : QStringLiteral("hh:mm:ss"));
    }
    case QMetaType::QTime: {
        const QTime t = value_->toTime();
        return t.toString(t.msec() ? QStringLiteral("hh:mm:ss.zzz") : QStringLiteral("hh:mm:ss"));
    }
    case QMetaType::Bool:
        return value_->toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QByteArray:
        // The cast reads the byte array inside the QVariant without making another; it is valid
        // only because typeId() was checked to be QByteArray.
        return text::fromCp1250(*static_cast<const QByteArray *>(value_->constData()));
    default:
        return value_->toString();
    }
}

QByteArray Field::asBytes() const
{
    if (isNull())
        return {};
    if (value_->typeId() == QMetaType::QByteArray)
        return value_->toByteArray();
    return asString().toUtf8();
}

} // namespace fb
