#include "platform/text/codePage.h"

#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

namespace text {

QString fromCodePage(QByteArrayView bytes, const char *codecName)
{
    QStringDecoder decoder(codecName);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

namespace {

// One character as the code page has it, or nothing when it lacks it.
bool encodeOne(const QString &character, const char *codecName, QByteArray &out)
{
    QStringEncoder encoder(codecName, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(character);
    if (encoder.hasError() || bytes.isEmpty())
        return false;
    out += bytes;
    return true;
}

} // namespace

QByteArray toCodePage(const QString &text, const char *codecName)
{
    QStringEncoder encoder(codecName, QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return text.toLatin1();
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes;
    // Best fit, as Windows converts: a letter the page lacks becomes its base letter ("Ñ" -> "N"),
    // anything else "?". Never a control byte in a stored name.
    QByteArray out;
    const QList<uint> codePoints = text.toUcs4();
    for (uint codePoint : codePoints) {
        const char32_t c = char32_t(codePoint);
        const QString character = QString::fromUcs4(&c, 1);
        if (encodeOne(character, codecName, out))
            continue;
        QString base;
        for (QChar part : character.normalized(QString::NormalizationForm_KD))
            if (!part.isMark())
                base += part;
        if (base.isEmpty() || !encodeOne(base, codecName, out))
            out += '?';
    }
    return out;
}

bool isKnownCodePage(const char *codecName) { return QStringDecoder(codecName).isValid(); }

namespace {

// Windows-1250 is a single-byte page: its 256 characters are taken once from the converter, so that every row
// fetched and every value bound is not a converter opened by name (that cost more than the fetch itself).
struct Cp1250Table {
    char16_t toUnicode[256];
    QHash<char16_t, char> fromUnicode; // the upper half only; ASCII maps to itself

    Cp1250Table()
    {
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString decoded = fromCodePage(QByteArrayView(&byte, 1), "windows-1250");
            toUnicode[b] = decoded.size() == 1 ? decoded.at(0).unicode() : u'\uFFFD';
        }
        for (int b = 0x80; b < 256; ++b) {
            const char16_t c = toUnicode[b];
            // Only characters that come back as the same byte: the rest keep the converter's own handling.
            if (c != u'\uFFFD' && toCodePage(QString(QChar(c)), "windows-1250") == QByteArray(1, char(b)))
                fromUnicode.insert(c, char(b));
        }
    }
};

const Cp1250Table &cp1250()
{
    static const Cp1250Table table;
    return table;
}

} // namespace

QString fromCp1250(QByteArrayView bytes)
{
    const Cp1250Table &table = cp1250();
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = table.toUnicode[static_cast<unsigned char>(bytes[i])];
    return text;
}

QByteArray toCp1250(const QString &text)
{
    const Cp1250Table &table = cp1250();
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80) {
            bytes[i] = char(c);
            continue;
        }
        const auto found = table.fromUnicode.constFind(c);
        if (found == table.fromUnicode.cend())
            return toCodePage(text, "windows-1250"); // best fit and "?" as the converter does them
        bytes[i] = found.value();
    }
    return bytes;
}

} // namespace text
