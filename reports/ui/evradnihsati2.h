#pragma once
// "Evidencija radnog vremena": the working-time register of one driver over a period (every day with working
// time, night work and total, whole weeks with the time above 48 hours), its counting settings and its print.
#include "reports/core/workingTimeRegister.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTreeView;
namespace report {
class Document;
}

class RegisterRowsModel;

class TERSatiForma2 : public QDialog {
    Q_OBJECT
public:
    explicit TERSatiForma2(QWidget *parent = nullptr);
    ~TERSatiForma2() override;

    std::vector<reports::RegisterRow> Rows;

    QLabel *Label1; // "Djelatnik:", a click switches the driver filter
    QComboBox *DjPopis, *Tvrtka;
    QDateEdit *Dat1, *Dat2;
    QPushButton *BitBtn3; // "Obnovi"
    QPushButton *BitBtn7; // "Ispiši"
    QPushButton *BitBtn5; // "Nova potvrda o aktivnostima"
    QPushButton *BitBtn1; // "Povratak"
    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet2;
    QTreeView *VT;
    QLabel *NumStavki;
    QProgressBar *PB;
    QCheckBox *CheckBox1, *SveUkljuci, *SpremnostNe, *OstaliNe, *AllSpremnostNe, *AllOstaliNe;
    QLineEdit *NocniOd, *NocniDo;
    int Label1Tag = -1; // 1: active drivers only

    // Rebuilds the rows for the selected driver and the period.
    void Reload();
    // Refills the driver box, keeping the selected driver where it still is.
    void LoadDrivers();
    void LoadCompanies();
    void Label1Click();
    // The counting options as the settings page holds them.
    reports::RegisterOptions Options() const;
    // The selected driver's id, -1 for none.
    int SelectedDriverId() const;
    void VTDblClick();
    void BitBtn5Click();
    // The print (asks the print date when the settings say so).
    void BitBtn7Click();
    // The report's pages for a print date (invalid: none chosen); false when there is nothing to print.
    bool BuildReport(report::Document &document, const QDate &printDate) const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyEnabling();
    void saveSettings();
    RegisterRowsModel *model_;
};

extern TERSatiForma2 *ERSatiForma2;
