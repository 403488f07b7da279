#pragma once
#include <QString>
#include <vector>

// The long-lived objects of the program, in the order they are created at start-up
// (and destroyed in reverse at exit).
struct CreationStep {
    int number = 0;             // 1-based position in the order
    QString instanceName;       // global name, e.g. "Form1"
    QString className;          // e.g. "TForm1"
    QString timingLabel;        // timing line written before the creation; empty for none
    bool timingWithTime = true; // the label is followed by the current time
    bool progressStep = false;  // a progress step follows the creation
};

const std::vector<CreationStep> &startupCreations();

// The splash is hidden after this creation; the rest run without it.
constexpr int lastCreationWithSplash = 63;
// Steps of the start-up progress bar.
constexpr int startupStepCount = 67;
