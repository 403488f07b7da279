#pragma once
// "Podaci o vozaču": the editor of one employee. Opened modally with its Tag the employee's key, -1 for a new one;
// the result is Accepted after a save. A failed save keeps it open with what was typed. Closed with changes not
// stored ("Otkaži", Esc, the title bar's X), it asks whether to store them first.
#include "registers/core/driverRegister.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TDjelatnikForm : public QDialog {
    Q_OBJECT
public:
    explicit TDjelatnikForm(QWidget *parent = nullptr);

    QLineEdit *Ime, *Ime1, *Pre1, *Zvanje, *RadnoMjesto, *Osobna, *Adresa, *Kontakt, *MaticniBroj, *TipStr, *Vozacka,
        *Putovnica, *OIB, *Kartica;
    QCheckBox *Vozac, *Aktiv, *Potvrde;
    QPlainTextEdit *Napomena;
    QComboBox *Tip, *Zap;
    QDateEdit *DatZaposlen, *DRodenja;
    QToolButton *Image1, *Image2;
    QPushButton *BitBtn1, *BitBtn2;

    // Loads the employee of the Tag (or empties the form); false when the employee is gone.
    bool FormShow();
    // Saves; false (the editor stays open) on a blank name or a failed save.
    bool BitBtn1Click();
    void Image1Click();
    void Image2Click();
    void Pre1Exit();
    void RadnoMjestoExit();
    void MaticniBrojExit();

    registers::DriverRecord record() const;
    // "Otkaži", Esc and the title bar's X: with changes not stored, asks to store them ("Da" stores, and the editor
    // stays open when the save is refused).
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRecord(const registers::DriverRecord &record);
    // The record as shown, with the tidying the fields do on leaving them done, to tell whether the user changed it.
    registers::DriverRecord comparable() const;
    registers::DriverRecord m_loaded;
};

extern TDjelatnikForm *DjelatnikForm;
