#pragma once
// The chart settings file "atrpostavke.dat" (section "Postavke": the geometry of the last chart stored, per working
// size too, and the two classification thresholds) and the chart-reading options of the settings.
#include "dayrecords/core/chartGeometry.h"
#include "dayrecords/core/traceClassification.h"

#include <QString>

namespace settings {
class Values;
}

// The program's folder + "atrpostavke.dat".
QString ChartSettingsPath();

inline constexpr int kDefaultInt1 = 170; // when the file has none
inline constexpr int kDefaultInt2 = 220;
inline constexpr int kFallbackInt1 = 140; // an edit's text that is not a number, when stored
inline constexpr int kFallbackInt2 = 200;

// The options a chart window copies from the settings.
struct ChartReadingOptions {
    TraceOptions trace;
    bool CentarRadijus = true;
    bool DefaultIgnoreDrugi = false;
    bool IgnoreOdmorZadnje = true;
    bool RoundKmFloat = true;
    bool CListic = true;
    bool GUIPlus = true;
    bool GUINoLines = false;
    bool Rotiraj = true;
    int Dimenzije = 2;
    // Activity colours 1 to 3 (Windows colour numbers); rest keeps the default.
    quint32 T1Boja = 65535, T2Boja = 16776960, T3Boja = 255;
};
ChartReadingOptions ChartReadingOptionsFrom(const settings::Values &values);

// The stored geometry for a chart of width x height: the general keys, then the per-size keys defaulting to them.
// A missing file or key gives the defaults (R1 10, R2 20, Pos0 180, CX 0, CY 0).
ChartGeometry LoadChartGeometry(const QString &path, int width, int height);
// Writes the geometry (general and per-size keys) and the two thresholds. False with errorText on failure.
bool SaveChartGeometry(const QString &path, const ChartGeometry &geometry, int width, int height, int int1, int int2,
                       QString *errorText = nullptr);
// Int1 and Int2 of the file (defaults 170 and 220, also for a value outside the grey levels 0 to 255).
void LoadChartThresholds(const QString &path, int &int1, int &int2);
