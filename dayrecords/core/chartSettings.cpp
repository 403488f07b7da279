/*
 * Keeps a chart's geometry and thresholds in an ini file and gathers the chart-reading options
 * from the program's settings. Loading and saving share one section and the same key names, with
 * sizeKey building the names that belong to one picture size. Numbers are checked on loading, not
 * on saving: each goes through readWithin, readPixels or readThreshold, so what reaches the
 * callers is finite and within range. The options come from settings::Values and do not touch this
 * file.
 */
#include "dayrecords/core/chartSettings.h"

#include "dayrecords/core/chartImage.h"
#include "dayrecords/core/chartPage.h"
#include "platform/ini/iniFile.h"
#include "shell/core/settingsFile.h"
#include "shell/core/settingsModel.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace {

const QString kSection = QStringLiteral("Postavke");

// R1 for a chart of 800 x 600 is stored as "R1|800|600". Saving and loading must pass the same
// width and height, or the general key is used instead.
QString sizeKey(const char *name, int width, int height)
{
    return QStringLiteral("%1|%2|%3").arg(QLatin1String(name)).arg(width).arg(height);
}

// A hand-edited or damaged file may hold any number: what no chart can have is read as the nearest it can, and
// what is no number at all as the fallback.
double readWithin(const ini::IniFile &file, const QString &key, double fallback, double lowest, double highest)
{
    const double value = file.ReadFloat(kSection, key, fallback);
    // The finite test comes first because clamping would let a NaN through and turn an infinity
    // into a limit instead of the fallback.
    return std::isfinite(value) ? std::clamp(value, lowest, highest) : fallback;
}

// Centres and radii lie on the page.
int readPixels(const ini::IniFile &file, const QString &key, int fallback)
{
    // The same range serves centres and radii, so negative values pass. 50000 is read as 12000.
    return RoundEven(readWithin(file, key, fallback, -kLargestChartPageSide, kLargestChartPageSide));
}

// A threshold is compared with the grey levels (0 to 255) of the scan: beyond them it turns every row dark or
// none, so a damaged value is read as the default rather than as the nearest extreme.
int readThreshold(const ini::IniFile &file, const QString &key, int fallback)
{
    const double value = file.ReadFloat(kSection, key, fallback);
    // The range is tested before rounding: 169.5 becomes 170, while 255.4 is already outside and
    // gives the fallback.
    return std::isfinite(value) && value >= 0 && value <= 255 ? static_cast<int>(std::lround(value)) : fallback;
}

} // namespace

QString ChartSettingsPath() { return QDir(SettingsFolder()).filePath(QStringLiteral("atrpostavke.dat")); }

ChartReadingOptions ChartReadingOptionsFrom(const settings::Values &v)
{
    using settings::Setting;
    ChartReadingOptions o;
    o.trace.Min1 = v.flag(Setting::ATR_Min1);
    o.trace.MinVoznja = v.flag(Setting::ATR_MinVoznja);
    o.trace.NeminVoznja = v.flag(Setting::ATR_NeminVoznja);
    o.trace.NeminOdmor = v.flag(Setting::ATR_NeminOdmor);
    o.trace.Odmor15 = v.flag(Setting::ATR_Odmor15);
    o.trace.SpecKorekt = v.flag(Setting::ATR_SpecKorekt);
    o.trace.MinKorekt = SensitivityValue(v.text(Setting::ATR_MinKorekt), 2);
    o.CentarRadijus = v.flag(Setting::ATR_CentarRadijus);
    o.DefaultIgnoreDrugi = v.flag(Setting::ATR_IgnoreDrugi);
    o.IgnoreOdmorZadnje = v.flag(Setting::ATR_IgnoreOdmorZadnje);
    o.RoundKmFloat = v.flag(Setting::ATR_RoundKMFloat);
    o.CListic = v.flag(Setting::ATR_CListic);
    o.GUIPlus = v.flag(Setting::ATR_GUIPlus);
    o.GUINoLines = v.flag(Setting::ATR_GUINoLines);
    o.Rotiraj = v.flag(Setting::ATR_Rotiraj);
    o.Dimenzije = v.integer(Setting::ATR_Dimenzije);
    // The settings hold colours as signed integers; the cast keeps the bits and makes them
    // unsigned colour numbers.
    o.T1Boja = quint32(v.integer(Setting::Boje_T1));
    o.T2Boja = quint32(v.integer(Setting::Boje_T2));
    o.T3Boja = quint32(v.integer(Setting::Boje_T3));
    return o;
}

ChartGeometry LoadChartGeometry(const QString &path, int width, int height)
{
    const ini::IniFile file(path);
    ChartGeometry g;
    g.R1 = readPixels(file, QStringLiteral("R1"), 10);
    g.R2 = readPixels(file, QStringLiteral("R2"), 20);
    // The angle has no key per size, so it is that of the last chart saved, whatever its size.
    g.Pos0 = readWithin(file, QStringLiteral("Pos0"), 180, -360, 720);
    g.CX = readPixels(file, QStringLiteral("CX"), 0);
    g.CY = readPixels(file, QStringLiteral("CY"), 0);
    // The general values just read serve as the fallback. If R1 is 300 and "R1|800|600" is
    // missing, an 800 x 600 chart gets 300; if the key holds 250, it gets 250.
    g.R1 = readPixels(file, sizeKey("R1", width, height), g.R1);
    g.R2 = readPixels(file, sizeKey("R2", width, height), g.R2);
    g.CX = readPixels(file, sizeKey("CX", width, height), g.CX);
    g.CY = readPixels(file, sizeKey("CY", width, height), g.CY);
    // Runs once the per-size values are in place, so it works on the final radii rather than the
    // general ones.
    SetAxisRadii(g);
    return g;
}

bool SaveChartGeometry(const QString &path, const ChartGeometry &g, int width, int height, int int1, int int2,
                       QString *errorText)
{
    ini::IniFile file(path);
    // Each save replaces the general keys, which makes this chart the starting point for sizes
    // that have no keys of their own.
    file.WriteFloat(kSection, QStringLiteral("R1"), g.R1);
    file.WriteFloat(kSection, QStringLiteral("R2"), g.R2);
    file.WriteFloat(kSection, QStringLiteral("Pos0"), g.Pos0);
    file.WriteFloat(kSection, QStringLiteral("CX"), g.CX);
    file.WriteFloat(kSection, QStringLiteral("CY"), g.CY);
    file.WriteFloat(kSection, sizeKey("R1", width, height), g.R1);
    file.WriteFloat(kSection, sizeKey("R2", width, height), g.R2);
    file.WriteFloat(kSection, sizeKey("CX", width, height), g.CX);
    file.WriteFloat(kSection, sizeKey("CY", width, height), g.CY);
    file.WriteInteger(kSection, QStringLiteral("Int1"), int1);
    file.WriteInteger(kSection, QStringLiteral("Int2"), int2);
    // The writes above report nothing themselves; success is judged here alone, so a caller has to
    // look at the result before taking the geometry as stored.
    if (file.save())
        return true;
    if (errorText)
        *errorText = file.errorText();
    return false;
}

void LoadChartThresholds(const QString &path, int &int1, int &int2)
{
    const ini::IniFile file(path);
    // Each threshold falls back by itself: 300 for Int1 gives 170 and leaves a good Int2 as read.
    // Their order relative to each other is not checked.
    int1 = readThreshold(file, QStringLiteral("Int1"), kDefaultInt1);
    int2 = readThreshold(file, QStringLiteral("Int2"), kDefaultInt2);
}
