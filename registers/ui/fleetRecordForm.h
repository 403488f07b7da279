#pragma once
// The edit windows of fleet records, one family: "Servis vozila", "Osiguranje vozila", "Registracija vozila" and
// "Periodička provjera". Tag: the record's IDEV or -1 for a new one; PresetVehicleId: the vehicle to choose.
// Accepted after a save.
#include "registers/core/fleetRecords.h"

#include <QDialog>

class OwnerDrawComboBox;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;

class TFleetRecordForm : public QDialog {
    Q_OBJECT
public:
    TFleetRecordForm(int kind, QWidget *parent = nullptr);

    int PresetVehicleId = -1;
    const int Kind;

    OwnerDrawComboBox *VoziloCombo;
    QLabel *Label6;
    QDateEdit *Datum, *SljedeciDatum;
    QTimeEdit *Vrijeme;
    QCheckBox *VrijemeDa, *DaSljedeci = nullptr, *KmNeovisno = nullptr;
    QLineEdit *StanjeKm, *StanjeKm2 = nullptr, *DeltaKm = nullptr;
    QLineEdit *CijenaUk = nullptr, *PDV = nullptr, *RSati = nullptr, *Racun = nullptr;
    QComboBox *Firma = nullptr;
    QLineEdit *Serviser = nullptr, *ShortOpis = nullptr, *Djelatnik;
    QComboBox *OsiguranjeTip = nullptr;
    OwnerDrawComboBox *Tip = nullptr;
    QLineEdit *NazivNovo = nullptr, *TrajeNovo = nullptr;
    QPlainTextEdit *Opis;
    QPushButton *BitBtn1, *BitBtn2;

    // Opening: resets the fields and loads the record of Tag. False when the record cannot be read.
    bool FormShow();
    // Saves; false when nothing was saved (the other-item window without a vehicle, or a failure shown).
    bool BitBtn1Click();
    void Label6DblClick();
    void StanjeKm2Exit();
    void DeltaKmExit();
    void TipSelect();
    void DatumExit();
    void TrajeNovoExit();
    // Closed with changes not stored ("Otkaži", Esc, the title bar's X): asks first.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ResetFields();
    void LoadKinds();
    void fillVehicles();
    registers::FleetRecord record() const;
    void showRecord(const registers::FleetRecord &r);

    // "Vrijedi do" set without the window computing it: replaced by a computed date only when the user agrees.
    void setValidTo(const QDate &date);
    QString dateName() const;
    QString validToName() const;
    bool m_validToTyped = false;
    bool m_settingValidTo = false;

    QStringList m_vehicles;
    registers::FleetRecord m_loaded; // what the fields held when the record was loaded
    bool m_activeOnly = true;
    int m_runningNumber = 0;
};

class TServisForm : public TFleetRecordForm {
    Q_OBJECT
public:
    explicit TServisForm(QWidget *parent = nullptr) : TFleetRecordForm(registers::ServiceKind, parent) {}
};
class TOsiguranjeForm : public TFleetRecordForm {
    Q_OBJECT
public:
    explicit TOsiguranjeForm(QWidget *parent = nullptr) : TFleetRecordForm(registers::InsuranceKind, parent) {}
};
class TRegistracijaForm : public TFleetRecordForm {
    Q_OBJECT
public:
    explicit TRegistracijaForm(QWidget *parent = nullptr) : TFleetRecordForm(registers::RegistrationKind, parent) {}
};
class TPeriodickiForm : public TFleetRecordForm {
    Q_OBJECT
public:
    explicit TPeriodickiForm(QWidget *parent = nullptr) : TFleetRecordForm(registers::OtherItemKind, parent) {}
};

extern TServisForm *ServisForm;
extern TOsiguranjeForm *OsiguranjeForm;
extern TRegistracijaForm *RegistracijaForm;
extern TPeriodickiForm *PeriodickiForm;

// The edit window of a kind (0, 1, 2, 100); nullptr when it does not exist.
TFleetRecordForm *FleetEditor(int kind);
