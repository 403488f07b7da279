/*
 * Builds the options of an analysis run from stored settings and from the check boxes of the
 * analysis window. AnalysisOptionsFrom reads the settings values, and FreshWindowOptions puts the
 * state of a newly created window on top of them. The key table links each stored check box name
 * to its option member, so both the defaults here and callers of WindowOptionKeys work from one
 * list.
 */
#include "analysis/core/analysisSettings.h"

#include "shell/core/settingsModel.h"

namespace analysis {

AnalysisOptions AnalysisOptionsFrom(const settings::Values &values)
{
    using settings::Setting;
    // Options not assigned below, the check boxes of the window among them, keep the initial
    // values of AnalysisOptions.
    AnalysisOptions o;
    o.SkipNocno2016 = values.flag(Setting::Prekrsaji_SkipNocno);
    o.DnevniSljedeci = values.flag(Setting::Prekrsaji_DnevniSljedeci);
    o.Posada9 = values.flag(Setting::Prekrsaji_Posada9);
    o.AnalizaNeSve = values.flag(Setting::Obracun_AnalizaNeSve);
    o.DVoznjaObracun = values.integer(Setting::Obracun_VoznjaObracun);
    o.DOdmorObracun = values.integer(Setting::Obracun_OdmorObracun);
    // Passes both ends as arguments to be filled in, so the two texts are turned into minutes of
    // the day together.
    settings::NightWindow(values.text(Setting::Obracun_NocniOd), values.text(Setting::Obracun_NocniDo),
                          o.NightWindowStart, o.NightWindowEnd);
    // Without a chosen zone the records read in the zone a fresh install chooses.
    o.zone = settings::ChosenZoneHours(values).value_or(settings::kDefaultTimeZoneIndex - 12);
    return o;
}

namespace {

// Availability is no rest, and no working time, until the user chooses otherwise; other work is working time
// and the working time is summed.
const WindowOptionKey kWindowOptionKeys[] = {
    {"InfoShow", &AnalysisOptions::InfoShow, false, true},
    {"SpremnostOdmor", &AnalysisOptions::SpremnostOdmorUvijek, false, false},
    {"SpremnostOdmor2", &AnalysisOptions::SpremnostOdmorPosada, false, true},
    {"SpremnostOdmor3", &AnalysisOptions::SpremnostOdmorSuvozac, false, true},
    {"SCPGroup", &AnalysisOptions::SCPGroup, false, true},
    {"AktOnly", nullptr, false, true},
    {"KorektSljedeci", &AnalysisOptions::korektSljedeci, false, true},
    {"KorektObracun2013", &AnalysisOptions::KorektObracunskiDan2013, false, true},
    {"Prekidi2013", &AnalysisOptions::Prekidi2013, false, true},
    {"ExcludeOUT", &AnalysisOptions::ExcludeOUT, true, true},
    {"RVSpremnostNe", &AnalysisOptions::RVSpremnostNe, true, true},
    {"RVOstaloNe", &AnalysisOptions::RVOstaloNe, true, false},
    {"RVDirekt", &AnalysisOptions::RVDirekt, true, false},
};

} // namespace

// The span points at a static array and so stays valid for the whole program.
std::span<const WindowOptionKey> WindowOptionKeys() { return kWindowOptionKeys; }

AnalysisOptions FreshWindowOptions(const settings::Values &values, Generation generation)
{
    AnalysisOptions o = AnalysisOptionsFrom(values);
    for (const WindowOptionKey &key : kWindowOptionKeys) {
        // AktOnly has no option member and is skipped, since its null member pointer must not be
        // dereferenced. The table value replaces the struct's own default: SCPGroup starts as
        // false and becomes true. A key for 2015 only gives false in the first generation, so
        // ExcludeOUT is true in a new 2015 window and false in a first one.
        if (key.option)
            o.*key.option = key.checkedWhenNew && (generation == Generation::Y2015 || !key.y2015Only);
    }
    return o;
}

} // namespace analysis
