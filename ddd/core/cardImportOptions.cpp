#include "ddd/core/cardImport.h"

#include "shell/core/commonFunctions.h"
#include "shell/core/settingsModel.h"

CardImportOptions CardImportOptionsFrom(const settings::Values &values)
{
    const auto flag = [&](const char *section, const char *name) {
        return values.flag(QLatin1String(section), QLatin1String(name));
    };
    CardImportOptions o;
    // The zone setting is the index of an entry "hours||caption"; an index outside the list chooses none.
    const QStringList zones = settings::TimeZoneEntries();
    const int index = values.integer(QStringLiteral("Zona"), QStringLiteral("Vrijeme"));
    o.zone = -200;
    if (index >= 0 && index < zones.size()) {
        bool ok = false;
        const int hours = GetField(zones.at(index), 1).toInt(&ok);
        if (ok)
            o.zone = hours;
    }
    settings::NightWindow(values.text(QStringLiteral("Obracun"), QStringLiteral("NocniOd")),
                          values.text(QStringLiteral("Obracun"), QStringLiteral("NocniDo")), o.nightFrom, o.nightTo);
    o.linkVehicles = flag("Zona", "Vozilo");
    o.fromLastStored = flag("Zona", "OdZadnjeg");
    o.replaceLastDay = flag("Zona", "AutoZadnji");
    o.keepOriginals = flag("Zona", "SnimiOriginal");
    o.moveFile = flag("Postavke", "Move");
    o.folder = values.text(QStringLiteral("Postavke"), QStringLiteral("DDDFolder"));
    return o;
}
