#pragma once
// Hand tuning of a chart's geometry: the buttons and keys of the chart window's tuning panel, as changes of the
// geometry value. Every change keeps the radii usable (1 <= R1 < R2, the ring inside the picture), so no button
// or key can leave an empty or impossible strip.
#include "dayrecords/core/chartGeometry.h"

#include <Qt>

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

// The radii from the centre, as the "follow the centre" option sets them.
void RadiiFromCentre(ChartGeometry &g);

// Applies a tuning button; what to repaint (always something: every button changes the geometry).
TuningRepaint ApplyTuningButton(ChartGeometry &g, TuningButton button, const TuningContext &context);

// Whether the key is one of the chart view's tuning keys (the window consumes it).
bool IsTuningKey(int key, Qt::KeyboardModifiers modifiers);
// Applies a key pressed on the chart view; None when nothing changed (or it is not a tuning key).
TuningRepaint ApplyTuningKey(ChartGeometry &g, int key, Qt::KeyboardModifiers modifiers, const TuningContext &context);
