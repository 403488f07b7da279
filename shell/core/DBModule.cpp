/*
 * Runs SQL on one shared statement and turns results into text lists, label texts and audit rows.
 * ExecSql, QueryInt, QueryList and LoadVehicles pass their work to onShared, which opens a write
 * scope, closes a cursor left open, runs the work and commits. Audit rows take another path:
 * writeAudit uses the statement its caller hands in and that statement's own transaction, with
 * user and computer taken from CurrentSession. As IBSQL1 is shared, calling one of these helpers
 * while still reading from it ends that reading.
 */
#include "shell/core/DBModule.h"

#include "platform/text/dayNumber.h"
#include "platform/text/formats.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/session.h"
#include "shell/core/sessionLists.h"

#include "platform/fb/fbWriteScope.h"

#include <QAbstractItemModel>

TDataModule1 *DataModule1 = nullptr;

void RollbackQuietly(fb::Transaction &transaction)
{
    try {
        // The state check stands inside the try as well, so an error from it is swallowed like one
        // from the rollback.
        if (transaction.inTransaction())
            transaction.rollback();
    } catch (...) {
        // The first error is the one that matters.
    }
}

namespace {

// Runs body on the shared statement inside one write scope: it joins the caller's scope (and commits nothing
// under it) or, where none is open, commits its own work. An escaping error rolls back (which closes the cursor).
template <class Body>
void onShared(fb::Statement &statement, fb::Transaction &transaction, Body &&body)
{
    fb::WriteScope scope(transaction);
    // A cursor left by an earlier user of the shared statement is closed before new SQL is set,
    // and the body's own cursor is closed before the commit.
    statement.close();
    body();
    statement.close();
    scope.commit();
}

// Decimal text as the program writes numbers: "," and no trailing zeros ("12,5", "3").
QString trimmedDecimal(QString text)
{
    // Zeros are cut only behind a comma: "12,500" becomes "12,5" and "3,00" becomes "3", while
    // "100" has no comma and keeps its zeros.
    if (text.contains(QLatin1Char(','))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char(',')))
            text.chop(1);
    }
    // Cutting "-0,00" leaves "-0", which is turned into a plain zero.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

} // namespace

// The transactions, the statement and the script runner are built on DB and on each other, so the
// order in which the header declares them matters: members are constructed in that order and
// destroyed in reverse.
TDataModule1::TDataModule1()
    : IBTransaction1(DB), Read(DB, /*readOnly=*/true), SCRead(DB), IBSQL1(DB, IBTransaction1), IBScript1(DB, SCRead)
{
}

TDataModule1::~TDataModule1()
{
    // The global is cleared only when it points to this object, so destroying another instance
    // leaves it alone.
    if (DataModule1 == this)
        DataModule1 = nullptr;
}

QString TDataModule1::QueryListText(const fb::Field &field)
{
    if (field.isNull())
        return QString();
    const fb::Column &column = field.column();
    switch (column.sqlType) {
    case fb::SqlDate:
        // The column's nullability picks the format, not the value: a NULL has already returned
        // above. The same date is therefore a day number from a nullable column and a written date
        // from a NOT NULL one.
        if (column.nullable)
            return QString::number(text::dayNumber(field.asDate()));
        return text::formatShortDate(field.asDate());
    case fb::SqlTimestamp:
        return text::formatDateTime(text::dateTimeToDays(field.asDateTime()));
    case fb::SqlTime:
        return text::formatTime(field.asTime());
    case fb::SqlShort:
    case fb::SqlLong:
    case fb::SqlInt64:
        // A negative scale marks an integer that holds decimals: with scale -2 a stored 1250
        // stands for 12.50 and is written "12,5".
        if (column.scale < 0)
            return trimmedDecimal(field.asDecimalText(QLatin1Char(',')));
        return QString::number(field.asInt64());
    case fb::SqlFloat:
    case fb::SqlDouble:
    case fb::SqlDFloat:
        return text::formatFloat(field.asDouble());
    default:
        return field.asString();
    }
}

void TDataModule1::ExecSql(const QString &sql)
{
    onShared(IBSQL1, IBTransaction1, [&] {
        IBSQL1.setSql(sql);
        IBSQL1.execute();
    });
}

int TDataModule1::QueryInt(const QString &sql)
{
    int value = 0;
    onShared(IBSQL1, IBTransaction1, [&] {
        IBSQL1.setSql(sql);
        IBSQL1.execute();
        // Without a row there is no field to read, so the end of the result is tested first.
        value = IBSQL1.eof() ? 0 : IBSQL1.field(0).asInteger();
    });
    return value;
}

void TDataModule1::QueryList(const QString &sql, const QString &separator, QStringList &rows)
{
    // The list is emptied before the query and filled row by row, so an error on the way leaves it
    // empty or partly filled.
    rows.clear();
    onShared(IBSQL1, IBTransaction1, [&] {
        IBSQL1.setSql(sql);
        IBSQL1.execute();
        const int count = IBSQL1.columnCount();
        for (; !IBSQL1.eof(); IBSQL1.next()) {
            QStringList values;
            values.reserve(count);
            for (int i = 0; i < count; ++i)
                values << QueryListText(IBSQL1.field(i));
            rows << values.join(separator);
        }
    });
}

