#pragma once
// Cutting one chart out of a scanned page: the disc rectangle is cut out (fitted into the working size first when
// it is much larger), the chart's exact rectangle is found on its edge map, and the chart and its edge map are
// scaled as the options ask to a working size odd on both sides.
#include "dayrecords/core/chartImage.h"

#include <QImage>
#include <QStringList>

namespace settings {
class Values;
}

// The settings' cut-out choices.
struct CutOutOptions {
    bool NoCheckVeci = true;   // analyse a large disc at full resolution
    bool PovecajManji = false; // enlarge a smaller chart to the working width
    bool SmanjiVeci = false;   // shrink a larger chart to the working width
};
CutOutOptions CutOutOptionsFrom(const settings::Values &values);

struct ChartCutOut {
    QImage chart;                      // ChartBitmap: the chart rectangle, workWidth x workHeight
    QImage edges;                      // EdgeBitmap: its edge map, the same size
    int workWidth = 0, workHeight = 0; // odd
    ChartRect bounds;       // the chart rectangle found in the cut-out (a side not found: the cut-out's own side)
    bool sidesFound = true; // false: a side stands in for one the line search could not confirm
    bool ok = false;        // false: nothing usable (an empty disc rectangle)
    QString message;        // why not, in Croatian
    QStringList log;        // the stage lines of the progress log ("Obrada (n) = ms" ...)
    qint64 milliseconds = 0;
};

// Chart number chartNo (from 1) of page inside disc (page pixels, clipped to the page); workWidth and workHeight
// are the window's working size, already odd.
ChartCutOut CutOutChart(const QImage &page, int chartNo, const ChartRect &disc, int workWidth, int workHeight,
                        const CutOutOptions &options);
