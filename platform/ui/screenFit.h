#pragma once
// Where a window of a given geometry may stand on a screen's available area.
#include <QRect>

namespace ui {

// The size is cut to the area; a window past the right edge is pushed left, one past the bottom is
// pushed up leaving 32 pixels for a task bar where the area has room for them, and none stands
// left of or above the area. Stored positions far off the screen are safe (no overflow).
QRect fitToScreen(const QRect &geometry, const QRect &available);
// The same for a geometry read as plain numbers (a stored one): no QRect holds it before it fits.
QRect fitToScreen(qint64 left, qint64 top, qint64 width, qint64 height, const QRect &available);

} // namespace ui
