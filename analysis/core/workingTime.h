#pragma once
// The breaks of daily working time (600, 601), as both generations check them on the interval list itself.
#include "analysis/core/analysisRun.h"

#include <QStringList>

namespace analysis {

// The 30-minute and the 45-minute walk over the whole list, also the weeks before D1, into out. A block
// opens at work and gives one 600 where its work passes 360 minutes while its breaks are under 30, and one
// 601 where its work passes 540 minutes while its breaks are under 45 (breaks: rests over 15 minutes).
// availabilityIsWork: the 2015 analysis counts availability as work; the first analysis counts it as
// neither work nor break, and a block may end at it. The 45-minute walk traces its blocks to tmpDnevna.
void CheckWorkingTimeBreaks(AnalysisRunContext &context, QStringList &out, bool availabilityIsWork);

} // namespace analysis