void TDataModule1::LoadVehicles(QStringList &list, bool activeOnly)
{
    list.clear();
    onShared(IBSQL1, IBTransaction1, [&] {
        QString sql = QStringLiteral("SELECT * FROM VOZILO ");
        if (activeOnly)
            sql += QStringLiteral("\n WHERE ((AKTIVNOALL IS NULL) OR (AKTIVNOALL=1))");
        IBSQL1.setSql(sql);
        IBSQL1.execute();
        for (; !IBSQL1.eof(); IBSQL1.next()) {
            const fb::Field active = IBSQL1.fieldByName(QStringLiteral("AKTIVNOALL"));
            // NULL counts as active, which agrees with the filter above.
            const bool isActive = active.isNull() || active.asInteger() != 0;
            list << IBSQL1.fieldByName(QStringLiteral("MARKAITIP")).asString() + QStringLiteral("||")
                        + IBSQL1.fieldByName(QStringLiteral("OZNAKA")).asString() + QStringLiteral("||")
                        + IBSQL1.fieldByName(QStringLiteral("IDVOZ")).asString() + QStringLiteral("||")
                        + (isActive ? QStringLiteral("1") : QStringLiteral("0"));
        }
    });
    // By make and registration in Croatian order, as the vehicle register lists them.
    SortRowsCroatian(list, {1, 2});
}

void TDataModule1::CopyGridToClipboard(QAbstractItemModel &grid) { CopyDBGridToClipboard(grid); }

void TDataModule1::CopyGridToClipboard(const QAbstractItemModel &grid) { CopyDBGridToClipboard(grid); }

QString TDataModule1::LocationText(int code)
{
    switch (code) {
    case 1:
        return QStringLiteral("u firmi");
    case 2:
        return QStringLiteral("na putu - gradski");
    case 3:
        return QStringLiteral("na putu - regionalni");
    case 4:
        return QStringLiteral("na putu - magistralni");
    case 5:
        return QStringLiteral("na putu - autocesta");
    case 6:
        return QStringLiteral("u radionici");
    case 7:
        return QStringLiteral("ostalo");
    default:
        return QString();
    }
}

// Adds the text of each set bit in table order, so 5 gives "F,V" and 17 gives "F,ŠR". Bits outside
// the table are ignored and 0 gives an empty text.
QString TDataModule1::PartyFlagsText(int flags)
{
    static const struct {
        int bit;
        const char *text;
    } parties[] = {{1, "F,"}, {2, "P,"}, {4, "V,"}, {8, "OL,"}, {16, "ŠR,"}};
    QString result;
    for (const auto &party : parties)
        if (flags & party.bit)
            result += QString::fromUtf8(party.text);
    // Each entry ends in a comma, so the last one is cut, but only when something was added.
    if (!result.trimmed().isEmpty())
        result.chop(1);
    return result;
}

void TDataModule1::WriteAuditLog(fb::Statement &sql, const QString &table, const QString &op, int recordId)
{
    writeAudit(sql,
               QStringLiteral("INSERT INTO RADLOG (TABLICA,IDDJ,OP,PC,IP,IDD,UNAME) "
                              "VALUES (:T,:DJ,:OP,:PC,:IP,:IDD,:DJS)"),
               table, op, recordId, nullptr);
}

void TDataModule1::WriteAuditLogEx(fb::Statement &sql, const QString &table, const QString &op, int recordId,
                                   int recordId2)
{
    writeAudit(sql,
               QStringLiteral("INSERT INTO RADLOG (TABLICA,IDDJ,OP,PC,IP,IDD,IDD2,UNAME) "
                              "VALUES (:T,:DJ,:OP,:PC,:IP,:IDD,:IDD2,:DJS)"),
               table, op, recordId, &recordId2);
}

// The text and recordId2 must agree: IDD2 is bound only when the pointer is set, so only a text
// that contains :IDD2 may come with one.
void TDataModule1::writeAudit(fb::Statement &sql, const QString &text, const QString &table, const QString &op,
                              int recordId, const int *recordId2)
{
    // The scope is opened on the statement's own transaction, which need not be IBTransaction1, so
    // the row shares the fate of the save made on that statement.
    fb::WriteScope scope(sql.transaction());
    {
        if (sql.isOpen())
            sql.close();
        sql.setSql(text);
        // Each text is cut to its column, so a long value never makes the caller's save fail.
        sql.param(QStringLiteral("T")).setString(table.left(40));
        sql.param(QStringLiteral("DJ")).setInteger(CurrentSession.LogonUserId);
        sql.param(QStringLiteral("OP")).setString(op.left(8));
        sql.param(QStringLiteral("PC")).setString(CurrentSession.PcName.left(20));
        // An address that is too long loses its beginning, unlike the other texts, which lose
        // their end.
        sql.param(QStringLiteral("IP")).setString(CurrentSession.PcAddress.right(20));
        sql.param(QStringLiteral("IDD")).setInteger(recordId);
        if (recordId2)
            sql.param(QStringLiteral("IDD2")).setInteger(*recordId2);
        sql.param(QStringLiteral("DJS")).setString(CurrentSession.LogonUserName.left(40));
        sql.execute();
        sql.close();
    }
    scope.commit();
}

void TDataModule1::RollbackWrites()
{
    try {
        // Closing has its own try block, so a failure here does not keep the rollback below from
        // running.
        IBSQL1.close();
    } catch (...) {
    }
    RollbackQuietly(IBTransaction1);
}
