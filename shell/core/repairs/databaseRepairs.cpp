/*
 * Finds and repairs inconsistent records: vehicles of intervals, sums of days, night work, vehicle
 * ids, first and last minutes of days, and the list of fine definitions. Most repairs come in two
 * steps, where a check returns a list or counts for the page and a repair then works from what the
 * caller passes back. The work runs in a write scope on the module's IBTransaction1, mostly with
 * statements of its own. The repairs catch exceptions and report them as failed, while the checks
 * let them through to the caller. RepairIntervalVehicles commits in batches and can end half done;
 * the other repairs commit once, at the end, so they apply as a whole or not at all.
 */
#include "shell/core/repairs/databaseRepairs.h"

#include "dayrecords/core/dayAggregates.h"
#include "platform/fb/fbWriteScope.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/indexStatistics.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QTimeZone>

#include <exception>

namespace repair {

namespace {

// The number of list positions between two commits of RepairIntervalVehicles, counted over the
// intervals gone through, not over the updates made.
constexpr int kVehicleBatch = 800;

QString errorText(const std::exception &error) { return QString::fromUtf8(error.what()); }

// After a repair that added, removed or re-keyed indexed rows, once it has committed: the optimizer's figures are
// computed again whatever their age, as a repair is where the records are set right. A failure keeps the old ones.
void recomputeIndexStatistics(TDataModule1 &module)
{
    try {
        ComputeIndexStatistics(module.DB);
    } catch (const std::exception &) {
        // Another program computing them at the same time: its figures serve as well.
    }
}

QDateTime minutesCleared(const QDateTime &time)
{
    const QTime t = time.time();
    // Only the minute is set to 0; seconds and milliseconds stay, so 08:47:30 becomes 08:00:30.
    // The time zone is passed on so that the result compares correctly with the other times.
    return QDateTime(time.date(), QTime(t.hour(), 0, t.second(), t.msec()), time.timeZone());
}

int intOr(const fb::Field &field, int fallback) { return field.isNull() ? fallback : field.asInteger(); }

} // namespace

// ---- Vehicles of card-import intervals ----

bool StartsInUse(const QDateTime &start, const QDateTime &useFrom, const QDateTime &useTo)
{
    // Both ends go down to their full hour, which lets an interval match when it starts a little
    // before the use, within the same hour. With a use from 08:47 to 16:40, a start at 08:05
    // counts: minute 485 is not below 480, and 08:05 is not after 16:00.
    const QDateTime from = minutesCleared(useFrom);
    const QDateTime to = minutesCleared(useTo);
    if (start.date() == from.date()) {
        // On the first day the start is compared in whole minutes, because the cleared time still
        // has its seconds: against 08:00:30, a start at 08:00:10 would otherwise be too early.
        const int minute = start.time().hour() * 60 + start.time().minute();
        const int fromMinute = from.time().hour() * 60 + from.time().minute();
        return minute >= fromMinute && start <= to;
    }
    // On other days both limits are exclusive, unlike the first day, where a start equal to either
    // limit counts.
    return from < start && start < to;
}

int MatchingUse(const QDateTime &start, const QDateTime &end, const QList<UseWindow> &uses)
{
    // Gives the index of the first window that passes the test, or -1. Windows with a missing or
    // invalid end are passed over here, so the three tests below need not check for them.
    const auto first = [&uses](const auto &holds) {
        for (qsizetype i = 0; i < uses.size(); ++i)
            if (uses[i].from.isValid() && uses[i].to.isValid() && holds(uses[i]))
                return int(i);
        return -1;
    };
    // The tests go from strict to loose, each over the whole list before the next one starts. For
    // an interval 10:00 to 12:00 and the uses 08:00 to 11:00 and 09:00 to 13:00, this pass picks
    // the second, which holds all of it, although the first already covers the start.
    int found = first([&](const UseWindow &u) { return u.from <= start && end <= u.to; });
    if (found < 0)
        found = first([&](const UseWindow &u) { return u.from <= start && start < u.to; });
    if (found < 0)
        found = first([&](const UseWindow &u) { return StartsInUse(start, u.from, u.to); });
    return found;
}

QString ChangeLine(const WrongInterval &w)
{
    return w.driverName + QLatin1Char(' ') + w.start.toString(QStringLiteral("dd.MM.yyyy HH:mm")) + QStringLiteral("  ")
           + w.registration + QStringLiteral(" => ") + w.useRegistration;
}

bool WillChange(const WrongInterval &w)
{
    // Negative ids stand for null vehicles, as intOr reads them in the check. Equal ids can occur
    // too, since the check compares registrations: one vehicle written differently in VOZILO and
    // KVOZILO differs in text, but there is no id to change.
    return w.vehicleId >= 0 && w.useVehicleId >= 0 && w.vehicleId != w.useVehicleId;
}

VehicleCheck CheckIntervalVehicles(TDataModule1 &module, const Progress &progress)
{
    VehicleCheck check;
    QElapsedTimer timer;
    timer.start();
    fb::WriteScope scope(module.IBTransaction1);
    fb::Statement pairs(module.DB, module.IBTransaction1);
    // The left join keeps uses whose driver has no row in DJELATNICI, so their intervals are
    // checked as well.
    pairs.setSql(QStringLiteral("select distinct idunos,kvozilo.iddj,djelatnici.imeprezime from kvozilo left join "
                                "djelatnici on djelatnici.iddj=kvozilo.iddj order by idunos"));
    pairs.execute();
    struct Pair {
        int entry;
        int driver;
        QString name;
    };
    QList<Pair> list;
    // The pairs are read to the end before any interval is looked at, since their number is the
    // total that progress is given.
    for (; !pairs.eof(); pairs.next())
        list.append({pairs[QStringLiteral("IDUNOS")].asInteger(), pairs[QStringLiteral("IDDJ")].asInteger(),
                     pairs[QStringLiteral("IMEPREZIME")].asString()});
    pairs.close();
    check.pairs = int(list.size());

    // This statement and the one for the uses get their SQL once and are executed again for each
    // pair with new parameters, which is why both are closed at the end of each round.
    fb::Statement intervals(module.DB, module.IBTransaction1);
    intervals.setSql(QStringLiteral("select satiunos.idvozilo,satiunos.dt1,satiunos.dt2,vozilo.oznaka,"
                                    "satiunos.iddunos from dunos join satiunos on satiunos.iddunos=dunos.idd "
                                    "left join vozilo on vozilo.idvoz=satiunos.idvozilo "
                                    "where dunos.idunos=:E and satiunos.idvozac=:D order by satiunos.dt1"));
    fb::Statement uses(module.DB, module.IBTransaction1);
    uses.setSql(QStringLiteral("select idv,orgdt1,orgdt2,reg from kvozilo where idunos=:E and iddj=:D"));
    int done = 0;
    for (const Pair &pair : list) {
        struct Use {
            int vehicle;
            QDateTime from, to;
            QString registration;
        };
        // useList and windows are filled side by side and must keep the same order and length:
        // MatchingUse returns an index into windows, which is then used on useList.
        QList<Use> useList;
        QList<UseWindow> windows;
        uses.param(QStringLiteral("E")).setInteger(pair.entry);
        uses.param(QStringLiteral("D")).setInteger(pair.driver);
        uses.execute();
        for (; !uses.eof(); uses.next()) {
            useList.append({intOr(uses[QStringLiteral("IDV")], -1), uses[QStringLiteral("ORGDT1")].asDateTime(),
                            uses[QStringLiteral("ORGDT2")].asDateTime(), uses[QStringLiteral("REG")].asString()});
            windows.append({useList.last().from, useList.last().to});
        }
        uses.close();
        intervals.param(QStringLiteral("E")).setInteger(pair.entry);
        intervals.param(QStringLiteral("D")).setInteger(pair.driver);
        intervals.execute();
        for (; !intervals.eof(); intervals.next()) {
            if (useList.isEmpty())
                continue;
            const QDateTime start = intervals[QStringLiteral("DT1")].asDateTime();
            const int index = MatchingUse(start, intervals[QStringLiteral("DT2")].asDateTime(), windows);
            if (index < 0) {
                // Counts intervals for which the pair has uses but none of the three tests found a
                // fitting one. They appear in the summary only and are not offered for repair.
                ++check.impossible;
                continue;
            }
            const Use *found = &useList.at(index);
            const QString registration = intervals[QStringLiteral("OZNAKA")].asString();
            if (found->registration == registration)
                continue;
            const WrongInterval wrong{intOr(intervals[QStringLiteral("IDVOZILO")], -1),
                                      start,
                                      intervals[QStringLiteral("DT2")].asDateTime(),
                                      registration,
                                      intervals[QStringLiteral("IDDUNOS")].asInteger(),
                                      pair.name,
                                      pair.driver,
                                      found->registration,
                                      found->vehicle};
            // An interval with a differing registration that cannot be changed is dropped here, so
            // the count in the summary is that of the intervals the repair will really work on.
            if (WillChange(wrong))
                check.wrong.append(wrong);
        }
        intervals.close();
        if (progress)
            progress(++done, check.pairs);
    }
    // Nothing was written; the commit just ends the transaction the reading ran in.
    scope.commit();
    check.summary << QStringLiteral("%1 ms - ukupno").arg(timer.elapsed())
                  << QStringLiteral("%1 pogrešno definiranih!").arg(check.wrong.size())
                  << QStringLiteral("%1 nemoguća kontrola (nema podataka o korištenju vozila!)").arg(check.impossible);
    return check;
}

VehicleRepair RepairIntervalVehicles(TDataModule1 &module, const QList<WrongInterval> &wrong, const Progress &progress)
{
    VehicleRepair result;
    QElapsedTimer timer;
    timer.start();
    int committed = 0;
    // committedThrough counts positions in the list and committed counts updates, so they differ
    // as soon as an interval is passed over. Both move only after a commit, as the failure message
    // is built from them.
    qsizetype committedThrough = 0; // intervals gone through up to the last commit
    QStringList pending;
    int pendingUpdates = 0;
    // Declared outside the try block so that the handler can still name the record at which the
    // work stopped.
    qsizetype position = 0;
    try {
        fb::WriteScope scope(module.IBTransaction1);
        fb::Statement update(module.DB, module.IBTransaction1);
        // The old vehicle is part of the condition along with both times, the day and the driver,
        // so an interval that was given another vehicle since the check is left as it is.
        update.setSql(QStringLiteral("UPDATE SATIUNOS SET IDVOZILO=:NOVOVOZILO WHERE IDVOZILO=:STAROVOZILO AND "
                                     "DT1=:DT1 AND DT2=:DT2 AND IDDUNOS=:IDDUNOS AND IDVOZAC=:IDVOZAC"));
        for (; position < wrong.size(); ++position) {
            const WrongInterval &w = wrong.at(position);
            if (WillChange(w)) {
                update.param(QStringLiteral("NOVOVOZILO")).setInteger(w.useVehicleId);
                update.param(QStringLiteral("STAROVOZILO")).setInteger(w.vehicleId);
                update.param(QStringLiteral("DT1")).setDateTime(w.start);
                update.param(QStringLiteral("DT2")).setDateTime(w.end);
                update.param(QStringLiteral("IDDUNOS")).setInteger(w.dayId);
                update.param(QStringLiteral("IDVOZAC")).setInteger(w.driverId);
                update.execute();
                ++pendingUpdates;
                // The line waits in pending until its batch is committed, which keeps rolled back
                // changes out of result.details.
                pending << ChangeLine(w);
            }
            // Position 0 passes this test as well, so the first commit comes after one interval
            // and the next ones every 800. With 1000 intervals the commits follow numbers 1, 801
            // and 1000, the last through the second condition.
            if (position % kVehicleBatch == 0 || position + 1 == wrong.size()) {
                scope.commitRetaining();
                committed += pendingUpdates;
                committedThrough = position + 1;
                result.details += pending;
                pending.clear();
                pendingUpdates = 0;
            }
            if (progress)
                progress(int(position + 1), int(wrong.size()));
        }
        // Ends the transaction that commitRetaining kept open. For an empty list this is the only
        // commit.
        scope.commit();
    } catch (const std::exception &error) {
        // Only the work since the last batch is lost. If number 900 of 1000 fails, the first line
        // names 900 and the second says that corrections up to 801 are saved. The summary line
        // after this handler is added in both cases, with the committed count.
        result.failed = true;
        result.summary << QStringLiteral("Ispravljanje prekinuto kod zapisa %1 od %2: %3")
                              .arg(position + 1)
                              .arg(wrong.size())
                              .arg(errorText(error))
                       << QStringLiteral("Snimljeni su ispravci do zapisa %1 (%2 ispravaka); ostali nisu provedeni.")
                              .arg(committedThrough)
                              .arg(committed);
    }
    result.updated = committed;
    result.summary << QStringLiteral("Obavljeno %1 ispravaka - vrijeme %2 ms").arg(committed).arg(timer.elapsed());
    return result;
}

// ---- Day sums ----

namespace {

// The sums of a day as they were stored before the recalculation, kept for the "old => new" lines.
struct DayRow {
    int id = 0;
    int entry = 0;
    int s[4] = {0, 0, 0, 0};
    int n1 = 0, n2 = 0;
    bool copiesEqual = false;
};

// Recomputes S1 to S6, N1 and N2 of one day from its intervals against its entry's night window, and
// writes them (and the first-stored copies when they still equalled the sums). Lines for the page.
void recalcDaySums(TDataModule1 &module, int dayId, QStringList &lines)
{
    // One statement serves all four queries in turn, so what is needed from a row is copied out
    // before the next setSql. A day that no longer exists ends the function without a line.
    fb::Statement q(module.DB, module.IBTransaction1);
    q.setSql(QStringLiteral("SELECT IDUNOS,S1,S2,S3,S4,N1,N2,OS1,OS2,OS3,OS4,ON1,ON2 FROM DUNOS WHERE IDD=:ID"));
    q.param(QStringLiteral("ID")).setInteger(dayId);
    q.execute();
    if (q.eof())
        return;
    DayRow old;
    old.id = dayId;
    old.entry = q[QStringLiteral("IDUNOS")].asInteger();
    const char *const names[] = {"S1", "S2", "S3", "S4"};
    // A single difference among the six pairs is enough to keep all six copies. If S1 is 120 and
    // OS1 is 100, the day was changed after it was first stored, and OS1 to OS4, ON1 and ON2 stay
    // as they are.
    bool equal = true;
    for (int i = 0; i < 4; ++i) {
        old.s[i] = q[QLatin1String(names[i])].asInteger();
        equal = equal
                && q[QLatin1String(names[i])].asString() == q[QStringLiteral("O") + QLatin1String(names[i])].asString();
    }
    old.n1 = q[QStringLiteral("N1")].asInteger();
    old.n2 = q[QStringLiteral("N2")].asInteger();
    equal = equal && q[QStringLiteral("N1")].asString() == q[QStringLiteral("ON1")].asString()
            && q[QStringLiteral("N2")].asString() == q[QStringLiteral("ON2")].asString();
    q.close();

    q.setSql(QStringLiteral("SELECT NOD,NDO FROM UNOS WHERE IDUNOS=:ID"));
    q.param(QStringLiteral("ID")).setInteger(old.entry);
    q.execute();
    // Without an entry row both limits stay 0 and go to sums.add like that.
    int nightFrom = 0, nightTo = 0;
    if (!q.eof()) {
        nightFrom = q[QStringLiteral("NOD")].asInteger();
        nightTo = q[QStringLiteral("NDO")].asInteger();
    }
    q.close();

    DaySums sums;
    q.setSql(QStringLiteral("SELECT TOD,TDO,TAKT FROM SATIUNOS WHERE IDDUNOS=:ID"));
    q.param(QStringLiteral("ID")).setInteger(dayId);
    q.execute();
    for (; !q.eof(); q.next())
        sums.add(q[QStringLiteral("TAKT")].asInteger(), q[QStringLiteral("TOD")].asInteger(),
                 q[QStringLiteral("TDO")].asInteger(), nightFrom, nightTo);
    q.close();

    QString sql = QStringLiteral("UPDATE DUNOS SET S1=:S1,S2=:S2,S3=:S3,S4=:S4,N1=:N1,N2=:N2,S5=:S5,S6=:S6");
    // The copies use the same parameter names as the sums, so each value is set once below and
    // fills both columns. The strings in names serve as column names above and as parameter names
    // here, so the two have to stay the same.
    if (equal)
        sql += QStringLiteral(",OS1=:S1,OS2=:S2,OS3=:S3,OS4=:S4,ON1=:N1,ON2=:N2");
    q.setSql(sql + QStringLiteral(" WHERE IDD=:ID"));
    for (int i = 0; i < 4; ++i)
        q.param(QLatin1String(names[i])).setInteger(sums.activity[i]);
    q.param(QStringLiteral("N1")).setInteger(sums.nightDriving);
    q.param(QStringLiteral("N2")).setInteger(sums.nightOtherWork);
    q.param(QStringLiteral("S5")).setInteger(sums.nightWork);
    q.param(QStringLiteral("S6")).setInteger(sums.nightTotal);
    q.param(QStringLiteral("ID")).setInteger(dayId);
    q.execute();

    // S5 and S6 are written too but not listed, as their old values are not read.
    lines << QStringLiteral("----- IDDUNOS = %1 -----").arg(dayId);
    for (int i = 0; i < 4; ++i)
        lines << QStringLiteral("%1  %2 => %3").arg(QLatin1String(names[i])).arg(old.s[i]).arg(sums.activity[i]);
    lines << QStringLiteral("N1  %1 => %2").arg(old.n1).arg(sums.nightDriving)
          << QStringLiteral("N2  %1 => %2").arg(old.n2).arg(sums.nightOtherWork) << QString();
}

} // namespace

RepairReport RepairImpossibleIntervals(TDataModule1 &module)
{
    RepairReport report;
    // The same condition is used for the select and the delete, so the days collected are exactly
    // those that lose rows. The count includes the row b itself and is therefore above 0 whenever
    // iddunos is set; it leaves out only rows without a day.
    const QString zeroLength = QStringLiteral(" from satiunos b where dt1=dt2 and tod<>tdo and "
                                              "(select count(*) from satiunos where iddunos=b.iddunos)>0");
    // 1440 is 24 * 60, the end of a day in minutes. An interval from 1440 to 30 really runs from
    // 00:00 to 00:30, so its start is set to 0 below.
    const QString fromMidnight = QStringLiteral(" from satiunos where tod=1440 and tdo<tod");
    try {
        fb::WriteScope scope(module.IBTransaction1);
        QStringList rows, more;
        // The days have to be collected before the delete and the update, because afterwards
        // neither condition finds the rows any more.
        module.QueryList(QStringLiteral("select iddunos") + zeroLength, QStringLiteral("|"), rows);
        module.QueryList(QStringLiteral("select iddunos") + fromMidnight, QStringLiteral("|"), more);
        rows += more;
        QList<int> days;
        for (const QString &row : rows) {
            const int id = row.toInt();
            // A day with several wrong rows is recalculated once. The first line of the report
            // counts rows, the second these distinct days.
            if (!days.contains(id))
                days.append(id);
        }
        report.lines << QStringLiteral("Pogrešnih zapisa uz aktivnosti: %1").arg(rows.size())
                     << QStringLiteral("Pogrešnih dnevnih unosa: %1").arg(days.size());
        // The delete goes first, so a row that meets both conditions is removed and not corrected.
        module.ExecSql(QStringLiteral("delete") + zeroLength);
        module.ExecSql(QStringLiteral("update satiunos set tod=0 where tod=1440 and tdo<tod"));
        report.lines << QString();
        // Runs in the same transaction after the corrections, so the sums are built from the
        // intervals as they now stand. The aggregates follow for the same days, and one commit
        // covers everything.
        for (int day : days)
            recalcDaySums(module, day, report.lines);
        fb::Statement aggregates(module.DB, module.IBTransaction1);
        UpdateDayAggregates(aggregates, days);
        scope.commit();
        // Comes after the commit and catches its own errors, so a failure there does not make a
        // finished repair look failed.
        recomputeIndexStatistics(module);
    } catch (const std::exception &error) {
        report.failed = true;
        report.message = errorText(error);
        // Lines collected before the error stay in the report above this one, although the changes
        // they describe were not committed.
        report.lines << QStringLiteral("Ispravak nije proveden: ") + report.message;
    }
    return report;
}

// ---- Night sums ----

RepairReport RecalcNightSums(TDataModule1 &module, const NightOptions &options, const Progress &progress)
{
    RepairReport report;
    try {
        fb::WriteScope scope(module.IBTransaction1);
        fb::Statement q(module.DB, module.IBTransaction1);
        QString sql = QStringLiteral("select idd,dunos.idunos,n1,n2,dnod,dndo,nod,ndo,datum from dunos left join unos "
                                     "on unos.idunos=dunos.idunos");
        // DATUM is cut to its date so that the last day counts in full: a value at 14:00 on that
        // day would otherwise be greater than the limit D2.
        if (options.datesOnly)
            sql += QStringLiteral(" where CAST(datum AS DATE)>=:D1 and CAST(datum AS DATE)<=:D2");
        q.setSql(sql + QStringLiteral(" order by idd"));
        if (options.datesOnly) {
            q.param(QStringLiteral("D1")).setDate(options.from);
            q.param(QStringLiteral("D2")).setDate(options.to);
        }
        struct Day {
            int id, entry, n1, n2;
            bool hasWindow;
            int dnod, dndo, nod, ndo;
            QDate date;
        };
        QList<Day> days;
        QSet<int> seen;
        int rowsRead = 0;
        q.execute();
        for (; !q.eof(); q.next()) {
            ++rowsRead;
            const int id = q[QStringLiteral("IDD")].asInteger();
            // A day is handled once even if the join returns it more than once. The report shows
            // both numbers, distinct days and rows read.
            if (seen.contains(id))
                continue;
            seen.insert(id);
            // A window counts only if both limits are set and differ. 0 to 0 is treated like a
            // missing window.
            const bool hasWindow = !q[QStringLiteral("DNOD")].isNull() && !q[QStringLiteral("DNDO")].isNull()
                                   && q[QStringLiteral("DNOD")].asInteger() != q[QStringLiteral("DNDO")].asInteger();
            days.append({id, q[QStringLiteral("IDUNOS")].asInteger(), q[QStringLiteral("N1")].asInteger(),
                         q[QStringLiteral("N2")].asInteger(), hasWindow, q[QStringLiteral("DNOD")].asInteger(),
                         q[QStringLiteral("DNDO")].asInteger(), q[QStringLiteral("NOD")].asInteger(),
                         q[QStringLiteral("NDO")].asInteger(), q[QStringLiteral("DATUM")].asDate()});
        }
        q.close();
        report.lines << QStringLiteral("Ukupno zapisa po kriteriju: %1/%2").arg(days.size()).arg(rowsRead) << QString()
                     << (options.save ? QStringLiteral("DETEKCIJA POGREŠAKA I SNIMANJE PROMJENA U BAZU!")
                                      : QStringLiteral("ANALIZA I PRIKAZ POGREŠAKA"));
        int listed = 0;
        QStringList skipped;
        fb::Statement intervals(module.DB, module.IBTransaction1);
        intervals.setSql(QStringLiteral("SELECT TOD,TDO,TAKT FROM SATIUNOS WHERE IDDUNOS=:ID"));
        fb::Statement write(module.DB, module.IBTransaction1);
        QList<int> written;
        int done = 0;
        for (const Day &day : days) {
            // Counted before the day can be skipped, so progress reaches the total even when days
            // without a window are left out.
            if (progress)
                progress(++done, int(days.size()));
            if (options.entryWindow && !day.hasWindow) {
                // A day stored without a window keeps its sums: 0 would be a guess.
                skipped << QStringLiteral("%1 (%2)").arg(day.id).arg(day.date.toString(QStringLiteral("dd.MM.yyyy")));
                continue;
            }
            // With entryWindow each day is measured against the window stored with it, otherwise
            // all of them against the one from the options. The window used is also the one saved
            // below.
            const int from = options.entryWindow ? day.dnod : options.nightFrom;
            const int to = options.entryWindow ? day.dndo : options.nightTo;
            DaySums sums;
            intervals.param(QStringLiteral("ID")).setInteger(day.id);
            intervals.execute();
            for (; !intervals.eof(); intervals.next())
                sums.add(intervals[QStringLiteral("TAKT")].asInteger(), intervals[QStringLiteral("TOD")].asInteger(),
                         intervals[QStringLiteral("TDO")].asInteger(), from, to);
            intervals.close();
            // Only N1 and N2 decide whether a day is listed; S5 and S6 are not compared.
            if (sums.nightDriving != day.n1 || sums.nightOtherWork != day.n2) {
                ++listed;
                report.lines << QStringLiteral("----- IDDUNOS = %1 -----").arg(day.id)
                             << QStringLiteral("Datum: ") + day.date.toString(QStringLiteral("dd.MM.yyyy"))
                             << QStringLiteral("N1  %1 => %2").arg(day.n1).arg(sums.nightDriving)
                             << QStringLiteral("N2  %1 => %2").arg(day.n2).arg(sums.nightOtherWork)
                             << QStringLiteral("NOD %1 => %2").arg(day.nod).arg(from)
                             << QStringLiteral("NDO %1 => %2").arg(day.ndo).arg(to)
                             << QStringLiteral("%1  %2").arg(sums.nightDriving).arg(sums.nightOtherWork) << QString();
            }
            // When saving, each day that was not skipped is written, including those not listed
            // above, since its S5, S6 or stored window may differ while N1 and N2 agree. The
            // number of planned changes in the report therefore counts fewer days than are
            // written.
            if (!options.save)
                continue;
            // The statement switches between two SQL texts, so both are set again for each day. N1
            // and N2 are sums in this one but the limits of the window in the next.
            write.setSql(
                QStringLiteral("UPDATE DUNOS SET N1=:N1,N2=:N2,S5=:S5,S6=:S6,DNOD=:O1,DNDO=:O2 WHERE IDD=:ID"));
            write.param(QStringLiteral("N1")).setInteger(sums.nightDriving);
            write.param(QStringLiteral("N2")).setInteger(sums.nightOtherWork);
            write.param(QStringLiteral("S5")).setInteger(sums.nightWork);
            write.param(QStringLiteral("S6")).setInteger(sums.nightTotal);
            write.param(QStringLiteral("O1")).setInteger(from);
            write.param(QStringLiteral("O2")).setInteger(to);
            write.param(QStringLiteral("ID")).setInteger(day.id);
            write.execute();
            // The window is also stored in the entry. An entry with several days is written once
            // for each of them in the order of IDD, so the window of its last written day remains.
            write.setSql(QStringLiteral("UPDATE UNOS SET NOD=:N1, NDO=:N2 WHERE IDUNOS=:ID"));
            write.param(QStringLiteral("N1")).setInteger(from);
            write.param(QStringLiteral("N2")).setInteger(to);
            write.param(QStringLiteral("ID")).setInteger(day.entry);
            write.execute();
            written << day.id;
        }
        // An analysis without saving leaves the list empty, and no aggregates are touched.
        if (!written.isEmpty()) {
            fb::Statement aggregates(module.DB, module.IBTransaction1);
            UpdateDayAggregates(aggregates, written);
        }
        report.lines << QStringLiteral("Planiranih promjena: %1").arg(listed);
        if (!skipped.isEmpty())
            report.lines << QString()
                         << QStringLiteral("Dani bez intervala noćnog rada (nisu mijenjani): %1").arg(skipped.size())
                         << skipped;
        scope.commit();
    } catch (const std::exception &error) {
        report.failed = true;
        report.message = errorText(error);
        report.lines << QStringLiteral("Ispravak nije proveden: ") + report.message;
    }
    return report;
}

// ---- Vehicle ids ----

VehicleIdUse CheckVehicleId(TDataModule1 &module, int oldId)
{
    VehicleIdUse use;
    fb::WriteScope scope(module.IBTransaction1);
    fb::Statement q(module.DB, module.IBTransaction1);
    // Expects a query with the single parameter ID whose first column is the count. It closes the
    // shared statement each time so that the next query can use it.
    const auto count = [&](const char *sql) {
        q.setSql(QLatin1String(sql));
        q.param(QStringLiteral("ID")).setInteger(oldId);
        q.execute();
        const int n = q.eof() ? 0 : q.field(0).asInteger();
        q.close();
        return n;
    };
    use.intervals = count("SELECT COUNT(*) FROM SATIUNOS WHERE IDVOZILO=:ID");
    use.days = count("SELECT COUNT(*) FROM DUNOS WHERE IDVOZILO=:ID");
    use.uses = count("SELECT COUNT(*) FROM KVOZILO WHERE IDV=:ID");
    QStringList registered;
    module.QueryList(QStringLiteral("SELECT DISTINCT IDVOZ FROM VOZILO ORDER BY 1"), QStringLiteral("|"), registered);
    QStringList pairs;
    module.QueryList(QStringLiteral("SELECT DISTINCT IDV,REG FROM KVOZILO ORDER BY 1"), QStringLiteral("||"), pairs);
    // Ids are compared as texts: the pair "17||ZG-100" is missing when no row of VOZILO has the id
    // "17". The pairs are distinct by id and registration together, so one missing id can appear
    // several times with different registrations.
    for (const QString &pair : pairs) {
        if (!registered.contains(GetField(pair, 1)))
            use.missing << pair;
    }
    // The id to be replaced is left out, so it cannot be chosen as its own replacement.
    q.setSql(QStringLiteral("SELECT OZNAKA,IDVOZ,MARKAITIP FROM VOZILO WHERE IDVOZ<>:ID ORDER BY IDVOZ"));
    q.param(QStringLiteral("ID")).setInteger(oldId);
    q.execute();
    for (; !q.eof(); q.next()) {
        const QString id = q[QStringLiteral("IDVOZ")].asString();
        // The id stands in the entry twice, in brackets for the reader and as a field of its own
        // for the program: "ZG-100 [17]||17||" and then the make and type.
        use.choices << q[QStringLiteral("OZNAKA")].asString() + QStringLiteral(" [") + id + QStringLiteral("]||") + id
                           + QStringLiteral("||") + q[QStringLiteral("MARKAITIP")].asString();
    }
    q.close();
    scope.commit();
    return use;
}

RepairReport ReplaceVehicleId(TDataModule1 &module, int oldId, int newId, bool alsoUses)
{
    RepairReport report;
    try {
        fb::WriteScope scope(module.IBTransaction1);
        fb::Statement q(module.DB, module.IBTransaction1);
        // All the statements use the names NEW and OLD, so one loop can run them; another table
        // needs only another line here. Once committed, the changed rows cannot be told from those
        // that had the new id before, so running it with the ids swapped does not restore the
        // earlier state.
        QStringList statements = {QStringLiteral("UPDATE SATIUNOS SET IDVOZILO=:NEW WHERE IDVOZILO=:OLD"),
                                  QStringLiteral("UPDATE DUNOS SET IDVOZILO=:NEW WHERE IDVOZILO=:OLD")};
        // KVOZILO is changed only on request; without it the uses keep the old id while intervals
        // and days move to the new one.
        if (alsoUses)
            statements << QStringLiteral("UPDATE KVOZILO SET IDV=:NEW WHERE IDV=:OLD");
        for (const QString &sql : statements) {
            q.setSql(sql);
            q.param(QStringLiteral("NEW")).setInteger(newId);
            q.param(QStringLiteral("OLD")).setInteger(oldId);
            q.execute();
        }
        scope.commit();
        recomputeIndexStatistics(module);
    } catch (const std::exception &error) {
        report.failed = true;
        report.message = errorText(error);
    }
    return report;
}

// ---- Vehicles of manual entries ----

QList<ManualVehicleRow> FindManualEntryVehicles(TDataModule1 &module)
{
    QList<ManualVehicleRow> rows;
    fb::WriteScope scope(module.IBTransaction1);
    fb::Statement q(module.DB, module.IBTransaction1);
    // Manual entries only: a chart sheet (PODTIP 1) may rightly use several vehicles in a day. The entries lead,
    // so that only their days' intervals are read, not every card's.
    q.setSql(QStringLiteral("select dunos.idvozilo,satiunos.dt1,satiunos.dt2,satiunos.iddunos,satiunos.idvozac "
                            "from unos join dunos on dunos.idunos=unos.idunos "
                            "join satiunos on satiunos.iddunos=dunos.idd "
                            "where unos.tip=0 and (unos.podtip is null or unos.podtip<>1) "
                            "and dunos.idvozilo<>satiunos.idvozilo order by satiunos.dt1"));
    q.execute();
    for (; !q.eof(); q.next())
        rows.append({q[QStringLiteral("IDVOZILO")].asInteger(), q[QStringLiteral("DT1")].asDateTime(),
                     q[QStringLiteral("DT2")].asDateTime(), q[QStringLiteral("IDDUNOS")].asInteger(),
                     q[QStringLiteral("IDVOZAC")].asInteger()});
    q.close();
    scope.commit();
    return rows;
}

RepairReport RepairManualEntryVehicles(TDataModule1 &module, const QList<ManualVehicleRow> &rows,
                                       const Progress &progress)
{
    RepairReport report;
    try {
        fb::WriteScope scope(module.IBTransaction1);
        fb::Statement q(module.DB, module.IBTransaction1);
        // The vehicle of the day is written over that of the interval. Unlike
        // RepairIntervalVehicles, the condition does not contain the old vehicle, so running it
        // again with the same rows writes the same values.
        q.setSql(QStringLiteral("UPDATE SATIUNOS SET IDVOZILO=:IDV WHERE DT1=:DT1 AND DT2=:DT2 AND IDDUNOS=:IDU AND "
                                "IDVOZAC=:IDVOZ"));
        int done = 0;
        for (const ManualVehicleRow &row : rows) {
            q.param(QStringLiteral("IDV")).setInteger(row.dayVehicle);
            q.param(QStringLiteral("DT1")).setDateTime(row.start);
            q.param(QStringLiteral("DT2")).setDateTime(row.end);
            q.param(QStringLiteral("IDU")).setInteger(row.dayId);
            q.param(QStringLiteral("IDVOZ")).setInteger(row.driverId);
            q.execute();
            if (progress)
                progress(++done, int(rows.size()));
        }
        scope.commit();
    } catch (const std::exception &error) {
        report.failed = true;
        report.message = errorText(error);
    }
    return report;
}

// ---- First and last minutes ----

namespace {

// Card-import days get M1 to M20 from their store; M100 and M200 are not the import's to judge.
const QString kCardImportDay = QStringLiteral("COALESCE(U.TIP,0)=1 AND COALESCE(U.PODTIP,0)=1");

QString minuteText(const std::optional<int> &value)
{
    // Tests whether there is a value, not whether it is 0: a stored 0 is shown as "0" and only a
    // null as "prazno".
    return value ? QString::number(*value) : QStringLiteral("prazno");
}

} // namespace

AggregateCheck CheckDayAggregates(TDataModule1 &module)
{
    AggregateCheck check;
    QElapsedTimer timer;
    timer.start();
    const QList<DayAggregateColumn> columns = DayAggregateValues(DayAggregateColumns::All);
    const QList<DayAggregateColumn> cardColumns = DayAggregateValues(DayAggregateColumns::WithoutOut);
    // The columns every writer sets decide for every day; M100 and M200 only for days not from a card import.
    QStringList selected, differs, outDiffers;
    // The position decides which list a column goes to, so the columns of WithoutOut must be the
    // first ones of All, in the same number. If the order changed, M100 and M200 could be judged
    // for card imports too.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const DayAggregateColumn &column = columns.at(i);
        // Each column is selected twice, as stored under its own name and as computed under the
        // name with "C_" in front, by which the loop below finds the pair. IS DISTINCT FROM takes
        // two nulls as equal and a null against a number as different, where "<>" would miss the
        // latter.
        selected << QStringLiteral("A1.") + column.name + QStringLiteral(", ") + column.value + QStringLiteral(" AS C_")
                        + column.name;
        (i < cardColumns.size() ? differs : outDiffers)
            << QStringLiteral("A1.") + column.name + QStringLiteral(" IS DISTINCT FROM ") + column.value;
    }
    fb::WriteScope scope(module.IBTransaction1);
    fb::Statement q(module.DB, module.IBTransaction1);
    // The condition for card imports is written for the alias U and the columns for A1, so these
    // aliases must stay. Its COALESCE matters in NOT (%1): a day without an entry gives 0=1, which
    // is false, and NOT makes it true. A plain null would leave it unknown, and the second part
    // would never pick that day.
    q.setSql(QStringLiteral("SELECT A1.IDD, A1.DATUM, D.IMEPREZIME, CASE WHEN %1 THEN 1 ELSE 0 END AS CARD, %2 "
                            "FROM DUNOS A1 LEFT JOIN UNOS U ON U.IDUNOS=A1.IDUNOS "
                            "LEFT JOIN DJELATNICI D ON D.IDDJ=U.IDVOZAC "
                            "WHERE %3 OR (NOT (%1) AND (%4)) ORDER BY A1.DATUM, A1.IDD")
                 .arg(kCardImportDay, selected.join(QStringLiteral(", ")), differs.join(QStringLiteral(" OR ")),
                      outDiffers.join(QStringLiteral(" OR "))));
    q.execute();
    const auto value = [&q](const QString &name) {
        // A null becomes an empty optional, so the comparison below also finds a value that is
        // missing on one side only.
        const fb::Field field = q[name];
        return field.isNull() ? std::optional<int>() : std::optional<int>(field.asInteger());
    };
    for (; !q.eof(); q.next()) {
        StaleDay day;
        day.dayId = q[QStringLiteral("IDD")].asInteger();
        day.date = q[QStringLiteral("DATUM")].asDateTime().date();
        day.driverName = q[QStringLiteral("IMEPREZIME")].asString();
        day.cardImport = q[QStringLiteral("CARD")].asInteger() == 1;
        // The same split as in the WHERE condition: for a card import, M100 and M200 are not
        // compared, so a difference in them does not get into the list of changes.
        for (const DayAggregateColumn &column : day.cardImport ? cardColumns : columns) {
            const std::optional<int> stored = value(column.name);
            const std::optional<int> computed = value(QStringLiteral("C_") + column.name);
            if (stored != computed)
                day.changes.append({column.name, stored, computed});
        }
        if (!day.changes.isEmpty())
            check.days.append(day);
    }
    q.close();
    scope.commit();
    check.summary << QStringLiteral("%1 ms - ukupno").arg(timer.elapsed())
                  << QStringLiteral("%1 dana s pogrešnim ili praznim prvim i zadnjim minutama aktivnosti!")
                         .arg(check.days.size());
    return check;
}

