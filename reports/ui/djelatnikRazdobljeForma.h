#pragma once
// "Grafički pregled aktivnosti za razdoblje": one driver's days over a period, one row per day with its chart and
// the attestations covering it; the time under the pointer; opens the day view and new attestations; prints
// the rows as drawn.
#include "reports/core/periodDays.h"

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
namespace report {
class Document;
}

class TRazdobljeForm : public QWidget {
    Q_OBJECT
public:
    explicit TRazdobljeForm(QWidget *parent = nullptr);
    ~TRazdobljeForm() override;

    int DriverId = -1;
    int FirstDay = 0; // day numbers of the driver's first and last day rows; 0 without any
    int LastDay = 0;
    double ChartScale = 0;  // pixels per minute of the last drawn day chart
    int ChartLeft = 0;      // x of its minute 0
    int ChartLength = 1440; // and its minutes

    QLabel *VIme, *Label2, *tcaption, *Counter;
    QDateEdit *Dani1, *Dani2;
    QPushButton *BitBtn1; // "Obnovi"
    QPushButton *BitBtn2; // "Ispiši"
    QCheckBox *CheckBox1;
    QListWidget *Dani;
    QWidget *PB; // the legend
    QMenu *PopupMenu1;

    // The driver shown (reloaded at once when the window is open).
    void SetDriver(int driverId);
    // Reloads the days of the pickers' period.
    void BitBtn1Click();
    // The pickers to the driver's whole record.
    void Label2DblClick();
    // The clock time under the pointer, on the day under it, in Counter.
    void ShowTimeAt(QPoint at);
    void DaniDblClick();
    void AETRpotvrdazadan1Click();
    // Prints the rows as drawn (preview first when the settings ask).
    void BitBtn2Click();
    void BuildPrint(report::Document &document) const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    int selectedDay() const;
};

extern TRazdobljeForm *RazdobljeForm;
