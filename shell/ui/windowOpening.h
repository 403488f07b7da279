#pragma once
#include <QString>
#include <Qt>

class QObject;
class QWidget;

// The ways the main window opens the program's windows.

// Shows the existing window without blocking, minimized no longer; opened from a modal window, it takes input
// (MatchOpenerModality).
void showModeless(QWidget *window);
// Before a window is shown without blocking: opened while another window runs modally, it must be modal too, or it
// would take no input until that one closes. A visible window whose modality must change is hidden for it.
void MatchOpenerModality(QWidget *window);
// Shows the window modally and waits until it is closed; the dialog's result (0 for a plain window).
int showModal(QWidget *window);
// Brings a visible window to the front, matching its modality to a modal opener like showModeless.
void bringToFront(QWidget *window);

// The flags of a window that belongs to the window that opened it (its parent): the window system keeps it above
// its opener and gives the focus back to the opener when it closes. On X11 only a dialog-type window is made
// transient for its parent; a plain Qt::Window hands the focus to whatever the window manager picks, often the
// main window. It keeps its minimize and maximize buttons.
inline constexpr Qt::WindowFlags kOwnedWindowFlags =
    Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

// The window's Tag, an integer that tells it what to open; windows that are not built yet keep it
// as a property so the value survives until they are.
void setTag(QObject *window, int tag);
int tag(const QObject *window);
