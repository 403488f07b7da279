#pragma once
// The weekly stage of the first analysis (TAnalizaForm::RunWeeklyChecks): weekly rest, the calendar days with
// their table and checks (v0), the daily stage, the weekly driving and working time, and the output.
#include "analysis/core/analysisFirst.h"

namespace analysis::first {

// Returns the milliseconds from its start until the daily stage has returned.
int RunWeeklyChecks(AnalysisRunContext &context, WindowLists &lists);

// The output: the result lists as titled sections in their fixed order, with the information rows left out
// of the lists where InfoShow asks for it; "NISU PRONAĐENI PREKRŠAJI" when nothing is found.
void WriteOutput(QStringList &output, WindowLists &lists, const AnalysisOptions &options);

} // namespace analysis::first
