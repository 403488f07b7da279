#pragma once
// The entry header of a chart window's page "Vozač, datum i aktivnosti": driver, vehicle, date, odometer,
// places, note and the sheet's irregularities, with "Arhiviraj" (store the sheet as the driver's days) and
// "Preskoči" (record only that the scan was processed). The chart window hosts it and supplies the day grids.
#include "dayrecords/core/chartArchive.h"

#include <QWidget>

class OwnerDrawComboBox;
class QBoxLayout;
class QFormLayout;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// What the header needs from its chart window.
class ChartSheetSource {
public:
    virtual ~ChartSheetSource() = default;
    // The day grids, their trailing-rest marks and "OUT" boxes, the two-day panel, the end-of-day odometer, the
    // several-vehicles box, the night window and the scan record.
    virtual void FillSheet(ChartSheet &sheet) = 0;
    virtual void HideTwoDayPanel() = 0;
    virtual void FocusEndOfDayKm() = 0;
    virtual void MarkTrailingRest() = 0;
    // Either odometer edit was left: estimate the end-of-day odometer.
    virtual void OdometerChanged() = 0;
    // The sheet was archived (archived) or skipped: the window stores what it keeps and is released.
    virtual void SheetDone(bool archived) = 0;
};

// The presets of a several-scans intake.
struct ChartHeaderPreset {
    bool multiScan = false;
    int driverId = -1, vehicleId = -1;
    QDate chartDate;
    QString scanFileName;
};

// The chart window's header group with the controls it already has, and its button row.
struct ChartHeaderHost {
    QWidget *group = nullptr;
    QFormLayout *form = nullptr;
    QBoxLayout *buttons = nullptr;
    OwnerDrawComboBox *Vozila = nullptr;
    QDateEdit *Datum = nullptr;
    QLineEdit *Pocetno = nullptr, *Zavrsno = nullptr, *Predeno = nullptr;
};

class ChartHeaderPanel : public QWidget {
    Q_OBJECT
public:
    // Alone (host nullptr) the panel lays out its own controls; with a host they join the host's group and row
    // and the panel itself stays hidden.
    explicit ChartHeaderPanel(ChartSheetSource *source, QWidget *parent = nullptr,
                              const ChartHeaderHost *host = nullptr);

    OwnerDrawComboBox *Djelatnici, *Vozila, *Mjesto1, *Mjesto2;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn26, *BitBtn27;
    QCheckBox *suvozac, *posada;
    QCheckBox *Spec1, *Spec2, *Spec3, *Spec4, *Spec5, *Spec6, *Spec7;
    QDateEdit *Datum;
    QLineEdit *Pocetno, *Zavrsno, *Predeno;
    QPlainTextEdit *Napomena;
    QLabel *Label2, *Label3, *Label23, *Label24, *KmDefGreska, *DatumPostoji;

    // Resets the header as a chart window does when first shown; lists loaded, the driver guessed from the
    // scan's name when none is preset.
    void ResetHeader(const ChartHeaderPreset &preset);
    void LoadDriverList();
    void LoadVehicleList();
    void LoadPlaceList(int placeId, int box);
    void CheckExistingEntries();
    void OdometerExit();
    int SelectedDriverId() const;
    int SelectedVehicleId() const;
    // Fills the header's part of the sheet (the source fills the rest).
    void GatherHeader(ChartSheet &sheet) const;

    // "Arhiviraj"; true when stored (the source has then been told).
    bool BitBtn26Click();
    // "Preskoči"; true when recorded.
    bool BitBtn27Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addPlace(int box);
    ChartSheetSource *m_source;
    ChartHeaderPreset m_preset;
};