QString AggregateChangeLine(const StaleDay &day)
{
    // Builds a line such as the driver and date, two spaces, then "M1 480 => 495, M2 prazno =>
    // 600". Trimming removes the space left over when the name or the date is missing.
    QStringList changes;
    for (const AggregateChange &change : day.changes)
        changes << change.column + QLatin1Char(' ') + minuteText(change.stored) + QStringLiteral(" => ")
                       + minuteText(change.computed);
    const QString date = day.date.isValid() ? day.date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    return (day.driverName + QLatin1Char(' ') + date).trimmed() + QStringLiteral("  ")
           + changes.join(QStringLiteral(", "));
}

AggregateRepair RepairDayAggregates(TDataModule1 &module, const QList<StaleDay> &days)
{
    AggregateRepair result;
    QElapsedTimer timer;
    timer.start();
    // UpdateDayAggregates takes one set of columns per call, so the days are split by kind. Only
    // the ids are passed on; the stored and computed values in the list serve for display and are
    // not written from there.
    QList<int> cardDays, otherDays;
    for (const StaleDay &day : days)
        (day.cardImport ? cardDays : otherDays) << day.dayId;
    try {
        fb::WriteScope scope(module.IBTransaction1);
        fb::Statement update(module.DB, module.IBTransaction1);
        UpdateDayAggregates(update, cardDays, DayAggregateColumns::WithoutOut);
        UpdateDayAggregates(update, otherDays, DayAggregateColumns::All);
        update.close();
        scope.commit();
        // Set only after the commit, so a failed repair does not report the days as updated.
        result.updated = int(days.size());
    } catch (const std::exception &error) {
        result.failed = true;
        result.message = errorText(error);
        result.summary << QStringLiteral("Ispravak nije proveden, ništa nije promijenjeno: ") + result.message;
    }
    result.summary << QStringLiteral("Obavljeno %1 ispravaka - vrijeme %2 ms").arg(result.updated).arg(timer.elapsed());
    return result;
}

