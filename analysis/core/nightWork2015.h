#pragma once
// Night work and working time of the 2015 analysis (TAnaliza2015Form::CheckNightWork): the working time of
// every calendar day from the first day of the period, one row of nocTablica per day with working time, and
// a 660 or 661 line for each day with night work and more than 10 hours of working time.
#include "analysis/core/analysis2015.h"

#include <QString>
#include <QStringList>

namespace analysis::y2015 {

struct NightWindow {
    int start = -1; // minutes of the day; -1: none
    int end = -1;
};

// The window of a day (its day number) in per-day mode: the first line of nightWindows whose first field is
// that day; -1 and -1 when none.
NightWindow LookupNightWindow(const QStringList &nightWindows, qint64 day);
// A minute of the day lies in the window, both bounds included. A window whose start is after its end
// passes midnight and holds its start but not its end (22:00 to 06:00 holds 22:00 to 05:59); an empty window
// (start equal to end) or a missing one holds none.
bool InNightWindow(int minute, const NightWindow &window);
QString ActivityName(int activity);
bool CountsAsWorkingTime(int activity, const AnalysisOptions &options);

// The stage; returns the milliseconds it took. Fills NightWorkResults, nocTablica and test3.
int CheckNightWork(AnalysisRunContext &context, WindowLists &lists);

} // namespace analysis::y2015
