#include "ddd/core/cardImport.h"

#include "shell/core/commonFunctions.h"
#include "shell/core/settingsModel.h"

CardImportOptions CardImportOptionsFrom(const settings::Values &values)
{
    using settings::Setting;
    CardImportOptions o;
    // The zone setting is the index of an entry "hours||caption"; an index outside the list chooses none.
    const QStringList zones = settings::TimeZoneEntries();
    const int index = values.integer(Setting::Zona_Vrijeme);
    o.zone = -200;
    if (index >= 0 && index < zones.size()) {
        bool ok = false;
        const int hours = GetField(zones.at(index), 1).toInt(&ok);
        if (ok)
            o.zone = hours;
    }
    settings::NightWindow(values.text(Setting::Obracun_NocniOd), values.text(Setting::Obracun_NocniDo), o.nightFrom,
                          o.nightTo);
    o.linkVehicles = values.flag(Setting::Zona_Vozilo);
    o.fromLastStored = values.flag(Setting::Zona_OdZadnjeg);
    o.replaceLastDay = values.flag(Setting::Zona_AutoZadnji);
    o.keepOriginals = values.flag(Setting::Zona_SnimiOriginal);
    o.moveFile = values.flag(Setting::Postavke_Move);
    o.folder = values.text(Setting::Postavke_DDDFolder);
    return o;
}
