/*
 * Connects the first generation's weekly stage to the shared analysis run. RunAnalysis empties the
 * result lists, then passes the stage from Stages to analysis::RunAnalysis, which calls it once
 * the timeline is prepared. The caption functions give the headings of the calendar-day table and
 * of the two accounting-day tables by column index.
 */
#include "analysis/core/analysisFirst.h"

#include "analysis/core/weeklyFirst.h"

namespace analysis::first {

void WindowLists::clearResults()
{
    // Loops over pointers so that clear() reaches the member lists and not copies; a result list
    // added to WindowLists has to be added here too.
    for (QStringList *list : {&DailyDrivingResultsV0, &DailyRestResultsV0, &DailyDrivingResultsV1, &DailyRestResultsV1,
                              &DailyDrivingResults, &DailyRestResults, &BreakResults, &DailyWorkResults,
                              &WeeklyDrivingResults, &WeeklyWorkResults, &WeeklyRestResults, &CalendarDayLines})
        list->clear();
    dnTablica.clear();
    obTablica.clear();
    obTablica2.clear();
}

QStringList CalendarTableCaptions()
{
    // Position is the column index: the empty text holds column 10, which keeps the 45-minute
    // caption at 11 and the count at 13.
    return {QStringLiteral("Datum"),
            QStringLiteral("Uk. vožnja"),
            QStringLiteral("Neprekidna"),
            QStringLiteral("Uk. ostali rad"),
            QStringLiteral("Uk. spremnost"),
            QStringLiteral("Uk. odmor"),
            QStringLiteral("max 1"),
            QStringLiteral("max 2"),
            QStringLiteral("Uk.r.vrijeme"),
            QStringLiteral("R.Vrijeme 30min"),
            QString(),
            QStringLiteral("R.vrijeme45min"),
            QStringLiteral("Noćni i rad.vri.")};
}

QStringList AccountingTableCaptions()
{
    // The empty texts hold columns 8 to 11 and 16, which puts "korekcija" at 17, the column
    // obTablica2KorekcijaShown speaks of.
    return {QStringLiteral("Razdoblje"),
            QStringLiteral("Uk. vožnja"),
            QStringLiteral("Neprekidna"),
            QStringLiteral("Uk. ostali rad"),
            QStringLiteral("Uk. spremnost"),
            QStringLiteral("Uk. odmor"),
            QStringLiteral("max 1"),
            QStringLiteral("max 2"),
            QString(),
            QString(),
            QString(),
            QString(),
            QStringLiteral("odmor kraj"),
            QStringLiteral("slijedi"),
            QStringLiteral("last"),
            QStringLiteral("original"),
            QString(),
            QStringLiteral("korekcija")};
}

AnalysisStages Stages(WindowLists &lists)
{
    // CheckNightWork stays an empty function: the shared run calls it for the 2015 generation
    // only, and tests it first.
    AnalysisStages stages;
    stages.RunWeeklyChecks = [&lists](AnalysisRunContext &context) { return RunWeeklyChecks(context, lists); };
    return stages;
}

int RunAnalysis(AnalysisWindowState &window, WindowLists &lists, const AnalysisSource &source,
                const AnalysisOptions &options, int DriverId, bool Flag, double D1, double D2, QStringList &Output)
{
    // A run whose timeline is empty calls no stage: nothing of an earlier run may stay.
    lists.clearResults();
    return analysis::RunAnalysis(window, source, options, Stages(lists), DriverId, Flag, D1, D2, Output);
}

} // namespace analysis::first
