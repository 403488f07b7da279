#pragma once
#include <QtGlobal>

// The start-up progress bar of the splash: a strip of fixed width, a bar that grows by whole steps,
// wraps to zero when it would reach the strip's end, and brightens a little with every step.
struct SplashProgress {
    int stepCount = 67;
    int stepWidth = 0;
    int barWidth = 0;
    quint32 barColor = 0xFFFF00; // Windows colour number

    // Starts the bar over for a strip of the given width.
    void init(int stripWidth);
    // One step along a strip of the given width.
    void step(int stripWidth);
};
