/*
 * Turns the runs read from a chart into rows, sums and export text. SplitChartDays cuts the runs
 * at the start minute, and what begins before that minute belongs to the next calendar day. Day
 * rows are then summed by SumChartDay and sheet rows by SumChartSheet; both add row by row through
 * addRow and call finish last, since it works from the complete total. Day rows hold their times
 * as text, read back with minutesOf, while sheet rows hold minutes.
 */
#include "dayrecords/core/chartResults.h"

#include "dayrecords/core/activityNames.h"
#include "platform/text/codePage.h"
#include "shell/core/commonFunctions.h"

#include <cmath>
#include <QSaveFile>

namespace {

// A grid time as minutes; a text that makes no time reads as 0 (an empty cell).
int minutesOf(const QString &text)
{
    int minute = 0;
    return ParseGridTime(text, minute) ? minute : 0;
}

// Sums one row [from, to) with to beyond 1440 for a row that runs past midnight.
void addRow(ChartSums &s, int activity, int from, int to, int minutes, int nightFrom, int nightTo)
{
    // An activity outside 0 to 3 has no place in the sums, so its row counts neither in the total
    // nor as night.
    if (activity < 0 || activity > 3 || minutes == 0)
        return;
    s.sums.activity[activity] += minutes;
    s.totalMinutes += minutes;
    // The end is folded back to a clock minute for the overlap: 23:00 to 01:00 arrives as 1380 to
    // 1500 and is compared as 1380 to 60.
    const int n = OverlapMinutes(from, to > 1440 ? to - 1440 : to, nightFrom, nightTo);
    s.sums.nightTotal += n;
    if (activity != ActivityRest)
        s.sums.nightWork += n;
    if (activity == ActivityDriving)
        s.sums.nightDriving += n;
    if (activity == ActivityOtherWork)
        s.sums.nightOtherWork += n;
}

void finish(ChartSums &s)
{
    s.overDay = s.totalMinutes > 1440;
    // A total of 1500 shows as 01:00, and only overDay tells it from a single hour. Without its
    // own case 1440 would show as 00:00.
    s.totalText = s.totalMinutes == 1440 ? QStringLiteral("24:00") : MinutesToHHMM(s.totalMinutes % 1440);
}

ChartDayRow dayRow(const ChartRun &run, int vehicleIndex)
{
    ChartDayRow row;
    row.grid.activity = run.activity;
    row.grid.from = GridTimeText(run.start);
    row.grid.to = GridTimeText(run.end);
    row.vehicleIndex = vehicleIndex;
    return row;
}

void markTrailing(QList<ChartDayRow> &rows, bool mark)
{
    // Going back from the last row, the first activity ends the marking. With mark false every
    // flag is cleared, so marks of an earlier call do not stay.
    bool trailing = mark;
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        if (rows[i].grid.activity != ActivityRest)
            trailing = false;
        rows[i].trailingRest = trailing;
    }
}

} // namespace

ChartDaySplit SplitChartDays(const QList<ChartRun> &input, int S, int vehicleIndex)
{
    QList<ChartRun> runs;
    bool split = false;
    for (const ChartRun &r : input) {
        // A start minute on a run's edge splits nothing. With S = 480 a run from 420 to 600
        // becomes 420 to 480, which goes to day 2, and 480 to 600, which goes to day 1.
        if (!split && r.start < S && S < r.end) {
            runs << ChartRun{r.start, S, r.activity} << ChartRun{S, r.end, r.activity};
            split = true;
        } else {
            runs << r;
        }
    }
    ChartDaySplit out;
    QList<ChartRun> day1, day2;
    for (const ChartRun &r : runs) {
        ChartSheetRow row;
        row.activity = row.classified = r.activity;
        row.from = r.start;
        row.to = r.end;
        row.duration = MinutesToHHMM(r.end - r.start);
        row.day = r.start < S ? 2 : 1;
        out.sheet << row;
        (row.day == 2 ? day2 : day1) << r;
    }
    // Rest just before the start minute is dropped before the minutes are added up, so it neither
    // makes a second day nor adds to day2Minutes. The sheet's rows keep it.
    while (!day2.isEmpty() && day2.last().activity == ActivityRest)
        day2.removeLast();
    out.twoDays = !day1.isEmpty() && !day2.isEmpty();
    for (const ChartRun &r : day1) {
        out.day1 << dayRow(r, vehicleIndex);
        out.day1Minutes += r.end - r.start;
    }
    for (const ChartRun &r : day2) {
        out.day2 << dayRow(r, vehicleIndex);
        out.day2Minutes += r.end - r.start;
    }
    return out;
}

