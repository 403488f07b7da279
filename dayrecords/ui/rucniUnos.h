#pragma once
// "Ručni unos podataka o radnim satima": one day of a driver typed by hand, or a stored manual day or chart-sheet
// day edited. Created per use with its opener as owner and shown modeless; the store checks and writes the day in
// one operation and the open lists reload themselves from the change notifier.
#include "dayrecords/core/chartArchive.h"
#include "dayrecords/core/manualEntryStore.h"

#include <QPointer>

#include <QWidget>

class ActivityGridTable;
class OwnerDrawComboBox;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class TpicPreview;

// What a new entry takes over from the last one the main window opened.
struct ManualEntryPrefill {
    QDate date;
    int driverId = -1, vehicleId = -1;
};

class TfrmRucniUnos : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRucniUnos(QWidget *owner = nullptr);
    ~TfrmRucniUnos() override;

    // A new entry, optionally prefilled; loads when shown.
    void StartNew(const ManualEntryPrefill *prefill = nullptr);
    // The day dayId of the entry (-1: its first day); loads when shown.
    void OpenEntry(int entryId, int dayId);

    // What the main window prefills the next entry from.
    QDate EntryDate() const;
    int SelectedDriverId() const;
    int SelectedVehicleId() const;

    int EntryId = -1, DayId = -1;
    int NightFrom = 0, NightTo = 0;

    QTabWidget *Pages;
    OwnerDrawComboBox *Djelatnici, *Vozila, *Mjesto1, *Mjesto2;
    QPushButton *BitBtn3, *BitBtn4, *BitBtn1, *BitBtn2, *SpeedButton1;
    QCheckBox *suvozac, *posada, *isOut, *allDay;
    QDateEdit *Datum;
    QLineEdit *Pocetno, *Zavrsno, *Predeno;
    QPlainTextEdit *Napomena;
    QLabel *Label23, *Label24, *DVUnos, *DatumPostoji, *KmDefGreska, *SkenMark, *Greska;
    QLabel *ukVrijeme, *ukKm, *ukL, *prosjek, *Nocna;
    ActivityGridTable *AGrid;
    QTableWidget *SumGrid;
    QMenu *DodatniPopup;
    // The scan preview opened last from the scanned-sheet mark.
    QPointer<TpicPreview> Preview;

    void FormShow();
    void LoadEntry(int entryId);
    void CheckExistingEntries();
    void LoadDriverList();
    void LoadVehicleList();
    void SetPlace(int placeId, int which);
    void RecalcTotals();
    // Pastes the chart window's activity text; false when it was refused.
    bool PasteActivities(const QString &text);
    // Saves; false (the window stays open) when refused or failed.
    bool BitBtn2Click();
    void BitBtn1Click();
    // Opens the scan preview of a chart-sheet day (nothing when its scan is not found).
    void SkenMarkDblClick();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void odometerExit();
    void addPlace(int which);
    void openExisting(const ExistingEntry &entry);
    ManualDay gather() const;
    bool m_loaded = false;
    ManualEntryPrefill m_prefill;
    bool m_hasPrefill = false;
    QList<ExistingEntry> m_existing;
    StoredScan m_scan;
};

extern TfrmRucniUnos *frmRucniUnos;
