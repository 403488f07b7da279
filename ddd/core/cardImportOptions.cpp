/*
 * Gathers the settings values into the one options struct that both loading and storing a card
 * take.
 */
#include "ddd/core/cardImport.h"

#include "shell/core/settingsModel.h"

CardImportOptions CardImportOptionsFrom(const settings::Values &values)
{
    using settings::Setting;
    CardImportOptions o;
    // With no zone chosen, -200 falls outside BuildLocalDays' -12..13, so it cannot pass for UTC
    // (0).
    o.zone = settings::ChosenZoneHours(values).value_or(-200);
    settings::NightWindow(values.text(Setting::Obracun_NocniOd), values.text(Setting::Obracun_NocniDo), o.nightFrom,
                          o.nightTo);
    o.linkVehicles = values.flag(Setting::Zona_Vozilo);
    o.fromLastStored = values.flag(Setting::Zona_OdZadnjeg);
    o.replaceLastDay = values.flag(Setting::Zona_AutoZadnji);
    o.keepOriginals = values.flag(Setting::Zona_SnimiOriginal);
    o.moveFile = values.flag(Setting::Postavke_Move);
    o.folder = values.text(Setting::Postavke_DDDFolder);
    // busyWaitMs has no setting and keeps its default of 30000.
    return o;
}
