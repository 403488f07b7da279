#pragma once
// The two layers drawn over the chart view: the geometry (the ring, the angle search's band, 00:00, the start of
// the sheet, the night-work window) and the activities read (coloured arcs outside the ring, the selected row).
#include "dayrecords/core/chartGeometry.h"
#include "dayrecords/core/traceClassification.h"

#include <QColor>
#include <QList>
#include <QSize>

class QPainter;

void PaintChartGeometryLayer(QPainter &painter, const ChartGeometry &geometry, const QSize &layer, int startMinute,
                             int nightFrom, int nightTo);

struct ActivityLayerStyle {
    QColor colours[4];    // by class; rest is not drawn
    bool noLines = false; // "GUINoLines": no grey border lines
};
// selFrom and selTo are the selected row's minutes, -1 when none.
void PaintChartActivityLayer(QPainter &painter, const ChartGeometry &geometry, const QList<ChartRun> &runs,
                             const ActivityLayerStyle &style, int selFrom, int selTo);
