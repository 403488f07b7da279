#pragma once
// "Očitavanje podataka s digitalnog tahografa (M_ddd datoteka vozilo)": shows a vehicle-unit download (the
// vehicle, company locks, days and odometers, cards, faults, events, overspeeding, technical data and the
// speed record) and exports its lists to a workbook. Nothing is written to the database.
#include "ddd/core/vuDownload.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;

class TfrmVURead : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVURead(QWidget *parent = nullptr);
    ~TfrmVURead() override;

    QLineEdit *FDat;
    QPushButton *BitBtn3, *BitBtn4;
    QListWidget *Info;
    QTabWidget *PageControl1, *reading;
    QWidget *TabSheet1, *TabSheet2;
    QListWidget *OpcenitoLB, *KmLB, *CardLB, *GreskeLB, *DogadajiLB, *PrebrzoLB, *TehnickiLB, *KarticeLB;
    QLabel *EvInfo;
    QTreeWidget *SpeedGrid;
    QListWidget *SGraf;
    QLabel *msView, *msView2;
    QPushButton *XLSGumb;

    void FormShow();
    void BitBtn3Click();
    // Reads the file named in FDat and fills every list; false when nothing could be read.
    bool RenderVuFile();
    void XLSGumbClick();

    const VuDownload &Download() const { return download_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void clearLists();
    void FillSpeedViews();

    VuDownload download_;
    VuLists lists_;
    QString renderedFile_;
};

extern TfrmVURead *frmVURead;
