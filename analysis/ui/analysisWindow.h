#pragma once
// What both analysis windows share: the driver and period choice, the run with its progress panel, the result
// list, the day list with its charts, the interval and daily tables, the option boxes kept per window in
// "postavke.dat", the navigation between them and the infringement report.
#include "analysis/core/analysisOptions.h"
#include "analysis/core/analysisRun.h"
#include "analysis/core/infringementReport.h"

#include <optional>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TDayForm;

class AnalysisWindow : public QWidget {
    Q_OBJECT
public:
    // name: the window's section in "postavke.dat".
    AnalysisWindow(analysis::Generation generation, const QString &caption, const QString &name,
                   QWidget *parent = nullptr);
    ~AnalysisWindow() override;

    int DriverId = -1;
    double FirstRecordDate = 0; // found at the last show with AnalizaDateCheck; 0 until found
    double LastRecordDate = 0;
    double ChartScale = 0;  // pixels per minute of the last drawn day chart
    int ChartLeft = 0;      // x of minute 0 of the last drawn day chart
    int ChartLength = 1440; // minutes of the last drawn day chart

    analysis::AnalysisWindowState State;

    // Top panel.
    QLabel *VIme, *Label2;
    QDateEdit *Dani1, *Dani2;
    QPushButton *BitBtn1; // "Obnovi"
    QPushButton *BitBtn2; // "Ispiši"
    QTabWidget *PageControl3;
    QWidget *TabGraphic, *TabTables, *TabResults, *TabDaily, *TabWeekly, *TabTrace, *TabSettings;
    // "Grafički pregled".
    QComboBox *ComboBox1;
    QLabel *Counter;
    QListWidget *Dani;
    QWidget *PB; // the legend
    // "Tablični pregled".
    QLabel *orgTitle, *obrTitle;
    QTableWidget *orgTablica, *obrTablica;
    QFrame *HintPanel0, *hintPanel; // 2015: totals of marked rows
    QLabel *HintLabel0, *hintLabel;
    // "Prekršaji".
    QListWidget *analizaBox;
    QListWidget *obradaBox;
    // "Dnevna analiza".
    QTabWidget *DailyTabs;
    QTableWidget *dnTablica, *obTablica2, *obTablica, *ob24, *nocTablica;
    // "Tjedna analiza".
    QPlainTextEdit *TjObracun, *PerfInfo;
    // Hidden trace tab.
    QPlainTextEdit *tmpDnevna, *TjPregled, *test1, *test2, *test3;
    // "Postavke".
    QCheckBox *InfoShow, *SpremnostOdmorUvijek, *SpremnostOdmorPosada, *SpremnostOdmorSuvozac, *SCPGroup, *CheckBox1,
        *korektSljedeci, *KorektObracunskiDan2013, *Prekidi2013, *ExcludeOUT, *RVSpremnostNe, *RVOstaloNe, *RVDirekt;
    // Shown while the run works.
    QFrame *ObradaPanel;
    QProgressBar *PB1, *PB2;

    analysis::Generation generation() const { return State.generation; }
    // The options of the next run: the settings' values and this window's boxes.
    analysis::AnalysisOptions RunOptions() const;

    // The opener's call: the driver of the next show (the period stays). A window already open shows the new
    // driver at once, so no run of one driver stands under another's name.
    void SetDriver(int driverId);
    void ClearViews();
    void BitBtn1Click();
    void BitBtn2Click();
    void Dani1Exit();
    void Label2DblClick();
    // Runs the window's analysis over the chosen period into the result list.
    void RunFromWindow();

    void analizaBoxDblClick(int row);
    void analizaBoxRightDblClick(int row);
    void obradaBoxDblClick();
    void ComboBox1Select();
    void BuildDayList();
    void DaniDblClick();
    void DaniRightDblClick(int row);
    // The clock time under the pointer on the day under it.
    void DaniMouseMove(QPoint at);
    // Selects the day in Dani and shows "Grafički pregled"; false when the list has no such day.
    bool ShowDayInList(int day);

    void orgTablicaDblClick(int row);
    void obrTablicaDblClick(int row);
    void obTablica2DblClick(int row);
    // 2015: totals of the marked rows, "Označi sve u istom danu", "Ukloni sve oznake".
    void ShowMarkedTotals(QTableWidget *grid);
    void MarkSameDay(QTableWidget *grid);
    void ClearMarks(QTableWidget *grid);
    // Alt+F11: the hidden tabs.
    void ShowHiddenTabs();

    // The report of the result list; false when nothing was printed. With a document, the pages are only built
    // into it (no preview).
    bool PrintInfringementReport(report::Document *into = nullptr);
    // "Ispiši" on any other tab: that tab's table or text; false when it has nothing to print.
    bool PrintActiveTab(report::Document *into = nullptr);
    // The inputs of the report as the settings and the window give them.
    analysis::InfringementReportInputs ReportInputs() const;

    // The last day view this window opened.
    TDayForm *LastDayView = nullptr;

protected:
    // The run of the window's generation; returns its milliseconds.
    virtual int RunGeneration(const analysis::AnalysisOptions &options, double d1, double d2, QStringList &output) = 0;
    // Fills the daily and weekly tables from the generation's lists.
    virtual void FillGenerationTables() = 0;

    void showEvent(QShowEvent *event) override;
    // The driver's name and period, the views cleared, as a new show of the window has them.
    void LoadDriver();
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Helpers of the list filling (analysisWindowLists.cpp).
    static void FillTable(QTableWidget *grid, const QStringList &captions, const std::vector<QStringList> &rows);
    static void FillText(QPlainTextEdit *edit, const QStringList &lines);

private:
    void buildLayout(const QString &caption);
    QWidget *buildTopPanel();
    QWidget *buildGraphicTab();
    QWidget *buildTablesTab();
    QWidget *buildResultsTab();
    QWidget *buildDailyTab();
    QWidget *buildWeeklyTab();
    QWidget *buildTraceTab();
    QWidget *buildSettingsTab();
    void buildProgressPanel();
    void readOptions();
    void writeOptions();
    void fillIntervalTables();
    void fillResultList(const QStringList &lines);
    void placeTables();
    void paintLegend(QWidget *target);
    static int rowOfDate(QTableWidget *grid, const QString &date);
};
