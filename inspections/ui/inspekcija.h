#pragma once
// "Inspekcija": one inspection of a company by an inspector, with copies of the inspector's and the company's
// data as they stood at the save, its periods, kinds and free texts; in processing mode the drivers checked and
// the fines. Created per use with its opener as owner, shown modeless, freed when closed.
#include "inspections/core/inspectedDriver.h"
#include "inspections/core/inspectionFineList.h"
#include "inspections/ui/inspekcijaWidgets.h"

#include <functional>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class OwnerDrawComboBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TVozacInspekcijaForm;

class TInspekcijaForm : public QWidget {
    Q_OBJECT
public:
    explicit TInspekcijaForm(QWidget *owner = nullptr);
    ~TInspekcijaForm() override;

    // A new inspection with the company and the inspector preselected (-1: none), shown modeless.
    static TInspekcijaForm *OpenNew(QWidget *owner, int companyId, int inspectorId);
    // A stored inspection, shown modeless.
    static TInspekcijaForm *OpenStored(QWidget *owner, int inspectionId);

    // The inspection's id; -1 until it is stored.
    int InspectionId() const;
    // Reads the fine list and its total again (after a fine window stored or closed).
    void ReloadFines();
    const inspections::FineList &Fines() const { return m_fines; }
    const inspections::InspectedDriverList &Drivers() const { return m_drivers; }

    // What a fine window of this inspection is made with.
    struct FineContext {
        int inspectionId = -1;
        int locationIndex = 0;     // GdjeCombo
        QDate inspectionDate;      // DatPoc
        QStringList driverRows;    // "surname first name||driver id", removed rows included
        QStringList workshopRows;  // company rows of kind 2 or 3
        QString responsiblePerson; // Odgovorni
        QStringList inspectorRows; // the inspector box's rows
        int inspectorIndex = -1;   // and its selection
        int runningNumber = 1;     // fines listed + 1
    };
    FineContext NewFineContext() const;

    // Opens the fine window on a stored fine (fineId > 0) or on a new one from a definition, owned by this window
    // and counted until it closes; its closing reloads the fine list.
    QWidget *OpenFineWindow(int fineId, int definitionId);
    // "Excel .xls": the inspection as shown, saved or not, filled into the form "INSPdef.xlsx", saved and opened.
    void ExportReport();

    // The inspector and company rows to choose from (the main window's lists by default).
    void SetChoiceLists(const QStringList &inspectors, const QStringList &companies);
    // The session's companies changed: the "Naziv" list shows them, the chosen company and everything typed stay.
    void CompaniesChanged();
    // The drivers of a company offered for choice ("||" rows: first name, surname, id, OIB, contact, active).
    static std::function<QStringList(int companyId)> CompanyDrivers;
    // Lets the user pick one row; the chosen row or an empty text.
    static std::function<QString(QWidget *owner, const QString &caption, const QStringList &rows)> PickDriver;
    // The folder of the form template "INSPdef.xlsx" and of "Obrasci/Inspekcija" (the program's by default).
    static std::function<QString()> ProgramFolder;

    int CompanyId = -1;
    int InspectorId = -1;
    int HelpContext = -1; // -1 basic mode, 1 processing mode

    void PrepareNew();
    void LoadInspection(int scope); // 0 all, 1 the row and the drivers, 100 the fines
    bool SaveInspection();
    bool SaveDrivers();
    void ApplyMode();
    void ClearFields();

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void TvrtkeListSelect(int index);
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void IKazneCellClick();

    TVozacInspekcijaForm *DriverDialog();

    // Top panel.
    QLineEdit *Oznaka, *Mjesto, *Opis;
    QDateEdit *DatZahtjeva;
    OwnerDrawComboBox *InspektoriList;
    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet3, *ObradaSheet, *Obrada2Sheet, *OstaloSheet;
    // "Osnovni podaci".
    QDateEdit *DatPoc, *DatKraj, *DatOd, *DatDo;
    QLineEdit *VriPoc, *VriKraj, *VriOd, *VriDo;
    QLabel *VriPocLabel, *Label3, *VriKrajLabel, *Label17, *VriOdLabel, *Label44, *VriDoLabel;
    OwnerDrawComboBox *TvrtkeList;
    QLineEdit *AdrUlica, *AdrMjesto, *TvOIB, *Odgovorni;
    QComboBox *TipInspekcije, *GdjeCombo;
    QPlainTextEdit *Detalji, *Napomena, *Izvjesce;
    // Processing tabs.
    QTableWidget *IVozaci, *IKazne;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn5, *BitBtn6;
    QLabel *KUkupno, *DetaljiKazna;
    // "Ostalo".
    QLineEdit *IIme, *IPrezime, *IKontakt, *IOIB, *IID, *IUnosID;
    QLabel *DVUnos, *IDUnos, *DEL;
    QPushButton *BitBtn7;
    // Bottom panel.
    QPushButton *Button1, *Button2, *Button3;

protected:
    void showEvent(QShowEvent *event) override;
    // Closed with changes not stored ("Otkaži", "Povratak", Esc, the title bar's X): asks first.
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildTopPanel();
    QWidget *buildBasicTab();
    QWidget *buildDriverTab();
    QWidget *buildFineTab();
    QWidget *buildOtherTab();
    void FormShow();
    void fillDriverList();
    void showFines();
    bool gather(inspections::InspectionRecord &record) const;
    // gather, with every unreadable time and backward period refused and shown; false when refused.
    bool readable(inspections::InspectionRecord &record);
    void showRecord(const inspections::InspectionRecord &record);
    void selectCompany(int index);
    bool processing() const;
    // The mark, the inspector and the company given; false after the message otherwise.
    bool requiredGiven() const;
    // What the fields and the driver list hold, to tell a change from what was loaded or stored (m_loaded).
    QStringList shown() const;
    QStringList m_loaded;

    inspectionui::DateTimePair start() const { return {DatPoc, VriPoc}; }
    inspectionui::DateTimePair end() const { return {DatKraj, VriKraj}; }
    inspectionui::DateTimePair from() const { return {DatOd, VriOd}; }
    inspectionui::DateTimePair to() const { return {DatDo, VriDo}; }

    QStringList m_inspectorRows, m_companyRows;
    int m_companyIndex = -1; // the company chosen before, restored when a change is not confirmed
    inspections::InspectedDriverList m_drivers;
    inspections::FineList m_fines;
    QList<QPointer<QWidget>> FineWindows;
    TVozacInspekcijaForm *m_driverDialog = nullptr;
};
