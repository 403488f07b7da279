#pragma once
// The settings window "Postavke": its controls are the program's live settings. It reads "postavke.dat" once,
// when it is created, and writes it whole on "Zapamti". Other windows never read its controls: they take
// CurrentSettings() and let core make their options from the values.
#include "shell/core/settingsModel.h"
#include "shell/ui/colorPanel.h"
#include "shell/ui/ownerDraw.h"

#include <functional>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

class TopcijeForm : public QDialog {
    Q_OBJECT
public:
    explicit TopcijeForm(QWidget *parent = nullptr);
    ~TopcijeForm() override;

    // The printers offered by the two printer boxes, in the system's order (tests replace it).
    static std::function<QStringList()> PrinterNames;

    void LoadSettings();
    // Writes every key; false (after telling the user) when the file cannot be written.
    bool SaveSettings();
    // The night-work window in minutes of the day; an edit that holds no time gives its default end.
    void GetNightWindow(int &from, int &to) const;
    // The company box with its single entry "Zanemari", the stored default company selected when it holds it.
    void ResetCompanyCombo();

    QTabWidget *PageControl;

    // Tvrtka
    QLineEdit *TvNaziv, *TvAdresa, *Sjediste, *Drzava, *MjObracun, *MPotpisa, *Posta, *TvMBR, *TvOIB, *Telefon, *Faks,
        *email;
    QCheckBox *chkDatumUnosa, *InspektTvrtke, *InspektOnline;
    QComboBox *Tvrtka;
    QPushButton *IzvozButton;

    // Digitalni tahograf
    QLineEdit *Folder, *VUFolder;
    QPushButton *FolderButton, *VUFolderButton, *FxButton;
    QCheckBox *MoveFile;
    OwnerDrawComboBox *zona;
    QCheckBox *VoziloConnect, *OdZadnjeg, *AutoZadnji, *SnimiOriginal;

    // Taholistići
    QLineEdit *SkenFolder;
    QPushButton *SkenFolderButton, *ArhivaAddButton, *ArhivaRemoveButton;
    QCheckBox *SkenMove, *SkenGroup;
    QListWidget *SkenArhiva;
    QCheckBox *Min1, *minVoznja, *neminVoznja, *neminOdmor, *specialKorekcija, *odmor, *CentarRadijus,
        *DefaultIgnoreDrugi, *IgnoreOdmorZadnje;
    QLineEdit *specialMin;

    // Obračun
    QLineEdit *NocniOd, *NocniDo;
    QLabel *NocniLabel;
    QCheckBox *AnalizaNeSve;
    QLabel *DOdmorObracunLabel, *DVoznjaObracunLabel;
    QComboBox *DOdmorObracun, *DVoznjaObracun;
    QCheckBox *DnevniSljedeci, *AnalizaDateCheck, *Posada9, *Analiza2015, *RoundKmFloat;
    QLineEdit *TestOd, *TestDo;
    QPushButton *TestButton;
    QListWidget *TestList;

    // Prikaz
    ColorPanel *T0Boja, *T1Boja, *T2Boja, *T3Boja;
    QCheckBox *Sumarno2x2, *ButtonMulti, *CListic, *GUIPlus, *GUINoLines;
    QLineEdit *footLijevo, *footDesno;

    // Ispis
    QComboBox *EVPrinter, *GRPrinter;
    QCheckBox *ShowBeforeEvIspis, *autoIspis, *cikcakprint, *ShowBeforeGR, *BezAktivnostiTjedni, *BezAktivnosti,
        *NeIspisujPrazne, *IspisUpitDatum, *AETRDisablePrint, *AETRPoruka, *KmHSakrij;

    // Prekršaji
    QLineEdit *PrNaslov, *PrVozacPrimio;
    QPlainTextEdit *PrUvod, *PrKraj;
    QCheckBox *prVozacPrimioCheck, *PrIspisiDatum, *PrPitajDatum, *PrNeDV, *SkipNocno2016;
    QPushButton *NaslovButton1, *NaslovButton2, *UvodButton1, *KrajButton1;

    // Potvrde o aktivnostima
    QCheckBox *PopuniZadnji, *PamtiDjelatnik, *pamtiAktivnost, *pamtiRazdoblje, *Print0000, *AETRDriver,
        *NesluzbenePotvrde;
    QComboBox *AETRTip, *AETRLokal;
    QLineEdit *potvrdaDrzava;

    // Signalizacija graničnih unosa
    QLineEdit *DanaPrije, *VozacDani, *VoziloDani, *BrojDanaDelta, *BrojDanaServis, *BrojDanaOstalo, *BrojKmDelta;
    QLabel *DanaPrijeLabel, *VozacDaniLabel, *VoziloDaniLabel;
    QComboBox *SortBox;
    QCheckBox *AutoStatus;

    // Preciznost
    QComboBox *ATRDimenzije;
    QCheckBox *ATRPovecajManji, *ATRNoCheckVeci, *ATRSmanjiVeci, *ATRBrze, *ATRRotiraj;

    QPushButton *SaveButton, *CancelButton;

    // Handlers.
    void SaveButtonClick();
    void FolderButtonClick();
    void VUFolderButtonClick();
    void SkenFolderButtonClick();
    void ArhivaAddButtonClick();
    void ArhivaRemoveButtonClick();
    void IzvozButtonClick();
    void FxButtonClick();
    void TestButtonClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPages();
    QWidget *buildCompanyPage();
    QWidget *buildDigitalPage();
    QWidget *buildChartPage();
    QWidget *buildAccountingPage();
    QWidget *buildDisplayPage();
    QWidget *buildPrintPage();
    QWidget *buildInfringementPage();
    QWidget *buildAttestationPage();
    QWidget *buildSignalPage();
    QWidget *buildPrecisionPage();
    void wireHandlers();
    void watchKeys(QWidget *root);

    friend settings::Values CurrentSettings();
    // The values the controls hold now, as "Zapamti" would store them; built again only after a control changed.
    const settings::Values &currentValues() const;
    settings::Values readControls() const;
    // Any change of a key's control makes the values built from the controls stale.
    void watchChanges();
    void markChanged() { m_changed = true; }

    void showValues(const settings::Values &values);
    void fillPrinters();
    // Rewrites a time edit as "HH:MM"; an unreadable text is reported and the last valid time comes back.
    void normaliseTimeEdit(QLineEdit *edit);
    void normaliseDayCount(QLineEdit *edit);
    void restoreDayCountDefault(QLineEdit *edit);
    void addArchiveFolder(const QString &folder);

    QString m_DefaultCompany;    // [Tvrtka] Default as read or last saved
    settings::Values m_kept;     // the chart values kept without controls
    QList<QObject *> m_controls; // each key's control by settings::Setting; null for a key without one
    mutable settings::Values m_current;
    mutable bool m_changed = true;
    bool m_reportingTime = false;
};

extern TopcijeForm *opcijeForm;

// The settings as they stand now: the settings window's values, or, without the window, those of "postavke.dat"
// (its defaults when there is none). Kept between calls: taken again from the window after one of its controls
// changed, from the file after it was saved or changed.
settings::Values CurrentSettings();
