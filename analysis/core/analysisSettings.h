#pragma once
// The part of an analysis run's options that the program's settings give; the analysis window adds its own
// check boxes to what this returns.
#include "analysis/core/analysisOptions.h"

namespace settings {
class Values;
}

namespace analysis {

AnalysisOptions AnalysisOptionsFrom(const settings::Values &values);

} // namespace analysis
