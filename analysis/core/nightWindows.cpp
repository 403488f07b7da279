/*
 * Turns the night-work windows of a driver's range into the text lines CheckNightWork reads: one
 * XXX line for a single window, otherwise lines keyed by day. The outcome is traced in test3.
 */
#include "analysis/core/nightWindows.h"

#include "analysis/core/minuteArithmetic.h"

namespace analysis {

namespace {
QString windowLine(const QString &key, int start, int end)
{
    return key + QStringLiteral("||") + QString::number(start) + QStringLiteral("||") + QString::number(end);
}
} // namespace

QStringList BuildNightWindows(const std::vector<NightWindowRow> &windowRows, const std::vector<NightWindowRow> &dayRows,
                              int settingsStart, int settingsEnd, QStringList &test3)
{
    QStringList windows;
    // A day row without a window of its own takes the settings' window.
    auto line = [&](const QString &key, const NightWindowRow &row) {
        return row.windowNull ? windowLine(key, settingsStart, settingsEnd) : windowLine(key, row.DNOD, row.DNDO);
    };
    // One distinct window holds for the whole range, so the day rows are not looked at.
    if (windowRows.size() == 1) {
        windows.append(line(QStringLiteral("XXX"), windowRows.back()));
    } else if (windowRows.size() > 1) {
        for (const NightWindowRow &row : dayRows)
            windows.append(line(QString::number(wholeDay(row.DATUM)), row));
    }
    test3.append(QStringLiteral("NOC OD-DO DEFINICIJE U RAZODBLJU, ZA VOZACA"));
    test3.append(windows);
    // Tested after the first trace, which therefore shows what the rows gave before the settings'
    // window is used.
    if (windows.isEmpty()) {
        test3.append(QStringLiteral("NEDEFINRANO!  - inicijalne postavke!"));
        windows.append(windowLine(QStringLiteral("XXX"), settingsStart, settingsEnd));
        test3.append(windows);
    }
    return windows;
}

} // namespace analysis
