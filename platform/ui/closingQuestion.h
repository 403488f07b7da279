#pragma once
// The question a window that stores what the user changes asks before it closes with changes not stored, and what
// tells that something changed: the values its fields show, taken when it was loaded and again at its closing.
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace ui {

// "Promjene nisu spremljene.…": asked when changed. True when the window may close: nothing changed, "Ne", or
// "Da" and save stored (a save that closes the window itself may do so). False keeps it open as it was:
// "Odustani", Esc or the question's X, or a save that was refused.
bool mayCloseAfterAsking(bool changed, const std::function<bool()> &save);

// What the window's own fields show (line edits, a date field's typing included, text boxes, check boxes, combo
// boxes, list selections), in their order; fields of windows it owns are not its own.
QStringList shownValues(const QWidget *window);

} // namespace ui
