#pragma once
// The driving blocks of the first analysis's daily stage, on the interval list itself: blocks of up to 4.5
// hours of driving with their breaks (300, 301, 351) and the long-driving lines 1420 and 1400.
#include "analysis/core/analysisFirst.h"

namespace analysis::first {

// Blocks from the start interval to the end of the list; breaks into BreakResults, 1420 and 1400 appended
// to DailyDrivingResultsV1.
void CheckDrivingBlocks(AnalysisRunContext &context, WindowLists &lists, int startIndex);

} // namespace analysis::first
