/*
 * Saves a driver's name, id and period as a small text file of marked lines. WriteFile makes the
 * folder, takes the path from FileName and the bytes from FileContent, and reports failure through
 * its result and an optional message.
 */
#include "shell/core/driverExport.h"

#include "platform/text/codePage.h"
#include "platform/text/formats.h"
#include "shell/core/commonFunctions.h"

#include <QDir>
#include <QSaveFile>

namespace driverExport {

QByteArray FileContent(const QString &driverName, int driverId, double fromDay, double toDay)
{
    const QStringList lines = {
        QStringLiteral("#DJELATNIK"), driverName + QStringLiteral("||") + QString::number(driverId),
        QStringLiteral("#RAZDOBLJE"), text::formatFloat(fromDay) + QStringLiteral("||") + text::formatFloat(toDay),
        QStringLiteral("#UNOS"),      QStringLiteral("#DUNOS"),
        QStringLiteral("#SATIUNOS"),
    };
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += text::toCp1250(line) + "\r\n";
    return bytes;
}

QString FileName(const QString &driverName, const QDateTime &now)
{
    QString name = FoldDiacritics(driverName);
    // Replacing the separators also keeps the file inside its folder: "a/b" becomes "a_b" instead
    // of naming a subfolder.
    for (QChar &c : name)
        if (c.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(c))
            c = u'_';
    return name + now.toString(QStringLiteral("dd-MM-yyyy-HH-mm-ss")) + QStringLiteral(".dvx");
}

bool WriteFile(const QString &folder, const QString &driverName, int driverId, double fromDay, double toDay,
               const QDateTime &now, QString *path, QString *errorText)
{
    const auto fail = [errorText](const QString &text) {
        if (errorText)
            *errorText = text;
        return false;
    };
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("Nije moguće izraditi mapu \"%1\".").arg(QDir::toNativeSeparators(folder)));
    const QString filePath = QDir(folder).filePath(FileName(driverName, now));
    // Set before the write, so the caller has the path even when saving fails, but not when the
    // folder cannot be made.
    if (path)
        *path = filePath;
    // QSaveFile writes to a temporary file that commit renames, so a failed step leaves an
    // existing file of that name untouched.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(FileContent(driverName, driverId, fromDay, toDay)) < 0
        || !file.commit())
        return fail(QStringLiteral("Nije moguće spremiti datoteku \"%1\": %2")
                        .arg(QDir::toNativeSeparators(filePath), file.errorString()));
    return true;
}

} // namespace driverExport
