#pragma once
// NightWindows of the 2015 run: one line "XXX||" start "||" end for the whole loaded range, or one line per
// day: day number "||" start "||" end (minutes of the day).
#include "analysis/core/intervalRows.h"

#include <QStringList>
#include <vector>

namespace analysis {

// windowRows: the rows of the distinct windows of the range; dayRows: the rows of the distinct
// (day, window) pairs, read only when there is more than one window. With no window at all the
// settings' window is used. Trace lines go to test3.
QStringList BuildNightWindows(const std::vector<NightWindowRow> &windowRows, const std::vector<NightWindowRow> &dayRows,
                              int settingsStart, int settingsEnd, QStringList &test3);

} // namespace analysis
