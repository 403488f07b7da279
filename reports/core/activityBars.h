#pragma once
// The stacked bar of a table row (driving, availability, other work) and the bar chart of a driver's days.
#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;

namespace settings {
class Values;
}

namespace reports {

struct BarColors {
    QColor driving = Qt::red;
    QColor availability = Qt::yellow;
    QColor work = QColor(128, 0, 0);
};

// The settings' activity colours (T3, T1, T2).
BarColors BarColorsFromSettings(const settings::Values &values);

// Fills nothing: paints the three segments into the cell shrunk by 4 px left and right and 2 px top and bottom.
// A driving value of -1 (a row without data) or a maximum of 0 or less draws no bar.
void PaintActivityBar(QPainter &painter, const QRect &cell, int driving, int availability, int work, int maximum,
                      const BarColors &colors);

// The chart's bars: one group per day with work.
struct ChartDay {
    QString label; // "dd.mm"
    int driving = 0, availability = 0, work = 0;
};

enum class ChartDepth { Flat = 0, Perspective = 1, Orthogonal = 2 }; // "2D", "3D", "3D ortogonalno"

struct ChartView {
    ChartDepth depth = ChartDepth::Perspective;
    bool stacked = false; // "zajedinčki"
};

// The value axis' label of a minute value: ">24h ??" above 1440, empty below 0, else "HH:MM".
QString ChartAxisLabel(double minutes);

// Paints the chart (background, legend at the top, value axis with labels, bars, day labels) into rect.
void PaintActivityChart(QPainter &painter, const QRect &rect, const std::vector<ChartDay> &days, const ChartView &view,
                        const BarColors &colors);

} // namespace reports
