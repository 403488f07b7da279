#pragma once
// "Pregled i promjena aktivnosti unesenih s kartice (ddd)": one imported day reviewed and corrected. One long-lived
// window shown modally per day; "Promijeni" stores the day and ends the dialog accepted. Closed with changes not
// stored ("Otkaži", Esc, the title bar's X), it asks whether to store them first.
#include "dayrecords/core/cardDayStore.h"

#include <QDialog>

class ActivityGridTable;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

class TfrmARucniUnos : public QDialog {
    Q_OBJECT
public:
    explicit TfrmARucniUnos(QWidget *parent = nullptr);

    // Shows the day modally; the dialog's result (Accepted after a save).
    int ShowDay(int dayId);

    QTabWidget *Pages;
    QLabel *Vozac, *Datum, *Predeno, *VrijemeUNosa, *VrstaUnosa, *DDDfile, *GMTDelta, *Nocna, *KmDefGreska;
    QLineEdit *Pocetno, *Zavrsno;
    QPlainTextEdit *Napomena;
    QListWidget *OstaliDatumi;
    ActivityGridTable *AGrid;
    QTableWidget *SumGrid;
    QLabel *ukVrijeme, *ukKm, *ukL, *prosjek, *Greska;
    QCheckBox *isOut;
    QPushButton *BitBtn1, *BitBtn2;

    void FormShow();
    void LoadDay(int dayId);
    void RecalcTotals();
    // Saves; false when nothing was stored (the window stays open).
    bool BitBtn2Click();
    // "Otkaži", Esc and the title bar's X: with changes not stored, asks to store them ("Da" stores, and the window
    // stays open when the save is refused).
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    void odometerExit();
    // What the window shows that a save stores, to tell whether the user changed anything.
    struct Shown {
        QList<ActivityRow> rows;
        QString startKm, endKm, note;
        bool out = false;
    };
    Shown shown() const;
    bool changedSinceLoading() const;
    CardDay m_day;
    Shown m_loaded;
};

extern TfrmARucniUnos *frmARucniUnos;
