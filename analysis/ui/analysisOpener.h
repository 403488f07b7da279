#pragma once
// Opening an analysis window: on a given driver, in the generation the settings choose, or from a place that has
// no driver of its own, with the driver picked from the list of employees first.
class AnalysisWindow;

// The analysis window of the generation the settings choose ("NewAlgorithm"), shown on the driver.
void OpenAnalysisForDriver(int driverId);

// Shows the driver list (the shared pick-list dialog); on a choice, the window gets that driver and is shown.
// False when nothing was chosen.
bool OpenAnalysisForChosenDriver(AnalysisWindow *window);
