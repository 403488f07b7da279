#pragma once
// Reading the card's big-endian fields out of EF data whose size has already been checked.
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <charconv>
#include <cstddef>

namespace ddd_detail {

// Blanks and control characters off both ends, as cards and units pad their texts.
inline QString trimmedCardText(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

inline int byteAt(QByteArrayView data, qsizetype pos) { return static_cast<unsigned char>(data[pos]); }

inline quint32 unsignedAt(QByteArrayView data, qsizetype pos, int width)
{
    quint32 value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | static_cast<unsigned char>(data[pos + i]);
    return value;
}

// A TimeReal (seconds since 1.1.1970 UTC, unsigned) as a day number.
inline double timeRealToDays(quint32 seconds) { return 25569.0 + static_cast<double>(seconds) / 86400.0; }

// A number as field lines carry it (up to 15 significant digits, decimal ","), written into out;
// returns the end of the text.
inline char *formatFieldNumber(char *out, std::size_t size, double value)
{
    if (value == 0) {
        *out = '0';
        return out + 1;
    }
    char *end = std::to_chars(out, out + size, value, std::chars_format::general, 15).ptr;
    for (char *c = out; c != end; ++c) {
        if (*c == '.')
            *c = ',';
    }
    return end;
}

// A TimeReal as formatFieldNumber writes its day number, by integer arithmetic where that gives the same
// text: the fraction of a second of the day in 10^10 parts has a remainder in 27ths, and all but two
// remainders lie farther from the rounding edge than the day number's binary error below day 65536.
inline char *formatTimeReal(char *out, std::size_t size, quint32 seconds)
{
    const quint32 day = 25569 + seconds / 86400;
    const quint64 scaled = static_cast<quint64>(seconds % 86400) * 3125000u; // x 10^10 / 86400 x 27
    const quint64 remainder = scaled % 27;
    if (size < 16 || day >= 65536 || remainder == 13 || remainder == 14)
        return formatFieldNumber(out, size, timeRealToDays(seconds));
    out = std::to_chars(out, out + size, day).ptr;
    quint64 fraction = scaled / 27 + (remainder > 14 ? 1 : 0);
    if (fraction == 0)
        return out;
    char digits[10];
    for (int i = 9; i >= 0; --i, fraction /= 10)
        digits[i] = static_cast<char>('0' + fraction % 10);
    int length = 10;
    while (length > 0 && digits[length - 1] == '0')
        --length;
    *out++ = ',';
    for (int i = 0; i < length; ++i)
        *out++ = digits[i];
    return out;
}

// ReadFieldNumber on a view, for readers that slice their fields out of a row without copying them.
double readFieldNumber(QStringView text, double fallback);

} // namespace ddd_detail
