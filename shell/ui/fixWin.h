#pragma once
// "Fix-prozor": one page per one-off check and repair of stored records. The work is done by
// shell/core/repairs; the pages gather their options, ask, and list what comes back.
#include "shell/core/repairs/databaseRepairs.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

class TFixWin : public QDialog {
    Q_OBJECT
public:
    explicit TFixWin(QWidget *parent = nullptr);
    ~TFixWin() override;

    QTabWidget *PageControl1;
    // "Vozila-fix"
    QPushButton *BitBtn1;
    QLabel *NC;
    QProgressBar *PB1, *PB2;
    QListWidget *ListBox1, *ListBox2;
    // "12/2011"
    QPushButton *BitBtn2;
    QListWidget *LB;
    // "Noćna vožnja (05/2012)"
    QCheckBox *DatumiChk, *NocniOstavi;
    QDateEdit *Dani1, *Dani2;
    QLineEdit *NocniOd, *NocniDo;
    QPushButton *BitBtn4, *BitBtn3;
    QProgressBar *PBNV;
    QListWidget *LB3;
    // "X/2012"
    QLineEdit *OldID;
    QComboBox *NewID;
    QCheckBox *KVozCheck;
    QPushButton *BitBtn5, *BitBtn6;
    QListWidget *Nepostojeca;
    // "XI/2012"
    QPushButton *BitBtn7;
    QListWidget *XI2012;
    QProgressBar *XIPB;
    // "2014-od-do"
    QPushButton *BitBtn9;
    QListWidget *OdDoList, *OdDoDetalji;
    // "BiH kazne"
    QPushButton *Button1;
    QPlainTextEdit *BrckoDef;

    void FormShow();
    void BitBtn1Click();
    void ListBox2DblClick();
    void BitBtn2Click();
    void NightClick(bool save);
    void NocniOdExit(QLineEdit *edit);
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn9Click();
    void Button1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
};

extern TFixWin *FixWin;
