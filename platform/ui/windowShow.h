#pragma once
// The one rule of every window's show handler.
#include <QShowEvent>

namespace ui {

// A window coming back from minimized gets a spontaneous show event. Its on-show work (loading its rows, setting
// its period, its focus) belongs to its showing only: done again at a restore it would throw away what the user
// has on the screen. Every show handler starts with it.
inline bool restoredFromMinimized(const QShowEvent *event) { return event->spontaneous(); }

} // namespace ui
