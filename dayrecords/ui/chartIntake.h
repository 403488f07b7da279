#pragma once
// The two chart intakes of the main window and what a chart window gets from them: the entry header with its save
// and skip, the tuning buttons and keys, the cancel and the keyboard help.
class QWidget;
class TATRUnos;

// One scan: every chart found on it opens in its own chart window.
void RunOneScanIntake(QWidget *main);
// Several scans of one driver: their chart windows are prepared and the list window shows them one by one.
void RunSeveralScansIntake(QWidget *main);

// Adds the entry header, the tuning panel's buttons and keys and the cancel to a prepared chart window, and
// resets its header (lists loaded, the driver guessed from the scan's name).
void AttachChartParts(TATRUnos *window);
