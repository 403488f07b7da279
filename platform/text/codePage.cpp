#include "platform/text/codePage.h"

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

bool isKnownCodePage(const char *codecName)
{
    return QStringDecoder(codecName).isValid();
}

QString fromCp1250(QByteArrayView bytes)
{
    return fromCodePage(bytes, "windows-1250");
}

QByteArray toCp1250(const QString &text)
{
    return toCodePage(text, "windows-1250");
}

} // namespace text
