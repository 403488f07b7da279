#include "analysis/core/analysisSettings.h"

#include "shell/core/settingsModel.h"

namespace analysis {

AnalysisOptions AnalysisOptionsFrom(const settings::Values &values)
{
    using settings::Setting;
    AnalysisOptions o;
    o.SkipNocno2016 = values.flag(Setting::Prekrsaji_SkipNocno);
    o.DnevniSljedeci = values.flag(Setting::Prekrsaji_DnevniSljedeci);
    o.Posada9 = values.flag(Setting::Prekrsaji_Posada9);
    o.AnalizaNeSve = values.flag(Setting::Obracun_AnalizaNeSve);
    o.DVoznjaObracun = values.integer(Setting::Obracun_VoznjaObracun);
    o.DOdmorObracun = values.integer(Setting::Obracun_OdmorObracun);
    settings::NightWindow(values.text(Setting::Obracun_NocniOd), values.text(Setting::Obracun_NocniDo),
                          o.NightWindowStart, o.NightWindowEnd);
    return o;
}

} // namespace analysis
