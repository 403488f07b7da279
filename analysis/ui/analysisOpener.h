#pragma once
// Opening an analysis window from a place that has no driver of its own: the driver is picked from the list of
// employees first.
class AnalysisWindow;

// Shows the driver list (the shared pick-list dialog); on a choice, the window gets that driver and is shown.
// False when nothing was chosen.
bool OpenAnalysisForChosenDriver(AnalysisWindow *window);
