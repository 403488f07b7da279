#include "shell/core/settingsFile.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &folderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

QString SettingsFolder()
{
    const QString &folder = folderOverride();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

void SetSettingsFolder(const QString &folder)
{
    folderOverride() = folder;
}

QString SettingsFilePath()
{
    return QDir(SettingsFolder()).filePath(QStringLiteral("postavke.dat"));
}
