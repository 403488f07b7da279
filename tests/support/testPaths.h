#pragma once
#include <QString>

// Where the tests find the sources and the shared sample downloads.
QString sourceDir();
// The folder of the sample downloads, or an empty text when they are not there.
QString samplesDir();
