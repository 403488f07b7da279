// Core makes each operation's options from the settings values, never from the settings window's controls.
#include "analysis/core/analysisSettings.h"
#include "ddd/core/cardImport.h"
#include "shell/core/settingsModel.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using settings::Setting;

// One row of the table: change edits a fresh set of default values, and check looks at both option
// structures built from them.
struct OptionsCase {
    const char *name;
    std::function<void(settings::Values &)> change;
    std::function<void(const CardImportOptions &, const analysis::AnalysisOptions &)> check;
};

// The first case pins the defaults and the second moves settings away from them, so an option that
// ignored its setting would fail in one of the two. The third covers an index that has no entry in
// the zone list.
TEST(OptionsFromSettings, EachSettingReachesItsOption)
{
    const OptionsCase cases[] = {
        {"defaults", [](settings::Values &) {},
         [](const CardImportOptions &c, const analysis::AnalysisOptions &a) {
             EXPECT_EQ(c.zone, 1); // GMT +01
             EXPECT_EQ(c.nightFrom, 0);
             // Night limits are minutes after midnight: 300 is 05:00.
             EXPECT_EQ(c.nightTo, 300);
             EXPECT_TRUE(c.linkVehicles);
             EXPECT_TRUE(c.fromLastStored);
             EXPECT_FALSE(c.replaceLastDay);
             EXPECT_FALSE(c.keepOriginals);
             EXPECT_TRUE(c.moveFile);
             // The default folder is built from the program path handed to Defaults, here
             // "/program".
             EXPECT_EQ(c.folder, "/program/DravexDDD");
             // The same two night settings feed both the import and the analysis options, so both
             // are checked for equal limits.
             EXPECT_EQ(a.NightWindowStart, 0);
             EXPECT_EQ(a.NightWindowEnd, 300);
             EXPECT_FALSE(a.SkipNocno2016);
             EXPECT_TRUE(a.DnevniSljedeci);
             EXPECT_TRUE(a.Posada9);
             EXPECT_EQ(a.DVoznjaObracun, 2);
         }},
        {"changed",
         [](settings::Values &v) {
             // The setting holds a position in the zone list, not an offset: position 0 yields
             // -12.
             v.set(Setting::Zona_Vrijeme, 0); // GMT -12
             v.set(Setting::Zona_Vozilo, false);
             v.set(Setting::Zona_AutoZadnji, true);
             v.set(Setting::Zona_SnimiOriginal, true);
             v.set(Setting::Postavke_Move, false);
             v.set(Setting::Postavke_DDDFolder, "/srv/ddd");
             v.set(Setting::Obracun_NocniOd, "22:00");
             v.set(Setting::Obracun_NocniDo, "06:00");
             v.set(Setting::Obracun_VoznjaObracun, 1);
             v.set(Setting::Prekrsaji_SkipNocno, true);
             v.set(Setting::Prekrsaji_Posada9, false);
         },
         [](const CardImportOptions &c, const analysis::AnalysisOptions &a) {
             EXPECT_EQ(c.zone, -12);
             EXPECT_FALSE(c.linkVehicles);
             EXPECT_TRUE(c.replaceLastDay);
             EXPECT_TRUE(c.keepOriginals);
             EXPECT_FALSE(c.moveFile);
             EXPECT_EQ(c.folder, "/srv/ddd");
             // 22 * 60 = 1320 and 6 * 60 = 360. The start is larger than the end when the night
             // runs past midnight, and the two are passed on in that order, not swapped.
             EXPECT_EQ(c.nightFrom, 1320);
             EXPECT_EQ(c.nightTo, 360);
             EXPECT_EQ(a.NightWindowStart, 1320);
             EXPECT_EQ(a.NightWindowEnd, 360);
             EXPECT_EQ(a.DVoznjaObracun, 1);
             EXPECT_TRUE(a.SkipNocno2016);
             EXPECT_FALSE(a.Posada9);
         }},
        {"a zone index outside the list chooses none", [](settings::Values &v) { v.set(Setting::Zona_Vrijeme, 99); },
         [](const CardImportOptions &c, const analysis::AnalysisOptions &) { EXPECT_EQ(c.zone, -200); }},
    };
    for (const OptionsCase &c : cases) {
        // The expectations run inside lambdas, so the trace is what names the failing case in the
        // output.
        SCOPED_TRACE(c.name);
        // Built anew on each pass, so one case's changes don't leak into the next.
        settings::Values values = settings::Defaults(QStringLiteral("/program"));
        c.change(values);
        c.check(CardImportOptionsFrom(values), analysis::AnalysisOptionsFrom(values));
    }
}

} // namespace
