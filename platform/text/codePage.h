#pragma once
// Text as stored in the database, settings files and exports: single-byte code pages.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace text {

// Windows-1250, the code page of the database, the settings files and the text exports.
QString fromCp1250(QByteArrayView bytes);
QByteArray toCp1250(const QString &text);

// Any code page ICU knows by name ("ISO-8859-2", "windows-1252", ...). An unknown name decodes as Latin-1.
QString fromCodePage(QByteArrayView bytes, const char *codecName);
QByteArray toCodePage(const QString &text, const char *codecName);
bool isKnownCodePage(const char *codecName);

} // namespace text
