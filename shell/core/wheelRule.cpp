/*
 * Turns one wheel step and the held keys into a signed row count for a grid.
 */
#include "shell/core/wheelRule.h"

int wheelRowDelta(bool wheelDown, Qt::KeyboardModifiers modifiers, int visibleRows)
{
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    const int page = visibleRows - 1;
    int rows;
    // Downwards Ctrl wins over Shift: with 20 visible rows Ctrl+Shift gives 19, while upwards it
    // gives -1.
    if (wheelDown)
        rows = ctrl ? page : shift ? 1 : 2;
    else
        rows = (ctrl && !shift && !alt) ? page : shift ? 1 : 2;
    return wheelDown ? rows : -rows;
}
