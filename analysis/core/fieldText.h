#pragma once
// Pieces of the analysis's "||" lines and table cells, for every stage of both generations.
#include "shell/core/commonFunctions.h"

#include <QString>

namespace analysis {

inline const QString kFieldSeparator = QStringLiteral("||");

inline QString number(qint64 value) { return QString::number(value); }

// Minutes as "HH:MM" (MinutesToHHMM).
inline QString hhmm(qint64 minutes) { return MinutesToHHMM(int(minutes)); }

} // namespace analysis
