/*
 * Finds test files through environment variables with built-in fallbacks; a missing folder or
 * sample comes back as an empty text, which each later step passes on.
 */
#include "tests/support/testPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The fallback counts only when the variable is not set at all; one set to nothing gives an empty
// path.
QString sourceDir() { return qEnvironmentVariable("DRAVEX_SOURCE_DIR", QStringLiteral(DRAVEX_SOURCE_DIR_DEFAULT)); }

QString samplesDir()
{
    QString dir = qEnvironmentVariable("DRAVEX_SAMPLES_DIR", sourceDir() + QStringLiteral("/../shared/samples"));
    return QDir(dir).exists() ? QDir(dir).absolutePath() : QString();
}

QString samplePath(const QString &name)
{
    const QString dir = samplesDir();
    if (dir.isEmpty())
        return {};
    const QString path = QDir(dir).filePath(QStringLiteral("ddd/") + name);
    return QFileInfo::exists(path) ? path : QString();
}

QString copySample(const QString &name, const QString &folder)
{
    const QString source = samplePath(name);
    if (source.isEmpty())
        return {};
    const QString target = QDir(folder).filePath(name);
    // QFile::copy never overwrites, so a target that already exists also ends in an empty result.
    if (!QFile::copy(source, target) || !QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner))
        return {};
    return target;
}
