#pragma once
// The editor of one vehicle. Opened modally with its Tag the vehicle's key, -1 for a new one; the result is
// Accepted after a save or an edit without changes. A failed save keeps it open with what was typed.
#include "registers/core/vehicleRegister.h"

#include <QDialog>

class OwnerDrawComboBox;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TVoziloForm : public QDialog {
    Q_OBJECT
public:
    explicit TVoziloForm(QWidget *parent = nullptr);

    QLineEdit *Tip, *Oznaka, *masa, *Nosivost, *Ukupno, *GarazniBroj, *BrojSasije, *BrojSjedala, *GodPro, *GodPrveReg;
    OwnerDrawComboBox *Vrsta, *sDrzava;
    QPlainTextEdit *Napomena;
    QCheckBox *CheckBox1;
    QPushButton *BitBtn1, *BitBtn2;

    // Loads the vehicle of the Tag (or empties the form); false when the vehicle is gone.
    bool FormShow();
    // Saves; false (the editor stays open) on blank make or registration or a failed save.
    bool BitBtn1Click();

    registers::VehicleRecord record() const;
    // Closed with changes not stored ("Otkaži", Esc, the title bar's X): asks first.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showRecord(const registers::VehicleRecord &record);
    registers::VehicleRecord m_shown;
};

extern TVoziloForm *VoziloForm;
