#pragma once
// The geometry of one chart in its working picture (centre, the ring that holds the activity trace, the angle of
// 00:00) and what is made from it: the unrolled strip of 1,440 minute columns, the turned display and the preview.
#include <QImage>
#include <QString>
#include <QStringList>

struct ChartGeometry {
    int CX = 0, CY = 0;     // centre
    int R1 = 146, R2 = 157; // inner and outer radius of the trace ring
    double Pos0 = 180;      // angle of minute 0; 0.25 degree per minute
    // Per-axis radii kept in step with R1 and R2 by the tuning controls.
    int R1X = 0, R2X = 0, R1Y = 0, R2Y = 0;

    bool operator==(const ChartGeometry &) const = default;
};

// Working sizes of the "Dimenzije" option, index 0 to 7; an index outside that falls back to index 2 (750).
int WorkSizeForIndex(int index);
// An even size gets 1 added.
inline int OddSize(int size) { return size % 2 == 0 ? size + 1 : size; }

// The per-axis radii from the centre.
void SetAxisRadii(ChartGeometry &geometry);
// Centre and radii from the picture size (the centre check's reset).
ChartGeometry GeometryFromSize(int width, int height, double pos0 = 180);
// Keeps a stored centre within 6 pixels (in x) of the picture's centre; otherwise resets centre and radii from the
// size. True when it reset.
bool CheckChartCentre(ChartGeometry &geometry, int width, int height);
// Keeps 1 <= R1 < R2 with the ring (R2 + 1) inside the picture.
void ClampRadii(ChartGeometry &geometry, int width, int height);

// The ring unrolled: 1,440 columns (column m = minute m) by R2 - R1 + 2 rows (row 0 = radius R1); white where a
// sample is lighter than the background just inside the ring, the sample's grey elsewhere. Samples that could not
// be read count as 0 and are listed in failures ("x,y   WxH").
QImage UnrollRing(const QImage &chart, const ChartGeometry &geometry, QStringList *failures = nullptr);
// The background threshold of the unrolling: the mean intensity of the four radii just inside the ring, less 10.
int RingBackgroundThreshold(const QImage &chart, const ChartGeometry &geometry);

// The picture turned by (angle - 180) degrees about its centre on white (the chart view with the scale upright).
QImage RotateChart(const QImage &unrotated, double angle);
// The 498 x 498 square about the centre of the unrotated picture, turned by (Pos0 - 180) degrees on black.
QImage MakePreview(const QImage &unrotated, const ChartGeometry &geometry);

// "R1 = .. ; R2 = ..; C = (x,y)  0=angle" CR LF "DIMX,DIMY = w,h".
QString GeometryCaption(const ChartGeometry &geometry, int workWidth, int workHeight);