// ---- Fine definitions ----

QStringList PredefinedFineDefinitions()
{
    // One provision with its points, party and amount. Each letter in points becomes a line of its
    // own, and an empty text gives one line without a point.
    struct Group {
        int article;
        int paragraph;
        const char *points; // empty: no point
        const char *party;
        const char *amount;
    };
    // The order of the groups sets the running numbers: 34 (1) has 14 points and takes 1 to 14, 34
    // (2) is 15, 35 (1) is 16 to 23, and the last line is 65. Adding a point or moving a group
    // shifts all later numbers, and with them the keys in references and the special case of
    // number 5.
    const Group groups[] = {
        {34, 1, "abcdefghijklmn", "P,F", "10.000,00"},
        {34, 2, "", "OL", "1.500,00"},
        {35, 1, "abcdefgh", "P,F", "5.000,00"},
        {35, 2, "", "OL", "1.000,00"},
        {36, 1, "abcdefghijklmnopr", "V", "1.000,00"},
        {36, 2, "", "P,F", "1.000,00"},
        {36, 3, "", "ŠR", "1.000,00"},
        {37, 1, "abcdefghijk", "V", "500,00"},
        {38, 1, "abcdefghijk", "V", "150,00"},
    };
    const QHash<int, QString> references = {
        {1, QStringLiteral("član 2. stav (2)")},      {2, QStringLiteral("član 2. stav (3)")},
        {3, QStringLiteral("član 2. st. (2) i (3)")}, {4, QStringLiteral("član 16. stav (3)")},
        {5, QStringLiteral("član 17. stav (1)")},     {6, QStringLiteral("član 17. stav (4)")},
        {7, QStringLiteral("član 17. stav (7)")},     {14, QStringLiteral("član 12. stav (1)")},
    };
    QStringList lines;
    int number = 0;
    const QChar tab(u'\t');
    for (const Group &g : groups) {
        const QString points = QString::fromUtf8(g.points);
        const int count = points.isEmpty() ? 1 : int(points.size());
        for (int i = 0; i < count; ++i) {
            ++number;
            const QString point = points.isEmpty() ? QString() : points.mid(i, 1);
            // Only one offence text is known; the others are named by their provision.
            QString description = number == 5 ? QStringLiteral("obavlja djelatnost bez rješenja ")
                                              : QStringLiteral("član %1. stav (%2)").arg(g.article).arg(g.paragraph);
            // The closing bracket belongs to the point, so number 1 reads "član 34. stav (1) tačka
            // a)".
            if (number != 5 && !point.isEmpty())
                description += QStringLiteral(" tačka ") + point + QLatin1Char(')');
            // The order of these eight fields is what FillFineDefinitions reads by position:
            // number, article, paragraph, point, party, reference, description, amount. A number
            // without a reference leaves its field empty but keeps the tab.
            lines << QString::number(number) + tab + QString::number(g.article) + tab + QString::number(g.paragraph)
                         + tab + point + tab + QString::fromUtf8(g.party) + tab + references.value(number) + tab
                         + description + tab + QString::fromUtf8(g.amount);
        }
    }
    return lines;
}

