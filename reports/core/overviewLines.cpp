/*
 * Turns one driver's day rows into the text lines of the working-time report. BuildReportLines
 * reads the rows through LoadOverviewReportDays. In entry mode it formats each row with
 * DayLineText; in the summary modes it passes them to DaySummaryLines, which puts in filler days
 * and week lines and adds up the totals that TotalsRecordText packs into one record. Fields are
 * known only by their position between the separators, so day lines and week lines must keep the
 * same order. Nothing is kept between calls, and the transaction is left open for the caller.
 */
#include "reports/core/overviewLines.h"

#include "platform/fb/fbStatement.h"
#include "platform/fb/fbTransaction.h"
#include "reports/core/overviewData.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/settingsModel.h"

#include <QElapsedTimer>

#include <cmath>

namespace reports {

namespace {

const QString kSep = QStringLiteral("||");

// The 'f' format writes plain digits with six decimals, so a large value never reaches
// FormatAmount in exponent form.
QString amount(double value) { return FormatAmount(QString::number(value, 'f', 6)); }

QString hhmm(int minutes) { return MinutesToHHMM(minutes); }

// The sums of one week's lines.
struct WeekSums {
    // Counts rows with records only. Filler lines are never added, so 0 marks a week made up of
    // fillers alone.
    int days = 0;
    double km = 0;
    int span = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0, n1 = 0, n2 = 0;

    void add(const OverviewDay &d)
    {
        ++days;
        km += d.km;
        // The whole stretch from first to last activity, breaks included: 06:00 to 14:30 is 870 -
        // 360 = 510 minutes.
        span += d.m2 - d.m1;
        s1 += d.s1;
        s2 += d.s2;
        s3 += d.s3;
        s4 += d.s4;
        n1 += d.n1;
        n2 += d.n2;
    }

