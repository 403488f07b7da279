#pragma once
// Where a window of a given geometry may stand on a screen's available area.
#include <QRect>

namespace ui {

// The size is cut to the area; a window past the right edge is pushed left, one past the bottom is
// pushed up leaving 32 pixels for a task bar where the area has room for them, and none stands
// left of or above the area. Stored positions far off the screen are safe (no overflow).
QRect fitToScreen(const QRect &geometry, const QRect &available);

} // namespace ui
