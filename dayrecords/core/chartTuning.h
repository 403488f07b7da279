#pragma once
// Hand tuning of a chart's geometry: the buttons and keys of the chart window's tuning panel, as changes of a
// plain geometry value. Every change keeps the radii usable (1 <= R1 < R2, the ring inside the picture), so no
// button or key can leave an empty or impossible strip.
#include <Qt>

struct ChartTuningGeometry {
    int cx = 0, cy = 0;
    int r1 = 10, r2 = 20;
    double pos0 = 180;
    // The per-axis radii, kept in step with R1 and R2.
    int innerX = 0, outerX = 0, innerY = 0, outerY = 0;
};

enum class TuningButton {
    R1Plus,      // "R1+"
    R1Minus,     // "R1-"
    R2Plus,      // "R2+"
    R2Minus,     // "R2-"
    InnerPlus5,  // "+++" inner
    InnerMinus5, // "---" inner
    OuterPlus5,  // "+++" outer
    OuterMinus5, // "---" outer
    AnglePlus,   // "0+"
    AngleMinus,  // "0-"
    AnglePlus1,  // "0++"
    AngleMinus1, // "0--"
    CentreUp,
    CentreLeft,
    CentreRight,
    CentreDown,
    Initial, // "Inicijalne postavke"
};

// Which layers of the chart view to repaint after a change.
enum class TuningRepaint { None, Geometry, Both };

// The picture the geometry lies on and the option that makes the radii follow the centre.
struct TuningContext {
    int width = 0, height = 0;
    bool radiiFollowCentre = false; // CentarRadijus
};

// The radii from a centre, as the "follow the centre" option and the centre check set them.
void RadiiFromCentre(ChartTuningGeometry &g);
// Clamps the radii: 1 <= R1 < R2 <= half the smaller side of the picture (R1 moves first when both must).
void ClampRadii(ChartTuningGeometry &g, int width, int height);

// Applies a tuning button; what to repaint (always something: every button changes the geometry).
TuningRepaint ApplyTuningButton(ChartTuningGeometry &g, TuningButton button, const TuningContext &context);

// Whether the key is one of the chart view's tuning keys (the window consumes it).
bool IsTuningKey(int key, Qt::KeyboardModifiers modifiers);
// Applies a key pressed on the chart view; None when nothing changed (or it is not a tuning key).
TuningRepaint ApplyTuningKey(ChartTuningGeometry &g, int key, Qt::KeyboardModifiers modifiers,
                             const TuningContext &context);
