#pragma once
// "Očitavanje podataka iz .ddd kontrolnog zapisa (inspekcijska kartica)": shows a control card's inspector,
// control body and card, and the controls the card recorded. Nothing is written to the database.
#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;

class TfrmCCRead : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCCRead(QWidget *parent = nullptr);
    ~TfrmCCRead() override;

    QLineEdit *FDat;
    QPushButton *BitBtn3, *BitBtn4;
    QListWidget *Info;
    QTabWidget *PageControl1, *reading;
    QWidget *TabSheet1, *TabSheet2;
    QTableWidget *NG1;
    QPushButton *XLSGumb; // makes no file here: hidden

    QStringList ControlRows;

    void FormShow();
    void BitBtn3Click();
    void LoadControlCardFile();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
};

extern TfrmCCRead *frmCCRead;
