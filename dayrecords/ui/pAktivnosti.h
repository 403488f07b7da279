#pragma once
// "Potvrda o aktivnosti": makes, copies or edits one attestation of activities, and prints its form.
#include "dayrecords/core/attestation.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TPAktivnostiForm : public QWidget {
    Q_OBJECT
public:
    explicit TPAktivnostiForm(QWidget *owner = nullptr);
    ~TPAktivnostiForm() override;

    // A new window owned by owner with the request's attestation, shown modeless; nullptr when it cannot be read.
    static TPAktivnostiForm *Open(QWidget *owner, const AttestationRequest &request);
    // Fills the fields for the request; false (after the message) when the attestation cannot be read.
    bool Load(const AttestationRequest &request);

    // The attestation as the fields hold it; false with a message when a time makes no time.
    bool Gather(Attestation &attestation, QString &error) const;
    // Saves; on success prints when the settings ask and closes the window.
    bool Save();
    // The form's pages: preview first when the settings ask, else straight to the printer.
    void Print();

    int DriverId = -1;
    int FillerId = -1;
    int Model = 0;

    QLineEdit *NazivTvrtke, *UlicaTvrtke, *DrzavaTvrtke, *TelefonTvrtke, *FaksTvrtke, *MailTvrtke;
    QLineEdit *ImePopunio, *PrezimePopunio, *FunkcijaPopunio;
    QLineEdit *ImeVozac, *PrezimeVozac, *BrojVozac;
    QDateEdit *DRodenja, *DatZaposlen, *RazdobljeOd, *RazdobljeDo, *DatumPotvrde, *DatumPotpisa;
    QLineEdit *SatOd, *SatDO, *MjestoPotvrde, *MPotpisa;
    QCheckBox *DoCheck, *PotpisCheck;
    QLabel *DeltaTraje, *Nesluzbena, *ImePopunioLabel, *ImeVozacLabel;
    QListWidget *AktivnostLista;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn7;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Closed with changes not stored ("Otkaži", Esc, the title bar's X): asks first.
    void closeEvent(QCloseEvent *event) override;

private:
    void display(const Attestation &a, const QDate &openEndDay);
    void UpdateKindPanel();
    void UpdateDuration();
    void PickSigner();
    void PickDriver();
    // What the fields and the choices made beside them hold.
    QStringList shown() const;
    int attestationId_ = -1;
    QStringList loaded_; // shown() when the attestation was loaded or stored
};

// The start-up instance: never shown.
extern TPAktivnostiForm *PAktivnostiForm;
