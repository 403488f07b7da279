/*
 * Turns a day's intervals into table rows and the rows into totals. BuildDayTable clamps the
 * minutes, works out durations and texts and marks empty rows; RecalcDaySums reads only those
 * rows, so it relies on their minutes lying within 0 to 1440. The numbers are kept beside their
 * display texts, and the sums use the numbers.
 */
#include "dayrecords/core/daySummary.h"

#include "dayrecords/core/activityNames.h"
#include "dayrecords/core/chartRows.h"
#include "dayrecords/core/dayTimeline.h"
#include "shell/core/commonFunctions.h"

#include <algorithm>

#include <cmath>

namespace {

// QString::number writes a point whatever the locale; it becomes a comma, as in the stored
// amounts, before FormatAmount gets the text: 12.5 goes in as "12,500".
QString amountText(double value)
{
    return FormatAmount(QString::number(value, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(',')));
}

QString rowHint(const DayInterval &a)
{
    QString hint = (a.flags & FlagManual) ? QStringLiteral("Ručno") : QStringLiteral("Kartica");
    if (a.outOfScope.trimmed() == QLatin1String("1"))
        hint += QStringLiteral(" OUT (van primjene Pravilnika!)");
    // Type and subtype both default to 0, so an interval that never had them set reads as a manual
    // entry.
    if (a.entryType == 0 && a.entrySubtype < 1)
        hint += QStringLiteral(" - ručni unos");
    else if (a.entryType == 0 && a.entrySubtype == 1)
        hint += QStringLiteral(" - digitalizacija listića");
    hint += QLatin1Char('\r');
    hint += (a.flags & FlagCoDriver) ? QStringLiteral("- Suvozač") : QStringLiteral("- Vozač");
    hint += (a.flags & FlagCrew) ? QStringLiteral(" (posada)") : QStringLiteral(" (samostalno)");
    if (a.flags & FlagHandEntered)
        hint += QStringLiteral("\rAktivnost unesena rukom na tahografu (kartica nije u uređaju)");
    return hint;
}

} // namespace

std::vector<DayTableRow> BuildDayTable(const std::vector<DayInterval> &activities)
{
    std::vector<DayTableRow> rows;
    std::vector<LineClock> clocks;
    for (const DayInterval &a : activities)
        clocks.push_back({a.from, a.zone, a.hasZone, a.to});
    // Needs the whole day, so it is settled before the first row is built. One line without an
    // offset makes it false and leaves the offset texts empty.
    const bool twoOffsets = DayTimelineOf(clocks).axis.twoOffsets();
    for (const DayInterval &a : activities) {
        DayTableRow r;
        r.activity = a.activity;
        r.start = std::clamp(a.from, 0, 1440);
        r.end = std::clamp(a.to, 0, 1440);
        r.empty = r.start == 0 && r.end == 0;
        // An end before the start has passed midnight: 22:00 to 02:00 is 120 + 1440 - 1320 = 240
        // minutes. Equal times other than 0 and 0 give 0 minutes but do not make the row empty.
        r.minutes = r.empty ? 0 : (r.end >= r.start ? r.end - r.start : r.end + 1440 - r.start);
        if (!r.empty) {
            r.from = MinutesToHHMM(r.start);
            r.to = MinutesToHHMM(r.end);
        }
        r.duration = MinutesToHHMM(r.minutes);
        r.kmValue = ParseDecimal(a.km);
        r.litresValue = ParseDecimal(a.litres);
        r.km = FormatAmount(a.km);
        r.litres = FormatAmount(a.litres);
        r.nightFrom = a.nightFrom;
        r.nightTo = a.nightTo;
        r.flags = a.flags;
        r.coDriver = a.flags & FlagCoDriver;
        r.crew = a.flags & FlagCrew;
        r.manual = a.flags & FlagManual;
        r.vehicle = a.vehicle;
        r.hint = rowHint(a);
        if (twoOffsets)
            r.offset = OffsetText(a.zone);
        rows.push_back(r);
    }
    return rows;
}

QString DriverRoleText(const DayTableRow &row)
{
    return row.coDriver ? QStringLiteral("Suvozač") : QStringLiteral("Vozač");
}

QString CrewText(const DayTableRow &row) { return row.crew ? QStringLiteral("Posada") : QStringLiteral("Samostalno"); }

DayTotals RecalcDaySums(const std::vector<DayTableRow> &rows, const QString &kilometres, int dayLength)
{
    DayTotals t;
    for (const DayTableRow &r : rows) {
        t.km += r.kmValue;
        t.litres += r.litresValue;
        // Stands after the km and litres, so a row without times still adds those two.
        if (r.empty)
            continue;
        if (r.end >= r.start) {
            t.sums.add(r.activity, r.start, r.end, r.nightFrom, r.nightTo);
        } else {
            // Split at midnight, so that each part runs forward: 1320 to 120 is added as 1320 to
            // 1440 and 0 to 120.
            t.sums.add(r.activity, r.start, 1440, r.nightFrom, r.nightTo);
            t.sums.add(r.activity, 0, r.end, r.nightFrom, r.nightTo);
        }
        if (r.activity >= 0 && r.activity <= 3)
            t.overall += r.minutes;
        // Rest does not move the first or last activity. Both follow the order of the rows and not
        // the smallest or largest minute, so the rows have to come in time order.
        if (r.activity != ActivityRest) {
            if (t.firstActivity < 0)
                t.firstActivity = r.start;
            t.lastActivity = r.end;
        }
    }
    // A card day's intervals carry no kilometres: its distance is the day's stored one.
    if (t.km < 1)
        t.km = ParseDecimal(kilometres);
    t.total = MinutesToHHMM(t.overall);
    // With a dayLength of 1500, 1500 minutes are still within the day; with the default 1440 they
    // are over.
    t.over24 = t.overall > dayLength;
    t.kmText = QString::number(qRound64(t.km));
    t.litresText = amountText(t.litres);
    // Minutes, hence the division by 60.0 below: 350 km in 300 minutes is 350 / 5 = 70.
    const int driving = t.sums.activity[ActivityDriving];
    // No driving, no speed: the field stays empty.
    if (driving >= 1)
        t.averageSpeed = amountText(t.km / (driving / 60.0));
    if (t.firstActivity >= 0) {
        t.first = MinutesToHHMM(t.firstActivity);
        t.last = MinutesToHHMM(t.lastActivity);
        t.difference = MinutesToHHMM(t.lastActivity - t.firstActivity);
    }
    // The order must match DaySumNames, as name and value are paired by index alone.
    const int values[8] = {t.sums.activity[0], t.sums.activity[1], t.sums.activity[2],  t.sums.activity[3],
                           t.sums.nightWork,   t.sums.nightTotal,  t.sums.nightDriving, t.sums.nightOtherWork};
    for (int i = 0; i < 8; ++i)
        t.rows.push_back({DaySumNames()[i], MinutesToHHMM(values[i]), QString::number(values[i])});
    return t;
}
