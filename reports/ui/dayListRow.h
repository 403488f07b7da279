#pragma once
// A day of the day lists (the period view, both analysis windows): the date and the weekday at the left, the
// day's chart with its totals beside it over the rest of the row.
#include "dayrecords/core/dayTimeline.h"

#include <QStyledItemDelegate>

#include <functional>

struct DayChartScale;
class QAbstractItemView;

// Where an item keeps its day's axis (a day of two offsets runs other than 24 hours); an item without it has 24.
constexpr int kDayAxisRole = Qt::UserRole + 40;
QVariant DayAxisData(const DayAxis &axis);
DayAxis DayAxisOf(const QVariant &data);

// The clock time under the pointer at `at` on the list's day under it: that day's chart is as wide as the one
// last painted (painted) and runs over the day's own axis. Empty off a chart or a day.
QString DayListTimeAt(const QAbstractItemView &list, QPoint at, const DayChartScale &painted);

class DayListRowDelegate : public QStyledItemDelegate {
public:
    // The item's dayRole holds its day number, chartRole its chart rows; painted hears where each chart drew
    // its minutes, for the time under the pointer.
    DayListRowDelegate(int dayRole, int chartRole, std::function<void(const DayChartScale &)> painted, QObject *parent);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int dayRole_;
    int chartRole_;
    std::function<void(const DayChartScale &)> painted_;
};