    // Has the same 15 positions as DayLineText, so the sums fall under the day columns. The label
    // stands in the date's place, the day count in the weekday's, and the two single spaces hold
    // the places of the first and last minute. Unlike a day line, the speed uses the kilometres
    // with their fraction.
    QString line() const
    {
        return QStringList{QStringLiteral("Tjedan:"),
                           QString::number(days) + QStringLiteral(" dana"),
                           amount(km),
                           QStringLiteral(" "),
                           QStringLiteral(" "),
                           hhmm(span),
                           hhmm(s1),
                           hhmm(s2),
                           hhmm(s3),
                           hhmm(s4),
                           hhmm(n1),
                           hhmm(n2),
                           AverageSpeedText(km, s4, QStringLiteral("--")),
                           hhmm(s3 + s4),
                           hhmm(n1 + n2)}
            .join(kSep);
    }
};

// The year belongs to the key: without it, equal week numbers of two different years would count
// as the same week.
struct IsoWeek {
    int year = -1, week = -1;
    bool operator==(const IsoWeek &o) const { return year == o.year && week == o.week; }
};

IsoWeek isoWeekOf(QDate date)
{
    IsoWeek w;
    // weekNumber also writes the year the ISO week belongs to, which can differ from the date's
    // own: 1 January 2021 gives week 53 of 2020.
    w.week = date.weekNumber(&w.year);
    return w;
}

} // namespace

OverviewLineOptions OverviewLineOptionsFrom(const settings::Values &values)
{
    using settings::Setting;
    OverviewLineOptions o;
    o.fillDays = values.flag(Setting::Ispis_BezAktivnosti);
    o.fillWeekDays = values.flag(Setting::Ispis_BezAktivnostiTjedni);
    o.dropEmptyWeeks = values.flag(Setting::Ispis_NeIspisujPrazne);
    return o;
}

// Counts rows, not dates: in entry mode two day rows on the same date raise days by 2.
void OverviewTotals::add(const OverviewDay &day)
{
    km += day.km;
    ++days;
    s1 += day.s1;
    s2 += day.s2;
    s3 += day.s3;
    s4 += day.s4;
    n1 += day.n1;
    n2 += day.n2;
}

QString CroatianWeekdayShort(QDate date)
{
    static const char16_t *const names[] = {u"pon", u"uto", u"sri", u"čet", u"pet", u"sub", u"ned"};
    const int d = date.dayOfWeek();
    // Qt numbers the weekdays from Monday = 1 and returns 0 for an invalid date, which therefore
    // gives empty text.
    return d >= 1 && d <= 7 ? QString::fromUtf16(names[d - 1]) : QString();
}

QString AverageSpeedText(double km, int driving, const QString &noDriving)
{
    // Keeps the division below from running with zero minutes; the caller picks the placeholder.
    if (driving == 0)
        return noDriving;
    return amount(km * 60.0 / driving);
}

QString DayLineText(const OverviewDay &day, SpeedKm speedKm)
{
    // Affects the speed only; the km field still prints day.km. With 119.6 km in 90 minutes,
    // Truncated takes 119 and gives 79.33, while Rounded takes 120 and gives 80.
    const double wholeKm = speedKm == SpeedKm::Truncated ? std::trunc(day.km) : std::nearbyint(day.km);
    QStringList f{day.date.toString(QStringLiteral("dd.MM.yyyy")),
                  CroatianWeekdayShort(day.date),
                  amount(day.km),
                  hhmm(day.m1),
                  hhmm(day.m2),
                  hhmm(day.m2 - day.m1),
                  hhmm(day.s1),
                  hhmm(day.s2),
                  hhmm(day.s3),
                  hhmm(day.s4),
                  hhmm(day.n1),
                  hhmm(day.n2),
                  AverageSpeedText(wholeKm, day.s4, QStringLiteral("--")),
                  hhmm(day.s3 + day.s4),
                  hhmm(day.n1 + day.n2)};
    // Decided by the flag and not by the text, so an empty extra still makes a sixteenth field.
    if (day.hasExtra)
        f << day.extra;
    return f.join(kSep);
}

// Positions matter to whoever splits the record: night other work (n2) comes before night driving
// (n1), the reverse of the day lines. Fields 9 to 12 repeat s3, s4, n2 and n1 as plain minutes.
QString TotalsRecordText(const OverviewTotals &t)
{
    return QStringList{amount(t.km),
                       QString::number(t.days),
                       hhmm(t.s1),
                       hhmm(t.s2),
                       hhmm(t.s3),
                       hhmm(t.s4),
                       hhmm(t.n2),
                       hhmm(t.n1),
                       QString::number(t.s3),
                       QString::number(t.s4),
                       QString::number(t.n2),
                       QString::number(t.n1),
                       AverageSpeedText(t.km, t.s4, QStringLiteral("---"))}
        .join(kTotalsSeparator);
}

// Each pass of the loop writes one line, either a filler for the day after the last line or the
// waiting row, and only a row moves the index on. With rows on 3 and 6 March the passes write the
// 3rd, fillers for the 4th and 5th, then the 6th. Days before the first row or after the last one
// are not filled, as the period itself is not known here.
QStringList DaySummaryLines(const std::vector<OverviewDay> &rows, bool weekly, const OverviewLineOptions &options,
                            SpeedKm speedKm, OverviewTotals *totalsOut)
{
    QStringList lines;
    const bool fill = weekly ? options.fillWeekDays : options.fillDays;
    const bool dropEmpty = weekly && options.dropEmptyWeeks;
    OverviewTotals totals;
    WeekSums week;
    qint64 last = -1;      // julian day of the last line
    bool haveWeek = false; // a previous line set the week
    IsoWeek previous;
    qsizetype firstOfWeek = -1;
    int linesInWeek = 0;

    std::size_t i = 0;
    while (i < rows.size()) {
        const OverviewDay &row = rows[i];
        const bool filler = fill && last != -1 && row.date.toJulianDay() - last > 1;
        const QDate date = filler ? QDate::fromJulianDay(last + 1) : row.date;
        last = date.toJulianDay();
        // Compared with the ISO week-year: 29 to 31 December can belong to week 1 of the next year.
        const IsoWeek current = isoWeekOf(date);
        // The finished week is closed before the first line of the new one is written. A filler
        // can open a new week as well as a row can.
        if (haveWeek && !(current == previous)) {
            if (weekly) {
                // Only fillers can lead to a week without records, so dropping it means removing
                // the fillers already written. A week with at least one record keeps its fillers,
                // and with dropping off an empty week gets a line with "0 dana".
                if (dropEmpty && week.days == 0) {
                    if (firstOfWeek != -1)
                        lines.erase(lines.begin() + firstOfWeek, lines.end());
                } else {
                    lines << week.line();
                }
            }
            // Reset in daily mode too, where the week sums are never printed. The period totals
            // run on.
            week = WeekSums();
            linesInWeek = 0;
        }
        // Taken before the append, so it is the index of the week's first line and the erase above
        // starts exactly there.
        if (linesInWeek == 0)
            firstOfWeek = lines.size();
        ++linesInWeek;
        if (filler) {
            lines << date.toString(QStringLiteral("dd.MM.yyyy")) + kSep + CroatianWeekdayShort(date) + kSep
                         + QStringLiteral("---");
        } else {
            lines << DayLineText(row, speedKm);
            week.add(row);
            totals.add(row);
            ++i;
        }
        previous = current;
        haveWeek = true;
    }
    // The loop ends on a row and never on a filler, so the last week has records; the test matters
    // when there are no rows at all.
    if (weekly && week.days > 0)
        lines << week.line();
    if (totalsOut)
        *totalsOut = totals;
    return lines;
}

// Day rows join their entries (inner join: rows without an entry are left out by "unos.dv is not null" anyway),
// so the driver's entries lead and each gives its days of the period (the index of the entry and the date) instead
// of a scan of every driver's days in the period. The first and last minutes of a date are read from the driver's
// intervals of that day alone (the index of the driver and the moment), not from all of the driver's intervals.
std::vector<OverviewDay> LoadOverviewReportDays(fb::Database &database, fb::Transaction &read, int driverId,
                                                OverviewMode mode, QDate first, QDate last)
{
    read.ensureStarted();
    fb::Statement q(database, read);
    const bool byEntries = mode == OverviewMode::ByEntries;
    if (byEntries) {
        // Here the first and last minutes come from the intervals of this one day row. "order by
        // 7" means the seventh selected column, n1, and idd settles ties so that the order is
        // repeatable. A column inserted earlier in the list would shift this ordering and the
        // field indexes read below.
        q.setSql(QStringLiteral(
                     "select dunos.datum, dunos.dkm, dunos.s1, dunos.s2, dunos.s3, dunos.s4, dunos.n1, dunos.n2,\n"
                     " (select min(satiunos.tod) from satiunos where satiunos.iddunos=dunos.idd) as m1,\n"
                     " (select max(satiunos.tdo) from satiunos where satiunos.iddunos=dunos.idd) as m2,\n")
                 + DayVehicleColumns()
                 + QStringLiteral("from dunos\n"
                                  "join unos on unos.idunos=dunos.idunos\n"
                                  "where unos.dv is not null\n"
                                  "and unos.idvozac=:DRIVER\n"
                                  "and (dunos.datum>=:D3 and dunos.datum<=:D4)\n"
                                  "order by 1 asc, 7 asc, dunos.idd"));
    } else {
        // The day rows of a date are summed, while the first and last minutes span the driver's
        // intervals that start on that date, whichever entry they belong to. unos.idvozac is
        // grouped because the subselects refer to it; with one driver it splits no date.
        q.setSql(QStringLiteral("select dunos.datum, sum(dunos.dkm) as dkm, sum(dunos.s1) as s1, sum(dunos.s2) as s2,\n"
                                " sum(dunos.s3) as s3, sum(dunos.s4) as s4, sum(dunos.n1) as n1, sum(dunos.n2) as n2,\n"
                                " (select min(satiunos.tod) from satiunos where satiunos.idvozac=unos.idvozac\n"
                                "   and satiunos.dt1>=dunos.datum and satiunos.dt1<dunos.datum+1\n"
                                "   and cast(satiunos.dt1 as date)=dunos.datum) as m1,\n"
                                " (select max(satiunos.tdo) from satiunos where satiunos.idvozac=unos.idvozac\n"
                                "   and satiunos.dt1>=dunos.datum and satiunos.dt1<dunos.datum+1\n"
                                "   and cast(satiunos.dt1 as date)=dunos.datum) as m2\n"
                                "from dunos\n"
                                "join unos on unos.idunos=dunos.idunos\n"
                                "where unos.dv is not null\n"
                                "and unos.idvozac=:DRIVER\n"
                                "and (dunos.datum>=:D3 and dunos.datum<=:D4)\n"
                                "group by dunos.datum, unos.idvozac\n"
                                "order by 1 asc"));
    }
    q.param(QStringLiteral("DRIVER")).setInteger(driverId);
    q.param(QStringLiteral("D3")).setDate(first);
    q.param(QStringLiteral("D4")).setDate(last);
    std::vector<OverviewDay> days;
    for (q.execute(); !q.eof(); q.next()) {
        OverviewDay d;
        d.date = q.field(0).asDate();
        d.km = q.field(1).asDouble();
        d.s1 = q.field(2).asInteger();
        d.s2 = q.field(3).asInteger();
        d.s3 = q.field(4).asInteger();
        d.s4 = q.field(5).asInteger();
        d.n1 = q.field(6).asInteger();
        d.n2 = q.field(7).asInteger();
        d.m1 = q.field(8).asInteger();
        d.m2 = q.field(9).asInteger();
        if (byEntries) {
            // Fields 10 and 11 exist only in the entry query, where DayVehicleColumns adds the
            // plate and the vehicle count. Three vehicles give "*REG (3)", one gives just the
            // plate.
            const int vehicles = q.field(11).asInteger();
            d.hasExtra = true;
            d.extra = (vehicles > 1 ? QStringLiteral("*") : QString()) + q.field(10).asString().trimmed()
                      + (vehicles > 1 ? QStringLiteral(" (%1)").arg(vehicles) : QString());
        }
        days.push_back(d);
    }
    q.close();
    return days;
}

int BuildReportLines(fb::Database &database, fb::Transaction &read, int driverId, OverviewMode mode, QDate first,
                     QDate last, const OverviewLineOptions &options, QStringList &lines, QString &totals,
                     OverviewTotals *sums)
{
    QElapsedTimer clock;
    clock.start();
    // Emptied before the query, so a database error cannot leave the previous driver's lines with
    // the caller. sums is written only at the end and stays as it was in that case.
    lines.clear();
    totals.clear();
    const std::vector<OverviewDay> days = LoadOverviewReportDays(database, read, driverId, mode, first, last);
    OverviewTotals t;
    if (mode == OverviewMode::ByEntries) {
        for (const OverviewDay &d : days) {
            // Entry mode ignores the options: no fillers and no week lines. The totals text stays
            // empty, but the sums are still added up for the caller.
            lines << DayLineText(d, SpeedKm::Truncated);
            t.add(d);
        }
    } else {
        lines = DaySummaryLines(days, mode == OverviewMode::Weekly, options, SpeedKm::Truncated, &t);
        totals = TotalsRecordText(t);
    }
    if (sums)
        *sums = t;
    return int(clock.elapsed());
}

} // namespace reports
