#pragma once
// The analysis run of both generations (TAnalizaForm::RunAnalysis, TAnaliza2015Form::RunAnalysis): loads a
// driver's intervals for a period, prepares the timeline and hands it to the checking stages, which write
// their result lines into the caller's output list.
#include "analysis/core/analysisOptions.h"
#include "analysis/core/dayClock.h"
#include "analysis/core/intervalGrid.h"
#include "analysis/core/intervalLines.h"
#include "analysis/core/intervalLoading.h"
#include "analysis/core/intervalRows.h"

#include <functional>
#include <limits>
#include <QElapsedTimer>
#include <QStringList>
#include <vector>

namespace analysis {

// What an analysis window keeps of its runs. Every run empties and refills the interval lists, the log
// (obradaBox), tmpDnevna and, in the 2015 window, PerfInfo; test3 and TjObracun grow by one block per run.
struct AnalysisWindowState {
    explicit AnalysisWindowState(Generation g) : generation(g) {}

    Generation generation;

    QStringList OriginalIntervals;
    QStringList WorkingIntervals;
    QStringList Intervals;

    QStringList obradaBox; // "Tijek obrade"
    QStringList tmpDnevna;
    QStringList PerfInfo;         // 2015: time of each phase
    QStringList TjObracun;        // 2015
    QStringList test3;            // 2015
    QStringList NightWorkResults; // 2015: emptied by the run before its stages

    int analizaBoxTag = 0;              // day number of the time base of the last run (analizaBox.Tag)
    DayClock days;                      // the days of the last run: its minutes read through it
    double FirstAccountingDayStart = 0; // 2015: set by the daily checks

    // The rows of the interval tables ("Originalni podaci": OriginalIntervals, "Prilagođeni podaci": Intervals)
    // as numbers; the tables show them through IntervalGridRowOf. In the 2015 window the rows before the first
    // accounting day are hidden.
    std::vector<Interval> orgTablica;
    std::vector<Interval> obrTablica;
    int orgTablicaHiddenRows = 0;
    int obrTablicaHiddenRows = 0;
};

// The state of one run, shared with the stages it calls.
struct AnalysisRunContext {
    AnalysisRunContext(AnalysisWindowState &w, const AnalysisOptions &o, QStringList &output)
        : window(w), options(o), Output(output), generation(w.generation)
    {
    }

    AnalysisWindowState &window;
    const AnalysisOptions &options;
    QStringList &Output;
    Generation generation;

    int DriverId = -1;
    bool Flag = true;
    double D1 = 0;
    double D2 = 0;

    int B = 0;               // day number of the time base (its 00:00)
    DayClock days;           // the days from B on real time: every day start and clock time goes through it
    int FirstPeriodRow = -1; // index in Intervals of the first interval on the day of D1
    double WeeklyEnd = 0;    // first run: D2 + 1
    double D2Plus2 = 0;      // 2015 run: D2 + 2, not moved
    int H = 0;               // 2015 run: horizon day (the Sunday on or after D2 + 2)
    qint64 HorizonMinute = 0;
    qint64 RecordsEnd = -1; // end of the last day with records (the 2015 run fills rest after it); -1: unknown
    qint64 RecordsStart = std::numeric_limits<qint64>::min(); // the first recorded minute; lowest: unknown
    qint64 LastRecordEnd = -1; // the minute the records end (the first run fills rest to the day's end); -1: unknown
    int L = 0;                 // 2015 run: load start (B - 112)
    QStringList NightWindows;  // 2015 run

    // The interval being handled; the stages use these as their own working variables.
    qint64 CurrentStart = 0;
    qint64 CurrentEnd = 0;
    int CurrentActivity = 0;
    int CurrentStatus = 0;
    qint64 CurrentDay = 0;
    qint64 PreviousDay = -1;

    // Intervals as numbers, for the stages (the same content as the window's list).
    std::vector<Interval> intervals;
    // The timeline of the break and working-time checks where it differs from intervals: there a crew's
    // availability is rest when the options ask for it (Art 7: a break in the moving vehicle), while a daily or
    // weekly rest is never made of availability (Art 4(f)). Empty when the two are the same.
    std::vector<Interval> breakAndWorkIntervals;
    const std::vector<Interval> &breakAndWorkTimeline() const
    {
        return breakAndWorkIntervals.empty() ? intervals : breakAndWorkIntervals;
    }

    QElapsedTimer clock; // started at the beginning of the run

    // Appends a line to the processing log when Flag is set.
    void log(const QString &line)
    {
        if (Flag)
            window.obradaBox.append(line);
    }
};

// A checking stage: works on the run context, returns the milliseconds it took.
using AnalysisStage = std::function<int(AnalysisRunContext &)>;

struct AnalysisStages {
    // The weekly stage of the run's generation; it calls the daily checks (TAnalizaForm::RunWeeklyChecks,
    // TAnaliza2015Form::RunWeeklyChecks).
    AnalysisStage RunWeeklyChecks;
    // 2015 run: night work and working time (TAnaliza2015Form::CheckNightWork), before the weekly stage.
    AnalysisStage CheckNightWork;
};

// The run. Empties Output and fills it through the stages; returns the milliseconds it took.
// Database errors leave it as fb::Error.
int RunAnalysis(AnalysisWindowState &window, const AnalysisSource &source, const AnalysisOptions &options,
                const AnalysisStages &stages, int DriverId, bool Flag, double D1, double D2, QStringList &Output);

// The steps of the run, for callers that load or time them apart.
void StartRun(AnalysisRunContext &context, int DriverId, bool Flag, double D1, double D2);
// Loads the rows (and, in the 2015 run, the night-work windows into the context).
std::vector<IntervalRow> LoadIntervals(AnalysisRunContext &context, const AnalysisSource &source);
// Prepares the loaded rows into the window's interval lists and the context's intervals.
void PrepareIntervals(AnalysisRunContext &context, const std::vector<IntervalRow> &rows);
// Fills the interval tables and finds FirstPeriodRow (with Flag only).
void FillIntervalTables(AnalysisRunContext &context);

// FirstPeriodRow in breakAndWorkTimeline().
int BreakAndWorkFirstPeriodRow(const AnalysisRunContext &context);
// The start interval of the break checks in breakAndWorkTimeline(), given the daily checks' one in intervals.
int BreakStartInterval(const AnalysisRunContext &context, int startIndex);

} // namespace analysis
