#pragma once
// The first analysis (TAnalizaForm): the lists its checking stages fill besides the ones every analysis
// window keeps, and the run with its stages plugged in.
#include "analysis/core/analysisRun.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace analysis::first {

// A row of a table the window shows, cell texts by column index.
using TableRow = QStringList;

// What the first window keeps of its runs besides AnalysisWindowState. Every run empties and refills it.
struct WindowLists {
    // Result lines, one list per kind and accounting variant (v0 calendar days, v1 fixed 24-hour days,
    // v2 days that begin with the first activity after the previous day).
    QStringList DailyDrivingResultsV0; // 100, 110, 111, 112
    QStringList DailyRestResultsV0;    // 200 to 203
    QStringList DailyDrivingResultsV1; // 400, 410, 411, 412, then 1420 and 1400
    QStringList DailyRestResultsV1;    // 500 to 503
    QStringList DailyDrivingResults;   // 400, 410, 411, 412 (v2)
    QStringList DailyRestResults;      // 500 to 503, 521, 550 to 553, 571 (v2)
    QStringList BreakResults;          // 300, 301, 351
    QStringList DailyWorkResults;      // 600, 601
    QStringList WeeklyDrivingResults;  // 800, 801
    QStringList WeeklyWorkResults;     // 810, 820
    QStringList WeeklyRestResults;     // 901, 902, 903, 910, 920

    // Calendar-day lines (14 fields) during the weekly stage; the daily stage reuses the list for its
    // accounting days and leaves the v2 lines (19 fields) in it.
    QStringList CalendarDayLines;

    std::vector<TableRow> dnTablica;       // "Prema datumu": calendar days, 13 columns
    std::vector<TableRow> obTablica;       // "Obračunski dani (kontinuirano)": v1 days, 18 columns
    std::vector<TableRow> obTablica2;      // "Obračunski dani v2": v2 days, 18 columns
    bool obTablica2KorekcijaShown = false; // column 17 "korekcija" is shown only with DnevniSljedeci
    QString VoznjaUk1;                     // driving of all v1 days, "HH:MM"
    QString VoznjaUk2;                     // driving of all v2 days

    // Diagnostic traces of the hidden tab (tmpDnevna lives in AnalysisWindowState).
    QStringList test1;
    QStringList test2;
    QStringList test3;
    QStringList TjPregled;

    void clearResults();
};

// Column captions of the day tables ("" for a column without caption).
QStringList CalendarTableCaptions();
QStringList AccountingTableCaptions();

// The stages of the first run working on the given lists.
AnalysisStages Stages(WindowLists &lists);

// TAnalizaForm::RunAnalysis: the analysis run with the first generation's stages. window must be of the
// first generation. Returns the milliseconds it took; database errors leave it as fb::Error.
int RunAnalysis(AnalysisWindowState &window, WindowLists &lists, const AnalysisSource &source,
                const AnalysisOptions &options, int DriverId, bool Flag, double D1, double D2, QStringList &Output);

} // namespace analysis::first