namespace {

int partyFlags(const QString &party)
{
    // Letters are looked for anywhere in the text and their bits added: "P,F" gives 2 + 1 = 3,
    // "OL" gives 8 and "ŠR" gives 16. The text must therefore be made of abbreviations, as a whole
    // word would set a bit for each of these letters it contains.
    const QString upper = UpperCaseHr(party);
    int flags = 0;
    if (upper.contains(QLatin1Char('F')))
        flags |= 1;
    if (upper.contains(QLatin1Char('P')))
        flags |= 2;
    if (upper.contains(QLatin1Char('V')))
        flags |= 4;
    if (upper.contains(QStringLiteral("OL")) || upper.contains(QStringLiteral("OO"))
        || upper.contains(QLatin1Char('O')))
        flags |= 8;
    if (upper.contains(QStringLiteral("ŠR")) || upper.contains(QLatin1Char('R')))
        flags |= 16;
    return flags;
}

} // namespace

RepairReport FillFineDefinitions(TDataModule1 &module, const QStringList &lines, bool deleteEarlier)
{
    RepairReport report;
    try {
        fb::WriteScope scope(module.IBTransaction1);
        // Only rows with DEF=1 go, the value that the INSERT below gives its own rows; other
        // definitions stay. The delete is in the same transaction, so the earlier rows come back
        // if an insert fails.
        if (deleteEarlier)
            module.ExecSql(QStringLiteral("DELETE FROM KAZNADEF WHERE DEF=1"));
        fb::Statement q(module.DB, module.IBTransaction1);
        q.setSql(QStringLiteral("INSERT INTO KAZNADEF (IDD,CLAN,SCLAN,STAVAK,TOCKA,VEZA,TKO,TKODEF,KOPIS,OPIS,OPISFULL,"
                                "IZNOS,VALUTA,DEF)VALUES (:IDD,:CLAN,:SCLAN,:STAVAK,:TOCKA,:VEZA,:TKO,:TKODEF,:KOPIS,"
                                ":OPIS,:OPISFULL,:IZNOS,'KM',1)"));
        int inserted = 0;
        for (const QString &line : lines) {
            if (line.trimmed().isEmpty())
                continue;
            // The fields are read with value(), which gives an empty text past the end, so a line
            // with fewer than eight fields is still taken.
            const QStringList f = line.split(QLatin1Char('\t'));
            bool isNumber = false;
            const int number = f.value(0).trimmed().toInt(&isNumber);
            // A line that does not start with a number, such as a heading, is passed over without
            // an error and is not counted.
            if (!isNumber)
                continue;
            bool articleOk = false;
            const int article = f.value(1).trimmed().toInt(&articleOk);
            bool paragraphOk = false;
            const int paragraph = f.value(2).trimmed().toInt(&paragraphOk);
            q.param(QStringLiteral("IDD")).setInteger(number);
            // An article such as "34a" is no integer, so CLAN becomes null while SCLAN keeps the
            // text as typed. An unreadable paragraph is stored as -1 instead.
            if (articleOk)
                q.param(QStringLiteral("CLAN")).setInteger(article);
            else
                q.param(QStringLiteral("CLAN")).setNull();
            q.param(QStringLiteral("SCLAN")).setString(f.value(1).left(8));
            q.param(QStringLiteral("STAVAK")).setInteger(paragraphOk ? paragraph : -1);
            q.param(QStringLiteral("TOCKA")).setString(f.value(3).left(8));
            q.param(QStringLiteral("VEZA")).setString(f.value(5).left(40));
            q.param(QStringLiteral("TKO")).setString(f.value(4).left(20));
            q.param(QStringLiteral("TKODEF")).setInteger(partyFlags(f.value(4)));
            // The description is stored three times, cut to 60 and to 300 characters and in full.
            // left() returns shorter texts unchanged.
            q.param(QStringLiteral("KOPIS")).setString(f.value(6).left(60));
            q.param(QStringLiteral("OPIS")).setString(f.value(6).left(300));
            q.param(QStringLiteral("OPISFULL")).setString(f.value(6));
            q.param(QStringLiteral("IZNOS")).setDouble(ParseDecimal(f.value(7)));
            q.execute();
            ++inserted;
        }
        scope.commit();
        recomputeIndexStatistics(module);
        report.lines << QStringLiteral("Upisano definicija: %1").arg(inserted);
        // Sent after the commit, so listeners that read the definitions again get the new ones. If
        // the work fails before that, no signal is sent.
        emit changes().fineDefinitionsChanged();
    } catch (const std::exception &error) {
        report.failed = true;
        report.message = errorText(error);
    }
    return report;
}

} // namespace repair
