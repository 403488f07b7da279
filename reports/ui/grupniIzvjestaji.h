#pragma once
// "Definiranje parametara": one report for many drivers at once (the overview report of each driver, or each
// driver's infringement report), printed as one job with a copy per driver that has results.
#include "reports/core/groupReports.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace report {
class Document;
}

class TgrupniIzvjestaji : public QDialog {
    Q_OBJECT
public:
    explicit TgrupniIzvjestaji(QWidget *parent = nullptr);
    ~TgrupniIzvjestaji() override;

    QComboBox *ComboBox1; // report kind
    QDateEdit *Datum, *Datum2;
    QLabel *Label1; // "Vozači:", a click switches active/all drivers
    QListWidget *Vozac;
    QPushButton *BitBtn4, *BitBtn5, *BitBtn6; // check all, invert, clear
    QComboBox *Printeri;
    QPushButton *BitBtn3;
    QFrame *HPanel;
    QProgressBar *pb;
    QLabel *plabel;
    QPushButton *BitBtn1, *BitBtn2; // "Izradi", "Otkaži"
    QComboBox *Tvrtka;

    int DriverFilter = -1; // Label1's Tag: 1 active drivers only

    void LoadDrivers();
    void Label1Click();
    void CheckAll(int how); // 0 check, 1 invert, 2 clear
    // "Izradi". With a document the pages are only built into it (no preview, no printing).
    bool BitBtn1Click(report::Document *into = nullptr);

    // The results of the last run.
    const reports::GroupRun &lastRun() const { return m_run; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    reports::GroupRoutine analysisRoutine(double d1, double d2);

    reports::GroupRun m_run;
    QString m_printer;
    bool m_shownOnce = false;
};

extern TgrupniIzvjestaji *grupniIzvjestaji;
