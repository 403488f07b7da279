#pragma once
// The options an analysis run reads, as plain values: AnalysisOptionsFrom (analysisSettings.h) makes them from
// the settings values, and the analysis window adds its check boxes at the moment it starts the run.
namespace analysis {

struct AnalysisOptions {
    // Check boxes of the analysis window (tab "Postavke").
    bool SpremnostOdmorUvijek = false;  // every availability becomes rest
    bool SpremnostOdmorPosada = false;  // availability with the crew bit becomes rest
    bool SpremnostOdmorSuvozac = false; // availability with the co-driver bit becomes rest
    bool ExcludeOUT = false;            // 2015 window: intervals of OUT days are left out
    bool SCPGroup = false;              // merge by activity alone, ignoring the card status

    // Settings window.
    bool SkipNocno2016 = false; // 2015 run: the night-work check does not run
    int NightWindowStart = 0;   // TopcijeForm::GetNightWindow, minutes of the day
    int NightWindowEnd = 300;
    int zone = 1; // the standard offset from UTC in hours the records were stored in (summer time added)

    // Read by the checking stages of both generations.
    bool InfoShow = false;               // "Ne prikazuj obavijesti": information rows left out of the sections
    bool korektSljedeci = false;         // daily rest corrected by the rest that continues into the next day
    bool Prekidi2013 = true;             // 2013 break mode (checked whenever the window is created)
    bool DnevniSljedeci = true;          // settings: daily rest continues into the next accounting day
    bool Posada9 = true;                 // settings: crew daily rest of 9 hours is in order
    bool AnalizaNeSve = true;            // settings: only the chosen accounting variant is written
    int DVoznjaObracun = 2;              // settings: accounting variant of the driving sections (item index 0 to 2)
    int DOdmorObracun = 2;               // settings: accounting variant of the rest sections
    bool KorektObracunskiDan2013 = true; // an accounting day ends 11 hours after a long rest began

    // Read by the 2015 stages only.
    bool RVSpremnostNe = false; // availability is no working time (night work)
    bool RVOstaloNe = false;    // other work is no working time (night work)
    bool RVDirekt = false;      // night-work working time = last end minus first start

    bool operator==(const AnalysisOptions &) const = default;
};

} // namespace analysis
