#pragma once
// The options an analysis run reads, as plain values: the analysis window fills them from its check boxes
// and from the settings window (opcijeForm) at the moment it starts the run.
namespace analysis {

struct AnalysisOptions {
    // Check boxes of the analysis window (tab "Postavke").
    bool SpremnostOdmorUvijek = false;  // every availability becomes rest
    bool SpremnostOdmorPosada = false;  // availability with the crew bit becomes rest
    bool SpremnostOdmorSuvozac = false; // availability with the co-driver bit becomes rest
    bool ExcludeOUT = false;            // 2015 window: intervals of OUT days are left out
    bool SCPGroup = false;              // merge by activity alone, ignoring the card status

    // Settings window.
    bool SkipNocno2016 = false;   // 2015 run: the night-work check does not run
    int NightWindowStart = 0;     // TopcijeForm::GetNightWindow, minutes of the day
    int NightWindowEnd = 300;
};

} // namespace analysis
