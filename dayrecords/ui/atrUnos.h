#pragma once
// "Digitalizacija tahografskog listića (analogni tahograf)": one scanned analog chart read into activity rows. The
// intake creates one window per chart found on a page, sets the public fields below (the cut-out chart and its
// edge map, the working size, the page's values) and calls PrepareChart(); the geometry, the unrolled ring and the
// classification are computed in dayrecords/core, the window shows them and keeps the results editable.
//
// The page "Vozač, datum i aktivnosti" holds the two day grids AG1 and AG2 (the shared activity grid with the
// chart's columns "Vozilo" and "tmpNe"), their sums SG1 and SG2, the start minute and the two-day panel. Its entry
// header controls that the sums read (Vozila, Datum, Pocetno, Zavrsno, Predeno) are made here, empty; the header
// group EntryHeader and the button row EntryButtons are where the save adds the rest of the header and its buttons.
#include "dayrecords/core/chartCutOut.h"
#include "dayrecords/core/chartGeometry.h"
#include "dayrecords/core/chartImage.h"
#include "dayrecords/core/chartResults.h"
#include "dayrecords/core/chartSettings.h"

#include <QDate>
#include <QImage>
#include <QStringList>
#include <QWidget>

class ActivityGridTable;
class ChartImageView;
class OwnerDrawComboBox;
class QCheckBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;

class TATRUnos : public QWidget {
    Q_OBJECT
public:
    explicit TATRUnos(QWidget *owner = nullptr);
    ~TATRUnos() override;

    // Set by the intake before PrepareChart().
    QString ScanFileName;
    int ChartNo = 1;
    int ChartCount = 1;
    int PageWidth = 0, PageHeight = 0;
    ChartRect DiscRect;
    QImage PageBitmap;                 // the page (shared; not read after the intake)
    QImage ChartBitmap;                // the cut-out chart, WorkWidth x WorkHeight
    QImage EdgeBitmap;                 // its edge map, the same size
    int WorkWidth = 0, WorkHeight = 0; // from the "Dimenzije" option at creation, then the chart's size (odd)
    bool MultiScan = false;
    int DriverId = -1, VehicleId = -1;
    QDate ChartDate;
    int Tag = -1;

    // Geometry in ChartBitmap pixels.
    int CX = 0, CY = 0, R1 = 146, R2 = 157;
    double Pos0 = 180;
    int R1X = 0, R2X = 0, R1Y = 0, R2Y = 0;
    ChartGeometry Geometry() const;
    void SetGeometry(const ChartGeometry &geometry);

    QImage StripBitmap; // the unrolled ring, 1,440 x (R2 - R1 + 2)
    QStringList Runs;   // the last classification, "start||end||class"
    int NightFrom = 0, NightTo = 300;
    int SelFrom = -1, SelTo = -1;
    int FirstActivityRun = -1;
    int Day1Minutes = 0, Day2Minutes = 0;
    bool TwoDays = false;        // the sheet has rows on both days
    ChartReadingOptions Options; // copied by LoadChartGeometry
    QString ChartSettingsFile;   // "atrpostavke.dat"; tests point it elsewhere

    // The chart, its edge map and the working size from CutOutChart (dayrecords/core/chartCutOut.h).
    void TakeCutOut(const ChartCutOut &cut);

    // Geometry and reading.
    void FormShow();
    void PrepareChart();
    void Recompute();
    void UnrollRing();
    void RotateChart(double angle);
    void MakePreview();
    void ClassifyTrace();
    void LoadChartGeometry();
    bool SaveChartGeometry(QString *errorText = nullptr);

    // Results.
    int StartMinute() const; // Pocetak's Tag
    void SetStartMinute(int minute);
    QList<ChartSheetRow> SheetRows() const;
    QList<ChartDayRow> DayRows(int day) const; // day 1 (AG1) or 2 (AG2)
    void FillDayGrids();
    void UpdateDaySums();
    void UpdateChartSums();
    void ShowTwoDayPeriod();
    void MarkTrailingRest();
    void CarryEndToNextRow(int row, ActivityGridTable *grid);
    void ExportActivities(int mode);
    // The second day counts (it has rows and "Zanemari drugi dan" is not checked).
    bool SecondDayShown() const;

