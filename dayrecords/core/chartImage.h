#pragma once
// The chart-image unit: pixel intensities, the Sobel edge map, the edge-line searches, the chart discs on a scanned
// page and the start angle of a chart's 24-hour scale. Pictures are QImage::Format_ARGB32; every routine reports
// the milliseconds it took so the intake can log its stages.
#include <QImage>
#include <QString>
#include <QStringList>

// Inclusive pixel sides; a side that was not found holds -1.
struct ChartRect {
    int Left = -1, Top = -1, Right = -1, Bottom = -1;

    bool complete() const { return Left >= 0 && Top >= 0 && Right >= 0 && Bottom >= 0; }
    // "Left||Top||Right||Bottom".
    QString row() const;
    // Fields 1 to 4 of a disc row, 0 for a field that is not a number.
    static ChartRect fromRow(const QString &row);
    bool operator==(const ChartRect &) const = default;
};

// (R·61 + G·174 + B·21) >> 8.
inline int Intensity(QRgb pixel) { return (qRed(pixel) * 61 + qGreen(pixel) * 174 + qBlue(pixel) * 21) >> 8; }
// The intensity at (x, y); a point outside the picture reads the outer colour (transparent black, 0).
int SafeIntensity(const QImage &image, int x, int y);
// Bilinear between the four neighbours, the outer colour outside the picture. False for a position that cannot
// be read at all (not a finite number).
bool InterpolatedIntensity(const QImage &image, double x, double y, int &value);
// Rounds to the nearest integer, halves to even (as every rounding of the chart reading does).
int RoundEven(double value);

// The Sobel edge map of source into destination (opaque grey of the edge value); box is the smallest rectangle of
// the edge values above boxThreshold.
qint64 BuildEdgeMap(const QImage &source, QImage &destination, int edgeCut, int boxThreshold, ChartRect &box);
// The confirmed edge lines inside a region of an edge map (-1 when none).
void FindEdgeRows(const QImage &edges, int strictness, int left, int right, int top, int bottom, int &topRow,
                  int &bottomRow);
void FindEdgeColumns(const QImage &edges, int strictness, int left, int right, int top, int bottom, int &leftColumn,
                     int &rightColumn);
// The exact chart inside a cut-out; the edge map of source is left in work.
qint64 FindChartBounds(const QImage &source, QImage &work, ChartRect &rect);
// One chart, or two stacked, on a page already scaled to 400 pixels.
qint64 FindDiscsOnPage(const QImage &scaledPage, QImage &work, ChartRect &first, ChartRect &second, int &count);

// The disc rows of FindDiscsOnPage's rectangles on a page scaled down by scale: each grown by 3 pixels and scaled
// back. A rectangle with a side not found is left out, with a line in log.
QStringList DiscRows(const ChartRect &first, const ChartRect &second, int count, double scale,
                     QStringList *log = nullptr);
// The charts of a scanned page as disc rows in page pixels, top to bottom. A page of 400 pixels or less on a side
// gives none. A detected disc whose sides are not all found is left out and said so in log.
void DetectChartDiscs(const QImage &page, QStringList &rows, qint64 &milliseconds, QStringList *log = nullptr);

// The start angle (degrees, 0.25 per minute) of the chart's 24-hour scale about (cx, cy). view, when given,
// becomes the edge map with the ring pixels of the search marked in yellow. The ring search stops after a full
// turn and then keeps the estimate of the ray search.
double FindChartAngle(const QImage &chart, const QImage &edges, int cx, QImage *view, int cy);
