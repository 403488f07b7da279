#include "analysis/core/analysisSettings.h"

#include "shell/core/settingsModel.h"

namespace analysis {

AnalysisOptions AnalysisOptionsFrom(const settings::Values &values)
{
    const auto flag = [&](const char *section, const char *name) {
        return values.flag(QLatin1String(section), QLatin1String(name));
    };
    AnalysisOptions o;
    o.SkipNocno2016 = flag("Prekrsaji", "SkipNocno");
    o.DnevniSljedeci = flag("Prekrsaji", "DnevniSljedeci");
    o.Posada9 = flag("Prekrsaji", "Posada9");
    o.AnalizaNeSve = flag("Obracun", "AnalizaNeSve");
    o.DVoznjaObracun = values.integer(QStringLiteral("Obracun"), QStringLiteral("VoznjaObracun"));
    o.DOdmorObracun = values.integer(QStringLiteral("Obracun"), QStringLiteral("OdmorObracun"));
    settings::NightWindow(values.text(QStringLiteral("Obracun"), QStringLiteral("NocniOd")),
                          values.text(QStringLiteral("Obracun"), QStringLiteral("NocniDo")), o.NightWindowStart,
                          o.NightWindowEnd);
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

std::span<const WindowOptionKey> WindowOptionKeys()
{
    return kWindowOptionKeys;
}

AnalysisOptions FreshWindowOptions(const settings::Values &values, Generation generation)
{
    AnalysisOptions o = AnalysisOptionsFrom(values);
    for (const WindowOptionKey &key : kWindowOptionKeys) {
        if (key.option)
            o.*key.option = key.checkedWhenNew && (generation == Generation::Y2015 || !key.y2015Only);
    }
    return o;
}

} // namespace analysis
