/*
 * Turns the stored attestations in AKTPOTVRDA into rows, counts and display texts.
 * AttestationListSql builds a statement from the filter, LoadAttestationList binds its parameters,
 * runs it and fills the rows, and the clipboard text and the driver count are then made from those
 * rows without going back to the database. The two functions that query share the data module's
 * database and transaction; each opens its own write scope and closes its statement before the
 * commit.
 */
#include "dayrecords/core/attestationList.h"

#include "dayrecords/core/activityNames.h"
#include "dayrecords/core/attestation.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "platform/text/collation.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"

#include <QSet>

#include <algorithm>

const QStringList &AttestationOrderNames()
{
    // The position is the meaning: a name's index must match orders[] in AttestationListSql, and
    // LoadAttestationList tests for 4 and 5 as the driver orders. Moving or inserting a name means
    // changing all three places.
    static const QStringList names = {
        QStringLiteral("razdoblje od silazno"),     QStringLiteral("razdoblje od uzlazno"),
        QStringLiteral("datum potvrde silazno"),    QStringLiteral("datum potvrde uzlazno"),
        QStringLiteral("vozač, razdoblje silazno"), QStringLiteral("vozač, razdoblje uzlazno"),
    };
    return names;
}

QString AttestationListSql(const AttestationFilter &f)
{
    static const char *const orders[] = {
        "ORDER BY RAZOD DESC, DATUM DESC", "ORDER BY RAZOD ASC, DATUM ASC", "ORDER BY DATUM DESC, RAZOD DESC",
        "ORDER BY DATUM ASC, RAZOD ASC",   "ORDER BY IME2 ASC, RAZOD DESC", "ORDER BY IME2 ASC, RAZOD ASC",
    };
    // Both ends are cast to DATE so that a period ending at 17:30 on the last day of the range
    // still counts. The outer brackets hold the OR together when AND conditions follow.
    QStringList lines{QStringLiteral("SELECT * FROM AKTPOTVRDA"), QStringLiteral("WHERE"),
                      QStringLiteral("((CAST(RAZOD AS DATE)>=:D1 AND CAST(RAZOD AS DATE)<=:D2) OR "
                                     "(CAST(RAZDO AS DATE)>=:D1 AND CAST(RAZDO AS DATE)<=:D2))")};
    // LoadAttestationList binds :IDV or :TIP by this same test, so the two must change together.
    // Zero is a real value for both; a negative one switches the condition off.
    if (f.employeeId >= 0)
        lines << QStringLiteral("AND IDVOZ=:IDV");
    else if (f.kind >= 0)
        lines << QStringLiteral("AND TIP=:TIP");
    if (f.model == 0 || f.model == 1)
        lines << QStringLiteral("AND MODEL=%1").arg(f.model);
    // An index outside 0 to 5 leaves the statement without an ORDER BY, and orders[] is not read
    // past its end.
    if (f.order >= 0 && f.order < 6)
        lines << QString::fromLatin1(orders[f.order]);
    return lines.join(QLatin1Char('\n'));
}

