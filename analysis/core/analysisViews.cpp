/*
 * Prepares plain values for display from two sources: the interval lines of a run, cut into days
 * by its DayClock, and driver rows read by SQL. BuildDayList first files every interval under the
 * day it starts in, then walks the days in order and asks AxisOfDay for the scale of each day it
 * keeps. The loaders start the source's read transaction themselves, so they can be called in any
 * order, and they treat a driver without rows as an ordinary result. The functions keep no state
 * between calls.
 */
#include "analysis/core/analysisViews.h"

#include "analysis/core/fieldText.h"
#include "analysis/core/minuteArithmetic.h"
#include "analysis/core/timeBase.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbTransaction.h"
#include "platform/text/dayNumber.h"

#include <map>

namespace analysis {

DayAxis AxisOfDay(const DayClock &days, qint64 d)
{
    // The default axis stands for an ordinary day. Only another length is looked into: 1380
    // minutes give a shift of -60, 1500 give +60.
    DayAxis axis;
    const qint64 start = days.dayStart(d), length = days.dayLength(d);
    if (length == kMinutesPerDay)
        return axis;
    axis.length = int(length);
    // A day may begin with its change (the clock put forward at midnight), so the search starts before it.
    const std::optional<qint64> change = days.nextChange(start - 1);
    if (change && *change < start + length) {
        axis.changeAt = int(*change - start);
        axis.shift = int(length - kMinutesPerDay);
    }
    return axis;
}

std::vector<DayListItem> BuildDayList(const QStringList &intervalLines, Generation generation, const DayClock &days,
                                      double d2, bool onlyWithActivities)
{
    const int base = days.baseDay();
    const int last = int(d2);
    std::map<int, QStringList> byDay;
    for (const QString &line : intervalLines) {
        const Interval interval = parseIntervalLine(line);
        // The start alone decides the day, so an interval running past midnight stays one row
        // whose end lies beyond the day's length. With 1440-minute days, 1500 to 1560 falls on day
        // index 1 as 60 to 120.
        const qint64 dayIndex = days.dayOf(interval.start);
        // Minutes from the day's start in real time: a day of one offset reads them as its clock, a day of two
        // has them on its own axis, the repeated hour after its first pass.
        const qint64 dayStart = days.dayStart(dayIndex);
        QString row = number(interval.start - dayStart) + kFieldSeparator + number(interval.end - dayStart)
                      + kFieldSeparator + number(interval.activity) + kFieldSeparator + number(interval.status);
        if (generation == Generation::Y2015)
            row += kFieldSeparator + number(interval.fifth);
        byDay[base + int(dayIndex)].append(row);
    }
    std::vector<DayListItem> items;
    // Walking the day numbers, not the map, yields the empty days too and drops intervals that
    // start before the base day or after d2.
    for (int day = base; day <= last; ++day) {
        auto it = byDay.find(day);
        if (it == byDay.end() && onlyWithActivities)
            continue;
        DayListItem item;
        item.day = day;
        item.text = text::dateOfDay(day).toString(QStringLiteral("dd.MM.yyyy.")) + kFieldSeparator + number(day);
        item.axis = AxisOfDay(days, day - base);
        if (it != byDay.end())
            item.rows = it->second;
        items.push_back(std::move(item));
    }
    return items;
}

QString MarkedTotalsText(const std::vector<MarkedRow> &rows)
{
    qint64 sums[4] = {0, 0, 0, 0};
    for (const MarkedRow &row : rows) {
        // The activity is used as an index into sums, so a row outside 0 to 3 must be skipped
        // before the addition.
        if (row.activity < 0 || row.activity > 3)
            continue;
        // The parsed text is a fraction of a day. Rounding matters because most minutes have no
        // exact binary fraction, and cutting off could lose one.
        sums[row.activity] += qRound64(ParseTimeText(row.duration) * kMinutesPerDay);
    }
    // Sums as a time of day: 24 hours or more show their remainder.
    const auto clock = [](qint64 minutes) { return hhmm(minutes % kMinutesPerDay); };
    // Each activity is printed twice, as full minutes and as a clock: 1500 minutes of rest show
    // 1500, then the clock of the remaining 60.
    const qint64 r = sums[Rest], a = sums[Availability], o = sums[OtherWork], d = sums[Driving];
    return QStringLiteral("Ukupno: ") + clock(r + a + o + d) + QStringLiteral("   Odmor ") + number(r)
           + QStringLiteral(" (") + clock(r) + QStringLiteral(")") + QStringLiteral("   Spremnost ") + number(a)
           + QStringLiteral(" (") + clock(a) + QStringLiteral(")") + QLatin1Char('\n') + QStringLiteral("Ostali rad ")
           + number(o) + QStringLiteral(" (") + clock(o) + QStringLiteral(")") + QStringLiteral("   Vožnja ")
           + number(d) + QStringLiteral(" (") + clock(d) + QStringLiteral(")") + QLatin1Char('\n')
           + QStringLiteral("R.v. (vožnja + ostali) = ") + clock(d + o) + QStringLiteral("  (+spremnost) = ")
           + clock(d + o + a);
}

DriverFacts LoadDriverFacts(const AnalysisSource &source, int driverId)
{
    source.read.ensureStarted();
    fb::Statement statement(source.database, source.read);
    statement.setSql(QStringLiteral("SELECT IMEPREZIME,OIB FROM DJELATNICI WHERE IDDJ=:IDDJ"));
    statement.param(QStringLiteral("IDDJ")).setInteger(driverId);
    statement.execute();
    DriverFacts facts;
    // For an unknown driver both strings stay empty.
    if (!statement.eof()) {
        facts.name = statement.field(0).asString();
        facts.oib = statement.field(1).asString();
    }
    return facts;
}

std::optional<RecordRange> LoadRecordRange(const AnalysisSource &source, int driverId)
{
    source.read.ensureStarted();
    fb::Statement statement(source.database, source.read);
    statement.setSql(QStringLiteral("SELECT MIN(DATUM),MAX(DATUM) FROM DUNOS JOIN UNOS ON DUNOS.IDUNOS=UNOS.IDUNOS"
                                    " WHERE UNOS.IDVOZAC=:IDVOZAC"));
    statement.param(QStringLiteral("IDVOZAC")).setInteger(driverId);
    statement.execute();
    // MIN and MAX without GROUP BY return one row even when nothing matches, with nulls in it, so
    // the null checks are what detect a driver without records.
    if (statement.eof() || statement.field(0).isNull() || statement.field(1).isNull())
        return std::nullopt;
    return RecordRange{int(statement.field(0).asDayNumber()), int(statement.field(1).asDayNumber())};
}

} // namespace analysis
