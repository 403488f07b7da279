#pragma once
// The driving breaks of the 2015 daily stage: breaks within 4.5 hours of driving (300, 301, 351), on the
// interval list itself, not on accounting days.
#include "analysis/core/analysis2015.h"

namespace analysis::y2015 {

// Blocks of up to 4.5 hours of driving from the start interval to the end of the list, into BreakResults.
void CheckDrivingBreaks(AnalysisRunContext &context, WindowLists &lists, int startIndex);

} // namespace analysis::y2015