    // Handlers other windows and the save call.
    void BitBtn22Click();
    void BitBtn23Click();
    void BitBtn24Click();
    void BitBtn25Click();
    void PocetakExit();
    void IgnoreDrugiClick();
    void Label15DblClick(); // the odometer at the end of day 1, also after either km edit
    void ViseVozilaClick();
    void VozilaExit();
    void BitBtn28Click();
    void GUIPlusClick();
    void Label16DblClick();
    void int1Exit();
    void PaintGeometryLayer();
    void PaintActivityLayer();
    // With the option "CListic" the chart view's scroll bars stand in their middle.
    void CentreChartView();

    // Controls.
    QTabWidget *PageControl1;
    QWidget *TabListic, *TabAnaliza, *TabUnos;
    ChartImageView *Image321;
    QScrollArea *ScrollBox1; // the chart view's scroll box
    QLabel *ImgView321;
    QScrollArea *ScrollBox3;
    QWidget *PaintBox2;
    QLabel *Panel11;
    QLabel *ICaption;
    QFrame *Panel2; // tuning panel: int1, int2, GUI+ and "(?)°" here; the tuning buttons are added by the tuning
    QVBoxLayout *TuningLayout;
    QLineEdit *int1, *int2;
    QLabel *Label16;
    QCheckBox *GUIPlus;
    QPushButton *BitBtn28;
    QTableWidget *AGrid, *SumGrid, *SG1, *SG2;
    QLabel *ukVrijeme;
    QTabWidget *PageControl3;
    ActivityGridTable *AG1, *AG2;
    QLabel *vrijeme1, *vrijeme2, *greska1, *greska2, *km1, *km2, *L1, *L2, *prosjek1, *prosjek2;
    QLineEdit *Pocetak;
    QPushButton *BitBtn22, *BitBtn23, *BitBtn24, *BitBtn25;
    QFrame *DvodnevniPanel;
    QLabel *OdDoDvodnevni, *Label15;
    QLineEdit *KmKrajDana;
    QCheckBox *IgnoreDrugi, *ViseVozila;
    QFrame *W7Panel1;
    QLabel *rotListic, *fnpreview, *npreview;
    // Entry header values the results read; placed and loaded by the save page.
    QGroupBox *EntryHeader;
    OwnerDrawComboBox *Vozila;
    QDateEdit *Datum;
    QLineEdit *Pocetno, *Zavrsno, *Predeno;
    QHBoxLayout *EntryButtons;
    QMenu *PopupMenu1, *PopupMenu2;

    // Pictures behind the views.
    QImage orgListic;     // the unrotated chart (the source of RotateChart and MakePreview)
    QImage ViewBitmap;    // what the chart view shows (turned when "ATRRotiraj" is on)
    QImage AngleView;     // the angle search's edge map with its ring marks
    QImage previewListic; // the preview square before turning
    QImage RotatedPreview;
    QStringList UnrollFailures; // samples the last unrolling could not read

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildChartPage();
    void buildAnalysisPage();
    void buildEntryPage();
    void fillSheetGrid(const QList<ChartSheetRow> &rows);
    void setDayRows(ActivityGridTable *grid, const QList<ChartDayRow> &rows);
    void showSums(QTableWidget *grid, const ChartSums &sums);
    void showDaySums(int day, const ChartSums &sums);
    QString vehicleName(int index) const;
    void afterDayEdit(ActivityGridTable *grid);
    void copyVehicleDown(ActivityGridTable *grid, int row);
    void sheetKey(int activity);
    bool m_inFill = false;
    bool m_chartDateShown = false; // the intake's date goes in once; later shows keep the user's
};

// The start-up's global instance; the intake makes one window per chart with the main window as owner.
extern TATRUnos *ATRUnos;
