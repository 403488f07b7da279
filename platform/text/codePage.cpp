#include "platform/text/codePage.h"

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

QByteArray toCodePage(const QString &text, const char *codecName)
{
    // Characters the code page lacks become "?", as Windows' own conversion does.
    QStringEncoder encoder(codecName, QStringConverter::Flag::Default);
    if (!encoder.isValid())
        return text.toLatin1();
    return encoder.encode(text);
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
