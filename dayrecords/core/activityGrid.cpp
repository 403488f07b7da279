/*
 * Turns activity rows that a user typed or pasted into minute intervals with their totals, and
 * turns such rows back into tab-separated text. Times are handled as minutes of the day, where 0
 * is the midnight that starts the day and 1440 the one that ends it. Rows read from pasted text
 * are still plain strings; their order and overlaps are checked when ReadActivityGrid goes through
 * them. Refusals are reported through an ok flag and a Croatian message.
 */
#include "dayrecords/core/activityGrid.h"

#include "dayrecords/core/activityNames.h"
#include "shell/core/commonFunctions.h"

#include <algorithm>
#include <cmath>
#include <QRegularExpression>

bool ParseGridTime(const QString &text, int &minute)
{
    const QString t = text.trimmed();
    // Matches "24", "2400" and "24:00". This test must come before ParseTimeText, because the wrap
    // below turns a result of 1440 into 0.
    static const QRegularExpression midnight(QStringLiteral("^24(:?00)?$"));
    if (midnight.match(t).hasMatch()) {
        minute = 1440;
        return true;
    }
    try {
        const double day = ParseTimeText(t);
        // The text is read as a fraction of a day: 0.25 * 1440 = 360, which is 06:00. Rounding
        // keeps a fraction just below a whole minute from losing that minute.
        minute = int(std::lround(day * 1440.0));
        if (minute >= 1440)
            minute = 0;
        return true;
    } catch (const ConvertError &) {
        return false;
    }
}

// 1440 is spelled out so that the text reads back through ParseGridTime as the day's end and not
// as 0.
QString GridTimeText(int minute) { return minute == 1440 ? QStringLiteral("24:00") : MinutesToHHMM(minute); }

int WholeKilometres(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

QString TotalTimeText(int minutes) { return minutes == 1440 ? QStringLiteral("24:00") : MinutesToHHMM(minutes); }

QString AverageSpeedText(double kilometres, int drivingMinutes)
{
    if (drivingMinutes < 1)
        return {}; // no driving, no speed
    // Minutes become hours before the division: 90 km in 80 minutes is 90 / 1.333 = 67.50.
    return FormatAmount(QString::number(kilometres / (drivingMinutes / 60.0), 'f', 2));
}

const QStringList &SumRowNames()
{
    static const QStringList names = {QStringLiteral("Odmor"),         QStringLiteral("Spremnost"),
                                      QStringLiteral("Ostali rad"),    QStringLiteral("Vožnja"),
                                      QStringLiteral("Noćni rad uk."), QStringLiteral("Noć ukupno"),
                                      QStringLiteral("Noćna vožnja"),  QStringLiteral("Noćni ostali rad")};
    return names;
}

QList<int> SumValues(const DaySums &s)
{
    // The order must stay in step with SumRowNames, since a value and its name are matched by
    // position.
    return {s.activity[0], s.activity[1], s.activity[2],  s.activity[3],
            s.nightWork,   s.nightTotal,  s.nightDriving, s.nightOtherWork};
}

ActivityGridResult ReadActivityGrid(const QList<ActivityRow> &rows, int nightFrom, int nightTo)
{
    ActivityGridResult result;
    // Intervals and totals gathered before the refused row stay in the result, so a caller has to
    // look at ok first. Row numbers in messages count from 1.
    const auto refuse = [&result](int row, const QString &why) {
        result.ok = false;
        result.message = QStringLiteral("Redak %1: %2").arg(row + 1).arg(why);
        return result;
    };
    for (int i = 0; i < rows.size(); ++i) {
        const ActivityRow &r = rows.at(i);
        int from = 0, to = 0;
        if (!ParseGridTime(r.from, from))
            return refuse(i, QStringLiteral("vrijeme početka \"%1\" nije ispravno.").arg(r.from));
        if (!ParseGridTime(r.to, to))
            return refuse(i, QStringLiteral("vrijeme završetka \"%1\" nije ispravno.").arg(r.to));
        if (from == 1440)
            return refuse(i, QStringLiteral("početak ne može biti 24:00."));
        // A row from 22:00 to 00:00 becomes 1320 to 1440, so it counts 120 minutes. A start of
        // 00:00 is left out of this rule, so a whole day has to be typed with an end of 24:00.
        if (to == 0 && from > 0)
            to = 1440;
        if (from == 0 && to == 0)
            continue; // an empty row
        if (to < from)
            return refuse(
                i, QStringLiteral("završetak %1 je prije početka %2.").arg(GridTimeText(to), GridTimeText(from)));
        // Comes after the empty-row test, so an unused row without an activity does not refuse the
        // grid.
        if (r.activity < ActivityRest || r.activity > ActivityDriving)
            return refuse(i, QStringLiteral("aktivnost nije odabrana."));
        ActivityInterval in;
        in.row = i;
        in.activity = r.activity;
        in.from = from;
        in.to = to;
        in.km = ParseDecimal(r.km);
        in.litres = ParseDecimal(r.litres);
        in.flags = r.flags;
        in.vehicleId = r.vehicleId;
        in.zone = r.zone;
        in.hasZone = r.hasZone;
        result.kilometres += WholeKilometres(r.km);
        result.litres += in.litres;
        result.sums.add(in.activity, from, to, nightFrom, nightTo);
        result.totalMinutes += to - from;
        result.intervals << in;
    }
    // Two rows overlap where they share minutes of the day, unless both carry an offset and their real times are
    // apart: on the day the clock goes back the repeated hour has two rows of the same minutes, one on either offset.
    const auto overlap = [](const ActivityInterval &a, const ActivityInterval &b) {
        if (a.from >= b.to || b.from >= a.to)
            return false;
        if (!a.hasZone || !b.hasZone)
            return true;
        // Taking the offset off gives real time. Two rows 02:00 to 03:00 with zones 2 and 1 become
        // 0 to 60 and 60 to 120, which only touch, so they are accepted.
        return a.from - a.zone * 60 < b.to - b.zone * 60 && b.from - b.zone * 60 < a.to - a.zone * 60;
    };
    // A copy is sorted because the intervals in the result must stay in grid order.
    QList<ActivityInterval> sorted = result.intervals;
    std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.from < b.from; });
    for (int i = 1; i < sorted.size(); ++i)
        for (int j = 0; j < i; ++j)
            if (overlap(sorted.at(i), sorted.at(j))) {
                // The message goes to the row further down the grid and names the upper one,
                // whichever of the two starts first.
                const int row = std::max(sorted.at(i).row, sorted.at(j).row);
                const int other = std::min(sorted.at(i).row, sorted.at(j).row);
                return refuse(row, QStringLiteral("preklapa se s retkom %1.").arg(other + 1));
            }
    return result;
}

