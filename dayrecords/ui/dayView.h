#pragma once
// "Pregled aktivnosti na dan": one driver's records of one day: the day chart, the table of intervals with the
// day totals, the entries and attestations touching the day; prints the day report.
#include "dayrecords/core/dayChart.h"
#include "dayrecords/core/dayLoading.h"
#include "dayrecords/core/daySummary.h"

#include <memory>
#include <QDialog>
#include <QStringList>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class QTabWidget;
class TMojPrinter;

class TDayForm : public QDialog {
    Q_OBJECT
public:
    explicit TDayForm(QWidget *parent = nullptr);
    ~TDayForm() override;

    int DriverId = -1;
    int Day = 0; // day number; 0 none
    QStringList ChartRows;
    QStringList AetrRows;
    QStringList EntryRows;
    int ChartLeft = 0;
    double MinuteScale = 0;
    std::unique_ptr<TMojPrinter> Printer;

    QLabel *VIme, *Label2, *VDatumi, *Predeno, *Counter;
    QCheckBox *CheckBox1;
    QPushButton *BitBtn1; // "Razdoblje"
    QPushButton *BitBtn3; // "Ispiši"
    QPushButton *BitBtn2; // "Obnovi"
    QWidget *PB;          // the chart
    QWidget *PaintBox1;   // the legend
    QTabWidget *Pages;
    QTableWidget *aGrid2;
    QGroupBox *SumGroup;
    QLabel *UkVrijeme2, *ukKm2, *ukL2, *prosjek2, *PrvaAkt, *ZadnjaAkt, *RazlikaAkt;
    QLabel *GMTGreska;
    QTableWidget *SumGrid2;
    QLabel *AETRPanel;
    QTableWidget *UnosiGrid;
    QTableWidget *DUnosiGrid;
    QMenu *PopupMenu1; // other days
    QMenu *PopupMenu2; // attestations

    // The driver and day the next show loads.
    void SetDay(int driverId, int day);
    // Loads the day from the database (a failure is shown) and fills the window.
    void LoadDay();
    // The totals from the table's rows.
    void RecalcDaySums();
    // The day report into the print preview, which is then shown.
    void BuildPrintScript();
    // The selected interval of the table as chart minutes; -1, -1 without one.
    std::pair<int, int> Selection() const;

    const DayTotals &Totals() const { return m_totals; }

    // Actions of the menus and the entries grid.
    void OtherDayChosen(int day);
    void AttestationChosen(int attestationId);
    void UnosiGridDblClick(int row);
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void fillTables(const DayRecords &records);
    DayChartColors chartColors() const;
    void paintChart();
    void paintLegend();

    std::vector<DayTableRow> m_rows;
    DayAxis m_axis; // the shown day's length and clock change
    DayTotals m_totals;
    QString m_kilometres;
};

// The painter instance other windows used; never shown.
extern TDayForm *DayForm;
