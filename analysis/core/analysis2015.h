#pragma once
// The 2015 analysis (TAnaliza2015Form): the lists its checking stages fill besides the ones every analysis
// window keeps, and the run with its stages plugged in.
#include "analysis/core/analysisRun.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace analysis::y2015 {

// A row of a table the window shows, cell texts by column index.
using TableRow = QStringList;

// What the 2015 window keeps of its runs besides AnalysisWindowState. Every run empties and refills it.
struct WindowLists {
    // Result lines, one list per kind (NightWorkResults lives in AnalysisWindowState).
    QStringList DailyDrivingResults;  // 400, 410, 411, 412
    QStringList DailyRestResults;     // 500 to 503, 521, 550 to 553, 571
    QStringList BreakResults;         // 300, 301, 351
    QStringList DailyWorkResults;     // 600, 601
    QStringList WeeklyDrivingResults; // 800, 801
    QStringList WeeklyWorkResults;    // 810, 820
    QStringList WeeklyRestResults;    // 901, 902, 903, 910, 920

    QStringList DayLines;                  // one line of 19 fields per accounting day
    std::vector<TableRow> obTablica2;      // "Obračunski dani (radne aktivnosti vozača)", 24 columns
    bool obTablica2KorekcijaShown = false; // column 17 "korekcija" is shown only with korektSljedeci
    QString VoznjaUk2;                     // driving of all examined accounting days, "HH:MM"
    std::vector<TableRow> nocTablica;      // "Prema datumu (radno vrijeme)", 10 columns
    QStringList TjPregled;                 // diagnostic trace

    void clearDaily();
};

// Column captions of the two tables ("" for a column without caption).
QStringList DayTableCaptions();
QStringList NightTableCaptions();

// The stages of the 2015 run working on the given lists.
AnalysisStages Stages(WindowLists &lists);

// TAnaliza2015Form::RunAnalysis: the analysis run with the 2015 stages. window must be of the
// 2015 generation. Returns the milliseconds it took; database errors leave it as fb::Error.
int RunAnalysis(AnalysisWindowState &window, WindowLists &lists, const AnalysisSource &source,
                const AnalysisOptions &options, int DriverId, bool Flag, double D1, double D2, QStringList &Output);

} // namespace analysis::y2015
