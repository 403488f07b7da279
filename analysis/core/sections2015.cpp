/*
 * Assembles one output list from the result lists of a run in two steps. The daily step empties
 * the output and the weekly step adds to what it finds there, so the daily one has to come first.
 * Both cut information rows out of the caller's own lists before writing them.
 */
#include "analysis/core/sections2015.h"

#include "analysis/core/resultLines.h"

namespace analysis::y2015 {

namespace {

// Both ends of the range are removed too; a header line reads as -1 and stays.
void removeCodes(QStringList &lines, int from, int to)
{
    lines.removeIf([from, to](const QString &line) {
        const int code = ResultCode(line);
        return code >= from && code <= to;
    });
}

} // namespace

void AppendDailySections(QStringList &output, WindowLists &lists, const QStringList &nightWorkResults,
                         const AnalysisOptions &options)
{
    output.clear();
    if (!options.AnalizaNeSve)
        AppendSection(output, Section::DailyDrivingV2, lists.DailyDrivingResults);
    else if (options.DVoznjaObracun == 2)
        AppendSection(output, Section::DailyDriving, lists.DailyDrivingResults);
    // With AnalizaNeSve set, daily rest is written only when DOdmorObracun is 2.
    if (!options.AnalizaNeSve || options.DOdmorObracun == 2) {
        if (options.InfoShow)
            removeCodes(lists.DailyRestResults, 550, 599);
        AppendSection(output, Section::DailyRest, lists.DailyRestResults);
    }
    if (options.InfoShow)
        removeCodes(lists.BreakResults, 350, 399);
    AppendSection(output, Section::Breaks, lists.BreakResults);
    AppendSection(output, Section::DailyWork2015, lists.DailyWorkResults);
    AppendSection(output, Section::NightWork, nightWorkResults);
}

void AppendWeeklySections(QStringList &output, WindowLists &lists, const AnalysisOptions &options)
{
    AppendSection(output, Section::WeeklyDriving, lists.WeeklyDrivingResults);
    AppendSection(output, Section::WeeklyWork, lists.WeeklyWorkResults);
    if (options.InfoShow)
        removeCodes(lists.WeeklyRestResults, 902, 905);
    AppendSection(output, Section::WeeklyRest, lists.WeeklyRestResults);
    // The daily sections are still in the output here, so a line from either step keeps this one
    // out.
    if (output.isEmpty())
        output.append(NoFindingsLine());
}

} // namespace analysis::y2015
