/*
 * Locates the settings file and keeps the last values read from it. StoredSettings compares the
 * file's present state with the one remembered and reads again only on a difference or after a
 * save notice; the mutex guards the remembered state when several threads call.
 */
#include "shell/core/settingsFile.h"

#include "platform/ini/iniFile.h"
#include "shell/core/changeNotifier.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>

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

void SetSettingsFolder(const QString &folder) { folderOverride() = folder; }

QString SettingsFilePath() { return QDir(SettingsFolder()).filePath(QStringLiteral("postavke.dat")); }

namespace {
struct StoredCache {
    QMutex mutex;
    bool valid = false;
    QString path;
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;
    settings::Values values;
};

StoredCache &storedCache()
{
    static StoredCache cache;
    return cache;
}
} // namespace

settings::Values StoredSettings()
{
    StoredCache &cache = storedCache();
    // Connected once, at the first call. The notice catches a save that leaves size and time the
    // same. The slot takes the cache's mutex, so nothing run under that lock may emit
    // settingsSaved.
    static const auto onSave = QObject::connect(&changes(), &ChangeNotifier::settingsSaved, [] {
        QMutexLocker lock(&storedCache().mutex);
        storedCache().valid = false;
    });
    Q_UNUSED(onSave);
    const QString path = SettingsFilePath();
    // The file's state is taken before the read: a write in between leaves the older state in the
    // cache, so the next call reads again.
    const QFileInfo info(path);
    const bool exists = info.exists();
    const qint64 size = exists ? info.size() : 0;
    const QDateTime modified = exists ? info.lastModified() : QDateTime();
    QMutexLocker lock(&cache.mutex);
    if (!cache.valid || cache.path != path || cache.exists != exists || cache.size != size
        || cache.modified != modified) {
        cache.values = settings::Read(ini::IniFile(path), SettingsFolder());
        cache.path = path;
        cache.exists = exists;
        cache.size = size;
        cache.modified = modified;
        cache.valid = true;
    }
    return cache.values;
}
