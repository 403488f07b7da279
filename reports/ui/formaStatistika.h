#pragma once
// "Statistički pregled radnih aktivnosti": one driver's days of a period with their work, and the days grouped
// by week, month, weekday or day of the month.
#include "reports/core/activityDays.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;
class ActivityBarDelegate;
class GridFooter;

class TStatistikaForm : public QWidget {
    Q_OBJECT
public:
    explicit TStatistikaForm(QWidget *parent = nullptr);
    ~TStatistikaForm() override;

    int DriverId = -1;
    // The opener's call: the driver of the next show (a visible window loads him on "Obnovi").
    // The driver of the next show; a window already open shows a new driver at once.
    void SetDriver(int driverId);

    QDateEdit *Dani1, *Dani2;
    QPushButton *BitBtn1; // "Obnovi"
    QPushButton *BitBtn2; // "Ispiši", hidden
    QLabel *VIme;
    QComboBox *StatTip;
    QTableWidget *NG, *NG2;
    GridFooter *NGFooter, *NG2Footer;

    void FormShow();
    void BitBtn1Click();
    void LoadDays();
    void ComputeStatistics();
    // A choice of StatTip: the statistics again from the loaded days.
    void StatTipSelect() { ComputeStatistics(); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::vector<reports::ActivityDay> days_;
    QDate loadedFrom_;
    ActivityBarDelegate *dayBars_, *groupBars_;
};

extern TStatistikaForm *StatistikaForm;
