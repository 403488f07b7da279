#pragma once
// Page geometry of every printed page: device-independent units of 0.01 mm. Reports lay their bands out in
// report pixels (a 96-per-inch grid, as the report forms were drawn); this file is the one place that converts.
#include <QtGlobal>

namespace report {

inline constexpr double kUnitsPerMm = 100.0;
inline constexpr double kUnitsPerInch = 2540.0;
inline constexpr double kUnitsPerPoint = kUnitsPerInch / 72.0;
inline constexpr double kReportPixelsPerInch = 96.0;
inline constexpr double kUnitsPerReportPixel = kUnitsPerInch / kReportPixelsPerInch;

// A4 in units.
inline constexpr int kA4Width = 21000;
inline constexpr int kA4Height = 29700;

inline constexpr double mm(double millimetres) { return millimetres * kUnitsPerMm; }
inline constexpr double fromPoints(double points) { return points * kUnitsPerPoint; }
inline constexpr double toPoints(double units) { return units / kUnitsPerPoint; }
inline constexpr double fromReportPixels(double pixels) { return pixels * kUnitsPerReportPixel; }
// A character height as the old canvases took it (the cell: ascent plus descent) as a font's em size; the
// report fonts (Liberation Sans, Arial's metrics) have a cell of 1.117 em.
inline constexpr double kCellPerEm = 1.117;
inline int cellHeightToEm(double cellHeight) { return qRound(cellHeight / kCellPerEm); }
// Rounded to whole units, as lengths in millimetres are rounded on a page.
inline int mmRound(double millimetres) { return qRound(millimetres * kUnitsPerMm); }

} // namespace report
