#pragma once
// The part of an analysis run's options that the program's settings give; the analysis window adds its own
// check boxes to what this returns.
#include "analysis/core/analysisOptions.h"
#include "analysis/core/intervalLines.h"

#include <span>

namespace settings {
class Values;
}

namespace analysis {

AnalysisOptions AnalysisOptionsFrom(const settings::Values &values);

// The analysis window's option boxes: each one's key in the window's section of "postavke.dat", the run option
// it sets (none for a box that only changes the display), whether only the 2015 window has it, and how it
// starts where its key was never stored, as on a fresh install.
struct WindowOptionKey {
    const char *key;
    bool AnalysisOptions::*option;
    bool y2015Only;
    bool checkedWhenNew;
};
std::span<const WindowOptionKey> WindowOptionKeys();

// The options of a run from an analysis window of the generation as a fresh install opens it: the settings'
// options with the window's boxes as they start.
AnalysisOptions FreshWindowOptions(const settings::Values &values, Generation generation);

} // namespace analysis
