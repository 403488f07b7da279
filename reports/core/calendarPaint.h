#pragma once
// Drawing the calendar: a day cell with its marks (entry colours, day-row and attestation icons, counts, the
// Sunday bar), the legend, and the printed grid, the same painter for the screen and the page.
#include "reports/core/calendarMarks.h"

#include <QPainter>
#include <QRectF>

namespace report {
class Document;
}

namespace reports {

// Lengths of the marks in the painter's units.
struct CalendarCellMetrics {
    double fillInset = 1, markInset = 2, topBand = 10, square = 10;
    double icon = 16, iconLeft = 3, iconUp = 19, iconRight = 17;
    double countLeft = 16, countRight = 3, countBottom = 3, countHeight = 14;
    double crossInset = 11;
    double sundayTop = 2, sundayHeight = 3, sundaySide = 2;
    double pen = 1;
    double countPoints = 9;
    bool page = false; // the printed cell: marks only inside the period, a black frame round a day with data
};

enum CalendarIcon { IconManual = 0, IconChart = 1, IconCard = 2, IconAttestation = 3 };

// The fill of a day with entries: navy all card, dark red all chart sheets, blue all manual, black mixed.
QColor CalendarEntryColor(const CalendarCounts &counts);
// A small drawn icon of a kind.
void PaintCalendarIcon(QPainter &painter, const QRectF &rect, CalendarIcon icon);
// One day cell ("null" cells are not drawn).
void PaintCalendarDayCell(QPainter &painter, const QRectF &cell, const QString &cellText, bool inPeriod, bool sunday,
                          const CalendarCellMetrics &metrics);
// The legend strip below the grid (screen pixels).
void PaintCalendarLegend(QPainter &painter, const QFont &font);

struct CalendarPrint {
    QString caption;
    QString driverName;
    CalendarLayout layout;
    std::map<int, QString> cells; // day number -> cell text
};
// The calendar on A4 landscape pages.
void BuildCalendarPrint(report::Document &document, const CalendarPrint &print);

} // namespace reports