// Gives a position in the list, not a minute. 0 also comes back for an empty list or one of rest
// alone, so the caller has to check what stands there.
int FirstActivityIndex(const QList<ChartRun> &runs)
{
    for (int i = 0; i < runs.size(); ++i)
        if (runs.at(i).activity != ActivityRest)
            return i;
    return 0;
}

// Relies on runs in order of start: going backwards, the first match is the nearest earlier one.
// With activities starting at 100, 300 and 500, startMinute 300 gives 100, and 100 wraps round to
// 500.
int PreviousActivityStart(const QList<ChartRun> &runs, int startMinute)
{
    for (qsizetype i = runs.size() - 1; i >= 0; --i)
        if (runs.at(i).start < startMinute && runs.at(i).activity != ActivityRest)
            return runs.at(i).start;
    for (qsizetype i = runs.size() - 1; i >= 0; --i)
        if (runs.at(i).activity != ActivityRest)
            return runs.at(i).start;
    return -1;
}

int NextActivityStart(const QList<ChartRun> &runs, int startMinute)
{
    for (const ChartRun &r : runs)
        if (r.start > startMinute && r.activity != ActivityRest)
            return r.start;
    for (const ChartRun &r : runs)
        if (r.activity != ActivityRest)
            return r.start;
    return -1;
}

ChartSums SumChartDay(QList<ChartDayRow> &rows, int nightFrom, int nightTo, double sheetDistance)
{
    ChartSums s;
    for (ChartDayRow &row : rows) {
        ActivityRow &g = row.grid;
        const int from = minutesOf(g.from);
        int to = minutesOf(g.to);
        // An end of 00:00 after a later start means midnight: 22:00 to 00:00 counts 120 minutes.
        if (from > 0 && to == 0)
            to = 1440;
        if (!s.vehicles.contains(row.vehicleIndex))
            s.vehicles << row.vehicleIndex;
        // Kilometres and litres are added before the test for an empty row, so a row without times
        // still brings them into the day.
        s.kilometres += WholeKilometres(g.km);
        s.litres += ParseDecimal(g.litres);
        if (from == 0 && to == 0) { // an empty row; 00:00 to 24:00 is a whole day and stays
            g.from.clear();
            g.to.clear();
            continue;
        }
        // An end before the start lies past midnight: 23:00 to 01:00 gives 1500 - 1380 = 120
        // minutes. Equal times give 0, which addRow passes over.
        const int end = to < from ? to + 1440 : to;
        addRow(s, g.activity, from, end, end - from, nightFrom, nightTo);
    }
    finish(s);
    const int driving = s.sums.activity[ActivityDriving];
    s.speedText = AverageSpeedText(s.kilometres < 1 ? sheetDistance : s.kilometres, driving);
    return s;
}

ChartSums SumChartSheet(const QList<ChartSheetRow> &rows, int nightFrom, int nightTo)
{
    ChartSums s;
    for (const ChartSheetRow &r : rows) {
        const int end = r.to < r.from ? r.to + 1440 : r.to;
        // The minutes counted come from the duration text, the night share from the row's times. A
        // duration that reads as 0 leaves the row out of both.
        addRow(s, r.activity, r.from, end, minutesOf(r.duration), nightFrom, nightTo);
    }
    finish(s);
    return s;
}

