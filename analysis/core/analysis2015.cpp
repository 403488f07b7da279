/*
 * Plugs the 2015 stages into the shared analysis run and empties the lists they fill. RunAnalysis
 * clears those lists first, binds them to the stages through Stages, and leaves loading, preparing
 * and calling to analysis::RunAnalysis. The caption functions place headings by column index, so
 * they have to agree with the cell order of the table rows.
 */
#include "analysis/core/analysis2015.h"

#include "analysis/core/nightWork2015.h"
#include "analysis/core/weekly2015.h"

namespace analysis::y2015 {

// Leaves the weekly result lists and nocTablica alone; RunAnalysis clears those itself.
void WindowLists::clearDaily()
{
    DailyDrivingResults.clear();
    DailyRestResults.clear();
    BreakResults.clear();
    DailyWorkResults.clear();
    DayLines.clear();
    obTablica2.clear();
    VoznjaUk2.clear();
    TjPregled.clear();
}

QStringList DayTableCaptions()
{
    // Starts from 24 empty texts, so the columns not set below (8 to 11, 16 and 18 to 23) stay
    // without a caption.
    QStringList captions(24);
    captions[0] = QStringLiteral("Razdoblje");
    captions[1] = QStringLiteral("Uk. vožnja");
    captions[2] = QStringLiteral("Neprekidna");
    captions[3] = QStringLiteral("Uk. ostali rad");
    captions[4] = QStringLiteral("Uk. spremnost");
    captions[5] = QStringLiteral("Uk. odmor");
    captions[6] = QStringLiteral("max 1");
    captions[7] = QStringLiteral("max 2");
    captions[12] = QStringLiteral("odmor kraj");
    captions[13] = QStringLiteral("slijedi");
    captions[14] = QStringLiteral("last");
    captions[15] = QStringLiteral("original");
    captions[17] = QStringLiteral("korekcija");
    return captions;
}

QStringList NightTableCaptions()
{
    return QStringList{QStringLiteral("Datum"),
                       QStringLiteral("Definiran noćni"),
                       QString(),
                       QStringLiteral("Prva aktivnost"),
                       QString(),
                       QStringLiteral("Zadnja aktivnost"),
                       QString(),
                       QStringLiteral("Razlika"),
                       QString(),
                       QStringLiteral("Obračunato r.v.")};
}

AnalysisStages Stages(WindowLists &lists)
{
    AnalysisStages stages;
    // Both lambdas keep a reference to lists, not a copy, so the WindowLists must outlive the
    // returned stages.
    stages.CheckNightWork = [&lists](AnalysisRunContext &context) { return CheckNightWork(context, lists); };
    stages.RunWeeklyChecks = [&lists](AnalysisRunContext &context) { return RunWeeklyChecks(context, lists); };
    return stages;
}

int RunAnalysis(AnalysisWindowState &window, WindowLists &lists, const AnalysisSource &source,
                const AnalysisOptions &options, int DriverId, bool Flag, double D1, double D2, QStringList &Output)
{
    // An empty timeline calls no stage, so the emptying cannot be left to the stages.
    lists.clearDaily();
    lists.WeeklyDrivingResults.clear();
    lists.WeeklyWorkResults.clear();
    lists.WeeklyRestResults.clear();
    lists.nocTablica.clear();
    return analysis::RunAnalysis(window, source, options, Stages(lists), DriverId, Flag, D1, D2, Output);
}

} // namespace analysis::y2015
