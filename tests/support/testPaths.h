#pragma once
#include <QString>

// Where the tests find the sources and the shared sample downloads.
QString sourceDir();
// The folder of the sample downloads, or an empty text when they are not there.
QString samplesDir();
// The path of the sample download of that name in the samples' "ddd" folder, or an empty text when it is not
// there (the test skips).
QString samplePath(const QString &name);
// Copies the sample download into folder as a writable file; its new path, or an empty text when the sample
// is not there or cannot be copied.
QString copySample(const QString &name, const QString &folder);
