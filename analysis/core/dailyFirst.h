#pragma once
// The daily stage of the first analysis (TAnalizaForm::RunDailyChecks): the start interval, the v1 and v2
// accounting days with their tables and checks, then the driving blocks and the working time.
#include "analysis/core/analysisFirst.h"

namespace analysis::first {

void RunDailyChecks(AnalysisRunContext &context, WindowLists &lists);

} // namespace analysis::first