void MarkTrailingRest(QList<ChartDayRow> &day1, QList<ChartDayRow> &day2, bool twoDayPanelVisible)
{
    markTrailing(day2, true);
    bool day2Active = false;
    for (const ChartDayRow &r : day2)
        day2Active = day2Active || r.grid.activity != ActivityRest;
    markTrailing(day1, !(day2Active && twoDayPanelVisible));
}

QString DayEndKilometres(const QString &startKm, const QString &endKm, int d1, int d2, bool roundKm)
{
    const double p = ParseDecimal(startKm), z = ParseDecimal(endKm);
    if (z <= p)
        return QString();
    // Tested first, so two days without minutes end here too and the division below is not reached
    // with a divisor of 0.
    if (d2 == 0)
        return endKm;
    if (d1 == 0)
        return startKm;
    // Readings 1000 and 1300 with 600 and 300 minutes give 1000 + 600 * 300 / 900 = 1200.
    double km = p + d1 * (z - p) / (d1 + d2);
    if (roundKm)
        km = std::nearbyint(km);
    return FormatAmount(QString::number(km, 'f', 2));
}

QString TwoDayPeriodText(const QDate &date, const QList<ChartDayRow> &day1, const QList<ChartDayRow> &day2)
{
    // The remainder turns an end of 24:00 into 00:00.
    const auto hhmm = [](const QString &text) { return MinutesToHHMM(minutesOf(text) % 1440); };
    const QString format = QStringLiteral("dd.MM.yyyy.");
    QString text = date.toString(format) + u' '
                   + (day1.isEmpty() ? QStringLiteral("00:00") : hhmm(day1.first().grid.from)) + QStringLiteral(" - ");
    if (!day2.isEmpty())
        text += date.addDays(1).toString(format) + u' ' + hhmm(day2.last().grid.to);
    else
        text += day1.isEmpty() ? QStringLiteral("00:00") : hhmm(day1.last().grid.to);
    return text;
}

QString ChartActivityText(const QList<ChartSheetRow> &rows, int mode, const QString &stamp)
{
    if (rows.isEmpty())
        return QString();
    const bool oneDay = mode == ExportDay1 || mode == ExportDay2;
    QStringList lines;
    lines << (oneDay ? QStringLiteral("VELMORA||ATR||") : QStringLiteral("VELMORA||ATR2||")) + stamp;
    lines << QString();
    lines << (oneDay ? QStringLiteral("Aktivnost\tOd\tDo\tTrajanje\tOpis")
                     : QStringLiteral("Aktivnost\tOd\tDo\tTrajanje\tDan\tOpis"));
    // A mode that matches no row still yields the heading lines; the text is empty only when the
    // list is.
    for (const ChartSheetRow &r : rows) {
        if ((mode == ExportDay1 && r.day != 1) || (mode == ExportDay2 && r.day != 2))
            continue;
        QString line = QString::number(r.activity) + u'\t' + GridTimeText(r.from) + u'\t' + GridTimeText(r.to) + u'\t'
                       + r.duration + u'\t';
        if (!oneDay)
            line += QString::number(r.day) + u'\t';
        // An empty description comes first, then the class as read, another empty field, the name
        // and a closing tab. The empty fields hold the later ones in position.
        line += u'\t' + QString::number(r.classified) + u'\t' + u'\t' + ActivityName(r.activity) + u'\t';
        lines << line;
    }
    return lines.join(QStringLiteral("\r\n"));
}

bool WriteChartActivityFile(const QString &path, const QString &text, QString *errorText)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file that commit puts in place, so a failure at an earlier
    // step leaves an existing file as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(text::toCp1250(text)) >= 0 && file.commit())
        return true;
    if (errorText)
        *errorText = QStringLiteral("Datoteka \"%1\" nije spremljena: %2").arg(path, file.errorString());
    return false;
}