std::vector<AttestationRow> LoadAttestationList(TDataModule1 &data, const AttestationFilter &f)
{
    std::vector<AttestationRow> rows;
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    sql.setSql(AttestationListSql(f));
    sql.param(QStringLiteral("D1")).setDate(f.from);
    sql.param(QStringLiteral("D2")).setDate(f.to);
    if (f.employeeId >= 0)
        sql.param(QStringLiteral("IDV")).setInteger(f.employeeId);
    else if (f.kind >= 0)
        sql.param(QStringLiteral("TIP")).setInteger(f.kind);
    for (sql.execute(); !sql.eof(); sql.next()) {
        AttestationRow r;
        r.id = sql.fieldByName(QStringLiteral("IDP")).asInteger();
        const fb::Field driver = sql.fieldByName(QStringLiteral("IDVOZ"));
        r.driverId = driver.isNull() ? -1 : driver.asInteger();
        const fb::Field kind = sql.fieldByName(QStringLiteral("TIP"));
        r.kind = kind.isNull() ? -1 : kind.asInteger();
        r.model = sql.fieldByName(QStringLiteral("MODEL")).asInteger();
        r.date = sql.fieldByName(QStringLiteral("DATUM")).asDate();
        r.from = sql.fieldByName(QStringLiteral("RAZOD")).asDateTime();
        r.to = sql.fieldByName(QStringLiteral("RAZDO")).asDateTime();
        r.driverName = sql.fieldByName(QStringLiteral("IME2")).asString();
        r.driverSurnameFirst = sql.fieldByName(QStringLiteral("PRE2")).asString().trimmed();
        // A PRE2 of blanks has been trimmed to empty and takes this path too. The other part of
        // the split name goes into a local that is dropped.
        if (r.driverSurnameFirst.isEmpty()) {
            QString name;
            PersonNames(r.driverName, QString(), QString(), name, r.driverSurnameFirst);
        }
        r.fillerName = sql.fieldByName(QStringLiteral("IME1")).asString();
        rows.push_back(r);
    }
    sql.close();
    scope.commit();
    // The driver orders go by surname in Croatian order, as every list of names does; the database would sort
    // the given name's bytes.
    if (f.order == 4 || f.order == 5) {
        const bool latestFirst = f.order == 4;
        // Being stable, the sort leaves rows with the same surname text and the same start in the
        // order the database gave. With order 4, one driver's periods from 01.03. and 05.03. come
        // out with 05.03. first.
        std::stable_sort(rows.begin(), rows.end(), [latestFirst](const AttestationRow &a, const AttestationRow &b) {
            const int byName = text::compareCroatian(a.driverSurnameFirst, b.driverSurnameFirst);
            if (byName != 0)
                return byName < 0;
            return latestFirst ? a.from > b.from : a.from < b.from;
        });
    }
    return rows;
}

int DistinctDriverNames(const std::vector<AttestationRow> &rows)
{
    // Drivers are told apart by name, not by driverId: two people of the same name count once, and
    // so do spellings that differ in case alone.
    QSet<QString> names;
    for (const AttestationRow &r : rows)
        names.insert(UpperCaseHr(r.driverName));
    return int(names.size());
}

QString AttestationPeriodText(const QDateTime &from, const QDateTime &to)
{
    const QString format = QStringLiteral("dd.MM.yyyy HH:mm");
    // Without a valid start the end still keeps its dash, as in " - 05.03.2024 17:00".
    QString text = from.isValid() ? from.toString(format) : QString();
    if (to.isValid())
        text += QStringLiteral(" - ") + to.toString(format);
    return text;
}

QString AttestationKindText(int kind) { return AttestationKindName(kind); }

void AttestationDateBounds(TDataModule1 &data, QDate &from, QDate &to)
{
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    // Aggregates without GROUP BY give one row even for an empty table, so no eof test is needed;
    // a column without a valid date becomes the zero day below.
    sql.setSql(QStringLiteral("SELECT MIN(RAZOD),MAX(RAZDO),MAX(RAZOD) FROM AKTPOTVRDA"));
    sql.execute();
    const QDate zero(1899, 12, 30);
    const auto day = [&](int n) {
        const QDate d = sql.field(n).asDate();
        return d.isValid() ? d : zero;
    };
    // All three are taken before the close, because day() reads from the open row.
    const QDate firstStart = day(0), lastEnd = day(1), lastStart = day(2);
    sql.close();
    scope.commit();
    from = firstStart.addDays(-1);
    to = (lastStart >= lastEnd ? lastStart : lastEnd).addDays(1);
    // With no rows all three days are 30.12.1899, so from is 29.12.1899 and to is 31.12.1899; two
    // days apart is under ten, and to moves to 08.01.1900. A span from 04.03. to 21.03. is 17 days
    // and stays.
    if (from.daysTo(to) < 10)
        to = from.addDays(10);
}

QString AttestationListText(const std::vector<AttestationRow> &rows)
{
    QStringList lines{QStringLiteral("Datum potvrde\tRazdoblje\tZa vozača\tPopunio\tVrsta aktivnosti")};
    for (const AttestationRow &r : rows)
        lines << QStringList{r.date.toString(QStringLiteral("dd.MM.yyyy")), AttestationPeriodText(r.from, r.to),
                             r.driverName, r.fillerName, AttestationKindText(r.kind)}
                     .join(QLatin1Char('\t'));
    // Every line ends in a line feed, the last one included; with no rows the title line alone is
    // returned.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
