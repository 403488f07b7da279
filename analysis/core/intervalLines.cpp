/*
 * Writes intervals as "||" separated text lines and reads them back, and splits a card status into
 * its crew and co-driver bits. Writing goes through a stack buffer, each helper returning the
 * position after its last character.
 */
#include "analysis/core/intervalLines.h"

namespace analysis {

namespace {
// Appends a decimal number; lines are built for thousands of intervals per run, without temporaries.
char16_t *appendNumber(char16_t *out, qint64 value)
{
    char16_t digits[24];
    int count = 0;
    const bool negative = value < 0;
    // Negated as unsigned, because the lowest qint64 has no positive counterpart.
    quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    do {
        digits[count++] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        *out++ = u'-';
    // The digits were collected from the last to the first, so they are copied in reverse.
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

char16_t *appendSeparator(char16_t *out)
{
    *out++ = u'|';
    *out++ = u'|';
    return out;
}
} // namespace

QString intervalLine(const Interval &interval, Generation generation)
{
    // Five numbers of at most 20 characters and four separators need 108 of the 128.
    char16_t buffer[5 * 24 + 8];
    char16_t *out = appendNumber(buffer, interval.start);
    out = appendNumber(appendSeparator(out), interval.end);
    out = appendNumber(appendSeparator(out), interval.activity);
    out = appendNumber(appendSeparator(out), interval.status);
    if (generation == Generation::Y2015)
        out = appendNumber(appendSeparator(out), interval.fifth);
    // The buffer has no terminator, so the length comes from the pointers.
    return QString(reinterpret_cast<const QChar *>(buffer), out - buffer);
}

QStringList intervalLines(const std::vector<Interval> &intervals, Generation generation)
{
    QStringList lines;
    lines.reserve(qsizetype(intervals.size()));
    for (const Interval &interval : intervals)
        lines.append(intervalLine(interval, generation));
    return lines;
}

Interval parseIntervalLine(const QString &line)
{
    Interval interval;
    const QList<QStringView> fields = QStringView(line).split(QStringLiteral("||"));
    // A missing field reads as 0, so a four-field line gets a fifth of 0.
    auto number = [&](int index) -> qint64 { return index < fields.size() ? fields[index].toLongLong() : 0; };
    interval.start = number(0);
    interval.end = number(1);
    interval.activity = int(number(2));
    interval.status = int(number(3));
    interval.fifth = int(number(4));
    return interval;
}

void DecodeCardStatus(int status, bool &crew, bool &coDriver)
{
    // For example, 0x102 is masked to 2: crew, no co-driver.
    const int low = status & 0xFF;
    crew = (low & Crew) != 0;
    coDriver = (low & CoDriver) != 0;
}

} // namespace analysis
