#pragma once
#include <Qt>

// How many rows one wheel turn moves a data grid: a page (visible rows - 1) with Ctrl, one row with
// Shift, two rows otherwise; upwards the page needs Ctrl alone (Ctrl+Shift moves one row).
// Positive = forwards (wheel down), negative = backwards.
int wheelRowDelta(bool wheelDown, Qt::KeyboardModifiers modifiers, int visibleRows);
