#include "shell/core/indexStatistics.h"

#include "platform/fb/fbDatabase.h"
#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbTransaction.h"

#include <QSet>

#include <cmath>
#include <exception>

namespace {

// The tables whose keys come from a generator, with their primary keys: the unique index's selectivity is one
// over the rows it counted, the generator says how many keys were given since.
struct KeyedTable {
    const char *generator;
    const char *primaryKey;
};
constexpr KeyedTable kKeyedTables[] = {{"GEN_UNOS_ID", "PK_UNOS"},
                                       {"GEN_DUNOS_ID", "PK_DUNOS"},
                                       {"GEN_DJELATNICI_ID", "PK_DJELATNICI"},
                                       {"GEN_VOZILO_ID", "PK_VOZILO"}};

// New keys beyond this share of the rows counted make the statistics stale: plans change with the proportions of
// the records, not with each import, and the computations of a growing database cost a few times its size in all.
constexpr double kStaleShare = 0.25;

QString quotedName(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString userIndexes(const QString &condition)
{
    return QStringLiteral("SELECT TRIM(RDB$INDEX_NAME),TRIM(RDB$RELATION_NAME) FROM RDB$INDICES "
                          "WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0 AND COALESCE(RDB$INDEX_INACTIVE,0)=0 ")
           + condition + QStringLiteral(" ORDER BY RDB$RELATION_NAME,RDB$INDEX_NAME");
}

struct IndexOf {
    QString index, table;
};

QList<IndexOf> readIndexes(fb::Statement &sql, const QString &condition)
{
    QList<IndexOf> indexes;
    sql.setSql(userIndexes(condition));
    for (sql.execute(); !sql.eof(); sql.next())
        indexes.append({sql.field(0).asString(), sql.field(1).asString()});
    sql.close();
    return indexes;
}

bool holdsRows(fb::Statement &sql, const QString &table)
{
    sql.setSql(QStringLiteral("SELECT FIRST 1 1 FROM ") + quotedName(table));
    sql.execute();
    const bool rows = !sql.eof();
    sql.close();
    return rows;
}

QString generatorSum(const QString &marker)
{
    QStringList terms;
    for (const KeyedTable &t : kKeyedTables)
        terms << QStringLiteral("GEN_ID(%1,0)").arg(QLatin1String(t.generator));
    return QStringLiteral("SELECT %1,GEN_ID(%2,0) FROM RDB$DATABASE").arg(terms.join(QLatin1Char('+')), marker);
}

struct Keys {
    qint64 issued = 0; // by the record generators, in all
    qint64 marked = 0; // when the statistics were last computed, plus one; 0 before the first computation
};

Keys readKeys(fb::Statement &sql)
{
    sql.setSql(generatorSum(QLatin1String(kStatisticsKeysGenerator)));
    sql.execute();
    const Keys keys{sql.field(0).asInt64(), sql.field(1).asInt64()};
    sql.close();
    return keys;
}

// The rows the primary keys counted when their statistics were computed.
double rowsCounted(fb::Statement &sql)
{
    QStringList names;
    for (const KeyedTable &t : kKeyedTables)
        names << QStringLiteral("'%1'").arg(QLatin1String(t.primaryKey));
    sql.setSql(QStringLiteral("SELECT RDB$STATISTICS FROM RDB$INDICES WHERE RDB$INDEX_NAME IN (%1)")
                   .arg(names.join(QLatin1Char(','))));
    double rows = 0;
    for (sql.execute(); !sql.eof(); sql.next()) {
        const double selectivity = sql.field(0).asDouble();
        if (selectivity > 0)
            rows += std::round(1 / selectivity);
    }
    sql.close();
    return rows;
}

bool markerExists(fb::Statement &sql)
{
    sql.setSql(QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME='%1'")
                   .arg(QLatin1String(kStatisticsKeysGenerator)));
    sql.execute();
    const bool exists = sql.field(0).asInteger() > 0;
    sql.close();
    return exists;
}

} // namespace

bool IndexStatisticsStale(fb::Database &database)
{
    fb::Transaction read(database, true);
    read.start();
    fb::Statement sql(database, read);

    // Never computed by this program (a database of an earlier version, or its first start), or the mark is
    // missing (its upgrade step failed and said so): stale when a table with an index holds rows, so that they are
    // computed once and marked. Only then are the tables read: on a fresh connection each costs its description.
    const bool marked = markerExists(sql);
    const Keys keys = marked ? readKeys(sql) : Keys{};
    if (keys.marked == 0) {
        QSet<QString> probed;
        for (const IndexOf &i :
             readIndexes(sql, marked ? QString() : QStringLiteral("AND COALESCE(RDB$STATISTICS,0)=0"))) {
            if (probed.contains(i.table))
                continue;
            probed.insert(i.table);
            if (holdsRows(sql, i.table))
                return true;
        }
        return false;
    }
    const qint64 given = keys.issued - (keys.marked - 1);
    if (given < 0)
        return true; // the generators were set back: the mark says nothing any more
    return double(given) > kStaleShare * rowsCounted(sql);
}

QStringList ComputeIndexStatistics(fb::Database &database)
{
    fb::Transaction work(database);
    work.start();
    fb::Statement sql(database, work);
    const bool marked = markerExists(sql);
    const Keys keys = marked ? readKeys(sql) : Keys{};

    QStringList computed;
    QSet<QString> withRows, empty;
    for (const IndexOf &i : readIndexes(sql, QString())) {
        if (!withRows.contains(i.table) && !empty.contains(i.table))
            (holdsRows(sql, i.table) ? withRows : empty).insert(i.table);
        if (!withRows.contains(i.table))
            continue;
        sql.setSql(QStringLiteral("SET STATISTICS INDEX ") + quotedName(i.index));
        sql.execute();
        computed << i.index;
    }
    // The engine walks the indexes here.
    work.commit();

    if (marked) {
        // The keys issued, plus one so that a mark of 0 says "never computed". Generators are outside
        // transactions: the mark moves by the difference.
        work.start();
        sql.setSql(QStringLiteral("SELECT GEN_ID(%1,%2) FROM RDB$DATABASE")
                       .arg(QLatin1String(kStatisticsKeysGenerator))
                       .arg(keys.issued + 1 - keys.marked));
        sql.execute();
        sql.close();
        work.commit();
    }
    return computed;
}

bool KeepIndexStatisticsCurrent(fb::Database &database)
{
    try {
        if (!database.connected() || !IndexStatisticsStale(database))
            return false;
        ComputeIndexStatistics(database);
        return true;
    } catch (const std::exception &) {
        // Another program computing them at the same time, or a user without the right: the earlier figures stay.
        return false;
    }
}
