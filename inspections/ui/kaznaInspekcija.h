#pragma once
// "Prekršaj/kazna": one fine of an inspection, new (from a fine definition) or stored. Created per use by the
// inspection window, shown modeless, frees itself when closed and then says so (Closed), so that its opener
// reloads its fine list.
#include "inspections/core/fineStore.h"

#include <QDate>
#include <QStringList>
#include <QWidget>

class OwnerDrawComboBox;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

class TKaznaInspekcijaForm : public QWidget {
    Q_OBJECT
public:
    explicit TKaznaInspekcijaForm(QWidget *owner = nullptr);
    ~TKaznaInspekcijaForm() override;

    // What the inspection window hands a new fine.
    struct NewFine {
        int inspectionId = -1;
        int definitionId = -1;
        QDate inspectionDate;      // the start of the inspection
        int locationIndex = 0;     // its place of inspection
        QStringList driverRows;    // "surname first name||driver id"
        QStringList workshopRows;  // company rows of kind 2 or 3; empty: the main window's
        QStringList inspectorRows; // InspectorList rows; empty: the main window's
        int inspectorIndex = -1;   // the selected row of inspectorRows, or else
        int inspectorId = -1;      // the inspector to select
        QString responsiblePerson;
        int runningNumber = 1;
    };
    // Fills the window for a new fine and shows it.
    void OpenNew(const NewFine &fine);
    // Fills the window with a stored fine and shows it.
    void OpenStored(int fineId);

    int FineId = -1;
    int InspectionId = -1;
    int DefinitionId = -1;
    int RunningNumber = 1;
    QDate InspectionDate = QDate::currentDate();
    int LocationIndex = 0;
    QStringList DriverRows, WorkshopRows;
    QString ResponsiblePerson;
    QString Snapshot;

    QLabel *Sifra, *Clanak, *Stavak, *Tocka, *Veza, *Opis, *Iznos0, *Valuta0;
    QToolButton *BitBtn6;
    OwnerDrawComboBox *InspektoriList;
    QTabWidget *PageControl1;
    QLineEdit *Iznos, *Valuta;
    QDateEdit *DatKontrola, *DatPrekrsaj;
    QLineEdit *VriPoc;
    QLabel *VriPocLabel;
    QComboBox *GdjeCombo;
    QLineEdit *GdjeOpis, *RegOznaka;
    QPlainTextEdit *Napomena;
    QCheckBox *FO, *PO, *SR, *VO, *OO;
    OwnerDrawComboBox *VozacCombo, *RadionicaCombo;
    QLineEdit *Odgovoran, *PrimjenaOpis;
    QLineEdit *IPrekrsaj, *Ikazna, *rbr;
    QComboBox *PlacenoCombo, *ZalbaCombo;
    QPushButton *Button1, *Button2;

    void ResetFields();
    void LoadDefinition(int definitionId);
    void LoadFine();
    bool InsertFine();
    bool UpdateFine();
    QString BuildSnapshot() const;
    void UpdatePartyControls();
    // Stores the fine and closes; false (the window stays open) when a field is refused or the save failed.
    bool Button2Click();
    void BitBtn6Click();
    void IznosExit();
    void rbrExit();
    void VriPocExit();
    void VriPocLabelDblClick();

signals:
    // The window is closing; the inspection's fine list should be read again.
    void Closed(int inspectionId);

protected:
    // Closed with changes not stored ("Povratak", Esc, the title bar's X): asks first.
    void closeEvent(QCloseEvent *event) override;

private:
    QStringList m_loaded; // what the fields showed when the fine was opened or stored
    bool isNew() const { return FineId == -1; }
    inspections::FineRecord gather() const;
    void setInspectorRows(const QStringList &rows, int inspectorId);
    bool selectInspector(int inspectorId);
    void selectOrAdd(OwnerDrawComboBox *box, const QString &row);
    void showDefinition(const inspections::FineDefinitionView &definition);
    void setLiable(int bits);

    int m_loadedDefinitionId = -1;
    int m_loadedPlace = 0, m_loadedPaid = 0, m_loadedAppeal = 0;
};
