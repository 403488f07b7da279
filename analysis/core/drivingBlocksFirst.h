#pragma once
// The last steps of the first analysis's daily stage, on the interval list itself: blocks of up to 4.5 hours
// of driving with their breaks (300, 301, 351) and the long-driving lines 1420 and 1400, and the two walks of
// daily working time (600, 601).
#include "analysis/core/analysisFirst.h"

namespace analysis::first {

// Blocks from the start interval to the end of the list; breaks into BreakResults, 1420 and 1400 appended
// to DailyDrivingResultsV1.
void CheckDrivingBlocks(AnalysisRunContext &context, WindowLists &lists, int startIndex);

// The 30-minute and the 45-minute walk over the whole list, into DailyWorkResults. A block gives one 600
// where its work passes 360 minutes while its breaks are under 30, and one 601 where its work passes 540
// minutes while its breaks are under 45 (breaks: rests over 15 minutes; availability is neither).
void CheckWorkingTime(AnalysisRunContext &context, WindowLists &lists);

} // namespace analysis::first
