#pragma once
// "Preuzimanje podataka s digitalnog tahografa (kartica vozača)": opens a driver-card download, shows its
// holder, its days in UTC and in local time and the vehicles used, and stores the chosen days.
#include "ddd/core/cardImport.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class TDBGrid;

// The settings the import reads, made from the current settings values.
CardImportOptions ReadCardImportOptions();

class TfrmDDDOpen : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDDDOpen(QWidget *parent = nullptr);
    ~TfrmDDDOpen() override;

    CardImport Import; // the loaded file and everything built from it

    QLineEdit *FDat;
    QPushButton *BitBtn3, *BitBtn4;
    QListWidget *Info;
    QTabWidget *PageControl1, *details, *reading;
    QWidget *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4, *TabSheet5, *TabSheet6, *TabSheet7;
    QComboBox *aDatumi, *aDatumi2;
    TDBGrid *AGrid, *aGrid2, *SumGrid, *SumGrid2, *vGrid, *vGrid2;
    QLabel *ukVrijeme, *ukKm, *prosjek, *UkVrijeme2, *ukKm2, *prosjek2;
    QLabel *msView;
    QPushButton *BitBtn1; // "Otkaži"
    QPushButton *BitBtn2; // "Preuzimanje"

    void FormShow();
    void BitBtn3Click();
    void LoadCardFile();
    void LoadMatchLists();
    void BuildLocalDays();
    void FillVehicleGrids();
    void aDatumiSelect();
    void aDatumi2Select();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void clearDisplay();
    void showDay(bool local);
    QStandardItemModel *model(TDBGrid *grid) const;
};

extern TfrmDDDOpen *frmDDDOpen;
