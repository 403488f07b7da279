/*
 * Reads driver entries, their days and per-date totals for the overview lists, formats some of
 * their values as text, and deletes or re-dates an entry. The list loaders build their SQL from an
 * OverviewFilter in pieces: a base text ending in a where clause, the extra conditions of
 * commonFilters, then grouping and ordering. bindFilters fills the parameters, so a condition and
 * its binding must change together. Reads use the caller's transaction and start it when needed.
 * The two changes run in a WriteScope on the module's transaction and turn an fb::Error into a
 * message in their result.
 */
#include "reports/core/overviewData.h"

#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbTransaction.h"
#include "platform/fb/fbWriteScope.h"
#include "platform/text/dayNumber.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/sessionLists.h"

#include <QSet>

namespace reports {

namespace {

// The filters every list shares, as lines after the base text, with their parameters bound by bindFilters.
QString commonFilters(const OverviewFilter &f, bool dayRows)
{
    // Each piece begins with "and", so the base text before it must already have a where clause. A
    // driverId of 0 or less means no driver condition, and a kind outside 1 to 3 adds no type
    // condition.
    QString sql;
    if (f.driverId > 0)
        sql += QStringLiteral("and unos.idvozac=:DRIVER\n");
    if (f.kind == 1)
        sql += QStringLiteral("and unos.tip=0\n");
    else if (f.kind == 2)
        sql += QStringLiteral("and unos.tip=1\n");
    else if (f.kind == 3)
        sql += QStringLiteral("and unos.tip=0 and unos.podtip=1\n");
    // The last day counts whole: compared with the start of the day after it.
    if (f.entryDates)
        sql += QStringLiteral("and (unos.dv>=:D1 and unos.dv<:D2)\n");
    // Only the lists that read day rows limit them here. The entries list passes dayRows as false,
    // because it chooses entries by their span and must still sum the days outside the period.
    if (f.days && dayRows)
        sql += QStringLiteral("and (dunos.datum>=:D3 and dunos.datum<=:D4)\n");
    return sql;
}

QString spanHaving(const OverviewFilter &f)
{
    // Tests whether the group's span overlaps the period. The totals group by date, so there the
    // minimum and maximum are both that one date.
    return f.days ? QStringLiteral("having (min(dunos.datum)<=:D4 and max(dunos.datum)>=:D3)\n") : QString();
}

// Must bind the parameters that commonFilters, spanHaving and periodEntries wrote for the same
// filter, so its conditions mirror theirs. Call it after setSql, since it looks at the parameter
// names of the statement's text.
void bindFilters(fb::Statement &q, const OverviewFilter &f)
{
    const QStringList names = q.paramNames();
    if (f.driverId > 0)
        q.param(QStringLiteral("DRIVER")).setInteger(f.driverId);
    if (f.entryDates) {
        q.param(QStringLiteral("D1")).setDateTime(f.entryFrom.startOfDay());
        // With entryTo 20.03. this binds 21.03. at the start of the day, so an entry made at 23:59
        // on the 20th still passes the "<" test.
        q.param(QStringLiteral("D2")).setDateTime(f.entryTo.addDays(1).startOfDay());
    }
    if (f.days) {
        q.param(QStringLiteral("D3")).setDate(f.dayFrom);
        // The entries' list takes the last day whole: its days before the start of the day after it.
        if (names.contains(QStringLiteral("D4END")))
            q.param(QStringLiteral("D4END")).setDate(f.dayTo.addDays(1));
        else
            q.param(QStringLiteral("D4")).setDate(f.dayTo);
    }
}

QString text(const fb::Statement &q, const char *name)
{
    return q.fieldByName(QLatin1String(name)).asString().trimmed();
}

int integer(const fb::Statement &q, const char *name) { return q.fieldByName(QLatin1String(name)).asInteger(); }

} // namespace

// The day's intervals are read by their day and sorted by a vehicle expression: sorted by the column itself, the
// engine walks the index of the vehicles' intervals in vehicle order, from the lowest vehicle up to the day's own,
// every vehicle's intervals below it.
QString DayVehicleColumns()
{
    // Two column expressions for a query that has dunos in its from clause. Intervals with vehicle
    // -1 are left out of both, and so are those with a null vehicle, since the comparison is then
    // not true. A day with intervals of vehicles 5, 5 and 9 gives the oznaka of vehicle 5 as reg
    // and 2 as nreg. The text ends without a comma, so whatever follows has to bring its own.
    return QStringLiteral(
        "(select first 1 vozilo.oznaka from satiunos left join vozilo on vozilo.idvoz=satiunos.idvozilo\n"
        "   where satiunos.iddunos=dunos.idd and satiunos.idvozilo<>-1 order by satiunos.idvozilo+0) as reg,\n"
        " (select count(distinct satiunos.idvozilo) from satiunos\n"
        "   where satiunos.iddunos=dunos.idd and satiunos.idvozilo<>-1) as nreg\n");
}

// Lists drivers that have at least one entry. The join is a left one, so an entry whose driver is
// missing from DJELATNICI still gives an item with an empty name; activeOnly keeps it too, because
// its AKTIVNOALL is null.
QStringList LoadOverviewDrivers(fb::Database &database, fb::Transaction &read, bool activeOnly)
{
    read.ensureStarted();
    fb::Statement q(database, read);
    q.setSql(QStringLiteral("SELECT DISTINCT UNOS.IDVOZAC,DJELATNICI.IMEPREZIME,DJELATNICI.OIB,DJELATNICI.AKTIVNOALL "
                            "FROM UNOS\n"
                            "LEFT JOIN DJELATNICI ON UNOS.IDVOZAC=DJELATNICI.IDDJ\n")
             + (activeOnly ? QStringLiteral("WHERE (DJELATNICI.AKTIVNOALL IS NULL OR DJELATNICI.AKTIVNOALL=1)\n")
                           : QString())
             + QStringLiteral(" ORDER BY 2"));
    QStringList items;
    // The fields are put in a different order from the select: name first, then id, OIB and the
    // active flag. Code that splits the items relies on these positions.
    for (q.execute(); !q.eof(); q.next())
        items << QStringList{q.field(1).asString().trimmed(), q.field(0).asString(), q.field(2).asString().trimmed(),
                             q.field(3).asString()}
                     .join(QStringLiteral("||"));
    // Sorts the finished items again, so the order the caller sees comes from here and not from
    // the query's ORDER BY.
    SortRowsCroatian(items, {1});
    return items;
}

namespace {

// The entries whose span of days overlaps the period: those with a day in it, and those with days on both sides
// of it and none in it. They are chosen from the days of the period (for one driver from his entries, each looked
// up by its days of the period), never by grouping every entry with all its days, so that the list costs what its
// rows cost; an entry with days on both sides is found from the days after the period, none when it ends today.
QString periodEntries(const OverviewFilter &f)
{
    // The period is tested with exists rather than on the joined dunos rows. The join therefore
    // still brings in each day of a chosen entry, and its km sum and first and last dates describe
    // the whole entry.
    if (f.driverId > 0)
        return QStringLiteral(
            "from unos\n"
            "left join djelatnici on unos.idvozac=djelatnici.iddj\n"
            "join dunos on unos.idunos=dunos.idunos\n"
            "where unos.dv is not null\n"
            "and (exists (select 1 from dunos p where p.idunos=unos.idunos and p.datum>=:D3 and p.datum<:D4END)\n"
            " or (exists (select 1 from dunos p where p.idunos=unos.idunos and p.datum<:D3)\n"
            "  and exists (select 1 from dunos p where p.idunos=unos.idunos and p.datum>=:D4END)))\n");
    // The union removes duplicates: an entry with three days in the period appears once in the
    // derived table. Were it there three times, the join would triple its km sum. The second half
    // finds entries that span the period, such as one with days on the 1st and the 31st for a
    // period from the 10th to the 12th.
    return QStringLiteral("from (select p.idunos from dunos p where p.datum>=:D3 and p.datum<:D4END\n"
                          " union select a.idunos from dunos a where a.datum>=:D4END\n"
                          "  and exists (select 1 from dunos b where b.idunos=a.idunos and b.datum<:D3)) period\n"
                          "join unos on unos.idunos=period.idunos\n"
                          "left join djelatnici on unos.idvozac=djelatnici.iddj\n"
                          "join dunos on unos.idunos=dunos.idunos\n"
                          "where unos.dv is not null\n");
}

} // namespace

// One row per entry, newest first. Without a day filter the days are left-joined, so an entry with
// no days is listed as well; with one, an entry needs days to be chosen. Entries with a null DV
// are left out either way.
std::vector<OverviewEntry> LoadOverviewEntries(fb::Database &database, fb::Transaction &read,
                                               const OverviewFilter &filter)
{
    read.ensureStarted();
    fb::Statement q(database, read);
    // Both from texts end in a where clause, which the conditions of commonFilters then extend. A
    // plain column added to this select must also go into the group by list.
    q.setSql(QStringLiteral("select unos.idunos,unos.idvozac,unos.tip,djelatnici.imeprezime,unos.dv,\n"
                            "sum(dunos.dkm) as ukkm,min(dunos.datum) as mindat,max(dunos.datum) as maxdat,"
                            " unos.gmt, unos.podtip\n"
                            ",unos.nod, unos.ndo\n")
             + (filter.days ? periodEntries(filter)
                            : QStringLiteral("from unos left join djelatnici on unos.idvozac=djelatnici.iddj\n"
                                             "left join dunos on unos.idunos=dunos.idunos\n"
                                             "where unos.dv is not null\n"))
             + commonFilters(filter, false)
             + QStringLiteral("group by unos.idunos,unos.idvozac,unos.tip,unos.podtip,djelatnici.imeprezime,unos.dv,"
                              "unos.gmt,unos.nod,unos.ndo\n"
                              " order by unos.dv desc"));
    bindFilters(q, filter);
    std::vector<OverviewEntry> rows;
    for (q.execute(); !q.eof(); q.next()) {
        OverviewEntry e;
        e.id = integer(q, "IDUNOS");
        e.driverId = integer(q, "IDVOZAC");
        // A null type becomes -1, so that it can't be mistaken for type 0.
        e.type = q.fieldByName(QStringLiteral("TIP")).isNull() ? -1 : integer(q, "TIP");
        e.subtype = integer(q, "PODTIP");
        e.driverName = text(q, "IMEPREZIME");
        e.made = q.fieldByName(QStringLiteral("DV")).asDateTime();
        e.km = q.fieldByName(QStringLiteral("UKKM")).asDouble();
        e.first = q.fieldByName(QStringLiteral("MINDAT")).asDate();
        e.last = q.fieldByName(QStringLiteral("MAXDAT")).asDate();
        // Kept apart from the zone value, since a zone of 0 and a missing one would otherwise look
        // alike.
        e.hasZone = !q.fieldByName(QStringLiteral("GMT")).isNull();
        e.zone = integer(q, "GMT");
        e.nightFrom = integer(q, "NOD");
        e.nightTo = integer(q, "NDO");
        rows.push_back(e);
    }
    return rows;
}

// Day rows join their entries: an inner join, so that a chosen driver's index on UNOS can lead.
std::vector<OverviewDayRow> LoadOverviewDays(fb::Database &database, fb::Transaction &read,
                                             const OverviewFilter &filter)
{
    read.ensureStarted();
    fb::Statement q(database, read);
    // Either pair of edge columns is given the names m1 and m2, so the reading loop is the same
    // for both settings. The order by numbers are positions in this select: 1 is datum and 7 is
    // n1. A column inserted before them would silently change the sorting. The final dunos.idd
    // keeps the order stable between days that tie on both.
    q.setSql(QStringLiteral("select dunos.datum, dunos.dkm, dunos.s1, dunos.s2,dunos.s3,dunos.s4,n1,n2,"
                            "(s1+s2+s3+s4) as suk,\n")
             + (filter.withoutEdgeRests ? QStringLiteral("dunos.m10 as m1,dunos.m20 as m2,\n")
                                        : QStringLiteral("dunos.m1 as m1,dunos.m2 as m2,\n"))
             + QStringLiteral(" unos.idvozac, unos.tip, unos.dv, djelatnici.imeprezime,dunos.idunos,dunos.idd\n"
                              " ,")
             + DayVehicleColumns()
             + QStringLiteral(", unos.podtip\n"
                              ",dunos.dnod, dunos.dndo\n"
                              ",dunos.o, dunos.m100, dunos.m200\n"
                              "from dunos\n"
                              "join unos on unos.idunos=dunos.idunos\n"
                              "left join djelatnici on djelatnici.iddj=unos.idvozac\n"
                              "where unos.dv is not null\n")
             + commonFilters(filter, true)
             + (filter.daysNewestFirst ? QStringLiteral(" order by 1 desc, 7 asc, dunos.idd")
                                       : QStringLiteral(" order by 1 asc, 7 asc, dunos.idd")));
    bindFilters(q, filter);
    std::vector<OverviewDayRow> rows;
    for (q.execute(); !q.eof(); q.next()) {
        OverviewDayRow d;
        d.date = q.fieldByName(QStringLiteral("DATUM")).asDate();
        d.km = q.fieldByName(QStringLiteral("DKM")).asDouble();
        d.s1 = integer(q, "S1");
        d.s2 = integer(q, "S2");
        d.s3 = integer(q, "S3");
        d.s4 = integer(q, "S4");
        d.n1 = integer(q, "N1");
        d.n2 = integer(q, "N2");
        d.total = integer(q, "SUK");
        d.m1 = integer(q, "M1");
        d.m2 = integer(q, "M2");
        d.driverId = integer(q, "IDVOZAC");
        d.type = q.fieldByName(QStringLiteral("TIP")).isNull() ? -1 : integer(q, "TIP");
        d.subtype = integer(q, "PODTIP");
        d.made = q.fieldByName(QStringLiteral("DV")).asDateTime();
        d.driverName = text(q, "IMEPREZIME");
        d.entryId = integer(q, "IDUNOS");
        d.dayId = q.fieldByName(QStringLiteral("IDD")).isNull() ? -1 : integer(q, "IDD");
        d.vehicle = text(q, "REG");
        d.vehicleCount = integer(q, "NREG");
        d.nightFrom = integer(q, "DNOD");
        d.nightTo = integer(q, "DNDO");
        // Only the value 1 marks the day as out; null and other values do not.
        d.out = integer(q, "O") == 1;
        rows.push_back(d);
    }
    return rows;
}

// Merges the days of one driver that share a date. Two entries on the same date with s4 of 300 and
// 200 give one row with s4 500 and records 2. The edge values are not summed: m1 and m100 take the
// smallest, m2 and m200 the largest. No chosen driver gives an empty list without touching the
// database.
std::vector<OverviewTotalRow> LoadOverviewTotals(fb::Database &database, fb::Transaction &read,
                                                 const OverviewFilter &filter)
{
    std::vector<OverviewTotalRow> rows;
    if (filter.driverId <= 0)
        return rows;
    read.ensureStarted();
    fb::Statement q(database, read);
    // Unless includeOut is set, days marked out are dropped before grouping, so they add nothing
    // to the sums or to the record count. As in the day list, the order by numbers are positions
    // in the select.
    q.setSql(QStringLiteral("select dunos.datum, sum(dunos.dkm) as dkm, sum(dunos.s1) as s1, sum(dunos.s2) as s2,"
                            "sum(dunos.s3) as s3,sum(dunos.s4) as s4,\n"
                            " sum(n1) as n1, sum(n2) as n2, unos.idvozac, djelatnici.imeprezime,djelatnici.iddj,"
                            "sum(s1+s2+s3+s4) as suk,count(unos.idunos) as br,\n")
             + (filter.withoutEdgeRests ? QStringLiteral("min(dunos.m10) as m1,max(dunos.m20) as m2\n")
                                        : QStringLiteral("min(dunos.m1) as m1,max(dunos.m2) as m2\n"))
             + QStringLiteral(",min(dunos.m100) as m100, max(dunos.m200) as m200\n"
                              " from dunos\n"
                              "join unos on unos.idunos=dunos.idunos\n"
                              "left join djelatnici on djelatnici.iddj=unos.idvozac\n"
                              "where unos.dv is not null\n")
             + (filter.includeOut ? QString() : QStringLiteral(" and ((O is null) or (O=0))\n"))
             + commonFilters(filter, true)
             + QStringLiteral("group by dunos.datum,unos.idvozac,djelatnici.imeprezime,djelatnici.iddj\n")
             + spanHaving(filter)
             + (filter.totalsNewestFirst ? QStringLiteral(" order by 1 desc, 8 asc")
                                         : QStringLiteral(" order by 1 asc, 8 asc")));
    bindFilters(q, filter);
    for (q.execute(); !q.eof(); q.next()) {
        OverviewTotalRow t;
        t.date = q.fieldByName(QStringLiteral("DATUM")).asDate();
        t.km = q.fieldByName(QStringLiteral("DKM")).asDouble();
        t.s1 = integer(q, "S1");
        t.s2 = integer(q, "S2");
        t.s3 = integer(q, "S3");
        t.s4 = integer(q, "S4");
        t.n1 = integer(q, "N1");
        t.n2 = integer(q, "N2");
        t.total = integer(q, "SUK");
        t.driverId = integer(q, "IDVOZAC");
        t.driverName = text(q, "IMEPREZIME");
        t.records = integer(q, "BR");
        t.m1 = integer(q, "M1");
        t.m2 = integer(q, "M2");
        t.m100 = integer(q, "M100");
        t.m200 = integer(q, "M200");
        rows.push_back(t);
    }
    return rows;
}

// Adds up the rows already loaded, without another query. Drivers are counted by distinct name, so
// ten rows of one driver give rows 10 and drivers 1; an empty list gives 0 drivers.
OverviewSums SumOverviewTotals(const std::vector<OverviewTotalRow> &rows)
{
    OverviewSums s;
    QSet<QString> names;
    for (const OverviewTotalRow &r : rows) {
        names.insert(r.driverName);
        s.km += r.km;
        ++s.rows;
        s.s1 += r.s1;
        s.s2 += r.s2;
        s.s3 += r.s3;
        s.s4 += r.s4;
        s.n1 += r.n1;
        s.n2 += r.n2;
    }
    s.drivers = int(names.size());
    return s;
}

// Returns the first mark that applies, so the order of the tests is the order of priority: an
// overfull day, then long s4, then short rest. With s4 570 and s3 420 the rest is only 450, yet
// the mark is "V>9". An empty string means that none applied.
QString DayStatusMark(int total, int s3, int s4)
{
    if (total > 1440)
        return QStringLiteral("> 24");
    // The rest is whatever s3 and s4 leave of the 1440 minutes, so minutes with nothing recorded
    // count as rest too. With s4 500 and s3 400 it is 540, which is not below 540 and gives
    // "O<11".
    const int rest = 1440 - s4 - s3;
    if (s4 > 600)
        return QStringLiteral("V>10");
    if (s4 > 540)
        return QStringLiteral("V>9");
    // The limits must be tested from the smallest up: a rest of 450 is below all three, and the
    // reverse order would mark it "O<11".
    if (rest < 480)
        return QStringLiteral("O<8");
    if (rest < 540)
        return QStringLiteral("O<9");
    if (rest < 660)
        return QStringLiteral("O<11");
    // Reached only when s3 and s4 add up to less than zero.
    if (rest > 1440)
        return QStringLiteral("???");
    return QString();
}

// Two invalid dates compare equal, so an entry without days shows "N/A", and a single day shows
// one date. If just one date is invalid, its side of the dash stays empty.
QString EntryPeriodText(QDate first, QDate last)
{
    const QString f = QStringLiteral("dd.MM.yyyy");
    if (first == last)
        return first.isValid() ? first.toString(f) : QStringLiteral("N/A");
    return (first.isValid() ? first.toString(f) : QString()) + QStringLiteral(" - ")
           + (last.isValid() ? last.toString(f) : QString());
}

// The star and count tell that the shown registration is one of several: "AB" with a count of 2
// gives "*AB (2)". A count of 0 or 1 returns the registration as it is, possibly empty.
QString VehicleText(const QString &registration, int count)
{
    return count > 1 ? QStringLiteral("*%1 (%2)").arg(registration).arg(count) : registration;
}

// Zero in both means no marked span. One nonzero value is enough for the OUT text, so a span that
// starts at minute 0 is still shown.
QString OutMarkText(int m100, int m200)
{
    if (m100 == 0 && m200 == 0)
        return QStringLiteral("STD");
    return QStringLiteral("OUT!") + MinutesToHHMM(m100) + QStringLiteral("-") + MinutesToHHMM(m200);
}

// Each row is "IDD|| text||day number", in date order. The middle part is for display; the id in
// front and the day number at the end let a caller identify the chosen day without parsing the
// text.
QStringList EntryDayChoices(fb::Database &database, fb::Transaction &read, int entryId)
{
    read.ensureStarted();
    fb::Statement q(database, read);
    q.setSql(QStringLiteral("SELECT DATUM,IDD,DKM,S1,S2,S3,S4 FROM DUNOS WHERE IDUNOS=:ID ORDER BY 1"));
    q.param(QStringLiteral("ID")).setInteger(entryId);
    QStringList rows;
    for (q.execute(); !q.eof(); q.next())
        rows << q.field(1).asString() + QStringLiteral("|| ") + FormatAmountZero(q.field(2).asString())
                    + QStringLiteral(" km   Odmor:%1 Spremnost:%2 Rad:%3 Vožnja:%4")
                          .arg(q.field(3).asInteger())
                          .arg(q.field(4).asInteger())
                          .arg(q.field(5).asInteger())
                          .arg(q.field(6).asInteger())
                    + QStringLiteral("||") + QString::number(text::dayNumber(q.field(0).asDate()));
    return rows;
}

// Fetches at most two rows, which is enough to tell one day from several. Returns the lowest IDD,
// or 0 when the entry has no days; more may be null if the caller doesn't need to know.
int SingleDayOfEntry(fb::Database &database, fb::Transaction &read, int entryId, bool *more)
{
    read.ensureStarted();
    fb::Statement q(database, read);
    q.setSql(QStringLiteral("SELECT FIRST 2 IDD FROM DUNOS WHERE IDUNOS=:ID ORDER BY IDD"));
    q.param(QStringLiteral("ID")).setInteger(entryId);
    int id = 0, count = 0;
    for (q.execute(); !q.eof(); q.next()) {
        if (count++ == 0)
            id = q.field(0).asInteger();
    }
    if (more)
        *more = count > 1;
    return id;
}

// Removes an entry and the rows that hang on it in one transaction. The commit is reached only
// after each statement has run, so an error part way leads to the message instead. An entry that
// is already gone is reported, not treated as success.
OverviewChangeResult DeleteOverviewEntry(TDataModule1 &module, int entryId)
{
    OverviewChangeResult result;
    int driverId = -1;
    try {
        fb::WriteScope scope(module.IBTransaction1);
        fb::Statement q(module.DB, module.IBTransaction1);
        q.setSql(QStringLiteral("SELECT IDVOZAC,TIP,PODTIP FROM UNOS WHERE IDUNOS=:ID"));
        q.param(QStringLiteral("ID")).setInteger(entryId);
        q.execute();
        if (q.eof()) {
            result.message = QStringLiteral("Unos više ne postoji - možda ga je netko već obrisao.");
            return result;
        }
        // Read before deleting, because the notification at the end needs the driver and the row
        // will be gone by then.
        driverId = q.field(0).asInteger();
        // TIP has to be a real 0: the null test keeps an entry without a type from passing as one.
        // Together with PODTIP 1 this is the same condition as filter kind 3.
        const bool scanned = q.field(1).asInteger() == 0 && !q.field(1).isNull() && q.field(2).asInteger() == 1;
        q.close();
        // The order matters for satiunos: its rows are found through the entry's days, so they
        // must go before dunos is emptied. With the two swapped, the subquery would find no days
        // and the intervals would stay behind.
        QStringList steps{
            QStringLiteral("delete from unos where idunos=:ID"),
            QStringLiteral("delete from satiunos where iddunos in (select distinct idd from dunos where idunos=:ID)"),
            QStringLiteral("delete from dunos where idunos=:ID"),
            QStringLiteral("delete from kvozilo where idunos=:ID"),
        };
        if (scanned)
            steps << QStringLiteral("delete from skenlog where idunos=:ID");
        for (const QString &sql : steps) {
            q.setSql(sql);
            q.param(QStringLiteral("ID")).setInteger(entryId);
            q.execute();
        }
        scope.commit();
    } catch (const fb::Error &e) {
        result.message = QStringLiteral("Brisanje unosa nije uspjelo - ništa nije obrisano.\n\n") + e.message();
        return result;
    }
    result.ok = true;
    // Sent after the commit and not on the failure paths, which have returned by now, so listeners
    // that reload see the finished change.
    emit changes().driverRecordsChanged(driverId);
    return result;
}

// Changes the date and keeps the time of day: 14.03. 08:15 with a new date of 20.03. becomes
// 20.03. 08:15.
OverviewChangeResult ChangeEntryDate(TDataModule1 &module, int entryId, const QDateTime &oldTime, QDate newDate)
{
    OverviewChangeResult result;
    const QDateTime newTime(newDate, oldTime.time());
    int changed = 0;
    try {
        fb::WriteScope scope(module.IBTransaction1);
        fb::Statement q(module.DB, module.IBTransaction1);
        // The old time in the where clause guards against overwriting someone else's change: if DV
        // was altered after the list was loaded, no row matches and nothing is written.
        q.setSql(QStringLiteral("UPDATE UNOS SET DV=:D WHERE IDUNOS=:I AND DV=:D0"));
        q.param(QStringLiteral("D")).setDateTime(newTime);
        q.param(QStringLiteral("I")).setInteger(entryId);
        q.param(QStringLiteral("D0")).setDateTime(oldTime);
        q.execute();
        changed = q.rowsAffected();
        scope.commit();
    } catch (const fb::Error &e) {
        result.message = QStringLiteral("Promjena datuma unosa nije uspjela.\n\n") + e.message();
        return result;
    }
    // No error, but no row matched either: the entry was deleted or its time no longer equals
    // oldTime. The user is asked to refresh, as a retry with the same oldTime would fail again.
    if (changed == 0) {
        result.message = QStringLiteral("Datum unosa nije promijenjen - unos je u međuvremenu promijenjen ili "
                                        "obrisan. Osvježite pregled i pokušajte ponovno.");
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace reports
