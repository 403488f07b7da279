#pragma once
// The day chart of the whole program: six bands over the day's hours (co-driver marks, the four activity levels, crew
// marks), hour ticks, one bar per chart row, attestation brackets and, beside the chart, the day totals. Any
// painter serves (a window, the day print, the analysis and period lists); lengths are in the painter's units.
#include "dayrecords/core/dayTimeline.h"

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QStringList>

namespace settings {
class Values;
}

struct DayChartColors {
    QColor rest, availability, work, driving;
    QColor outline = Qt::black;
    QColor back = Qt::white;
    QColor grid = QColor(0xC0, 0xC0, 0xC0);
};

// The four activity colours of the settings (Boje T0..T3), the others at their defaults.
DayChartColors ChartColorsFromSettings(const settings::Values &values);

struct DayChartLayout {
    int marginX = 10;
    int marginY = 10;
    bool showSums = false;
    int sumBoxWidth = 16;
    int sumBoxHeight = 16;
    int penWidth = 1;
    int lineUnit = 1;
    bool sums2x2 = true; // the settings' "Sumarno dani 2x2"
    DayAxis axis;        // the day's length; rows are told on it and the hours under it in the day's clock
};

// Where minute 0 lies and how many units a minute takes, as the last paint drew them.
struct DayChartScale {
    int chartLeft = 0;
    double minuteScale = 0;
    int length = 1440; // the day's minutes
    // The minute under x, or -1 outside 0..length or on a chart without width.
    int minuteAt(int x) const;
    // The same chart's width over a day of another length (the rows of one list are equally wide).
    DayChartScale over(int otherLength) const;
};

// The day's clock time under x on its chart, as "hh:mm" (24:00 at the day's end; a repeated hour shows its clock
// time on both passes); empty off the chart.
QString ClockTimeAt(const DayChartScale &scale, const DayAxis &axis, int x);

// The common painter; a selection band is drawn when both ends are not -1.
DayChartScale PaintDayChart(QPainter &canvas, const QRect &rect, const QStringList &rows, const DayChartColors &colors,
                            const DayChartLayout &layout, int selectionStart = -1, int selectionEnd = -1);
// Without a selection.
DayChartScale DrawDayChart(QPainter &canvas, const QRect &rect, const QStringList &rows, const DayChartColors &colors,
                           const DayChartLayout &layout);
// The day view's own chart: pen and line unit 1, no totals, with the selected interval.
DayChartScale DrawOwnDayChart(QPainter &canvas, const QRect &rect, int marginX, int marginY, const QStringList &rows,
                              const DayChartColors &colors, int selectionStart, int selectionEnd,
                              const DayAxis &axis = {});

// The caption every legend shows.
QString LegendNames();
// Four activity boxes with their captions, then the co-driver and crew marks.
void DrawLegend(QPainter &canvas, const QRect &rect, const QString &names, const DayChartColors &colors,
                const QColor &frameColor, int boxHeight, int boxWidth, int penWidth);
// The rectangle's bottom fillHeight units filled, its outline drawn in the frame colour.
void DrawLevelBox(QPainter &canvas, const QRect &rect, const QColor &frameColor, const QColor &fillColor,
                  int fillHeight);
