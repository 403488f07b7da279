#pragma once
// What the activity tables share: the bar column drawn from the row's hidden minute columns, the week column's
// two-part text, a footer row that follows the grid's columns, and the driver windows' period and day rows.
#include "reports/core/activityBars.h"
#include "reports/core/activityDays.h"

#include <QDate>
#include <QStyledItemDelegate>
#include <QTableWidget>

class QPushButton;

class QDateEdit;
class QHeaderView;
class QLabel;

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

// Keeps the bars in the settings' colours: now, and again whenever the settings are saved.
void FollowBarColors(QWidget *window, const QList<ActivityBarDelegate *> &bars);

// The driver and period of a driver's activity window.
struct DriverPeriod {
    QLabel *name;
    QDateEdit *from, *to;
};
// The top row every driver's period window has, made alike: the driver's name in bold ("VIme"), the two dates
// ("Dani1", "Dani2", from the given start to today), "Obnovi" ("BitBtn1") and "Ispiši" ("BitBtn2"). The window
// lays them out and connects them.
struct DriverPeriodControls {
    QLabel *name;
    QDateEdit *from, *to;
    QPushButton *refresh, *print;
};
DriverPeriodControls MakeDriverPeriodControls(QWidget *window, const QDate &from = QDate());

// On show: the driver's name, and a period ending on his latest recorded day, daysBack days earlier.
void ShowDriverPeriod(const DriverPeriod &period, int driverId, int daysBack);
// "Obnovi": reversed dates exchanged; false, with the message, when the period is longer than maxDays.
bool AcceptPeriod(const DriverPeriod &period, int maxDays);
// A day with work as a row: date, the three activities as "HH:MM", the bar's total and its hidden minutes.
int AddActivityDayRow(QTableWidget *grid, const reports::ActivityDay &day);
