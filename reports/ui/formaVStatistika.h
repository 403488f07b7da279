#pragma once
// "Analiza korištenja vozila": who used a vehicle, when and how far over a period, with a row per driver under
// each day; its spreadsheet export and its report.
#include "reports/core/vehicleTable.h"

#include <QDate>
#include <QHash>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class ActivityBarDelegate;
class GridFooter;

namespace report {
class Document;
}

class TVStatistikaForm : public QWidget {
    Q_OBJECT
public:
    explicit TVStatistikaForm(QWidget *parent = nullptr);
    ~TVStatistikaForm() override;

    int VehicleId = -1;
    // The opener's call: shows the window on the vehicle (and the period start when given); a visible window
    // on the same vehicle comes to the front, one on another vehicle is closed and shown again so it reloads.
    void ShowVehicle(int vehicleId, QDate periodStart = QDate());

    QComboBox *Vozilo;
    QDateEdit *Dani1, *Dani2;
    QPushButton *BitBtn1; // "Generiraj"
    QPushButton *BitBtn2; // "Ispiši"
    QCheckBox *GrupirajTjedno, *EmptyPrint;
    QLabel *DTLabel;
    QTreeWidget *NG;
    GridFooter *NGFooter;
    QMenu *PopupMenu1;

    void FormShow();
    void BitBtn1Click();
    void LoadVehicleDays();
    void Vozaevizbornik1Click();
    void Pregledaktivnostivozaanadan1Click();
    // "Snimi u XLS datoteku (export)"; the folder is the program's unless a test sets another.
    void Grafikipregleddana1Click();
    // The report into `into` when given, else into the preview; false when nothing was printed.
    bool BitBtn2Click(report::Document *into = nullptr);

    QString exportFolder;
    const reports::VehicleTable &table() const { return table_; }
    int selectedVehicleId() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The selected row's driver and day; false (after the message) without a selected row.
    bool selectedDriverDay(int &driverId, int &day);
    reports::VehicleUsage usage_;
    reports::VehicleTable table_;
    QHash<int, QString> names_;
    ActivityBarDelegate *bars_;
};

extern TVStatistikaForm *vStatistikaForm;
