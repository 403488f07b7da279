#pragma once
// Synthetic scanned pages of analog chart sheets for tests and benchmarks: one or two chart discs of known size
// and position, each with its 24-hour scale at a known start angle and a trace ring whose band widths encode a
// known day of activities, with optional noise, blur and a small rotation of the whole page.
#include "dayrecords/core/traceClassification.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSize>
#include <QString>

struct SyntheticChart {
    QPointF centre;          // page pixels
    double radius = 480;     // of the paper disc, page pixels
    double startAngle = 180; // degrees (y down) of minute 0 on the unturned page
    QList<ChartRun> day;     // runs covering minutes 0 to 1440 in order
};

struct SyntheticPage {
    QSize size = QSize(1654, 2339); // A4 at 200 dpi
    QList<SyntheticChart> charts;
    double noise = 0;    // standard deviation of the added grey noise, in intensity steps
    double blur = 0;     // radius of a box blur, pixels (0: none)
    double rotation = 0; // degrees the whole page is turned about its centre (a crooked scan)
    quint32 seed = 1;    // of the noise
};

// The painted page (Format_ARGB32).
QImage PaintChartPage(const SyntheticPage &page);
// The page written to a file (format by its suffix, e.g. ".jpg", ".png"); false when it could not be written.
bool SaveChartPage(const SyntheticPage &page, const QString &path, int quality = 92);

// A working day: rest, availability, work and driving runs from about 05:00 to 21:00; seed varies the times.
QList<ChartRun> SampleWorkingDay(int seed);
// An A4 page with one chart (day2 empty) or two charts stacked, the upper one first. At 200 dpi the trace ring is
// about 17 pixels wide and a band of availability is read from 4 or 5 of its rows; at 300 dpi from 4 to 8.
SyntheticPage A4ChartPage(const QList<ChartRun> &day1, const QList<ChartRun> &day2 = {}, double startAngle = 180,
                          int dpi = 200);

// Minutes (of 1,440) whose class in actual equals that in expected.
// The headers of a 24-bit BMP of width x height without its pixels: a page that claims a size.
QByteArray BmpHeaderOnly(int width, int height);

int MinutesMatching(const QList<ChartRun> &expected, const QList<ChartRun> &actual);
// The largest distance, in minutes, between the run boundaries of expected and actual, which must hold the
// runs in the same order of classes; -1 when the runs differ in number or classes.
int LargestBoundaryShift(const QList<ChartRun> &expected, const QList<ChartRun> &actual);
