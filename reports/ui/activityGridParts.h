#pragma once
// What the activity tables share: the bar column drawn from the row's hidden minute columns, the week column's
// two-part text, and a footer row that follows the grid's columns.
#include "reports/core/activityBars.h"

#include <QStyledItemDelegate>
#include <QTableWidget>

class QHeaderView;

// Draws column 4 as a stacked bar of the row's columns 5 to 7 and, in a cell whose text holds "||", its first
// field bold on the left and its second field smaller on the right.
class ActivityBarDelegate : public QStyledItemDelegate {
public:
    explicit ActivityBarDelegate(QObject *parent = nullptr);
    int maximum = -1;
    reports::BarColors colors;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// One row under a grid, its columns kept as wide, as ordered and as hidden as the grid's.
class GridFooter : public QTableWidget {
public:
    GridFooter(QHeaderView *header, QWidget *parent = nullptr);
    void setText(int column, const QString &text);
    void clearTexts();

private:
    void follow();
    QHeaderView *header_;
};

// A read-only cell.
QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
