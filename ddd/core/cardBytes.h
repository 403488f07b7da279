#pragma once
// Reading the card's big-endian fields out of EF data whose size has already been checked.
#include <QByteArrayView>
#include <QtGlobal>

#include <charconv>
#include <cstddef>

namespace ddd_detail {

inline int byteAt(QByteArrayView data, qsizetype pos)
{
    return static_cast<unsigned char>(data[pos]);
}

inline quint32 unsignedAt(QByteArrayView data, qsizetype pos, int width)
{
    quint32 value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | static_cast<unsigned char>(data[pos + i]);
    return value;
}

// A TimeReal (seconds since 1.1.1970 UTC, unsigned) as a day number.
inline double timeRealToDays(quint32 seconds)
{
    return 25569.0 + static_cast<double>(seconds) / 86400.0;
}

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

} // namespace ddd_detail
