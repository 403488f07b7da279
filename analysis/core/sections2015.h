#pragma once
// The output of the 2015 analysis: the result lists written as titled sections in their fixed order, with
// the information rows left out where "Ne prikazuj obavijesti" asks for it.
#include "analysis/core/analysis2015.h"

namespace analysis::y2015 {

// Daily driving, daily rest, breaks, daily working time and night work; empties the output first.
void AppendDailySections(QStringList &output, WindowLists &lists, const QStringList &nightWorkResults,
                         const AnalysisOptions &options);
// Weekly driving, weekly work and weekly rest; then, when nothing precedes, "NISU PRONAĐENI PREKRŠAJI".
void AppendWeeklySections(QStringList &output, WindowLists &lists, const AnalysisOptions &options);

} // namespace analysis::y2015
