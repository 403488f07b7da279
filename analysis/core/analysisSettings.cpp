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

} // namespace analysis
