#pragma once
// "Evidencija za mobilnog radnika": the per-driver hub. Step 1 picks a driver among those with entries, step 2
// shows the summary of his records, step 3 opens a view of them; the VIRKO tab beside steps 2 and 3 writes and
// lists his VIRKO files.
#include <functional>
#include <QDate>
#include <QDateTime>
#include <QDialog>

class QDateEdit;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QWidget;

class TVozacEvidencija : public QDialog {
    Q_OBJECT
public:
    explicit TVozacEvidencija(QWidget *parent = nullptr);

    // Shows the hub at the driver list (the main window's opener).
    void ShowDriverList();
    // Shows the hub at the choice of views for the driver; a visible hub switches to him at once.
    void ShowDriver(int driverId);

    int step() const { return m_step; }
    int driverId() const { return m_driver; }
    // The clock of the file names and the proposed period; tests fix it.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // The folder the VIRKO files go to (default: the program's folder + "VIRKO").
    void setVirkoFolder(const QString &folder) { m_virkoFolder = folder; }
    QString virkoFolder() const { return m_virkoFolder; }

    QTabWidget *PageControl1;
    QWidget *Tab1, *Tab2, *Tab3, *VIRKOTab;
    QListWidget *Vozac;
    QLabel *FilterLabel, *FilterStatus;
    QLabel *VIme, *VDatumi, *VZadnja, *VUNos, *VUnos2, *VUkUnosi, *VOIB, *VKartica, *VTvrtka, *VID, *TvrtkaGreska;
    QPushButton *BitBtn1, *BitBtn2;
    QPushButton *BitBtn3, *BitBtn5, *BitBtn6, *BitBtn7, *BitBtn8, *BitBtn9;
    QDateEdit *VIRKOOd, *VIRKOdo;
    QPushButton *BitBtn27;
    QLabel *ADatumi;
    QTableWidget *NG;
    QMenu *VirkoMenu;

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn27Click();
    void Label12DblClick();
    void Otvorimjestodatoteke1Click();
    void Otvoridatoteku1Click();
    void SpojisenaVIRKO1Click();
    void Oznaidajeposlano1Click();
    void Uputezaprijenos1Click();
    void LoadExportList();
    void LoadDriverList();
    void setFilter(int flag);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowStep();
    void LoadDriverSummary();
    void openOverview();
    QString selectedFilePath() const;
    int selectedFileRow() const;

    int m_step = 1;
    int m_driver = -1;
    int m_filter = 1;
    QDate m_firstAnalog, m_lastAnalog, m_lastExported;
    int m_periodDriver = -1;     // the driver the VIRKO period was proposed for
    bool m_periodByHand = false; // the user changed it since
    QString m_givenNames, m_surname, m_companyOib;
    QString m_virkoFolder;
    std::function<QDateTime()> m_clock;
};

extern TVozacEvidencija *VozacEvidencija;
