#include "tests/support/testPaths.h"

#include <QDir>

QString sourceDir()
{
    return qEnvironmentVariable("DRAVEX_SOURCE_DIR", QStringLiteral(DRAVEX_SOURCE_DIR_DEFAULT));
}

QString samplesDir()
{
    QString dir = qEnvironmentVariable("DRAVEX_SAMPLES_DIR", sourceDir() + QStringLiteral("/../shared/samples"));
    return QDir(dir).exists() ? QDir(dir).absolutePath() : QString();
}
