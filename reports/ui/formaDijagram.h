#pragma once
// "Dijagram evidentiranih aktivnosti po danima": one driver's driving, availability and other work per day as
// a bar chart over at most 60 days, and the same days as a table.
#include "reports/core/activityBars.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class ActivityBarDelegate;

// The chart's canvas.
class ActivityChartView : public QWidget {
public:
    explicit ActivityChartView(QWidget *parent = nullptr);
    std::vector<reports::ChartDay> days;
    reports::ChartView view;
    reports::BarColors colors;
    // The chart as a picture of the widget's size.
    QImage picture() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class TDiagramForm : public QWidget {
    Q_OBJECT
public:
    explicit TDiagramForm(QWidget *parent = nullptr);
    ~TDiagramForm() override;

    int DriverId = -1;
    // The driver of the next show; a window already open shows a new driver at once.
    void SetDriver(int driverId);

    QDateEdit *Dani1, *Dani2;
    QPushButton *BitBtn1; // "Obnovi"
    QPushButton *BitBtn2; // "Ispiši", hidden
    QLabel *VIme;
    QComboBox *ComboBox1, *ComboBox2;
    ActivityChartView *Chart1;
    QTableWidget *NG;
    QMenu *PopupMenu1;

    void FormShow();
    void BitBtn1Click();
    void LoadChart();
    void ApplyChartView();
    // "Snimi slikovni prikaz u međuspremnik".
    void Grafikipregleddana1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    ActivityBarDelegate *bars_;
};

extern TDiagramForm *DiagramForm;
