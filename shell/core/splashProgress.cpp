/*
 * Moves the bar by the step width that init computes, so init has to run before the first step.
 */
#include "shell/core/splashProgress.h"

void SplashProgress::init(int stripWidth)
{
    barWidth = 0;
    stepWidth = stripWidth / (stepCount > 0 ? stepCount : 1) + 1;
    barColor = 0xFFFF00;
}

void SplashProgress::step(int stripWidth)
{
    int next = barWidth + stepWidth;
    barWidth = stripWidth - 4 < next ? 0 : next;
    barColor = barColor + 8 > 0xFFFFFF ? 0xFFFFFF : barColor + 8;
}
