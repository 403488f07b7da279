#pragma once
// The last two checks of the 2015 daily stage: driving breaks within 4.5 hours of driving (300, 301, 351)
// and the breaks of daily working time (600, 601). They walk the interval list itself, not accounting days.
#include "analysis/core/analysis2015.h"

namespace analysis::y2015 {

// Blocks of up to 4.5 hours of driving from the start interval to the end of the list, into BreakResults.
void CheckDrivingBreaks(AnalysisRunContext &context, WindowLists &lists, int startIndex);

// The 30-minute and the 45-minute walk over the whole list, also the weeks before D1, into DailyWorkResults.
// A block gives one 600 where its work passes 360 minutes with breaks under 30, and one 601 where its work
// passes 540 minutes with breaks under 45 (breaks: rests over 15 minutes). Nothing without a start interval.
void CheckDailyWorkingTime(AnalysisRunContext &context, WindowLists &lists, int startIndex);

} // namespace analysis::y2015
