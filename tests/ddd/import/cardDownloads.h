#pragma once
// Downloads of one driver's card made for the store's tests: the holder of choice, texts in a card's code
// pages, and the file written where the import reads it.
#include "platform/text/codePage.h"
#include "tests/ddd/dddFileBuilder.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <string>

namespace dddtest {

// A whole download like driverCardFile, for the given holder; newest points at the last day record.
inline QByteArray driverCardFileOf(const IdentificationFields &holder, const QByteArray &vehicleRecords,
                                   const QByteArray &dayRecords, int bufferSize = 1000)
{
    return applicationIdentification(1) + record(0x0520, 0, driverIdentification(holder))
           + record(0x0505, 0, bigEndian(0, 2) + vehicleRecords)
           + record(
               0x0504, 0,
               driverActivity(0, static_cast<int>(dayRecords.size()) - 1, cyclicBuffer(bufferSize, 0, dayRecords)));
}

// A text in a part of ISO 8859 as a card holds it (the code-page byte: 5 Cyrillic, 7 Greek).
inline QByteArray isoText(const QString &text, int part)
{
    return text::toCodePage(text, ("ISO-8859-" + std::to_string(part)).c_str());
}

// Writes bytes as folder/name and returns the path.
inline QString writeDownload(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(folder).filePath(name);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return QString();
    return path;
}

} // namespace dddtest
