#pragma once
// The windows that feed the chart intake: the choice of one scan, the choice of a driver, vehicle, start date and
// several scans, and the list that walks the user through the chart windows a several-scans intake prepared.
#include <QDateEdit>
#include <QDialog>
#include <QPointer>
#include <QWidget>

class OwnerDrawComboBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Picture files the intake reads.
QString ScanFileFilter();

// "Odredite slikovni zapis taholistića (sken)".
class TizborSken : public QDialog {
    Q_OBJECT
public:
    explicit TizborSken(QWidget *owner = nullptr);
    QLineEdit *Sken;
    QPushButton *Browse, *BitBtn1, *BitBtn2;
    void BrowseClick();
};

// "Odredite vozača i slikovne zapise".
class TmultiIzborSken : public QDialog {
    Q_OBJECT
public:
    explicit TmultiIzborSken(QWidget *owner = nullptr);
    ~TmultiIzborSken() override;

    OwnerDrawComboBox *Vozac, *Vozila, *Tvrtka;
    QLabel *Label1, *TvrtkaLabel;
    QDateEdit *Datum;
    QListWidget *LB;
    QPushButton *AddFiles, *ClearFiles, *AddDriver, *AddVehicle, *BitBtn1, *BitBtn2;

    // "||" field 2 of the selected driver / vehicle row; -1 when none or not a number.
    int SelectedDriverId() const;
    int SelectedVehicleId() const;
    QStringList Files() const;

    void FormShow();
    void LoadDrivers();
    void LoadVehicles();
    void Label1DblClick();
    void AddFilesClick();
    void ClearFilesClick();
    void AnalizirajClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showFilterState();
};

// "Popis listića": the prepared chart windows, one shown at a time.
class TmultiPopis : public QWidget {
    Q_OBJECT
public:
    explicit TmultiPopis(QWidget *owner = nullptr);

    QListWidget *Popis;
    QPushButton *OtkaziSve, *GlavniIzbornik;

    void RefreshList();
    void ShowFirstChart();
    void ShowNextChart();
    // Follows a prepared chart window: when it is released, the list refreshes and the next one is shown.
    void Track(QWidget *chart);
    void OtkaziSveClick();
    void GlavniIzbornikClick();
    // The window of the list's item, nullptr when it is gone.
    QWidget *chartAt(int row) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showChart(QWidget *chart);
    void chartReleased(QObject *chart);
    QPointer<QWidget> m_next;
};

extern TizborSken *izborSken;
extern TmultiIzborSken *multiIzborSken;
extern TmultiPopis *multiPopis;
