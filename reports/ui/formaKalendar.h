#pragma once
// "Kalendarski pregled radnih aktivnosti vozača": one driver's days over a period as a month grid, each day
// marked by its entries, day rows and attestations; opens the day view and new attestations, prints the grid.
#include "reports/core/calendarMarks.h"

#include <QWidget>

class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
namespace report {
class Document;
}

class TCalendarForm : public QWidget {
    Q_OBJECT
public:
    explicit TCalendarForm(QWidget *parent = nullptr);
    ~TCalendarForm() override;

    int DriverId = -1;
    int GridStart = 0;
    reports::CalendarLayout Layout;
    reports::CalendarMarks Marks;

    QLabel *VIme, *Label2;
    QDateEdit *Dani1, *Dani2;
    QPushButton *BitBtn1; // "Obnovi"
    QPushButton *BitBtn2; // "Ispiši"
    QTableWidget *Cal;
    QWidget *PB; // the legend
    QMenu *PopupMenu1;

    // The driver shown (reloaded at once when the window is open).
    void SetDriver(int driverId);
    // Rebuilds the grid for the pickers' period and reloads it.
    void BitBtn1Click();
    // Reloads the marks of the current grid.
    void LoadCalendar();
    // The print: preview first when the settings ask, else straight to the printer.
    void Ispisi();
    // The print's pages.
    void BuildPrint(report::Document &document) const;
    // The cell's text ("" no marks, "null" past the month's end).
    QString CellText(int row, int column) const;
    // The day actions on the current cell.
    void Grafikipregleddana1Click();
    void AETRpotvrdazadan1Click();
    void AETRpotvrdaautomatski1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    // Shows the marks on the current grid.
    void showMarks(const reports::CalendarMarks &marks);
    bool currentDayCell(int &row, int &column) const;
};

extern TCalendarForm *CalendarForm;
