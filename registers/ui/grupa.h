#pragma once
// "Podaci o tvrtki": the editor of one company. Opened modally with its Tag the company's key, -1 for a new one;
// the result is Accepted after a save. A failed save is rolled back and keeps it open.
#include "registers/core/companyRegister.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TgrupaForm : public QDialog {
    Q_OBJECT
public:
    explicit TgrupaForm(QWidget *parent = nullptr);

    QLineEdit *Ime, *Adresa, *Kontakt, *MaticniBroj, *OIB, *Ziro, *Devizni, *Sifra, *Telefon, *Fax, *Mail, *Posta,
        *Grad, *Obracun, *Potpis, *Drzava, *TvKartica;
    QPlainTextEdit *Napomena;
    QComboBox *TipCombo;
    QCheckBox *Aktiv;
    QPushButton *BitBtn1, *BitBtn2;

    bool FormShow();
    bool BitBtn1Click();
    void MaticniBrojExit();

    registers::CompanyRecord record() const;
    // Closed with changes not stored ("Otkaži", Esc, the title bar's X): asks first.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRecord(const registers::CompanyRecord &record);
    // The record with the registry number as leaving its field writes it.
    registers::CompanyRecord comparable() const;
    registers::CompanyRecord m_loaded;
};

extern TgrupaForm *GrupaForm;