namespace {
const QString kMarker = QStringLiteral("VELMORA");
}

PastedActivities ReadChartActivityText(const QString &text)
{
    PastedActivities result;
    // The two-character break stands first in the pattern; otherwise it would split twice and the
    // extra blank lines would push the header off the third line.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (lines.size() < 3 || GetField(lines.at(0), 1) != kMarker || !lines.at(1).trimmed().isEmpty()) {
        result.message = QStringLiteral("Neispravni podaci u clipboardu!");
        return result;
    }
    // The header says whether the rows carry their day.
    const int dayColumn = lines.at(2).split(QLatin1Char('\t')).indexOf(QStringLiteral("Dan"));
    int leftOut = 0;
    for (int i = 3; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().isEmpty())
            continue;
        const QStringList f = lines.at(i).split(QLatin1Char('\t'));
        // In the two-day form the header puts "Dan" at index 4. In the one-day form the index is
        // -1 and no row is skipped. A line too short to have the column gives an empty text and is
        // kept.
        if (dayColumn >= 0 && f.value(dayColumn).trimmed() == QLatin1String("2")) {
            ++leftOut;
            continue;
        }
        ActivityRow row;
        bool ok = false;
        const int code = f.value(0).trimmed().toInt(&ok);
        row.activity = ok ? code : ActivityRest;
        row.from = f.value(1).trimmed();
        row.to = f.value(2).trimmed();
        result.rows << row;
    }
    result.ok = true;
    if (leftOut > 0)
        result.message =
            QStringLiteral("Redovi drugog dana (%1) nisu preuzeti: unesite ih u unos za taj dan.").arg(leftOut);
    return result;
}

QString WriteChartActivityText(const QList<ActivityRow> &rows, const QList<int> &days, const QString &stamp)
{
    // The presence of days selects the form; a row beyond the end of that list is written as day
    // 1.
    const bool twoDays = !days.isEmpty();
    QStringList lines;
    lines << kMarker + (twoDays ? QStringLiteral("||ATR2||") : QStringLiteral("||ATR||")) + stamp;
    lines << QString();
    lines << (twoDays ? QStringLiteral("Aktivnost\tOd\tDo\tTrajanje\tDan\tOpis")
                      : QStringLiteral("Aktivnost\tOd\tDo\tTrajanje\tOpis"));
    for (int i = 0; i < rows.size(); ++i) {
        const ActivityRow &r = rows.at(i);
        int from = 0, to = 0;
        ParseGridTime(r.from, from);
        ParseGridTime(r.to, to);
        // Same midnight rule as in ReadActivityGrid, so that 22:00 to 00:00 goes out as 24:00 with
        // a duration of two hours and not a negative one.
        if (to == 0 && from > 0)
            to = 1440;
        QString line = QString::number(r.activity) + u'\t' + GridTimeText(from) + u'\t' + GridTimeText(to) + u'\t'
                       + MinutesToHHMM(to - from) + u'\t';
        if (twoDays)
            line += QString::number(days.value(i, 1)) + u'\t';
        line += u'\t' + QString::number(r.activity) + u'\t' + u'\t' + ActivityName(r.activity) + u'\t';
        lines << line;
    }
    return lines.join(QStringLiteral("\r\n"));
}
